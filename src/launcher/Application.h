#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "launcher/Options.h"

namespace Engine {
class Runtime;
}
namespace Platform {
class Device;
class ServiceLog;
class UrlOpener;
}  // namespace Platform

namespace Launcher {

// The whole application as one object: the runtime and everything a run owns, wired from the
// options. It can be made and torn down many times in one process; nothing outlives it. The
// first scene is loaded when it is made.
class Application {
public:
    Application(const Options& options, Engine::Clock& clock);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // One frame at the clock's present time.
    void Frame();
    // Sends the quit callbacks and saves; the owner then stops calling Frame.
    void Quit();
    bool IsQuitting() const;
    void SetPaused(bool paused);
    void SetFocused(bool focused);

    Engine::Runtime& Runtime() { return *runtime_; }
    Platform::Device& Device() { return *device_; }
    Platform::ServiceLog& Services() { return *services_; }
    Platform::UrlOpener& Urls() { return *urls_; }
    const Options& GetOptions() const { return options_; }
    // Errors and exceptions logged since start, oldest first (at most the last 100).
    std::vector<std::string> Errors() const;

    // The scene every run starts in.
    static constexpr const char* kFirstScene = "Bootstrap";

private:
    void Start(Engine::Clock& clock);

    Options options_;
    std::unique_ptr<Platform::Device> device_;
    std::unique_ptr<Platform::ServiceLog> services_;
    std::unique_ptr<Platform::UrlOpener> urls_;
    std::unique_ptr<Engine::Runtime> runtime_;
    mutable std::mutex errorsMutex_;
    std::vector<std::string> errors_;
    int logListener_ = 0;
};

}  // namespace Launcher
