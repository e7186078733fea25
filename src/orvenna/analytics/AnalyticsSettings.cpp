/*
 * Keeps two parallel tables indexed by a key's numeric value, and fills the placeholders their
 * texts may contain. KeyName reads the first table; EventText reads the second through the vector
 * that AnalyticsEvents builds once. Format copies a text and hands each braced field to
 * Placeholder. A key outside the range makes EventText throw, but KeyName falls back to the
 * number.
 */
#include "orvenna/analytics/AnalyticsSettings.h"

#include <fmt/format.h>

#include <cstdlib>

#include "engine/core/Exception.h"

namespace Orvenna::Analytics {

using Key = AnalyticsSettings::AnalyticsEventKey;

namespace {
// Entry i must name the enumerator with value i. An entry too few still compiles and leaves an
// empty name at the end, which AnalyticsEventFilter never passes.
constexpr std::string_view kNames[AnalyticsSettings::kKeyCount] = {
    "TutorialStart",
    "TutorialComplete",
    "PlayStart",
    "PlayComplete",
    "PlayScore",
    "PlaySec",
    "RewardOffer",
    "RewardReceive",
    "Purchase",
    "Ad",
    "AdI",
    "AdRV",
    "Interstitial",
    "RewardedVideo",
    "InterstitialStatusNotReady",
    "InterstitialStatusReady",
    "InterstitialShowTry",
    "InterstitialShowSuccess",
    "InterstitialShowError",
    "RewardedVideoShowTry",
    "RewardedVideoShowSuccess",
    "RewardedVideoShowError",
    "FirebaseABTestId",
    "GameAnalyticsABTestId",
    "PlayTimeSec",
    "ConversionValue",
    "ATTStatus",
    "LoginBonusDay",
    "ChallengeStart",
    "ChallengeComplete",
    "ChallengeFailed",
};
// Same order as kNames: row 6 is RewardOffer in both. Filters match kNames, so editing a text
// changes the reported name but not which events pass.
constexpr std::string_view kTexts[AnalyticsSettings::kKeyCount] = {
    "tutorial_start",
    "tutorial_complete",
    "play_start_{0:D3}",
    "play_complete_{0:D3}",
    "play_score_{0:D3}",
    "play_sec_{0:D3}",
    "reward_offer_{0}_{1:D5}",
    "reward_receive_{0}_{1:D5}",
    "Purchase",
    "ad",
    "ad_i",
    "ad_rv",
    "ad_interstitial_{0}",
    "ad_rewarded_video_{0}",
    "adimp_i_status_not_ready",
    "adimp_i_status_ready",
    "adimp_i_show_try",
    "adimp_i_show_success",
    "adimp_i_show_error",
    "adimp_rv_show_try",
    "adimp_rv_show_success",
    "adimp_rv_show_error",
    "ab_test_id_{0:D3}",
    "ga_ab_test_id_{0}",
    "playtime_sec",
    "conversion_value",
    "att_status_{0}",
    "login_bonus_day_{0:D3}",
    "challenge_start_{0:D3}",
    "challenge_complete_{0:D3}",
    "challenge_failed_{0:D3}",
};

// The enum can hold any 32-bit value through a cast, so this must come before either table is
// indexed.
bool InTable(Key key) {
    const auto value = static_cast<std::int32_t>(key);
    return value >= 0 && value < AnalyticsSettings::kKeyCount;
}

std::string Placeholder(std::string_view field,
                        const std::vector<AnalyticsSettings::Argument>& args,
                        std::string_view format) {
    // "1:D5" splits into index "1" and kind "D5"; without a colon the whole field is the index.
    const std::size_t colon = field.find(':');
    const std::string_view indexText = field.substr(0, colon);
    char* end = nullptr;
    // strtol needs a terminated string, which a view does not promise.
    const std::string indexCopy(indexText);
    const long index = std::strtol(indexCopy.c_str(), &end, 10);
    // The empty test is needed because strtol reads an empty text as 0 and stops at its end, which
    // would pass for argument 0. The `*end` test rejects trailing characters such as "1x".
    if (indexCopy.empty() || *end != '\0' || index < 0 ||
        static_cast<std::size_t>(index) >= args.size()) {
        throw Engine::FormatException(
            fmt::format("The format \"{}\" names an argument it was not given.", format));
    }
    const auto& arg = args[static_cast<std::size_t>(index)];
    if (colon == std::string_view::npos) {
        if (const auto* text = std::get_if<std::string>(&arg)) return *text;
        return std::to_string(std::get<std::int64_t>(arg));
    }
    const std::string_view kind = field.substr(colon + 1);
    const auto* number = std::get_if<std::int64_t>(&arg);
    if (kind.empty() || (kind[0] != 'D' && kind[0] != 'd') || !number) {
        throw Engine::FormatException(
            fmt::format("The format \"{}\" has a placeholder it cannot fill.", format));
    }
    // A bare "D" gives width 0, so no padding.
    const int width = kind.size() > 1 ? std::atoi(std::string(kind.substr(1)).c_str()) : 0;
    // Negated in unsigned arithmetic, because the smallest 64-bit integer has no positive
    // counterpart and a signed negation would overflow.
    const std::uint64_t magnitude =
        *number < 0 ? 0 - static_cast<std::uint64_t>(*number) : static_cast<std::uint64_t>(*number);
    // The sign stands outside the padded width: under "D3", -7 gives "-007", and 1234 stays "1234"
    // because the width never cuts digits.
    return fmt::format("{}{:0{}}", *number < 0 ? "-" : "", magnitude, width);
}
}  // namespace

const std::vector<std::pair<Key, std::string>>& AnalyticsSettings::AnalyticsEvents() {
    // Built on the first call and kept for the rest of the program, so the references EventText
    // returns stay valid.
    static const auto table = [] {
        std::vector<std::pair<Key, std::string>> rows;
        rows.reserve(kKeyCount);
        for (int i = 0; i < kKeyCount; ++i) rows.emplace_back(Key(i), std::string(kTexts[i]));
        return rows;
    }();
    return table;
}

const std::string& AnalyticsSettings::EventText(Key key) {
    if (!InTable(key)) {
        throw Engine::KeyNotFoundException(fmt::format(
            "The event key {} is not in the event table.", static_cast<std::int32_t>(key)));
    }
    return AnalyticsEvents()[static_cast<std::size_t>(key)].second;
}

std::string AnalyticsSettings::KeyName(Key key) {
    if (!InTable(key)) return std::to_string(static_cast<std::int32_t>(key));
    return std::string(kNames[static_cast<std::size_t>(key)]);
}

std::string AnalyticsSettings::Format(std::string_view format,
                                      const std::vector<Argument>& arguments) {
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // Doubled braces are tested before a lone "{", or "{{" would be read as the start of a
        // placeholder. A lone "}" falls through to the last branch and is copied.
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
        } else if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out += '}';
            ++i;
        } else if (c == '{') {
            const std::size_t close = format.find('}', i);
            if (close == std::string_view::npos) {
                throw Engine::FormatException(
                    fmt::format("The format \"{}\" has an unclosed placeholder.", format));
            }
            // In "play_start_{0:D3}" the braces are at 11 and 16, so the field is the 4 characters
            // "0:D3"; moving `i` to 16 lets the loop go on after the brace.
            out += Placeholder(format.substr(i + 1, close - i - 1), arguments, format);
            i = close;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace Orvenna::Analytics
