/*
 * Works out the current language in steps: the device's language and country become a table code,
 * a stored code takes its place if there is one, and the result is turned into a type and checked
 * against the enabled list. The choice is stored as a code, so writing and reading go through the
 * same table.
 */
#include "orvenna/localize/LanguageService.h"

#include <algorithm>

#include "orvenna/base/ServiceLocator.h"
#include "orvenna/localize/Languages.h"
#include "orvenna/localize/LocalizeSettings.h"
#include "orvenna/settings/SettingsService.h"
#include "platform/Device.h"
#include "platform/RunPlatform.h"

namespace Orvenna::Localize {

using Base::Service::ServiceLocator;
using Settings::SettingsKey;
using Settings::SettingsService;

std::string LanguageServiceImplDesktop::GetLanguageCode() {
    const Platform::Device& device = Platform::RunDevice();
    return CodeFor(device.Language(), device.Country());
}

std::string LanguageServiceImplDesktop::CodeFor(const std::string& language,
                                                const std::string& country) {
    // "zh" with "HK" gives "zh-Hant"; with "SG" or no country it gives "zh-Hans".
    if (language == "zh")
        return country == "TW" || country == "HK" || country == "MO" ? "zh-Hant" : "zh-Hans";
    // The country is ignored here, so a device set to Spain also gets "es-MX".
    if (language == "es") return "es-MX";
    if (language == "pt") return "pt-BR";
    return language;
}

LanguageService::LanguageService() : impl_(std::make_unique<LanguageServiceImplDesktop>()) {}

LanguageService::LanguageService(std::unique_ptr<LanguageServiceImpl> impl)
    : impl_(std::move(impl)) {}

std::vector<LanguageType> LanguageService::GetSupportedLanguages() const {
    return LanguageSettings::SupportedLanguagues();
}

std::string LanguageService::GetLanguageName(LanguageType type) const {
    return Languages::Lookup(Languages::LanguageNames(), type);
}

std::string LanguageService::GetLanguageCode(LanguageType type) const {
    return Languages::Lookup(Languages::LanguageCodes(), type);
}

LanguageType LanguageService::GetLanguageType(const std::string& languageCode) const {
    for (const auto& [type, code] : Languages::LanguageCodes())
        if (code == languageCode) return type;
    return Languages::DefaultLanguage;
}

LanguageType LanguageService::GetLanguage() {
    const std::string device = GetDeviceLanguageCode();
    std::string code =
        ServiceLocator::Get<SettingsService>()->GetString(SettingsKey::Language, device);
    // The default passed above covers a missing setting; this covers one stored as an empty
    // string.
    if (code.empty()) code = device;
    const LanguageType type = GetLanguageType(code);
    // A stored language that is no longer enabled falls back to the default language, not to the
    // device's. With an empty list the answer is the default for every type.
    const std::vector<LanguageType> supported = GetSupportedLanguages();
    return std::find(supported.begin(), supported.end(), type) != supported.end()
               ? type
               : Languages::DefaultLanguage;
}

void LanguageService::SetLanguage(LanguageType type) {
    // A language that isn't enabled is stored all the same, but GetLanguage then answers with the
    // default.
    ServiceLocator::Get<SettingsService>()->SetString(SettingsKey::Language, GetLanguageCode(type));
}

}  // namespace Orvenna::Localize
