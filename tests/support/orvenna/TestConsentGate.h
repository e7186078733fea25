#pragma once

#include <string>
#include <vector>

namespace Testing {

// Makes the run's device country a consent country with no answer stored, so that every consent
// wait holds until Answer stores the user's answer through the consent service; the waits end
// at the next frame's update. `settingsJson` is the run's title settings, which this replaces.
class TestConsentGate {
public:
    explicit TestConsentGate(std::string settingsJson) : settings_(std::move(settingsJson)) {}
    void Install();
    void Answer(bool consented);

private:
    std::string settings_;
};

// The service-log lines of one SDK, in order, as "call [args]" texts: `Calls(lines, "tenjin")`
// gives {"OptIn []", "Connect []"}.
std::vector<std::string> Calls(const std::vector<std::string>& lines, const std::string& sdk);

}  // namespace Testing
