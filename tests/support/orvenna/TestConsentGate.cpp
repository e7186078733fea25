/*
 * Puts the run's device under consent rules, answers for the user, and turns service-log lines
 * into short call texts. Install rebuilds the title settings from the stored text and installs
 * them in place of the current ones; Answer then goes through the located GDPRService.
 */
#include "support/orvenna/TestConsentGate.h"

#include <nlohmann/json.hpp>

#include "engine/core/TitleSettings.h"
#include "engine/scene/RunTitleSettings.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/privacy/GDPRService.h"
#include "platform/RunPlatform.h"
#include "support/orvenna/FrameworkRun.h"

namespace Testing {

void TestConsentGate::Install() {
    auto settings = nlohmann::json::parse(settings_);
    // The stored answer needs the device cipher's settings.
    const auto base = nlohmann::json::parse(FrameworkRun::kSettings);
    // Fills in only missing top-level sections; one the test supplied stays whole, without merging
    // its members.
    for (const auto& [name, value] : base.items()) {
        if (!settings.contains(name)) settings[name] = value;
    }
    // Reads the country at this moment, so the run's device must be installed before.
    settings["GDPRSettings"]["GDPRLocales"] = {Platform::RunDevice().Country()};
    Engine::InstallRunTitleSettings(std::make_unique<Engine::TitleSettings>(
        Engine::TitleSettings::FromText(settings.dump(), "settings.json")));
}

void TestConsentGate::Answer(bool consented) {
    auto* gdpr = Orvenna::Base::Service::ServiceLocator::Get<Orvenna::Privacy::GDPRService>();
    if (consented) {
        gdpr->Consent();
    } else {
        gdpr->Refuse();
    }
}

std::vector<std::string> Calls(const std::vector<std::string>& lines, const std::string& sdk) {
    std::vector<std::string> calls;
    for (const std::string& line : lines) {
        // With exceptions off, a malformed line yields a discarded value, which is not an object
        // and is skipped below.
        const auto json = nlohmann::json::parse(line, nullptr, false);
        if (!json.is_object() || json.value("sdk", "") != sdk) continue;
        calls.push_back(json.value("call", "") + " " +
                        json.value("args", nlohmann::json::array()).dump());
    }
    return calls;
}

}  // namespace Testing
