/*
 * Drives the debug menu with queued fingers and text, then checks the object tree, the stored
 * preferences and the callbacks. The fixture runs the framework over a temporary folder, finds
 * objects by name under the service's object and taps their centres. Queued input needs a frame to
 * be seen and popups need time to slide, so the tests step the clock between an action and its
 * check. A few tests exercise the gesture, the parsing and the colour bands on their own. A second
 * fixture repeats the setup with the debug build off.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/reactive/MessageBroker.h"
#include "engine/render/Camera.h"
#include "engine/scene/RunPreferences.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Screen.h"
#include "engine/ui/LayoutRect.h"
#include "orvenna/base/Debug.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/base/debug-menu/DebugInput.h"
#include "orvenna/base/debug-menu/DebugMenuService.h"
#include "orvenna/base/debug-menu/UIDebugFPS.h"
#include "orvenna/base/debug-menu/UIDebugMenu.h"
#include "orvenna/base/debug-menu/UIDebugPopup.h"
#include "orvenna/base/debug-menu/UIDebugStyles.h"
#include "support/engine/TemporaryFolder.h"
#include "support/orvenna/FrameworkRun.h"

using namespace Orvenna::Base::DebugMenu;
using Engine::PointerAction;
using Orvenna::Base::Service::ServiceLocator;
using ::testing::ElementsAre;

namespace {

// Walks the tree depth first, parents before children. A destroyed or inactive object ends the
// walk for its whole subtree, while a match does not, so nested objects of the same name are both
// collected.
void Collect(Engine::SceneObject& object, const std::string& name,
             std::vector<Engine::SceneObject*>& out) {
    if (object.IsDestroyed() || !object.ActiveInHierarchy()) return;
    if (object.Name() == name) out.push_back(&object);
    for (const auto& child : object.Children()) Collect(*child, name, out);
}

class DebugMenuUiTest : public ::testing::Test {
protected:
    explicit DebugMenuUiTest(bool debugBuild = true) {
        // The flag is set before the service is first fetched here, so that a service built on
        // demand sees the right kind of build. Fetching it at once also lets a test begin with
        // bare frames or fingers, before it has named the service itself.
        Orvenna::Debug::SetDebugBuild(debugBuild);
        Service();
    }

    DebugMenuService& Service() { return *ServiceLocator::Get<DebugMenuService>(); }
    Testing::TestRuntime& Rig() { return run.Rig(); }
    Engine::Input& Input() { return Engine::Input::Current(); }

    // Live, active objects of that name under the service's object, in tree order.
    std::vector<Engine::SceneObject*> Find(const std::string& name) {
        std::vector<Engine::SceneObject*> found;
        Collect(Service().Owner(), name, found);
        return found;
    }
    int Count(const std::string& name) { return static_cast<int>(Find(name).size()); }
    // Takes the last match in tree order, which for stacked popups is the one opened last. A
    // missing object throws with its name, so the test fails with a readable reason where back()
    // on an empty vector would be undefined.
    Engine::SceneObject& One(const std::string& name) {
        auto found = Find(name);
        if (found.empty()) throw std::runtime_error("no object " + name);
        return *found.back();
    }
    static glm::vec2 Centre(Engine::SceneObject& object) {
        // The cast to a reference throws std::bad_cast for an object without a layout rectangle,
        // so a wrong name cannot yield a made-up point.
        return dynamic_cast<Engine::LayoutRect&>(object.GetTransform()).WorldRect().Center();
    }
    // A finger down and up on a screen point, over two frames, then a frame for the results.
    void Tap(glm::vec2 at) {
        Input().QueuePointer(0, PointerAction::Down, at);
        Rig().Frame();
        Input().QueuePointer(0, PointerAction::Up, at);
        Rig().Frames(2);
    }
    void Tap(const std::string& name) { Tap(Centre(One(name))); }
    // Only queues the events and runs no frame, so all the fingers arrive together in the caller's
    // next frame. Finger 0 lands at x 400, finger 1 at x 500.
    void Fingers(int count, PointerAction action) {
        for (int f = 0; f < count; ++f) Input().QueuePointer(f, action, {400.0f + 100 * f, 900});
    }
    // Opens the menu and lets it slide in.
    void OpenMenu() {
        Service().ShowDebugMenu();
        // Longer than the slide of about 0.167 s, because taps are dropped while a popup is still
        // moving.
        Rig().RunFor(0.3);
    }
    // Looks the box up afresh on each call: submitting or closing destroys it, so a reference kept
    // from one box must not be used for the next.
    UIDebugInputFieldBox& Box() {
        return *One("InputFieldBox").GetComponent<UIDebugInputFieldBox>();
    }
    std::vector<std::string> RowNames() {
        std::vector<std::string> names;
        for (const auto& row : One("Content").Children()) {
            // Inactive and destroyed children may still hang under the content, and only the rows
            // on show are to be compared.
            if (!row->IsDestroyed() && row->ActiveSelf()) names.push_back(row->Name());
        }
        return names;
    }

    // Declared before run, which needs the path when it is built and must be gone before the
    // folder is.
    Testing::TemporaryFolder folder;
    Testing::FrameworkRun run{folder.Path()};
};

// The flag goes through the base constructor because setting it in this one would come too late,
// after the service has been fetched.
class ReleaseDebugMenuUiTest : public DebugMenuUiTest {
protected:
    ReleaseDebugMenuUiTest() : DebugMenuUiTest(false) {}
};

// Fingers over frames: how many fingers are down in each frame of a pattern.
struct GestureCase {
    const char* name;
    std::vector<int> fingers;  // per frame
    // How many menus should be open once the whole pattern has been played.
    int menus;
};

}  // namespace

TEST_F(DebugMenuUiTest, TheTwoFingerDoubleTapOpensTheMenuOnlyWhenQuickAndExact) {
    // The quick pattern is two fingers down, up, down and up within eight frames. Lifting one
    // finger early or adding a third during the first tap still counts, but a tap that starts with
    // three does not, and neither does a second tap that follows a long run of empty frames.
    const std::vector<GestureCase> cases = {
        {"quick", {2, 2, 0, 0, 2, 2, 0, 0}, 1},
        {"one finger lifted first", {2, 1, 0, 0, 2, 1, 0, 0}, 1},
        {"a third finger delays the release", {2, 3, 0, 0, 2, 0, 0}, 1},
        {"three fingers", {3, 3, 0, 3, 3, 0, 0}, 0},
        {"too slow", {2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0}, 0},
        {"a single tap", {2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
    };
    for (const GestureCase& c : cases) {
        // Whatever the last case left expires first.
        Rig().RunFor(0.5);
        ASSERT_EQ(Service().GetDebugInput().Phase(), DebugInput::TouchPhase::None) << c.name;
        // Carries the number of fingers now down from frame to frame, so that only the changes are
        // queued. For 2, 1, 0 that is two Downs, then Up for finger 1, then Up for finger 0. Each
        // pattern ends at 0, so the next case starts with no finger left down.
        int down = 0;
        for (int want : c.fingers) {
            for (; down < want; ++down) Input().QueuePointer(down, PointerAction::Down, {500, 900});
            for (; down > want; --down)
                Input().QueuePointer(down - 1, PointerAction::Up, {500, 900});
            Rig().Frame();
        }
        Rig().Frames(2);
        EXPECT_EQ(Count("DebugMenu"), c.menus) << c.name;
        // Removes the menu at once, with both its parts, the touch area and the popup, so that the
        // next case counts from zero and its fingers meet no open popup.
        for (auto* menu : Find("PopupTouchArea")) Engine::SceneObject::DestroyImmediate(*menu);
        for (auto* menu : Find("Popup")) Engine::SceneObject::DestroyImmediate(*menu);
    }
}

TEST(DebugInputTest, AFrozenClockNeverExpiresAGesture) {
    // Stepped directly, without the runtime, so that the elapsed time can be held at zero. The
    // arguments are the fingers down, the seconds since the last step, and what to do when the
    // gesture completes.
    DebugInput input;
    int opened = 0;
    for (int touches : {2, 0}) input.Step(touches, 0, [&] { ++opened; });
    // A hundred empty steps add up to 0 s. The first tap must still be pending afterwards, which
    // shows that the limit is measured in time and not in frames.
    for (int i = 0; i < 100; ++i) input.Step(0, 0, [&] { ++opened; });
    for (int touches : {2, 2, 0}) input.Step(touches, 0, [&] { ++opened; });
    // The touches 2, 0 made the first tap and 2, 2, 0 the second, so the callback has run once.
    EXPECT_EQ(opened, 1);
    // Stacked: a second gesture opens a second menu, over the first.
    for (int touches : {2, 0, 2, 0}) input.Step(touches, 0.05f, [&] { ++opened; });
    // Four steps of 0.05 s make 0.2 s, still quick enough for a double tap.
    EXPECT_EQ(opened, 2);
}

TEST_F(DebugMenuUiTest, TheMenuListsThePagesAndTheSelectorChangesPageByTouch) {
    Service().AddDebugMenu(DebugMenu("Audio", {std::make_shared<DebugMenu::Item>("Play", [] {}),
                                               std::make_shared<DebugMenu::Item>("Stop", [] {})}));
    OpenMenu();
    // "Audio" sorts before "Debug".
    EXPECT_THAT(RowNames(), ElementsAre("Play", "Stop"));
    // The fallback comes back, so opening the menu has stored nothing.
    EXPECT_EQ(Engine::RunPreferences().GetInt("orvenna_debug_show_fps", -1), -1);

    Tap("Dropdown");
    Engine::SceneObject& list = One("Dropdown List");
    // The order matters: the list at 11000 has to lie above the blocker at 10999, and both above
    // the root canvas, which is at 10000 by default.
    EXPECT_EQ(list.GetComponent<Engine::Canvas>()->SortingOrder(), 11000);
    EXPECT_EQ(One("Blocker").GetComponent<Engine::Canvas>()->SortingOrder(), 10999);
    // A list item is named by its index and its label. "Audio" is item 0, so "Debug" is item 1.
    auto items = Find("Item 1: Debug");
    ASSERT_EQ(items.size(), 1u);
    Tap(Centre(*items[0]));
    EXPECT_EQ(Count("Dropdown List"), 0);
    EXPECT_THAT(RowNames(), ElementsAre("Show FPS", "Show DebugConsole"));
    // Back at the top of the list: the first row's top is 50 below the view's top.
    const float viewTop =
        dynamic_cast<Engine::LayoutRect&>(One("Viewport").GetTransform()).WorldRect().Max().y;
    Engine::SceneObject* shownFirst = nullptr;
    for (const auto& row : One("Content").Children()) {
        if (row->ActiveSelf() && !row->IsDestroyed()) {
            shownFirst = row.get();
            break;
        }
    }
    ASSERT_NE(shownFirst, nullptr);
    // Since y grows upwards, Max().y is the top edge. The tolerance of 1 leaves room for rounding
    // in the layout.
    EXPECT_NEAR(dynamic_cast<Engine::LayoutRect&>(shownFirst->GetTransform()).WorldRect().Max().y,
                viewTop - 50, 1);
}

TEST_F(DebugMenuUiTest, ASwitchRowShowsItsStateAndATapStoresAndApplies) {
    Rig().Frames(2);
    // On by default means that nothing is stored yet: the preference still reads as its fallback
    // further down.
    ASSERT_TRUE(Service().IsDebugFPSShown());  // "Show FPS" is on by default
    OpenMenu();
    // Both references stay good for the whole test because the menu is not closed or moved to
    // another page.
    auto& fpsRow = *One("Show FPS").GetComponent<UIDebugToggleButton>();
    auto& consoleRow = *One("Show DebugConsole").GetComponent<UIDebugToggleButton>();
    EXPECT_TRUE(fpsRow.Toggle().IsOn());
    EXPECT_FALSE(consoleRow.Toggle().IsOn());
    EXPECT_EQ(consoleRow.Toggle().targetGraphic->color, UIDebugToggleButton::OffColor);
    // Building the rows stored nothing and ran no action.
    EXPECT_EQ(Engine::RunPreferences().GetInt("orvenna_debug_show_fps", -1), -1);

    // One tap has to change four things together: the switch, its colour, the stored value and the
    // overlay itself. The frames that Tap runs afterwards give the overlay time to leave the tree.
    Tap("Show FPS");
    EXPECT_FALSE(fpsRow.Toggle().IsOn());
    EXPECT_EQ(fpsRow.Toggle().targetGraphic->color, UIDebugToggleButton::OffColor);
    EXPECT_EQ(Engine::RunPreferences().GetInt("orvenna_debug_show_fps", -1), 0);
    EXPECT_FALSE(Service().IsDebugFPSShown());
    EXPECT_EQ(Count("FPS"), 0);

    Tap("Show DebugConsole");
    EXPECT_EQ(Engine::RunPreferences().GetInt("orvenna_debug_show_console", -1), 1);
    EXPECT_TRUE(Service().IsDebugConsoleShown());
    EXPECT_EQ(consoleRow.Toggle().targetGraphic->color, UIDebugToggleButton::OnColor);

    // Switched on while the menu is open, the overlay lies above the menu.
    Tap("Show FPS");
    EXPECT_TRUE(Service().IsDebugFPSShown());
    const auto& children = Service().DebugMenuCanvas()->Owner().Children();
    // Later siblings lie above earlier ones, so being the last child is what puts the overlay on
    // top.
    EXPECT_EQ(children.back()->Name(), "FPS");
}

TEST_F(DebugMenuUiTest, AnAutoClosingEntryClosesTheMenuButNotTheBoxItOpens) {
    int runs = 0;
    // The last argument of the item, true, makes the entry close its menu. Its action opens a box
    // while the menu is still up, so the closing has to hit the menu itself and not simply the
    // topmost popup.
    Service().AddDebugMenu(DebugMenu("A", {std::make_shared<DebugMenu::Item>(
                                              "Report",
                                              [&] {
                                                  ++runs;
                                                  Service().ShowDebugMessage("Report",
                                                                             "All is well.");
                                              },
                                              true)}));
    OpenMenu();
    Tap("Report");
    EXPECT_EQ(runs, 1);
    // Long enough for the menu to slide out and the box to slide in.
    Rig().RunFor(0.4);
    EXPECT_EQ(Count("DebugMenu"), 0);
    EXPECT_EQ(Count("MessageBox"), 1);
    // Every popup brings its own touch area, so a single one left means that the menu's went away
    // with the menu.
    EXPECT_EQ(Count("PopupTouchArea"), 1);
}

TEST_F(DebugMenuUiTest, TheDimmingClosesOnlyTheTopPopupAndOnlyOnceItHasArrived) {
    // With one argument the text is the message and the title falls back to "Debug Message", which
    // later identifies this box as the one that survived.
    Service().ShowDebugMessage("first");
    Rig().RunFor(0.3);
    Service().ShowDebugMessage("Second", "text");
    // One frame here and the three of the tap make 4/60 s, about 0.067 s, well within the slide of
    // about 0.167 s.
    Rig().Frame();
    // Still sliding in: the tap is dropped.
    Tap(glm::vec2{540, 1800});
    EXPECT_EQ(Count("MessageBox"), 2);
    Rig().RunFor(0.3);
    // The same point as before, near the top of a screen 1920 high and clear of the centred boxes,
    // so it hits the dimming. Only the arrival of the box has changed.
    Tap(glm::vec2{540, 1800});
    Rig().RunFor(0.3);
    ASSERT_EQ(Count("MessageBox"), 1);
    EXPECT_EQ(Count("PopupTouchArea"), 1);
    EXPECT_EQ(One("MessageBox").GetComponent<UIDebugMessageBox>()->TitleText->Text().GetText(),
              "Debug Message");

    Service().ShowDebugMenu();
    Rig().RunFor(0.3);
    // Unlike a tap on the dimming, one message closes the whole stack: the menu and the message
    // box below it are both gone afterwards.
    Engine::MessageBroker::Default().Publish(PopupCloseMessage{});
    Rig().RunFor(0.3);
    EXPECT_EQ(Count("Popup"), 0);
    EXPECT_EQ(Count("PopupTouchArea"), 0);
}

TEST_F(DebugMenuUiTest, APopupSlidesFromBelowTheScreenToItsCentreInASixthOfASecond) {
    Service().ShowDebugMessage("t", "m");
    auto& popup = *One("Popup").GetComponent<UIDebugPopup>();
    const float height = Engine::Screen::Current().Height();
    // Checked before any frame has run: the top edge is at y 0, the bottom of the screen, so the
    // popup starts just out of sight.
    EXPECT_NEAR(popup.Rt().WorldRect().Max().y, 0, 0.5);
    // Five frames at 60 a second are 0.083 s, half of the slide. The six below bring it to 11
    // frames, or 0.183 s, just past the end at 0.167 s.
    Rig().Frames(5);
    EXPECT_TRUE(popup.IsAnimating());
    EXPECT_LT(popup.Rt().WorldRect().Max().y, height);
    Rig().Frames(6);
    EXPECT_FALSE(popup.IsAnimating());
    EXPECT_NEAR(popup.Rt().WorldRect().Center().y, height / 2, 0.5);
}

TEST_F(DebugMenuUiTest, TheMessageIsLaidOutNineTenthsOfTheBoxWide) {
    std::string longText;
    for (int i = 0; i < 200; ++i) longText += "word" + std::to_string(i) + " ";
    Service().ShowDebugMessage("Listing", longText);
    Rig().RunFor(0.3);
    auto& box = *One("MessageBox").GetComponent<UIDebugMessageBox>();
    EXPECT_FLOAT_EQ(box.Rt().Size().x, 900);
    // Nine tenths of the box: 0.9 * 900 = 810.
    EXPECT_FLOAT_EQ(box.MessageText->Rt().Size().x, 810);
    // Taller than the view: it scrolls.
    EXPECT_GT(box.MessageText->Rt().Size().y, 900);
}

TEST_F(DebugMenuUiTest, TheInputBoxFiltersTypingAndHandsOverTheValueOnSubmit) {
    std::vector<std::string> got;
    int cancels = 0;
    // Goes through the display because this form also takes a cancel callback.
    Service().GetDebugMenuDisplay().ShowInputField<std::string>(
        Service(), [&](std::string value) { got.push_back(value); }, [&] { ++cancels; });
    Rig().RunFor(0.3);
    Tap("InputField");
    // The minus and the semicolon are filtered out and the outer blanks trimmed, while inner
    // blanks, brackets, commas and points stay: " a-b [1, 2.5]; " is handed over as "ab [1, 2.5]".
    Input().QueueText(" a-b [1, 2.5]; ");
    Rig().Frames(2);
    Tap(Centre(Box().SubmitButton->Owner()));
    EXPECT_THAT(got, ElementsAre("ab [1, 2.5]"));
    Rig().RunFor(0.3);
    EXPECT_EQ(Count("InputFieldBox"), 0);

    std::vector<int> numbers;
    Service().ShowInputField([&](int value) { numbers.push_back(value); });
    Rig().RunFor(0.3);
    Tap("InputField");
    // Both the minus and the x are refused, leaving 42. A letter that stayed in the text would
    // have made the parse give 0, as "12a" does in the parsing test.
    Input().QueueText("-42x");
    Rig().Frames(2);
    Tap(Centre(Box().SubmitButton->Owner()));
    EXPECT_THAT(numbers, ElementsAre(42));

    // If closing ran the submit callback by mistake, "float" would join the list from the first
    // box; the size of 1 below rules that out.
    Service().GetDebugMenuDisplay().ShowInputField<float>(
        Service(), [&](float) { got.push_back("float"); }, [&] { ++cancels; });
    Rig().RunFor(0.3);
    Tap(Centre(Box().CloseButton->Owner()));
    Rig().RunFor(0.3);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(got.size(), 1u);
    EXPECT_EQ(Count("PopupTouchArea"), 0);
}

TEST(UIDebugInputFieldTest, ValuesParseOrFallBackToZero) {
    struct Case {
        const char* text;
        int asInt;
        float asFloat;
        bool asBool;
    };
    // The whole text has to fit the type, apart from outer blanks: "2.5" is 0 as an int and not 2,
    // and "12a" is 0 rather than 12. A bool is true only for the word "true" in any case, so "12"
    // and "yes" are false. Text that does not fit gives zero or false instead of an error.
    for (const Case& c : std::vector<Case>{{" 12 ", 12, 12, false},
                                           {"+7", 7, 7, false},
                                           {"2.5", 0, 2.5f, false},
                                           {"", 0, 0, false},
                                           {"12a", 0, 0, false},
                                           {" true ", 0, 0, true},
                                           {"FALSE", 0, 0, false},
                                           {"TrUe", 0, 0, true},
                                           {"yes", 0, 0, false}}) {
        EXPECT_EQ(UIDebugInputField::ParseInt(c.text), c.asInt) << c.text;
        EXPECT_FLOAT_EQ(UIDebugInputField::ParseFloat(c.text), c.asFloat) << c.text;
        EXPECT_EQ(UIDebugInputField::ParseBool(c.text), c.asBool) << c.text;
    }
    EXPECT_EQ(UIDebugInputField::Trim("\t a b \n"), "a b");
}

TEST_F(DebugMenuUiTest, TheOverlayShowsTheMeanRateColouredByItsBand) {
    // The upper end of a band belongs to it: 10 is still red and 10.5 yellow, 30 is still yellow
    // and 30.5 green.
    for (auto [fps, colour] :
         std::vector<std::pair<float, Engine::Color>>{{5, {1, 0, 0, 1}},
                                                      {10, {1, 0, 0, 1}},
                                                      {10.5f, {1, 235 / 255.0f, 4 / 255.0f, 1}},
                                                      {30, {1, 235 / 255.0f, 4 / 255.0f, 1}},
                                                      {30.5f, {0, 1, 0, 1}},
                                                      {144, {0, 1, 0, 1}}}) {
        EXPECT_EQ(UIDebugFPS::ColorForFPS(fps), colour) << fps;
    }

    // Called twice on purpose: the second call must not add another overlay.
    Service().ShowDebugFPS();
    Service().ShowDebugFPS();
    ASSERT_EQ(Count("FPS"), 1);
    Engine::Text& text = *One("FPS").GetComponent<UIDebugFPS>()->Text;
    // Steps of exact binary fractions: 1/64 s is 64 frames a second, and so on.
    struct Band {
        double seconds;
        const char* shown;
        Engine::Color colour;
    };
    for (const Band& band :
         std::vector<Band>{{1.0 / 64, "FPS: 64", {0, 1, 0, 1}},
                           {1.0 / 16, "FPS: 16", UIDebugFPS::FPSTextColors[1].Color},
                           {0.1, "FPS: 10", {1, 0, 0, 1}}}) {
        // A full second at each step length lets the overlay refresh with frames of that rate
        // only.
        Rig().RunFor(1.0, band.seconds);
        EXPECT_EQ(text.GetText(), band.shown);
        EXPECT_EQ(text.color, band.colour);
    }
    // Hidden and shown again: a new count, refreshed in its first frame.
    Service().HideDebugFPS();
    Rig().Frame();
    ASSERT_EQ(Count("FPS"), 0);
    Service().ShowDebugFPS();
    // The old overlay is gone together with its text, so the earlier reference must not be used
    // from here on.
    Engine::Text& fresh = *One("FPS").GetComponent<UIDebugFPS>()->Text;
    Rig().Frame(1.0 / 64);
    EXPECT_EQ(fresh.GetText(), "FPS: 64");
    // The mean of the frames' rates, not frames over time: seven frames at 16 and six at 64
    // over 0.53125 s show 38 (496 / 13), where frames over time would give 24.
    for (int i = 0; i < 6; ++i) {
        Rig().Frame(1.0 / 16);
        Rig().Frame(1.0 / 64);
    }
    // Six pairs take 6 * (0.0625 + 0.015625) = 0.46875 s since the first refresh, and the text has
    // not moved. One more frame of 0.0625 s makes 0.53125 s and brings the refresh.
    EXPECT_EQ(fresh.GetText(), "FPS: 64");
    Rig().Frame(1.0 / 16);
    EXPECT_EQ(fresh.GetText(), "FPS: 38");
}

TEST_F(DebugMenuUiTest, WithATargetRateTheOverlayAddsTheCpuAndGpuRates) {
    Rig().runtime().SetTargetFrameRate(60);
    Service().ShowDebugFPS();
    Engine::Text& text = *One("FPS").GetComponent<UIDebugFPS>()->Text;
    Rig().Frame();
    // The first frame has the rig's usual length of 1/60 s. No timing has been recorded yet, so
    // both extra rates show a dash.
    EXPECT_EQ(text.GetText(), "FPS: 60\nCPU FPS: -\nGPU FPS: -");
    // Whoever draws records each frame the overlay asked for: 4 ms of CPU, no GPU time.
    for (int i = 0; i < 40; ++i) {
        // Recorded before each frame so that the overlay finds a timing to read. 4 ms a frame
        // gives 1000 / 4 = 250, and a GPU time of 0 counts as no value, which keeps the dash
        // instead of dividing by zero.
        FrameTimingRecorder::Current().Record({4, 0});
        Rig().Frame(1.0 / 64);
    }
    EXPECT_EQ(text.GetText(), "FPS: 64\nCPU FPS: 250\nGPU FPS: -");
    FrameTimingRecorder::Current().Record({5, 8});
    FrameTimingRecorder recorder;
    recorder.Record({1, 1});  // nobody asked: not kept
    FrameTiming out[4];
    // The returned count is the number of timings available, 0 for a recorder that was never asked
    // for any.
    EXPECT_EQ(recorder.GetLatestTimings(out), 0);
}

TEST_F(DebugMenuUiTest, CanvasRequestsMadeEarlyWinOverTheDefaults) {
    // No canvas exists yet, so the request is kept and applied when the first message builds one.
    Service().SetSortingOrder(5);
    Service().ShowDebugMessage("x");
    EXPECT_EQ(Service().DebugMenuCanvas()->SortingOrder(), 5);
    Service().SetSortingOrder(7);
    // A request does not touch a live canvas either: it waits for the next thing shown, so the
    // order is still 5 until the second message.
    EXPECT_EQ(Service().DebugMenuCanvas()->SortingOrder(), 5);
    Service().ShowDebugMessage("y");
    EXPECT_EQ(Service().DebugMenuCanvas()->SortingOrder(), 7);

    // A destroyed canvas comes back with the defaults.
    Engine::SceneObject::DestroyImmediate(Service().DebugMenuCanvas()->Owner());
    Service().ShowDebugMenu();
    ASSERT_NE(Service().DebugMenuCanvas(), nullptr);
    // Requests are spent once applied: neither the 5 nor the 7 returns with the new canvas.
    EXPECT_EQ(Service().DebugMenuCanvas()->SortingOrder(), 10000);
}

// Without a camera of its own the canvas takes the main camera of the moment of the request: the
// tagged one, else the first base camera.
TEST_F(DebugMenuUiTest, ACameraRequestWithoutACameraTakesTheMainOne) {
    // Each call makes a new object with a camera, so the order of the calls is the order of the
    // cameras in the scene.
    auto camera = [](const char* name, const char* tag) -> Engine::Camera& {
        Engine::SceneObject& object = Engine::SceneObject::Create(name);
        object.SetTag(tag);
        return object.AddComponent<Engine::Camera>();
    };
    // Created before the others, so that taking simply the first camera of any type would pick
    // this one and fail the test.
    Engine::Camera& overlay = camera("Overlay", "");
    overlay.SetRenderType(Engine::CameraRenderType::Overlay);
    Engine::Camera& first = camera("First", "");
    Service().SetRenderModeToScreenSpaceCamera();
    // Comes after the request but before the canvas is built. The canvas still gets the first
    // camera, which shows that the choice is made at the request; only the next request finds the
    // tagged one.
    Engine::Camera& tagged = camera("Tagged", "MainCamera");
    Service().ShowDebugMessage("x");
    Engine::Canvas& canvas = *Service().DebugMenuCanvas();
    EXPECT_EQ(canvas.renderMode, Engine::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas.worldCamera.Get(), &first);

    Service().SetRenderModeToScreenSpaceCamera();
    Service().ShowDebugMessage("y");
    EXPECT_EQ(canvas.worldCamera.Get(), &tagged);
    Service().SetRenderModeToScreenSpaceOverlay();
    Service().ShowDebugMessage("z");
    EXPECT_EQ(canvas.renderMode, Engine::RenderMode::ScreenSpaceOverlay);
    // Going back to the overlay mode also lets go of the camera.
    EXPECT_EQ(canvas.worldCamera.Get(), nullptr);
}

TEST_F(DebugMenuUiTest, TheRootCanvasScalesToAPortraitOrLandscapeReference) {
    Service().ShowDebugMessage("x");
    auto* scaler = Service().DebugMenuCanvas()->GetComponent<Engine::CanvasScaler>();
    // In portrait the width decides the scale, a match of 0 against a reference 1080 wide.
    EXPECT_EQ(scaler->referenceResolution, glm::vec2(1080, 1980));
    EXPECT_EQ(scaler->matchWidthOrHeight, 0);
    EXPECT_FLOAT_EQ(RectStyleExtensions::DefaultRootSize(), 810);

    // A square screen counts as landscape: the reference turns to 1980 by 1080 and the match to 1,
    // the height. The canvas is then destroyed so that the next message builds one for the new
    // size.
    Engine::Screen::Current().Set(1080, 1080, {0, 0, 1080, 1080}, 0.5f, 440);
    Engine::SceneObject::DestroyImmediate(Service().DebugMenuCanvas()->Owner());
    Service().ShowDebugMessage("y");
    scaler = Service().DebugMenuCanvas()->GetComponent<Engine::CanvasScaler>();
    EXPECT_EQ(scaler->referenceResolution, glm::vec2(1980, 1080));
    EXPECT_EQ(scaler->matchWidthOrHeight, 1);
    Engine::Screen::Current().Set(1080, 1920, {0, 0, 1080, 1920}, 0.5f, 440);
}

TEST_F(DebugMenuUiTest, WithNoPagesTheSelectorOffersTwoPlaceholders) {
    // "Debug" is the only page at this point, so deleting it leaves the menu with none.
    Service().DeleteDebugMenu("Debug");
    OpenMenu();
    const auto& options = One("Dropdown").GetComponent<Engine::Dropdown>()->options;
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(options[0].text, "Option A");
    EXPECT_EQ(options[1].text, "Option B");
    EXPECT_TRUE(RowNames().empty());
}

TEST_F(ReleaseDebugMenuUiTest, NothingIsShownOrBuilt) {
    EXPECT_FALSE(Service().Owner().ActiveSelf());
    Service().ShowDebugMenu();
    Service().ShowDebugMessage("x");
    Service().ShowInputField([](int) {});
    Service().ShowDebugFPS();
    // Two quick taps with two fingers, the gesture that opens the menu in a debug build.
    Fingers(2, PointerAction::Down);
    Rig().Frame();
    Fingers(2, PointerAction::Up);
    Rig().Frames(2);
    Fingers(2, PointerAction::Down);
    Rig().Frame();
    Fingers(2, PointerAction::Up);
    Rig().Frames(3);
    EXPECT_EQ(Service().DebugMenuCanvas(), nullptr);
    // No canvas and no child objects: the calls above were ignored outright, not merely hidden by
    // the inactive owner.
    EXPECT_TRUE(Service().Owner().Children().empty());
    EXPECT_FALSE(Service().IsDebugFPSShown());
}
