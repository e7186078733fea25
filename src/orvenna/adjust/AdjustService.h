#pragma once

#include <memory>
#include <string>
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

// The event names Adjust knows, in table order. Each one's token is the title setting
// AdjustSettings.<name>; a name without a token is not sent.
class AdjustSettings {
public:
    static const std::vector<std::string>& AdjustEventNames();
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
    std::vector<std::string> sendEventKeys_;
    std::vector<std::string> sendEventTokens_;
    bool isInitialized_ = false;
};

}  // namespace Orvenna::Adjust
