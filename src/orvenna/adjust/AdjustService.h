#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvenna/analytics/AnalyticsEventFilter.h"
#include "orvenna/analytics/AnalyticsEventInfo.h"
#include "orvenna/analytics/ProviderConsent.h"
#include "orvenna/base/Service.h"
#include "platform/AttributionSdks.h"

namespace Orvenna::Adjust {

// The event keys Adjust receives: all of them; its token table decides what is sent.
class AnalyticsEventFilterSettings
    : public Analytics::ProviderFilterSettings<AnalyticsEventFilterSettings> {
public:
    static const Analytics::AnalyticsEventFilter& Filter();
};

// The events Adjust knows, one row each: the key's name is the event name, and its token the
// title setting AdjustSettings.<name>. A name without a token is not sent.
class AdjustSettings {
public:
    enum class AdjustEventKey : std::int32_t {
        tutorial_start = 0,
        tutorial_complete = 1,
        play_start_001 = 2,
        play_start_002 = 3,
        play_start_003 = 4,
        play_start_004 = 5,
        play_start_005 = 6,
        play_start_006 = 7,
        play_start_007 = 8,
        play_start_008 = 9,
        play_start_009 = 10,
        play_start_010 = 11,
        play_start_011 = 12,
        play_start_012 = 13,
        play_start_013 = 14,
        play_start_014 = 15,
        play_start_015 = 16,
        play_start_016 = 17,
        play_start_017 = 18,
        play_start_018 = 19,
        play_start_019 = 20,
        play_start_020 = 21,
        play_complete_001 = 22,
        play_complete_002 = 23,
        play_complete_003 = 24,
        play_complete_004 = 25,
        play_complete_005 = 26,
        play_complete_006 = 27,
        play_complete_007 = 28,
        play_complete_008 = 29,
        play_complete_009 = 30,
        play_complete_010 = 31,
        play_complete_011 = 32,
        play_complete_012 = 33,
        play_complete_013 = 34,
        play_complete_014 = 35,
        play_complete_015 = 36,
        play_complete_016 = 37,
        play_complete_017 = 38,
        play_complete_018 = 39,
        play_complete_019 = 40,
        play_complete_020 = 41,
        ad = 42,
        ad_i = 43,
        ad_rv = 44,
        ad_interstitial = 45,
        ad_interstitial_next = 46,
        ad_rewarded_video = 47,
        ad_rewarded_video_reward01 = 48,
        ad_rewarded_video_reward02 = 49,
        ad_rewarded_video_reward03 = 50,
        ad_rewarded_video_reward04 = 51,
        ad_rewarded_video_reward05 = 52,
    };
    static constexpr int kKeyCount = 53;

    AdjustSettings() = delete;

    // The enumerator's name, "play_start_007"; the value in decimal when it has none.
    static std::string KeyName(AdjustEventKey key);
    // Key to token in key order, read from this run's title settings at each call.
    static std::vector<std::pair<AdjustEventKey, std::string>> AdjustEvents();
};

// Adjust install attribution: after a refusal the measurement consent is withdrawn, then the SDK
// starts, and both again at each resume after a pause; the hub's plain events whose name has a
// token and the mediation's ad revenue are tracked once the consent answer is known. The app
// token is the title setting AdjustSettings.appToken.
class AdjustService : public Base::Service::SceneObjectService<AdjustService> {
public:
    void Initialize();
    void SendEvent(const std::string& eventName);
    void SendEvent(const std::string&, int) {}
    void SendTransaction(const std::string&, const Analytics::AnalyticsPurchaseInfo&) {}
    void SendAdRevenue(const std::string& type, const std::string& source, double revenue,
                       const std::string& currencyCode, const std::string& network,
                       const std::string& adUnitId, const std::string& placement,
                       const std::string& countryCode);
    bool RequiredATTRequest() const { return false; }

    // The token tracked for `eventName`; empty when none is.
    std::string EventToken(const std::string& eventName) const;

protected:
    void Awake() override { Initialize(); }
    void OnApplicationPause(bool paused) override;

private:
    void Connect();

    std::shared_ptr<Platform::AdjustSdk> sdk_ = std::make_shared<Platform::DesktopAdjustSdk>();
    Analytics::ProviderConsent consent_;
    // The record of the latest ad revenue, filled in place: a banner pays on every refresh.
    Platform::AdjustAdRevenue adRevenue_;
    std::vector<std::string> sendEventKeys_;
    std::vector<std::string> sendEventTokens_;
    bool isInitialized_ = false;
};

}  // namespace Orvenna::Adjust
