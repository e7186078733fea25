/*
 * Tests the launcher below its window: command line parsing, the driver that answers text commands
 * in JSON, the application's start and stop, and the desktop keys. Apart from the parsing tests,
 * each writes a Scenes/Bootstrap.json into a temporary folder and builds an Application over a
 * simulated clock, so game time moves only by the frames the test asks for. The driver fixture is
 * the base of the key tests too, which read the pointer events back from the engine's input after
 * each frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Exception.h"
#include "engine/scene/Runtime.h"
#include "launcher/Application.h"
#include "launcher/Driver.h"
#include "launcher/Options.h"
#include "support/engine/TemporaryFolder.h"

using namespace Launcher;
using ::testing::HasSubstr;

namespace {

// Takes the words by value so that the program name can go in front as argv[0]: {"--seed", "7"}
// reaches the parser as three words. No null pointer closes the array, unlike main's argv, so the
// count is the only bound.
ParseResult Parse(std::vector<const char*> words) {
    words.insert(words.begin(), "rovlet-drive");
    return ParseOptions(Program::Driver, static_cast<int>(words.size()), words.data());
}

TEST(OptionsTest, BadOptionsGetOneLineAndStatusTwo) {
    // An unknown option, a size with no height, two well-formed sizes that are refused, a seed
    // that is no number, and a seed with its value left out.
    const std::vector<std::vector<const char*>> bad = {
        {"--bogus"},     {"--window", "540"}, {"--window", "5x5"}, {"--window", "99999x2"},
        {"--seed", "x"}, {"--seed"},
    };
    for (const auto& words : bad) {
        const ParseResult result = Parse(words);
        EXPECT_FALSE(result.options) << words.front();
        EXPECT_EQ(result.exitStatus, 2) << words.front();
        // The message carries no line break of its own, even at its end, so whoever prints it has
        // to add one.
        EXPECT_EQ(result.error.find('\n'), std::string::npos) << result.error;
        EXPECT_THAT(result.error, HasSubstr("rovlet-drive: "));
    }
    // One line with several options shows that each takes just its own value: 720x1280 splits into
    // width 720 and height 1280, and "--debug" takes none, or it would swallow "--language".
    const ParseResult good =
        Parse({"--window", "720x1280", "--seed", "7", "--debug", "--language", "ja"});
    ASSERT_TRUE(good.options);
    EXPECT_EQ(good.options->windowWidth, 720);
    EXPECT_EQ(good.options->windowHeight, 1280);
    EXPECT_EQ(good.options->seed, 7u);
    EXPECT_TRUE(good.options->debugBuild);
    EXPECT_EQ(good.options->language, "ja");
    EXPECT_THAT(Parse({"--version"}).output, HasSubstr("1.0.0"));
    EXPECT_THAT(Parse({"--help"}).output, HasSubstr("--data-dir"));
}

// Members are destroyed from the last to the first: the driver goes before the application it
// refers to, and the application before the clock, the options and the two folders. Keep new
// members in that order of dependence.
class DriverTest : public ::testing::Test {
protected:
    DriverTest() {
        // The scene has to be on disk before the application is built, since its constructor loads
        // the first scene and throws without one.
        content.Write("Scenes/Bootstrap.json",
                      R"({"objects": [{"name": "First"}, {"name": "Second"}]})");
        options.dataDir = data.Path();
        options.assets = {content.Path()};
        application = std::make_unique<Application>(options, clock);
        driver = std::make_unique<Driver>(*application, clock);
    }
    // A reply that is not valid JSON makes parse throw and fails the test, so each call also
    // checks the form of the reply.
    nlohmann::json Ask(std::string_view command) {
        return nlohmann::json::parse(driver->Execute(command));
    }

    Testing::TemporaryFolder data, content;
    Options options;
    Engine::SimulatedClock clock;
    std::unique_ptr<Application> application;
    std::unique_ptr<Driver> driver;
};

TEST_F(DriverTest, StateReportsTheRunAndTimeAdvancesByWholeFrames) {
    nlohmann::json state = Ask("state");
    EXPECT_EQ(state["ok"], true);
    EXPECT_EQ(state["scenes"], nlohmann::json::array({"Bootstrap"}));
    EXPECT_EQ(state["objects"], 2);
    EXPECT_EQ(state["time"], 0.0);
    // At 60 frames a second, 0.5 s comes to 30 whole frames, so the time lands on 0.5 with nothing
    // left over.
    EXPECT_EQ(Ask("run 0.5")["ok"], true);
    EXPECT_DOUBLE_EQ(Ask("state")["time"].get<double>(), 0.5);
    Ask("run 0");  // at least one frame
    EXPECT_NEAR(Ask("state")["time"].get<double>(), 0.5 + 1.0 / 60, 1e-6);
}

TEST_F(DriverTest, BadCommandsAnswerOkFalseAndTheRunGoesOn) {
    // Besides an unknown word, the list holds missing, negative, non-numeric and surplus
    // arguments, and a finger number, 11, that is out of range. "nan" is there because number
    // parsers commonly accept it.
    for (const char* command : {"fly", "run", "run -1", "run x", "press 0 1", "press 11 1 1",
                                "press 0 nan 1", "online maybe", "tap", "shot", "state now"}) {
        const nlohmann::json answer = Ask(command);
        EXPECT_EQ(answer["ok"], false) << command;
        EXPECT_TRUE(answer["error"].is_string()) << command;
    }
    EXPECT_EQ(Ask("state")["ok"], true);
    EXPECT_TRUE(Ask("state")["errors"].empty()) << "a bad command is not an error of the game";
}

// Checks that each command is accepted and that the frames run afterwards still leave a working
// driver. The press is released, the pause resumed and the network switched back on before the
// last frames run.
TEST_F(DriverTest, FingersAndDeviceEventsGoThroughTheDeviceQueue) {
    EXPECT_EQ(Ask("press 0 100 200")["ok"], true);
    EXPECT_EQ(Ask("move 0 150 200")["ok"], true);
    Ask("run 0.1");
    EXPECT_EQ(Ask("release 0")["ok"], true);
    EXPECT_EQ(Ask("back")["ok"], true);
    EXPECT_EQ(Ask("type hello")["ok"], true);
    EXPECT_EQ(Ask("pause")["ok"], true);
    EXPECT_EQ(Ask("resume")["ok"], true);
    EXPECT_EQ(Ask("online off")["ok"], true);
    EXPECT_EQ(Ask("online on")["ok"], true);
    Ask("run 0.1");
    EXPECT_EQ(Ask("state")["ok"], true);
}

TEST(ApplicationTest, StartsAndStopsManyTimesInOneProcess) {
    Testing::TemporaryFolder data, content;
    content.Write("Scenes/Bootstrap.json", R"({"objects": [{"name": "Only"}]})");
    Options options;
    options.dataDir = data.Path();
    options.assets = {content.Path()};
    // Each round destroys its application and clock before the next one starts, but all three
    // share the data folder, so the later rounds start over the files of the earlier ones.
    for (int run = 0; run < 3; ++run) {
        Engine::SimulatedClock clock;
        Application application(options, clock);
        for (int i = 0; i < 10; ++i) {
            clock.Advance(1.0 / 60);
            application.Frame();
        }
        // Still 1 in the third round: objects left over from an earlier application would raise
        // the count.
        EXPECT_EQ(application.Runtime().Scenes().ObjectCount(), 1);
    }
    EXPECT_TRUE(data.Exists("services.jsonl"));

    Testing::TemporaryFolder empty;
    options.assets = {empty.Path()};
    Engine::SimulatedClock clock;
    EXPECT_THROW(Application(options, clock), Engine::LoadException) << "no first scene, no start";
}

}  // namespace

#include "engine/input/Input.h"
#include "launcher/DesktopControls.h"

namespace {

// What the fingers do, frame by frame, as the event system would see it.
class DesktopControlsTest : public DriverTest {
protected:
    // Lists each event as frame, finger, action and position: "1:0move 380,700" is finger 0 moving
    // in the second frame of this call. Frame numbers start at 0 again with every call, and
    // positions are cut to whole units.
    std::vector<std::string> Frames(int count) {
        std::vector<std::string> seen;
        for (int i = 0; i < count; ++i) {
            clock.Advance(1.0 / 60);
            application->Frame();
            for (const auto& e : Engine::Input::Current().PointerEvents()) {
                const char* what = e.action == Engine::PointerAction::Down   ? "down"
                                   : e.action == Engine::PointerAction::Move ? "move"
                                                                             : "up";
                seen.push_back(std::to_string(i) + ":" + std::to_string(e.finger) + what + " " +
                               std::to_string(static_cast<int>(e.position.x)) + "," +
                               std::to_string(static_cast<int>(e.position.y)));
            }
        }
        return seen;
    }
    // As a member of the derived class it is built after the fixture's application and destroyed
    // before it.
    DesktopControls controls;
};

// A flick travels 160 units from (540, 700), so Left ends at x = 380 and W, with y growing upward,
// at y = 860. The steps come one per frame: down, move, then up once the key is no longer held.
TEST_F(DesktopControlsTest, AnArrowKeyIsAFlickThatHoldsAsAStick) {
    controls.OnKey(Engine::Key::Left, true);
    controls.OnKey(Engine::Key::Left, false);  // tapped within one frame: still a whole flick
    EXPECT_THAT(Frames(4),
                ::testing::ElementsAre("0:0down 540,700", "1:0move 380,700", "2:0up 380,700"));

    controls.OnKey(Engine::Key::W, true);
    // Five frames give only two events: a held key leaves the finger resting where the flick ended
    // and sends no further moves.
    EXPECT_THAT(Frames(5), ::testing::ElementsAre("0:0down 540,700", "1:0move 540,860"));
    EXPECT_TRUE(Engine::Input::Current().IsFingerDown(0)) << "held while the key is";
    controls.OnKey(Engine::Key::W, false);
    EXPECT_THAT(Frames(3), ::testing::ElementsAre("0:0up 540,860"));
}

// The tap of the S key uses finger 7, apart from the finger 0 of the flicks, and lifts after one
// frame although the key is still down.
TEST_F(DesktopControlsTest, DownTapsEscapeGoesBackAndF1TapsTwoFingersTwice) {
    controls.OnKey(Engine::Key::S, true);
    EXPECT_THAT(Frames(3), ::testing::ElementsAre("0:7down 540,700", "1:7up 540,700"));
    controls.OnKey(Engine::Key::Escape, true);
    clock.Advance(1.0 / 60);
    application->Frame();
    EXPECT_TRUE(Engine::Input::Current().BackPressed());
    controls.OnKey(Engine::Key::F1, true);
    const auto taps = Frames(12);
    // Two fingers tapping twice make four downs and four ups. Only the totals are checked, so the
    // spacing of the taps may change as long as they fit in 12 frames.
    EXPECT_EQ(std::count_if(taps.begin(), taps.end(),
                            [](const std::string& s) { return s.find("down") != s.npos; }),
              4);
    EXPECT_EQ(std::count_if(taps.begin(), taps.end(),
                            [](const std::string& s) { return s.find("up") != s.npos; }),
              4);
}

}  // namespace

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"

namespace {

// A screen with one button, captioned "Go", and a label.
constexpr const char* kButtonScene = R"({"objects": [
  {"name": "Canvas", "transform": {"type": "LayoutRect"},
   "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}],
   "children": [
     {"name": "Title", "transform": {"type": "LayoutRect", "anchoredPosition": [0, 400], "sizeDelta": [800, 100]},
      "components": [{"type": "Text", "text": "<b>Hello</b>", "raycastTarget": false}]},
     {"name": "PlayButton", "transform": {"type": "LayoutRect", "anchoredPosition": [0, -300], "sizeDelta": [400, 160]},
      "components": [{"type": "UiImage"}, {"type": "Button"}],
      "children": [{"name": "Label", "transform": {"type": "LayoutRect"},
                    "components": [{"type": "Text", "text": "Go", "raycastTarget": false}]}]}
   ]}]})";

TEST(DriverTapTest, TapFindsAWidgetByNameOrCaptionAndStateListsWhatIsShowing) {
    Testing::TemporaryFolder data, content;
    content.Write("Scenes/Bootstrap.json", kButtonScene);
    Options options;
    options.dataDir = data.Path();
    options.assets = {content.Path()};
    Engine::SimulatedClock clock;
    Application app(options, clock);
    Driver driver(app, clock);
    auto ask = [&](std::string_view command) {
        return nlohmann::json::parse(driver.Execute(command));
    };
    ask("run 0.2");

    Engine::Button* button = nullptr;
    // Takes the first button found in the first loaded scene, which here is the only one.
    for (const auto& root : app.Runtime().Scenes().GetSceneAt(0).RootObjects()) {
        if (!button) button = root->GetComponentInChildren<Engine::Button>();
    }
    ASSERT_NE(button, nullptr);
    int clicks = 0;
    button->OnClick().Subscribe([&] { ++clicks; });

    const nlohmann::json state = ask("state");
    // The title is written as "<b>Hello</b>" in the scene, but the state lists it as shown,
    // without its tags. The button is listed by the caption of its child label, not by its object
    // name.
    EXPECT_EQ(state["texts"], nlohmann::json::array({"Hello", "Go"}));
    EXPECT_EQ(state["buttons"], nlohmann::json::array({"Go"}));
    const nlohmann::json tapped = ask("tap Go");
    EXPECT_EQ(tapped["ok"], true);
    // The button's anchored x is 0, which puts its middle at 540, half of the 1080-unit screen
    // width.
    EXPECT_NEAR(tapped["x"].get<double>(), 540, 1);
    EXPECT_EQ(ask("tap PlayButton")["ok"], true);
    // One click from the caption and one from the object name: both taps reached the same button.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(ask("tap Hello")["ok"], false) << "a label is no widget";
    EXPECT_EQ(ask("tap Nobody")["ok"], false);
}

}  // namespace

#include "orvenna/view/ui/MessageDialog.h"

namespace {

TEST_F(DriverTest, StateNamesTheDialogsOnTheScreenByClass) {
    EXPECT_TRUE(Ask("state")["dialogs"].empty());
    auto& object = Engine::SceneObject::Create("Message");
    object.AddComponent<Orvenna::View::UI::MessageDialog>();
    // The name comes from the component's class. The object itself is called "Message", so listing
    // object names would fail here.
    EXPECT_EQ(Ask("state")["dialogs"], nlohmann::json::array({"MessageDialog"}));
    object.SetActive(false);
    EXPECT_TRUE(Ask("state")["dialogs"].empty()) << "a hidden object's dialog is not on the screen";
}

}  // namespace
