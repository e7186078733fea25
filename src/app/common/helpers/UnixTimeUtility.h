#pragma once

#include <string>

namespace App::Common {

// Seconds since 1970-01-01 00:00 UTC, and the 24-hour login window.
class UnixTimeUtility {
public:
    static constexpr int kDaySeconds = 86400;

    // Now, in whole seconds, cut to 32 bits.
    static int GetCurrentUnixTime();
    // Seconds left of the 24 hours that began at `lastLogInDataInt`; 0 once they are over.
    static int getLogInRemainingTime(int lastLogInDataInt);
    static std::string getLogInRemainingTimeText(int lastLogInDataInt);
    // "HH:MM:SS", each part at least two digits; hours do not wrap at 24.
    static std::string ConvertToDigitalFormat(int unixTimeSeconds);
};

}  // namespace App::Common
