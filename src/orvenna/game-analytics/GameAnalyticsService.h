#pragma once

#include <any>
#include <string>

#include "orvenna/analytics/AnalyticsEventFilter.h"
#include "orvenna/analytics/ProviderConsent.h"
#include "orvenna/base/Service.h"

namespace Orvenna::GameAnalytics {

// The event keys GameAnalytics receives: all but the Firebase A/B-test id.
class AnalyticsEventFilterSettings
    : public Analytics::ProviderFilterSettings<AnalyticsEventFilterSettings> {
public:
    static const Analytics::AnalyticsEventFilter& Filter();
};

// Hands the hub's events to GameAnalytics as design events, and "play_start_"/"play_complete_"
// and "ad_interstitial_"/"ad_rewarded_video_" names as progression and ad events too. The SDK
// is set up when the consent answer arrives: submission on only with consent.
class GameAnalyticsService : public Base::Service::SceneObjectService<GameAnalyticsService> {
public:
    void Initialize();
    void SendEvent(const std::string& eventName);
    void SendEvent(const std::string& eventName, int eventValue);
    void SendProgressEvent(const std::string& eventName);
    void SendAdEvent(const std::string& eventName);

protected:
    void Awake() override { Initialize(); }

private:
    void Connect();

    Analytics::ProviderConsent consent_;
    bool isInitialized_ = false;
};

// The remote-configuration back-end over GameAnalytics: remote texts once the SDK has its
// configurations, otherwise the caller's default. Nothing is cached or logged.
class GameAnalyticsRemoteConfigService
    : public Base::Service::SceneObjectService<GameAnalyticsRemoteConfigService> {
public:
    void Initialize();
    bool GetBool(const std::string& key, const std::any& defaultValue);
    int GetInt(const std::string& key, const std::any& defaultValue);
    std::string GetString(const std::string& key, const std::any& defaultValue);
    bool IsRemoteDataReady();
    // "id_variant", or empty while either is unknown.
    std::string GetABTestId();

    bool UseRemoteData = true;

protected:
    void Awake() override { Initialize(); }

private:
    bool isInitialized_ = false;
};

}  // namespace Orvenna::GameAnalytics
