/*
 * Gives each setting key its name and its value type through two switches. The name becomes part
 * of the hashed preference key, and the type is what the typed getters and setters compare
 * against, so a new member needs a case in both.
 */
#include "orvenna/settings/SettingsKey.h"

#include <string>

namespace Orvenna::Settings {

// Changing one of these strings changes the hashed key, and values stored under the old one are no
// longer found.
std::string_view ToString(SettingsKey key) {
    switch (key) {
        case SettingsKey::VibrationEnabled: return "VibrationEnabled";
        case SettingsKey::NotificationEnabled: return "NotificationEnabled";
        case SettingsKey::Agreement: return "Agreement";
        case SettingsKey::BgmVolume: return "BgmVolume";
        case SettingsKey::SeVolume: return "SeVolume";
        case SettingsKey::GDPRStatus: return "GDPRStatus";
        case SettingsKey::LatestReviewedVersion: return "LatestReviewedVersion";
        case SettingsKey::LatestReviewRequestTime: return "LatestReviewRequestTime";
        case SettingsKey::Language: return "Language";
        case SettingsKey::Locale: return "Locale";
    }
    return {};
}

const std::type_info* EnumExtend::GetValueType(SettingsKey key) {
    switch (key) {
        case SettingsKey::VibrationEnabled:
        case SettingsKey::NotificationEnabled:
        case SettingsKey::Agreement: return &typeid(bool);
        case SettingsKey::BgmVolume:
        case SettingsKey::SeVolume: return &typeid(float);
        case SettingsKey::GDPRStatus:
        case SettingsKey::LatestReviewedVersion:
        case SettingsKey::LatestReviewRequestTime: return &typeid(int);
        case SettingsKey::Language:
        case SettingsKey::Locale: return &typeid(std::string);
    }
    // Null makes Get and Set skip their type check, not refuse the key.
    return nullptr;
}

}  // namespace Orvenna::Settings
