#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/localize/LanguageService.h"
#include "orvenna/localize/LocaleService.h"
#include "orvenna/localize/Locales.h"
#include "platform/RunPlatform.h"
#include "support/engine/TemporaryFolder.h"
#include "support/orvenna/FrameworkRun.h"

namespace Testing {

// What the device reports, changeable while the run goes on.
struct FakeLocale {
    std::string language = "en";
    std::string country = "US";
    int languageCalls = 0;
};

// A framework run with the title's language and country lists, a device whose language and
// country a test sets, and a launcher that records opened addresses instead of opening them.
class LocalizeRun {
public:
    // The title settings of this program, with `extra` (text of further members, starting with a
    // comma) added to the top object.
    static std::string Settings(const std::string& extra = "") {
        std::string locales;
        for (const std::string& code : Orvenna::Localize::Locales::AllCodes())
            locales += (locales.empty() ? "\"" : ",\"") + code + "\"";
        std::string settings = FrameworkRun::kSettings;
        settings.pop_back();
        return settings +
               R"(, "LanguageSettings": {"SupportedLanguagues":
                    ["ENGLISH", "JAPANESE", "ZH_HANS", "ZH_HANT", "KOREAN"]},
                  "LocaleSettings": {"SupportedLocales": [)" +
               locales + R"(]},
                  "LocalizeSettings": {"LmsID": 39},
                  "SupportSettings": {"ProductName": "Template",
                                      "To": "support@rovlet.example"})" +
               extra + "}";
    }

    explicit LocalizeRun(const std::filesystem::path& dataDir,
                         const std::string& settings = Settings())
        : run(std::make_unique<FrameworkRun>(dataDir, settings)) {
        using Orvenna::Base::Service::ServiceLocator;
        languages_ = std::make_unique<Orvenna::Localize::LanguageService>(
            std::make_unique<LanguageImpl>(device));
        locales_ = std::make_unique<Orvenna::Localize::LocaleService>(
            std::make_unique<LocaleImpl>(device));
        ServiceLocator::Add(languages_.get());
        ServiceLocator::Add(locales_.get());
        Platform::InstallRunUrlLauncher([this](const std::vector<std::string>& argv) {
            opened.push_back(argv.back());
            return true;
        });
    }
    ~LocalizeRun() { run.reset(); }

    TestRuntime& Rig() { return run->Rig(); }
    std::vector<std::string> ServiceLines() const { return run->ServiceLines(); }
    // The repository's content, as the build links it beside the test programs.
    static std::filesystem::path BuildFolder() {
        return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
    }
    void UseShippedContent() {
        Engine::AssetStore::Current().SetRoots(
            {BuildFolder() / "assets", BuildFolder() / "generated"});
    }
    // Frames until the task is done: at most `frames`, and for work on the network (which
    // takes real time) at most `seconds` of real time.
    template <class T>
    bool Wait(const T& task, int frames = 30, double seconds = 0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (int i = 0; !task.IsCompleted(); ++i) {
            if (i >= frames && std::chrono::steady_clock::now() >= end) break;
            Rig().Frame();
            if (seconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return task.IsCompleted();
    }

    FakeLocale device;
    std::vector<std::string> opened;

private:
    struct LanguageImpl final : Orvenna::Localize::LanguageServiceImpl {
        explicit LanguageImpl(FakeLocale& device) : device(device) {}
        std::string GetLanguageCode() override {
            ++device.languageCalls;
            return device.language;
        }
        FakeLocale& device;
    };
    struct LocaleImpl final : Orvenna::Localize::LocaleServiceImpl {
        explicit LocaleImpl(FakeLocale& device) : device(device) {}
        std::string GetLocaleCode() override { return device.country; }
        FakeLocale& device;
    };

    std::unique_ptr<Orvenna::Localize::LanguageService> languages_;
    std::unique_ptr<Orvenna::Localize::LocaleService> locales_;
    std::unique_ptr<FrameworkRun> run;
};

}  // namespace Testing
