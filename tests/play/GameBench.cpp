// The whole game's speed and memory: the real application in a 540x960 window with multisampling,
// on whatever GL the machine offers (Mesa's software rasteriser here). Each benchmark plays once
// and reports its figures as counters; they run in one process, start-up first, so that it is
// measured cold, and the peak memory last.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/presenters/bootstrap/BootstrapScenePresenter.h"
#include "app/scenes/transition/FadeTransition.h"
#include "engine/core/Clock.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Window.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/ui/CanvasRenderer.h"
#include "launcher/Application.h"
#include "launcher/GameWindow.h"
#include "launcher/Options.h"
#include "launcher/RaceQuery.h"
#include "launcher/SceneQuery.h"
#include "support/AllocationCounter.h"
#include "support/engine/TemporaryFolder.h"
#include "support/engine/TestRuntime.h"
#include "support/launcher/VirtualDisplay.h"

extern char** environ;

namespace {

using Steady = std::chrono::steady_clock;
constexpr double kFrameSeconds = 1.0 / 60.0;

// The processor time this thread has had, ms: what a frame did, apart from the time the
// machine gave to others.
double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double MillisecondsSince(Steady::time_point start) {
    return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

Launcher::Options GameOptions(const std::filesystem::path& data) {
    const auto build = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
    Launcher::Options options;
    options.dataDir = data;
    options.assets = {build / "assets", build / "generated"};
    options.language = "en";
    options.country = "JP";
    options.sound = true;  // as the game plays: with no sound card, into nothing
    return options;
}

// The fade's whole authored duration in ms, half of it each way, as the shipped template sets it.
double FadeMilliseconds() {
    const auto build = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
    std::ifstream file(build / "assets" / "Scenes" / "FadeTransition.json");
    const nlohmann::json scene = nlohmann::json::parse(file);
    double duration = 0;
    std::function<void(const nlohmann::json&)> find = [&](const nlohmann::json& node) {
        if (node.is_object() && node.contains("duration") && node["duration"].is_number())
            duration = node["duration"].get<double>();
        if (node.is_structured())
            for (const auto& child : node) find(child);
    };
    find(scene);
    return duration * 1000;
}

// A window as the game opens one, its linked programs kept where the game keeps them: the first
// run on a machine compiles them, as the game's first start does, and the others link them.
std::unique_ptr<Engine::Window> OpenWindow(benchmark::State& state) {
    Engine::ProgramCache::SetFolder(Launcher::ProgramCacheFolder());
    Engine::WindowOptions options;
    options.offscreen = true;
    options.vsync = false;
    options.samples = 4;
    std::string error;
    auto window = Engine::Window::Open(options, error);
    if (!window) state.SkipWithError(error.c_str());
    return window;
}

// Fields of /proc/PROCESS/stat, numbered from 1 as proc(5) does; empty when there is no such
// process. Field 2, the command, may hold spaces, so counting starts after its parenthesis.
std::vector<std::string> StatFields(const std::string& process) {
    std::ifstream stat("/proc/" + process + "/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)),
                           std::istreambuf_iterator<char>());
    if (text.empty()) return {};
    std::vector<std::string> fields = {"", "", ""};
    std::istringstream rest(text.substr(text.rfind(')') + 2));
    for (std::string field; rest >> field;) fields.push_back(field);
    return fields;
}

double Ticks(const std::string& field) {
    return std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Milliseconds from the kernel's start of this process to now; the kernel counts in ticks of
// 1/100 s here, so this is that coarse.
double MillisecondsSinceProcessStart() {
    const double startSeconds = Ticks(StatFields("self").at(22));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return (static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 -
            startSeconds) *
           1000;
}

// The processor time of a process and all its threads so far (user and system), in seconds.
double ProcessorSeconds(pid_t pid) {
    const auto fields = StatFields(std::to_string(pid));
    return fields.size() > 15 ? Ticks(fields[14]) + Ticks(fields[15]) : 0;
}

// VmHWM: the most resident memory a process ("self": this one) has had, in MiB.
double PeakResidentMiB(const std::string& process = "self") {
    std::ifstream status("/proc/" + process + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

// The value below which `share` of the samples lie (nearest rank).
double Percentile(std::vector<double> samples, double share) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    const auto rank = static_cast<std::size_t>(share * static_cast<double>(samples.size() - 1));
    return samples[rank];
}

// What the frames of one stretch of play cost.
struct Record {
    std::vector<double> ours;           // ms: the game's frame and our drawing calls
    std::vector<double> oursProcessor;  // ms: the main thread's processor time in `ours`
    std::vector<double> total;  // ms: the same until the rasteriser has finished the picture
    std::vector<double> allocations;
    std::vector<double> steadyAllocations;  // of the frames that took no touch
    int maxTriangles = 0;
    int maxDrawCalls = 0;  // the scene's and the interface batch's, in one frame
    double gameSeconds = 0;

    void Report(benchmark::State& state, const std::string& prefix) const {
        state.counters[prefix + "median_ms"] = Percentile(total, 0.5);
        state.counters[prefix + "p99_ms"] = Percentile(total, 0.99);
        state.counters[prefix + "max_ms"] = Percentile(total, 1);
        state.counters[prefix + "ours_median_ms"] = Percentile(ours, 0.5);
        state.counters[prefix + "ours_max_ms"] = Percentile(ours, 1);
        state.counters[prefix + "ours_processor_max_ms"] = Percentile(oursProcessor, 1);
        state.counters[prefix + "triangles"] = maxTriangles;
        state.counters[prefix + "draw_calls"] = maxDrawCalls;
        double sum = 0, frames = 0;
        for (double a : allocations) {
            sum += a;
            frames += a > 0 ? 1 : 0;
        }
        state.counters[prefix + "allocations_per_frame"] =
            allocations.empty() ? 0 : sum / static_cast<double>(allocations.size());
        state.counters[prefix + "frames_allocating"] = frames;
        state.counters[prefix + "steady_frames_allocating"] = static_cast<double>(std::count_if(
            steadyAllocations.begin(), steadyAllocations.end(), [](double a) { return a > 0; }));
        state.counters[prefix + "frames"] = static_cast<double>(total.size());
    }
};

// The game on a simulated clock at 60 frames a second, drawn into the window each frame when
// there is one, and played by touches as a finger would.
class Play {
public:
    explicit Play(Engine::Window* window)
        : window_(window), app_(GameOptions(data_.Path()), clock_), draw_(window != nullptr) {
        if (draw_) {
            graphics_ = std::make_unique<Engine::Graphics>(*window_);
            graphics_->SetCanvasHook(Engine::DrawCanvases);
        }
    }

    void Step(Record* record = nullptr) {
        const bool touched = touched_;
        touched_ = false;
        clock_.Advance(kFrameSeconds);
        const std::uint64_t allocationsBefore = Testing::AllocationCount();
        const auto start = Steady::now();
        const double processorStart = ThreadMilliseconds();
        app_.Frame();
        if (draw_) {
            // As the game's loop does: the rasteriser's programs built while the first scene
            // holds the screen.
            if (warming_ && shown_) {
                warming_ = graphics_->WarmUp(Launcher::GameWindow::kWarmUpDrawsPerFrame);
            }
            shown_ = true;
            graphics_->Render();
        }
        const double ours = MillisecondsSince(start);
        const double oursProcessor = ThreadMilliseconds() - processorStart;
        const std::uint64_t allocations = Testing::AllocationCount() - allocationsBefore;
        if (draw_) {
            window_->Present();
            window_->Finish();
        }
        if (!record) return;
        record->ours.push_back(ours);
        record->oursProcessor.push_back(oursProcessor);
        record->total.push_back(MillisecondsSince(start));
        record->allocations.push_back(static_cast<double>(allocations));
        if (!touched) record->steadyAllocations.push_back(static_cast<double>(allocations));
        if (draw_) {
            record->maxTriangles = std::max(record->maxTriangles, graphics_->Stats().triangles);
            record->maxDrawCalls =
                std::max(record->maxDrawCalls,
                         graphics_->Stats().drawCalls + graphics_->Batch().DrawCalls());
        }
        record->gameSeconds += kFrameSeconds;
    }
    void Run(double seconds, Record* record = nullptr) {
        for (double t = 0; t < seconds; t += kFrameSeconds) Step(record);
    }

    std::optional<Launcher::RaceSnapshot> Race() const { return race_.Take(); }
    std::string Phase() const {
        const auto race = race_.Take();
        return race ? race->phase : "";
    }
    bool RunUntil(const std::string& phase, double seconds, Record* record = nullptr) {
        for (double t = 0; t < seconds; t += kFrameSeconds) {
            if (Phase() == phase) return true;
            Step(record);
        }
        return Phase() == phase;
    }
    void Queue(Engine::PointerAction action, float x, float y) {
        Engine::Input::Current().QueuePointer(0, action, {x, y});
        touched_ = true;
    }
    bool Tap(const std::string& name) {
        const auto target = Launcher::FindTappable(name);
        if (!target) return false;
        Engine::Input::Current().QueuePointer(0, Engine::PointerAction::Down, *target);
        Step();
        Engine::Input::Current().QueuePointer(0, Engine::PointerAction::Up, *target);
        Step();
        return true;
    }
    // A quick stroke from (x, y) by (dx, dy) screen pixels over three frames, then one more.
    void Swipe(float x, float y, float dx, float dy, Record* record) {
        Queue(Engine::PointerAction::Down, x, y);
        Step(record);
        Queue(Engine::PointerAction::Move, x + dx / 2, y + dy / 2);
        Step(record);
        Queue(Engine::PointerAction::Move, x + dx, y + dy);
        Step(record);
        Queue(Engine::PointerAction::Up, x + dx, y + dy);
        Step(record);
    }

    // A flick to the left, one event a frame, from a steady race: the physics steps from the
    // frame that took the event which changed the player's lane or state to the change; -1 when
    // nothing changed.
    int FlickResponseSteps() {
        const auto before = Race();
        if (!before || before->cars.empty()) return -1;
        const Launcher::CarSnapshot car = before->cars[0];
        const Engine::PointerAction actions[] = {
            Engine::PointerAction::Down, Engine::PointerAction::Move, Engine::PointerAction::Move,
            Engine::PointerAction::Up};
        for (int i = 0; i < 4; ++i) {
            Queue(actions[i], 270 - 40.0f * static_cast<float>(i), 620);
            const double fixedBefore = App().Runtime().GetTime().fixedTime;
            for (int frame = 0; frame < 3; ++frame) {
                Step();
                const auto now = Race();
                if (now && !now->cars.empty() &&
                    (now->cars[0].lane != car.lane || now->cars[0].state != car.state)) {
                    return static_cast<int>(
                        std::lround((App().Runtime().GetTime().fixedTime - fixedBefore) /
                                    Engine::Time::kFixedDeltaTime));
                }
                if (frame == 0 && i < 3) break;  // the next event comes on the next frame
            }
        }
        return -1;
    }

    // Races the loaded stage from its Start button to the landing, as the play-through test
    // does; records the frames while the race is on. With `flick`, first measures a flick's
    // response after two seconds of racing.
    bool RaceStage(Record& race, int* flick = nullptr) {
        if (!RunUntil("INITIALIZE", 30)) return false;
        // Start takes a tap once the cover has lifted; a player taps until it does.
        for (double t = 0; t < 10 && Phase() == "INITIALIZE"; t += 2 * kFrameSeconds) {
            Tap("StartButton");
        }
        if (!RunUntil("PLAYING", 10)) return false;
        if (flick) {
            Run(2, &race);
            *flick = FlickResponseSteps();
        }
        for (double t = 0; t < 150 && Phase() == "PLAYING"; t += 1.5) {
            Swipe(270, 620, -120, 0, &race);
            Run(0.5, &race);
            Queue(Engine::PointerAction::Down, 270, 620);
            Step(&race);
            Queue(Engine::PointerAction::Up, 270, 620);
            Step(&race);
            Run(0.5, &race);
            Swipe(270, 620, 0, -160, &race);
            Run(0.4, &race);
        }
        if (!RunUntil("GOAL_JUMP_START", 20)) return false;
        Queue(Engine::PointerAction::Down, 270, 600);
        Run(0.1);
        Queue(Engine::PointerAction::Move, 330, 640);
        const bool landed = RunUntil("GOAL_JUMP_END", 20);
        Queue(Engine::PointerAction::Up, 330, 640);
        Step();
        return landed;
    }

    Launcher::Application& App() { return app_; }

private:
    Testing::TemporaryFolder data_;
    Engine::Window* window_;
    Engine::SimulatedClock clock_;
    Launcher::Application app_;
    Launcher::RaceQuery race_;
    std::unique_ptr<Engine::Graphics> graphics_;
    bool draw_;
    bool touched_ = false;  // a touch waits for the next frame
    bool warming_ = true;
    bool shown_ = false;
};

// From nothing to the first picture, then to the first tap on Start that the game takes, on the
// steady clock through the game's own loop and pacing.
void StartUp(benchmark::State& state) {
    for (auto _ : state) {
        const double beforeOpen = MillisecondsSinceProcessStart();
        const auto start = Steady::now();
        auto window = OpenWindow(state);
        if (!window) return;
        Testing::TemporaryFolder data;
        Engine::SteadyClock clock;
        Launcher::Application app(GameOptions(data.Path()), clock);
        Launcher::GameWindow loop(app, *window);
        Launcher::RaceQuery race;
        loop.Step();
        window->Finish();
        state.counters["first_frame_ms"] = MillisecondsSince(start);
        state.counters["first_frame_since_exec_ms"] = beforeOpen + MillisecondsSince(start);

        // When each scene first shows up, and the longest frame on the way.
        std::map<std::string, double> arrivals;
        double longest = 0;
        auto lastStep = Steady::now();
        const auto note = [&] {
            longest = std::max(longest, MillisecondsSince(lastStep));
            lastStep = Steady::now();
            const Engine::SceneManager& scenes = app.Runtime().Scenes();
            for (int i = 0; i < scenes.SceneCount(); ++i)
                arrivals.emplace(scenes.GetSceneAt(i).Name(), MillisecondsSince(start));
        };
        double usable = 0;
        while (usable == 0 && MillisecondsSince(start) < 20000) {
            note();
            const auto target = Launcher::FindTappable("StartButton");
            const auto snapshot = race.Take();
            if (!target || !snapshot || snapshot->phase != "INITIALIZE") {
                loop.Step();
                continue;
            }
            const double pressed = MillisecondsSince(start);
            Engine::Input::Current().QueuePointer(0, Engine::PointerAction::Down, *target);
            loop.Step();
            Engine::Input::Current().QueuePointer(0, Engine::PointerAction::Up, *target);
            for (int i = 0; i < 3 && usable == 0; ++i) {
                loop.Step();
                const auto after = race.Take();
                if (after && after->phase != "INITIALIZE") usable = pressed;
            }
        }
        const double fixedWaits =
            App::Presenters::Bootstrap::BootstrapScenePresenter::kMinimumShowMs +
            App::Scenes::Transition::FadeTransition::kCoveredMs + FadeMilliseconds();
        state.counters["start_usable_ms"] = usable;
        state.counters["start_longest_frame_ms"] = longest;
        for (const char* scene : {"Title", "Game", "S_001"})
            state.counters[std::string("start_") + scene + "_ms"] = arrivals[scene];
        state.counters["start_usable_over_fixed_waits_ms"] = usable - fixedWaits;
    }
}
BENCHMARK(StartUp)->Iterations(1)->Unit(benchmark::kMillisecond);

// A frame that only clears the window, drawn and finished as a game frame is: the floor that a
// race frame is compared with.
void ClearFrame(benchmark::State& state) {
    auto window = OpenWindow(state);
    if (!window) return;
    Testing::TestRuntime rig;
    Engine::Graphics graphics(*window);
    std::vector<double> frames;
    for (auto _ : state) {
        const auto start = Steady::now();
        rig.Frame();
        graphics.Render();
        window->Present();
        window->Finish();
        frames.push_back(MillisecondsSince(start));
    }
    state.counters["median_ms"] = Percentile(frames, 0.5);
    state.counters["p99_ms"] = Percentile(frames, 0.99);
}
BENCHMARK(ClearFrame)->Iterations(600)->Unit(benchmark::kMillisecond);

// Both stages of the order, raced in turn, drawn every frame, with the change of stage between
// them; and the first lane change's delay.
void Race(benchmark::State& state) {
    auto window = OpenWindow(state);
    if (!window) return;
    for (auto _ : state) {
        Play play(window.get());
        for (int stage = 1; stage <= 2; ++stage) {
            Record race;
            int flick = -1;
            if (!play.RaceStage(race, stage == 1 ? &flick : nullptr)) {
                state.SkipWithError("the race did not reach its landing");
                return;
            }
            race.Report(state, "stage" + std::to_string(stage) + "_");
            if (stage == 1) state.counters["flick_response_steps"] = flick;
            // The swap: from the change of stage to the next stage's start screen.
            Record swap;
            if (!play.RunUntil("CHANGE_STAGE", 10) || !play.RunUntil("INITIALIZE", 30, &swap)) {
                state.SkipWithError("the next stage did not come");
                return;
            }
            state.counters["swap" + std::to_string(stage) + "_game_s"] = swap.gameSeconds;
            state.counters["swap" + std::to_string(stage) + "_max_ms"] = Percentile(swap.total, 1);
            // Longer than the game time it covers, and a real clock would stretch the cover.
            state.counters["swap" + std::to_string(stage) + "_wall_s"] =
                std::accumulate(swap.total.begin(), swap.total.end(), 0.0) / 1000;
        }
    }
}
BENCHMARK(Race)->Iterations(1)->Unit(benchmark::kMillisecond);

// The first stage raced without drawing, as the test rig runs: game seconds per second of the
// machine's time, over the whole run from start to landing and over the race's frames alone.
void RaceWithoutDrawing(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = Steady::now();
        Play play(nullptr);
        Record race;
        if (!play.RaceStage(race)) {
            state.SkipWithError("the race did not reach its landing");
            return;
        }
        const double game = play.App().Runtime().GetTime().unscaledTime;
        state.counters["run_times_real_time"] = game / (MillisecondsSince(start) / 1000);
        state.counters["race_times_real_time"] =
            race.gameSeconds / (std::accumulate(race.ours.begin(), race.ours.end(), 0.0) / 1000);
        state.counters["race_allocations_per_frame"] =
            std::accumulate(race.allocations.begin(), race.allocations.end(), 0.0) /
            static_cast<double>(race.allocations.size());
    }
}
BENCHMARK(RaceWithoutDrawing)->Iterations(1)->Unit(benchmark::kMillisecond);

// Starts a program (a path, or a name looked up on the PATH) with this process's environment;
// its process id, or -1.
pid_t Start(std::vector<std::string> argv) {
    std::vector<char*> raw;
    raw.reserve(argv.size() + 1);
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    pid_t pid = -1;
    return posix_spawnp(&pid, raw[0], nullptr, nullptr, raw.data(), environ) == 0 ? pid : -1;
}

// True when the process ends with status 0.
bool EndsWell(pid_t pid) {
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// The real program in a window of a virtual X server: its share of one processor while racing
// and while minimised, and the most memory it held. With no window manager there, the window
// is marked hidden by hand, as a window manager does when the player minimises it.
void WindowedGame(benchmark::State& state) {
    using namespace std::chrono_literals;
    for (auto _ : state) {
        Testing::VirtualDisplay display;
        if (!display.Available()) {
            state.SkipWithError(display.Problem().c_str());
            return;
        }
        unsetenv("SDL_VIDEODRIVER");
        Testing::TemporaryFolder data;
        const auto build =
            std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
        const pid_t pid = Start({(build / "rovlet").string(), "--data-dir", data.Path().string(),
                                 "--country", "JP", "--language", "en"});
        if (pid < 0) {
            state.SkipWithError("rovlet did not start");
            return;
        }
        std::string id;
        for (int i = 0; i < 200 && id.empty(); ++i) {
            std::this_thread::sleep_for(100ms);
            id = display.XdoTool({"search", "--name", "^Rovlet$"});
        }
        id = id.substr(0, id.find('\n'));
        // The start screen comes after the fixed waits; Start sits centred above the banner.
        std::this_thread::sleep_for(6s);
        for (int i = 0; i < 2; ++i) {
            display.XdoTool({"mousemove", "--window", id, "270", "760", "click", "1"});
            std::this_thread::sleep_for(1s);
        }
        std::this_thread::sleep_for(3s);  // the countdown, then the race
        const auto share = [pid](std::chrono::seconds span) {
            const double before = ProcessorSeconds(pid);
            std::this_thread::sleep_for(span);
            return (ProcessorSeconds(pid) - before) / static_cast<double>(span.count()) * 100;
        };
        state.counters["racing_cpu_percent"] = share(3s);
        const bool hidden =
            !id.empty() && EndsWell(Start({"xprop", "-id", id, "-f", "_NET_WM_STATE", "32a", "-set",
                                           "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN"}));
        std::this_thread::sleep_for(500ms);
        state.counters["minimised_cpu_percent"] = hidden ? share(3s) : -1;
        state.counters["game_peak_MiB"] = PeakResidentMiB(std::to_string(pid));
        kill(pid, SIGTERM);
        if (!EndsWell(pid)) state.SkipWithError("rovlet did not end cleanly");
    }
}
BENCHMARK(WindowedGame)->Iterations(1)->Unit(benchmark::kMillisecond);

// Last: the most memory this process has held through every run above.
void PeakMemory(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(PeakResidentMiB());
    state.counters["peak_MiB"] = PeakResidentMiB();
}
BENCHMARK(PeakMemory)->Iterations(1);

}  // namespace
