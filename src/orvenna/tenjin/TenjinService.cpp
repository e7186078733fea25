/*
 * Feeds hub events and debug page presses to the Tenjin SDK through one gate, Send, which holds a
 * call until the consent answer is known. Initialize builds the SDK object, then subscribes to
 * consent and to the hub. Connect runs on a consent notification and through the pause handler.
 */
#include "orvenna/tenjin/TenjinService.h"

#include "engine/reactive/ObservableOperators.h"
#include "engine/scene/RunTitleSettings.h"
#include "orvenna/analytics/AnalyticsService.h"
#include "orvenna/analytics/ProviderDebugPage.h"
#include "orvenna/base/ServiceLocator.h"

namespace Orvenna::Tenjin {

const Analytics::AnalyticsEventFilter& AnalyticsEventFilterSettings::Filter() {
    // The exception list is empty, so no key is held back. Built on the first call and shared
    // afterwards.
    static const auto filter = Analytics::AnalyticsEventFilter::AllExcept({});
    return filter;
}

void TenjinService::Initialize() {
    // A repeated call stops here; otherwise the debug page and both subscriptions would be added
    // twice and events sent double.
    if (isInitialized_) return;
    Analytics::AddButtonPage("Tenjin",
                             {{"Send Event", [this] { SendEvent("test"); }},
                              {"Send Event with value", [this] { SendEvent("test", 999); }}});
    // Must come before the subscriptions: Connect dereferences sdk_ and Send copies the pointer.
    sdk_ = std::make_shared<Platform::DesktopTenjinSdk>(
        Engine::RunTitleSettings().GetString("TenjinSettings", "apiKey"));
    consent_.Subscribe(*this, [this](bool) { Connect(); });

    Analytics::ProviderConsent::SubscribeForEvents(
        *this, AnalyticsEventFilterSettings::Filter(),
        [this](const Analytics::PlainEvent& e) { SendEvent(e->Name()); },
        [this](const Analytics::IntEvent& e) { SendEvent(e->Name(), e->Value()); },
        [this](const Analytics::PurchaseEvent& e) { SendTransaction(e->Name(), e->Value()); });
    isInitialized_ = true;
}

void TenjinService::Connect() {
    // The pause handler may get here before there is an answer; neither opt-in nor opt-out is
    // reported then. The choice goes to the SDK ahead of Connect.
    if (!consent_.IsPrepared()) return;
    if (consent_.IsOptIn()) {
        sdk_->OptIn();
    } else {
        sdk_->OptOut();
    }
    sdk_->Connect();
}

void TenjinService::OnApplicationPause(bool paused) {
    consent_.ApplicationPaused(paused, [this] { Connect(); });
}

void TenjinService::Send(std::function<void(Platform::TenjinSdk&)> call) {
    // The closure holds its own share of the SDK, so a waiting call doesn't depend on sdk_.
    consent_.WhenPrepared(*this, [sdk = sdk_, call = std::move(call)] { call(*sdk); });
}

void TenjinService::SendEvent(const std::string& eventName) {
    Send([eventName](Platform::TenjinSdk& sdk) { sdk.SendEvent(eventName); });
}

void TenjinService::SendEvent(const std::string& eventName, int eventValue) {
    Send([eventName, eventValue](Platform::TenjinSdk& sdk) {
        // The value travels as text: 999 is sent as "999".
        sdk.SendEvent(eventName, std::to_string(eventValue));
    });
}

void TenjinService::SendTransaction(const std::string&,
                                    const Analytics::AnalyticsPurchaseInfo& eventValue) {
    // Invalid purchases are dropped before they can wait on consent. The event name is ignored;
    // the product id goes out instead.
    if (!eventValue.IsValid()) return;
    Send([p = eventValue](Platform::TenjinSdk& sdk) {
        sdk.Transaction(p.ProductId(), p.CurrencyCode(), p.Quantity(), p.LocalizedPrice(),
                        p.TransactionId(), p.Receipt(), p.Signature());
    });
}

}  // namespace Orvenna::Tenjin
