#include "launcher/Application.h"

#include <chrono>
#include <filesystem>

#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/scene/RunPreferences.h"
#include "engine/scene/RunTitleSettings.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Screen.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/base/debug-menu/DebugMenuService.h"
#include "platform/Device.h"
#include "platform/RunPlatform.h"
#include "platform/ServiceLog.h"
#include "platform/UrlOpener.h"

namespace Launcher {
namespace {

std::uint32_t SeedFrom(const Options& options, const Engine::Clock& clock) {
    if (options.seedGiven) return options.seed;
    // A simulated clock means a rig that must repeat: a fixed seed unless one is given.
    if (clock.IsSimulated()) return 1;
    return static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// assets/settings.json from the first content root that has one; none means every default.
Engine::TitleSettings LoadTitleSettings(const std::vector<std::filesystem::path>& roots) {
    for (const auto& root : roots) {
        const auto file = root / "settings.json";
        if (std::filesystem::exists(file)) return Engine::TitleSettings::Load(file);
    }
    return Engine::TitleSettings::FromText("{}", "settings.json");
}

}  // namespace

Application::Application(const Options& options, Engine::Clock& clock) : options_(options) {
    logListener_ = Engine::Log::AddListener([this](Engine::LogType type, std::string_view text) {
        if (type == Engine::LogType::Log || type == Engine::LogType::Warning) return;
        std::lock_guard lock(errorsMutex_);
        if (errors_.size() == 100) errors_.erase(errors_.begin());
        // The first line says what went wrong; the trace below it is for the log.
        errors_.emplace_back(text.substr(0, text.find('\n')));
    });
    try {
        Start(clock);
    } catch (...) {
        runtime_.reset();
        Engine::Log::RemoveListener(logListener_);
        throw;
    }
}

void Application::Start(Engine::Clock& clock) {
    const Options& options = options_;
    Platform::DeviceOptions deviceOptions;
    deviceOptions.dataDir = options.dataDir;
    deviceOptions.language = options.language;
    deviceOptions.country = options.country;
    deviceOptions.appVersion = ROVLET_VERSION;
    device_ = std::make_unique<Platform::Device>(deviceOptions);
    services_ = Platform::ServiceLog::OpenOrDiscard(device_->DataDir() / "services.jsonl");
    // A rig on a simulated clock has no one to read a page: the address is recorded, not opened.
    const Platform::UrlOpener::Launcher launcher =
        clock.IsSimulated() ? [](const std::vector<std::string>&) { return true; }
                            : Platform::UrlOpener::SpawnLauncher();
    urls_ = std::make_unique<Platform::UrlOpener>(*services_, launcher);

    runtime_ = std::make_unique<Engine::Runtime>(clock, SeedFrom(options, clock));
    runtime_->SetDevelopmentBuild(options.debugBuild);
    runtime_->SetTargetFrameRate(60);
    // No sound card is no error: the device then plays into nothing.
    Engine::AudioDevice::Open(options.sound ? Engine::AudioOutput::Speakers
                                            : Engine::AudioOutput::None);

    // The phone's screen is 1080 pixels wide; its height follows the window's first shape.
    const float height = Engine::Screen::kWidth * static_cast<float>(options.windowHeight) /
                         static_cast<float>(options.windowWidth);
    Engine::Screen::Current().Set(
        Engine::Screen::kWidth, height, {0, 0, Engine::Screen::kWidth, height},
        static_cast<float>(options.windowWidth) / Engine::Screen::kWidth, 440);

    auto preferences = std::make_unique<Engine::Preferences>(device_->DataDir());
    // A frame must not wait for the disk: its syncs can take a tenth of a second on a busy one.
    preferences->SaveInBackground();
    Engine::InstallRunPreferences(std::move(preferences));
    Platform::InstallRunDevice(*device_);
    Platform::InstallRunServiceLog(*services_);
    Platform::InstallRunUrlLauncher(launcher);
    auto& store = Engine::AssetStore::Current();
    store.SetRoots(options.assets.empty() ? Engine::AssetStore::DefaultRoots() : options.assets);
    Engine::InstallRunTitleSettings(
        std::make_unique<Engine::TitleSettings>(LoadTitleSettings(store.Roots())));
    store.InstallSceneSource(runtime_->Scenes());
    runtime_->Scenes().LoadScene(kFirstScene);
    // The debug menu listens for its gesture from the start.
    if (options.debugBuild)
        Orvenna::Base::Service::ServiceLocator::Get<Orvenna::Base::DebugMenu::DebugMenuService>();
}

Application::~Application() {
    Quit();
    runtime_.reset();
    Engine::Log::RemoveListener(logListener_);
}

std::vector<std::string> Application::Errors() const {
    std::lock_guard lock(errorsMutex_);
    return errors_;
}

void Application::Frame() {
    runtime_->Frame();
    Engine::RunPreferences().Tick(runtime_->GetClock().Now());
}

void Application::Quit() {
    if (!runtime_ || runtime_->IsQuitting()) return;
    runtime_->Quit();
    if (!Engine::RunPreferences().Save())
        Engine::Log::Warning("The preferences could not be saved at quit.");
}

bool Application::IsQuitting() const {
    return runtime_->IsQuitting();
}

void Application::SetPaused(bool paused) {
    runtime_->SetPaused(paused);
    if (paused) Engine::RunPreferences().Save();
}

void Application::SetFocused(bool focused) {
    runtime_->SetFocused(focused);
}

}  // namespace Launcher
