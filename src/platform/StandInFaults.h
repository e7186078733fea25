#pragma once

#include <functional>

namespace Platform {

// What the desktop stand-ins of the vendors' SDKs are told to get wrong in this run, for tests:
// each switch makes the matching step report a failure instead of success. All off by default.
struct StandInFaults {
    bool adSdkStart = false;         // the ad SDK never reports that it has initialised
    bool adLoad = false;             // ad loads fail
    bool adShow = false;             // full-screen ads fail to display
    bool remoteConfigFetch = false;  // the remote-configuration fetch fails
    bool remoteConfigActivate = false;
    bool messagingStart = false;  // the messaging SDK's type cannot be initialised
    bool pushPermission = false;  // the device denies notifications
    // Seconds a full-screen ad stays up before the stand-in closes it by itself, as a user would
    // tap Close; below 0 it waits for the tap. A rewarded video grants its reward only when it
    // was up for at least its length.
    double adCloseAfterSeconds = -1;
    double rewardedLengthSeconds = 0.5;
};

// The run's switches (a per-run singleton).
StandInFaults& RunStandInFaults();

// Runs `action` at the next frame's update phase, as an SDK's callback arrives on the main loop
// after the call that caused it. Dropped when the run ends first.
void Later(std::function<void()> action, int frames = 1);

}  // namespace Platform
