#include "orvenna/game-framework/UserSettingsDialogSettings.h"

#include <algorithm>
#include <array>

#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/scene/RunTitleSettings.h"

namespace Orvenna::GameFramework {
namespace {

constexpr const char* kSettings = "UserSettingsDialogSettings";
// Indexed by the value of FooterContentType, so the order must match the enumeration: "Twitter"
// stands at 2, as FooterContentType::Twitter does. A new element needs its name at the same
// position here.
constexpr std::array<std::string_view, 10> kNames = {
    "Orvenna",       "Facebook",        "Twitter",   "Instagram",  "TermsOfService",
    "PrivacyPolicy", "CustomerSupport", "Copyright", "AppVersion", "PrivacySettings"};

constexpr std::array<std::string_view, 8> kRowNames = {
    "BGM", "SE", "Vibrate", "PushNotifications", "Language", "Locale", "AdFree", "Footer"};

// The title's list of names under `field`; none when it gives none or gives something else,
// which is logged with the file and field.
std::optional<std::vector<std::string>> NameList(std::string_view field) {
    if (!Engine::HasRunTitleSettings()) return std::nullopt;
    const auto& settings = Engine::RunTitleSettings();
    if (!settings.Has(kSettings, field)) return std::nullopt;
    try {
        return settings.GetStringList(kSettings, field);
    } catch (const Engine::LoadException& error) {
        Engine::Log::Warning(error.what());
        return std::nullopt;
    }
}

}  // namespace

// Order and duplicates stay as the title wrote them. One unknown name drops the whole list: "BGM",
// "Sound" gives none, not just "BGM". An empty list passes the check and comes back empty, which
// differs from none.
std::optional<std::vector<std::string>> UserSettingsDialogSettings::EnabledUserSettingsTypes() {
    std::optional<std::vector<std::string>> names = NameList("EnabledUserSettingsTypes");
    if (!names) return std::nullopt;
    for (const std::string& name : *names) {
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
    // A value outside the table makes at() throw std::out_of_range.
    return kNames.at(static_cast<std::size_t>(type));
}

std::optional<std::vector<FooterContentType>>
UserSettingsDialogSettings::EnabledFooterContentTypes() {
    const std::optional<std::vector<std::string>> names = NameList("EnabledFooterContentTypes");
    if (!names) return std::nullopt;
    std::vector<FooterContentType> types;
    for (const std::string& name : *names) {
        const auto type = ParseFooterContentType(name);
        if (!type) return std::nullopt;
        types.push_back(*type);
    }
    return types;
}

bool UserSettingsDialogSettings::IsFooterContentEnabled(FooterContentType type) {
    const auto types = EnabledFooterContentTypes();
    // Without a usable list the answer is false for every type.
    return types && std::ranges::find(*types, type) != types->end();
}

std::string UserSettingsDialogSettings::CopyrightYear() {
    if (!Engine::HasRunTitleSettings()) return {};
    try {
        return Engine::RunTitleSettings().GetString(kSettings, "CopyrightYear", "");
    } catch (const Engine::LoadException& error) {
        Engine::Log::Warning(error.what());
        return {};
    }
}

}  // namespace Orvenna::GameFramework
