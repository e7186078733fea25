#include "orvenna/game-framework/UserSettingsDialogSettings.h"

#include <algorithm>
#include <array>

#include "engine/scene/RunTitleSettings.h"

namespace Orvenna::GameFramework {
namespace {

constexpr const char* kSettings = "UserSettingsDialogSettings";
constexpr std::array<std::string_view, 10> kNames = {
    "Orvenna",       "Facebook",        "Twitter",   "Instagram",  "TermsOfService",
    "PrivacyPolicy", "CustomerSupport", "Copyright", "AppVersion", "PrivacySettings"};

constexpr std::array<std::string_view, 8> kRowNames = {
    "BGM", "SE", "Vibrate", "PushNotifications", "Language", "Locale", "AdFree", "Footer"};

}  // namespace

std::optional<std::vector<std::string>> UserSettingsDialogSettings::EnabledUserSettingsTypes() {
    if (!Engine::HasRunTitleSettings()) return std::nullopt;
    const auto& settings = Engine::RunTitleSettings();
    if (!settings.Has(kSettings, "EnabledUserSettingsTypes")) return std::nullopt;
    std::vector<std::string> names = settings.GetStringList(kSettings, "EnabledUserSettingsTypes");
    for (const std::string& name : names) {
        if (std::ranges::find(kRowNames, name) == kRowNames.end()) return std::nullopt;
    }
    return names;
}

std::optional<FooterContentType> ParseFooterContentType(std::string_view name) {
    const auto found = std::ranges::find(kNames, name);
    if (found == kNames.end()) return std::nullopt;
    return static_cast<FooterContentType>(found - kNames.begin());
}

std::string_view FooterContentTypeName(FooterContentType type) {
    return kNames.at(static_cast<std::size_t>(type));
}

std::optional<std::vector<FooterContentType>>
UserSettingsDialogSettings::EnabledFooterContentTypes() {
    if (!Engine::HasRunTitleSettings()) return std::nullopt;
    const auto& settings = Engine::RunTitleSettings();
    if (!settings.Has(kSettings, "EnabledFooterContentTypes")) return std::nullopt;
    std::vector<FooterContentType> types;
    for (const std::string& name : settings.GetStringList(kSettings, "EnabledFooterContentTypes")) {
        const auto type = ParseFooterContentType(name);
        if (!type) return std::nullopt;
        types.push_back(*type);
    }
    return types;
}

bool UserSettingsDialogSettings::IsFooterContentEnabled(FooterContentType type) {
    const auto types = EnabledFooterContentTypes();
    return types && std::ranges::find(*types, type) != types->end();
}

std::string UserSettingsDialogSettings::CopyrightYear() {
    if (!Engine::HasRunTitleSettings()) return {};
    return Engine::RunTitleSettings().GetString(kSettings, "CopyrightYear", "");
}

}  // namespace Orvenna::GameFramework
