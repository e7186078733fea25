#pragma once

#include <memory>
#include <string>

#include "orvenna/analytics/AnalyticsEventFilter.h"
#include "orvenna/analytics/AnalyticsEventInfo.h"
#include "orvenna/analytics/ProviderConsent.h"
#include "orvenna/base/Service.h"
#include "platform/AttributionSdks.h"

namespace Orvenna::Tenjin {

// The event keys Tenjin receives: all of them.
class AnalyticsEventFilterSettings
    : public Analytics::ProviderFilterSettings<AnalyticsEventFilterSettings> {
public:
    static const Analytics::AnalyticsEventFilter& Filter();
};

// Tenjin install attribution: the consent answer as opt-in or opt-out, then Connect, both again
// at every resume after a pause; the hub's events and valid purchases as SDK calls once the
// answer is known. The API key is the title setting TenjinSettings.apiKey.
class TenjinService : public Base::Service::SceneObjectService<TenjinService> {
public:
    void Initialize();
    void SendEvent(const std::string& eventName);
    void SendEvent(const std::string& eventName, int eventValue);
    void SendTransaction(const std::string& eventName,
                         const Analytics::AnalyticsPurchaseInfo& eventValue);
    bool RequiredATTRequest() const { return false; }

protected:
    void Awake() override { Initialize(); }
    void OnApplicationPause(bool paused) override;

private:
    void Connect();
    void Send(std::function<void(Platform::TenjinSdk&)> call);

    std::shared_ptr<Platform::TenjinSdk> sdk_;
    Analytics::ProviderConsent consent_;
    bool isInitialized_ = false;
};

}  // namespace Orvenna::Tenjin
