#pragma once

#include <string_view>
#include <typeinfo>

namespace Orvenna::Settings {

// The framework's persistent settings. Each has one value type (EnumExtend::GetValueType).
enum class SettingsKey {
    VibrationEnabled = 0,
    NotificationEnabled = 1,
    Agreement = 2,
    BgmVolume = 3,
    SeVolume = 4,
    GDPRStatus = 5,
    LatestReviewedVersion = 6,
    LatestReviewRequestTime = 7,
    Language = 8,
    Locale = 9,
};

// The member's name, "Language"; empty for a value that is no member.
std::string_view ToString(SettingsKey key);

class EnumExtend {
public:
    // bool, int, float or std::string; null for a value that is no member.
    static const std::type_info* GetValueType(SettingsKey key);
};

}  // namespace Orvenna::Settings
