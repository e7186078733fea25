/*
 * Writes analytics events to the service log and answers remote-configuration queries from a local
 * file. Initialize loads the values at once but sets ready_ through Later; until then the getters
 * give their defaults, so a caller has to initialize and wait for IsRemoteConfigsReady before
 * reading. One instance, kept in the run's Runtime, serves the callers of RunGameAnalyticsSdk.
 */
#include "platform/GameAnalyticsSdk.h"

#include <memory>

#include "engine/scene/Runtime.h"
#include "platform/FirebaseSdk.h"
#include "platform/RunPlatform.h"
#include "platform/StandInFaults.h"

namespace Platform {

namespace {
constexpr std::string_view kSdk = "gameAnalytics";

struct RunSdk {
    std::unique_ptr<GameAnalyticsSdk> sdk = std::make_unique<DesktopGameAnalyticsSdk>();
};

std::string_view StatusName(GAProgressionStatus status) {
    // Indexed by the enumerator's number, so the names must keep the enum's order: Complete is 2
    // and gives "Complete". A value outside the enum would read past the array. The two tables
    // below follow the same rule.
    static constexpr std::string_view kNames[] = {"Undefined", "Start", "Complete", "Fail"};
    return kNames[static_cast<int>(status)];
}
std::string_view ActionName(GAAdAction action) {
    static constexpr std::string_view kNames[] = {"Undefined", "Clicked", "Show", "FailedShow",
                                                  "RewardReceived"};
    return kNames[static_cast<int>(action)];
}
std::string_view TypeName(GAAdType type) {
    static constexpr std::string_view kNames[] = {
        "Undefined", "Video", "RewardedVideo", "Playable", "Interstitial", "OfferWall", "Banner"};
    return kNames[static_cast<int>(type)];
}
}  // namespace

void DesktopGameAnalyticsSdk::SetEnabledEventSubmission(bool enabled) {
    RunServiceLog().Write(kSdk, "SetEnabledEventSubmission", {enabled});
}
void DesktopGameAnalyticsSdk::Initialize() {
    RunServiceLog().Write(kSdk, "Initialize");
    // A repeated call is logged but neither rereads the file nor schedules readiness again.
    if (initialized_) return;
    initialized_ = true;
    values_ = ReadRemoteSection("gameAnalytics");
    // The callback holds a bare this, so the object must still exist when it runs.
    Later([this] { ready_ = true; });
}
void DesktopGameAnalyticsSdk::StartSession() {
    RunServiceLog().Write(kSdk, "StartSession");
}
void DesktopGameAnalyticsSdk::NewDesignEvent(const std::string& name) {
    RunServiceLog().Write(kSdk, "NewDesignEvent", {name});
}
void DesktopGameAnalyticsSdk::NewDesignEvent(const std::string& name, float value) {
    RunServiceLog().Write(kSdk, "NewDesignEvent", {name, static_cast<double>(value)});
}
void DesktopGameAnalyticsSdk::NewProgressionEvent(GAProgressionStatus status,
                                                  const std::string& progression) {
    RunServiceLog().Write(kSdk, "NewProgressionEvent", {StatusName(status), progression});
}
void DesktopGameAnalyticsSdk::NewAdEvent(GAAdAction action, GAAdType type,
                                         const std::string& sdkName, const std::string& placement) {
    RunServiceLog().Write(kSdk, "NewAdEvent",
                          {ActionName(action), TypeName(type), sdkName, placement});
}
std::string DesktopGameAnalyticsSdk::Find(const std::string& key,
                                          const std::string& fallback) const {
    for (const auto& [name, value] : values_) {
        if (name == key) return value;
    }
    return fallback;
}
std::string DesktopGameAnalyticsSdk::GetRemoteConfigsValueAsString(
    const std::string& key, const std::string& defaultValue) {
    return ready_ ? Find(key, defaultValue) : defaultValue;
}
std::string DesktopGameAnalyticsSdk::GetABTestingId() {
    // The result is the same before readiness and for a missing entry; IsRemoteConfigsReady tells
    // the two apart.
    return ready_ ? Find("ABTestingId", "") : "";
}
std::string DesktopGameAnalyticsSdk::GetABTestingVariantId() {
    return ready_ ? Find("ABTestingVariantId", "") : "";
}

GameAnalyticsSdk& RunGameAnalyticsSdk() {
    // The object belongs to the current Runtime, so ask for it again rather than keep the
    // reference beyond the run.
    return *Engine::Runtime::Current().Static<RunSdk>().sdk;
}

}  // namespace Platform
