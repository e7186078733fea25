/*
 * Turns text commands into input, simulated time and reports on the running application. Execute
 * picks the command by its first word; a helper that finds a bad argument throws, and Execute
 * turns the exception into a failure answer, so the loop in Run goes on. Pointer, back and text
 * commands only queue input and run no frame, so a script follows them with "run" to let frames
 * pass. "run" and "tap" are the commands that step frames themselves, each step moving the clock
 * and then running one application frame.
 */
#include "launcher/Driver.h"

#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Exception.h"
#include "engine/core/Parse.h"
#include "engine/input/Input.h"
#include "engine/net/Reachability.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "launcher/Application.h"
#include "launcher/SceneQuery.h"

namespace Launcher {
namespace {

using Json = nlohmann::ordered_json;

// "ok" first, then what the command reports, in the order it was added.
std::string Ok(const Json& extra = Json::object()) {
    Json answer = Json::object();
    answer["ok"] = true;
    // A key named "ok" in the extra values would replace the true set above.
    for (auto& [key, value] : extra.items()) answer[key] = value;
    // The replace handler swaps invalid UTF-8 for the replacement character; the default handler
    // would throw on, say, a broken object name.
    return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Execute calls this from its catch block, where a second exception would escape to Run, so bad
// bytes in the message are replaced here too.
std::string Fail(std::string_view error) {
    Json answer = Json::object();
    answer["ok"] = false;
    answer["error"] = std::string(error);
    return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream stream{std::string(line)};
    std::string word;
    while (stream >> word) words.push_back(word);
    return words;
}

// The rest of the line after the command word, trimmed.
std::string Rest(std::string_view line) {
    // Spaces inside the argument survive, which Words would lose: "tap  Start Button " gives
    // "Start Button".
    const auto start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) return {};
    const auto space = line.find_first_of(" \t", start);
    if (space == std::string_view::npos) return {};
    auto rest = line.substr(space);
    const auto first = rest.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    rest = rest.substr(first);
    // A carriage return left by CRLF input is cut here. For "tap \r" nothing else remains, last is
    // npos, and npos + 1 wraps to 0, which gives an empty string.
    const auto last = rest.find_last_not_of(" \t\r");
    return std::string(rest.substr(0, last + 1));
}

int Finger(const std::string& text) {
    const int finger = Engine::Parse::Int32(text);
    if (finger < 0 || finger > 9)
        throw Engine::ArgumentException("a finger is a number from 0 to 9");
    return finger;
}

float Coordinate(const std::string& text) {
    const float value = Engine::Parse::Float(text);
    // Rejects NaN and infinities, which would otherwise go into the pointer queue as positions.
    if (!std::isfinite(value))
        throw Engine::ArgumentException("a coordinate must be a finite number");
    return value;
}

}  // namespace

// The application and the clock are held by reference and must outlive the driver. The race_
// member subscribes to landings during this construction, so earlier landings are not reported.
Driver::Driver(Application& application, Engine::SimulatedClock& clock)
    : app_(application), clock_(clock) {}

int Driver::Run(std::istream& in, std::ostream& out) {
    std::string line;
    // The quit test comes first, so that after a quitting command the loop ends instead of waiting
    // for another line.
    while (!app_.IsQuitting() && std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // Flushed per answer, so a program that waits for the reply before sending its next
        // command does not hang.
        out << Execute(line) << '\n' << std::flush;
    }
    app_.Quit();
    return 0;
}

void Driver::Step() {
    // The clock moves first, so the frame already sees the new time.
    clock_.Advance(kFrameSeconds);
    app_.Frame();
}

void Driver::Advance(double seconds) {
    // Rounds to the nearest whole frame but runs at least one: 0.5 seconds gives 30 frames, and
    // "run 0" gives 1.
    const long frames = std::max(1L, std::lround(seconds / kFrameSeconds));
    for (long i = 0; i < frames && !app_.IsQuitting(); ++i) Step();
}

std::string Driver::Execute(std::string_view line) {
    const std::vector<std::string> words = Words(line);
    if (words.empty()) return Fail("empty command");
    const std::string& command = words[0];
    // The count leaves out the command word itself, hence the + 1.
    auto want = [&](std::size_t count) {
        if (words.size() != count + 1) {
            throw Engine::ArgumentException(command + " takes " + std::to_string(count) +
                                            " argument" + (count == 1 ? "" : "s"));
        }
    };
    try {
        Engine::Input& input = Engine::Input::Current();
        if (command == "run") {
            want(1);
            const double seconds = Engine::Parse::Double(words[1]);
            // Written as a negated comparison so that NaN fails as well; "seconds < 0" would let
            // it through.
            if (!(seconds >= 0) || seconds > 24 * 3600)
                throw Engine::ArgumentException("run takes 0 to 86400 seconds");
            Advance(seconds);
            return Ok();
        }
        if (command == "press" || command == "move") {
            want(3);
            // The arguments are evaluated before the call, so a bad finger or coordinate queues
            // nothing.
            input.QueuePointer(
                Finger(words[1]),
                command == "press" ? Engine::PointerAction::Down : Engine::PointerAction::Move,
                {Coordinate(words[2]), Coordinate(words[3])});
            return Ok();
        }
        if (command == "release") {
            want(1);
            const int finger = Finger(words[1]);
            // The finger goes up where it was last reported; one that is not among the current
            // touches goes up at 0,0.
            const Engine::Touch* touch = nullptr;
            for (const auto& t : input.Touches()) {
                if (t.fingerId == finger) touch = &t;
            }
            input.QueuePointer(finger, Engine::PointerAction::Up,
                               touch ? touch->position : glm::vec2(0));
            return Ok();
        }
        if (command == "tap") {
            const std::string name = Rest(line);
            if (name.empty())
                throw Engine::ArgumentException("tap takes an object name or a caption");
            return Tap(name);
        }
        if (command == "back") {
            want(0);
            input.QueueBack();
            return Ok();
        }
        if (command == "type") {
            input.QueueText(Rest(line));
            return Ok();
        }
        if (command == "pause" || command == "resume") {
            want(0);
            // Pausing also takes the focus away and resuming gives it back, so the two flags
            // change together.
            app_.SetPaused(command == "pause");
            app_.SetFocused(command == "resume");
            return Ok();
        }
        if (command == "online") {
            want(1);
            if (words[1] != "on" && words[1] != "off")
                throw Engine::ArgumentException("online takes on or off");
            Engine::Reachability::Current().SetOnline(words[1] == "on");
            return Ok();
        }
        if (command == "shot") {
            const std::string path = Rest(line);
            if (path.empty()) throw Engine::ArgumentException("shot takes a file name");
            // An empty std::function means that no writer was installed.
            if (!shot_) throw Engine::InvalidOperationException("this program cannot draw");
            shot_(path);
            return Ok();
        }
        if (command == "state") {
            want(0);
            return State();
        }
        return Fail("unknown command '" + command + "'");
    } catch (const std::exception& error) {
        return Fail(Engine::MessageOf(error));
    }
}

std::string Driver::Tap(std::string_view name) {
    const auto target = FindTappable(name);
    if (!target) return Fail("nothing visible is named or captioned '" + std::string(name) + "'");
    Engine::Input& input = Engine::Input::Current();
    // A free finger leaves those held down by earlier "press" commands alone.
    const int finger = input.LowestFreeFinger();
    input.QueuePointer(finger, Engine::PointerAction::Down, *target);
    // Down and up fall in separate frames, so one whole frame runs with the finger down. A tap
    // therefore costs two frames of simulated time, and both events use the point found before the
    // first.
    Step();
    input.QueuePointer(finger, Engine::PointerAction::Up, *target);
    Step();
    Json answer = Json::object();
    answer["x"] = target->x;
    answer["y"] = target->y;
    return Ok(answer);
}

std::string Driver::State() {
    Engine::Runtime& runtime = app_.Runtime();
    Json state = Json::object();
    // Rounded to microseconds, so one frame of 1/60 second reads 0.016667.
    state["time"] = std::round(runtime.GetTime().unscaledTime * 1e6) / 1e6;
    Json scenes = Json::array();
    for (int i = 0; i < runtime.Scenes().SceneCount(); ++i)
        scenes.push_back(runtime.Scenes().GetSceneAt(i).Name());
    state["scenes"] = scenes;
    SceneSnapshot snapshot = TakeSnapshot();
    state["dialogs"] = snapshot.dialogs;
    state["texts"] = snapshot.texts;
    state["buttons"] = snapshot.buttons;
    state["objects"] = runtime.Scenes().ObjectCount();
    state["errors"] = app_.Errors();
    // The race keys are present only while Take returns a race; before the first landing "score"
    // is there but null.
    if (const auto race = race_.Take()) {
        state["phase"] = race->phase;
        state["stage"] = race->stage;
        state["score"] = race->score ? Json(*race->score) : Json(nullptr);
        state["pathLength"] = race->pathLength;
        Json cars = Json::array();
        for (const CarSnapshot& car : race->cars) {
            cars.push_back({{"position", car.position},
                            {"speed", car.speed},
                            {"lane", car.lane},
                            {"state", car.state},
                            {"rank", car.rank}});
        }
        state["cars"] = cars;
    }
    return Ok(state);
}

}  // namespace Launcher
