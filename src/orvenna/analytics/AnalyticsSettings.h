#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Orvenna::Analytics {

// The event-name table: every event the program reports, by key.
class AnalyticsSettings {
public:
    enum class AnalyticsEventKey : std::int32_t {
        TutorialStart = 0,
        TutorialComplete = 1,
        PlayStart = 2,
        PlayComplete = 3,
        PlayScore = 4,
        PlaySec = 5,
        RewardOffer = 6,
        RewardReceive = 7,
        Purchase = 8,
        Ad = 9,
        AdI = 10,
        AdRV = 11,
        Interstitial = 12,
        RewardedVideo = 13,
        InterstitialStatusNotReady = 14,
        InterstitialStatusReady = 15,
        InterstitialShowTry = 16,
        InterstitialShowSuccess = 17,
        InterstitialShowError = 18,
        RewardedVideoShowTry = 19,
        RewardedVideoShowSuccess = 20,
        RewardedVideoShowError = 21,
        FirebaseABTestId = 22,
        GameAnalyticsABTestId = 23,
        PlayTimeSec = 24,
        ConversionValue = 25,
        ATTStatus = 26,
        LoginBonusDay = 27,
        ChallengeStart = 28,
        ChallengeComplete = 29,
        ChallengeFailed = 30,
    };
    static constexpr int kKeyCount = 31;

    AnalyticsSettings() = delete;

    // Key to text, in key order. A text is the event name or a format: "{0}" is the first
    // argument, "{0:D3}" an integer padded with zeros to three digits (a minus sign first).
    static const std::vector<std::pair<AnalyticsEventKey, std::string>>& AnalyticsEvents();
    // The key's text; KeyNotFoundException for a value outside the table.
    static const std::string& EventText(AnalyticsEventKey key);
    // The enumerator's name, "InterstitialShowTry", or the value in decimal when it has none.
    static std::string KeyName(AnalyticsEventKey key);

    using Argument = std::variant<std::int64_t, std::string>;
    // Fills "{N}" and "{N:Dk}" placeholders; "{{" and "}}" are single braces. FormatException for
    // a placeholder without an argument or a "D" format of a text.
    static std::string Format(std::string_view format, const std::vector<Argument>& arguments);
};

}  // namespace Orvenna::Analytics
