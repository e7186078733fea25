/*
 * Reads the system clock and derives the login countdown from it; the text form splits the clamped
 * remaining seconds into hours, minutes and seconds.
 */
#include "app/common/helpers/UnixTimeUtility.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include <fmt/format.h>

namespace App::Common {

int UnixTimeUtility::GetCurrentUnixTime() {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    return static_cast<int>(static_cast<std::int32_t>(static_cast<std::int64_t>(seconds)));
}

int UnixTimeUtility::getLogInRemainingTime(int lastLogInDataInt) {
    // Summed in 64 bits so that extreme times cannot overflow. A login at 1000 read at 4600 leaves
    // 1000 - 4600 + 86400 = 82800 seconds, or 23 hours.
    const std::int64_t left = std::int64_t{lastLogInDataInt} - GetCurrentUnixTime() + kDaySeconds;
    return static_cast<int>(std::clamp<std::int64_t>(left, 0, INT32_MAX));
}

std::string UnixTimeUtility::getLogInRemainingTimeText(int lastLogInDataInt) {
    return ConvertToDigitalFormat(getLogInRemainingTime(lastLogInDataInt));
}

namespace {

// At least two digits after the sign: -5 reads "-05".
std::string TwoDigits(int value) {
    // Widened before the sign is turned, because the lowest int has no positive counterpart in
    // int.
    const auto magnitude = value < 0 ? -std::int64_t{value} : std::int64_t{value};
    return fmt::format("{}{:02}", value < 0 ? "-" : "", magnitude);
}

}  // namespace

std::string UnixTimeUtility::ConvertToDigitalFormat(int unixTimeSeconds) {
    const int hours = unixTimeSeconds / 3600;
    // The remainder after whole hours, in minutes: 90061 gives 25 hours, 61 / 60 = 1 minute and 1
    // second, "25:01:01".
    const int minutes = (unixTimeSeconds % 3600) / 60;
    const int seconds = unixTimeSeconds % 60;
    return fmt::format("{}:{}:{}", TwoDigits(hours), TwoDigits(minutes), TwoDigits(seconds));
}

}  // namespace App::Common
