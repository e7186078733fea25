#pragma once

#include <memory>
#include <string>

#include "orvenna/analytics/ProviderConsent.h"
#include "orvenna/base/Service.h"
#include "platform/FirebaseSdk.h"

namespace Orvenna::Firebase::Analytics {

// Hands the hub's events that the Firebase filter lets through to Firebase Analytics, and turns
// its data collection on or off by the consent answer. Every step goes to the engine's log.
// Sends wait for the consent answer; a refusal turns collection off but still passes events on.
class FirebaseAnalyticsService
    : public Base::Service::SceneObjectService<FirebaseAnalyticsService> {
public:
    FirebaseAnalyticsService();
    ~FirebaseAnalyticsService() override;

    void Initialize();
    void SendEvent(const std::string& eventName);
    void SendEvent(const std::string& eventName, const std::string& paramName,
                   const std::string& paramValue);
    void SendEvent(const std::string& eventName, const std::string& paramName, int paramValue);
    void SendScreen(const std::string& screenName, const std::string& screenClass);

    bool IsPrepared() const { return consent_.IsPrepared(); }

protected:
    void Awake() override { Initialize(); }

private:
    void SubscribeForAnalyticsPreapared();
    void SubscribeForAnalyticsEvents();
    void SetAnalyticsCollectionEnabled(bool hasGDPRConsented);
    void Send(std::string line, std::function<void()> call);

    std::unique_ptr<Platform::FirebaseAnalytics> sdk_;
    Orvenna::Analytics::ProviderConsent consent_;
    bool isInitialized_ = false;
};

}  // namespace Orvenna::Firebase::Analytics
