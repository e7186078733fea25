/*
 * Links an adapter to the analytics hub, which both subscribing methods look up through the
 * service locator. The callback made in Subscribe sets the flag that Run polls, so WhenPrepared
 * releases nothing until Subscribe has been called and the answer has come. SubscribeForEvents
 * does not look at consent: its senders get the matching records after a refusal too.
 */
#include "orvenna/analytics/ProviderConsent.h"

#include "engine/async/Tasks.h"
#include "engine/reactive/ObservableOperators.h"
#include "engine/scene/Component.h"
#include "orvenna/analytics/AnalyticsEventFilter.h"
#include "orvenna/analytics/AnalyticsService.h"
#include "orvenna/base/ServiceLocator.h"

namespace Orvenna::Analytics {

void ProviderConsent::Subscribe(Engine::Component& owner,
                                std::function<void(bool consented)> onAnswer) {
    auto* hub = Base::Service::ServiceLocator::Get<AnalyticsService>();
    if (!hub) throw Engine::InvalidOperationException("The analytics hub could not be made.");
    // The hub replays its answer, so subscribing late still works. The callback captures `this`,
    // so this object must live until the owner's end drops the subscription.
    hub->OnPreparedAsObservable()
        .Subscribe([this, onAnswer = std::move(onAnswer)](bool consented) {
            // Both flags are set before the reaction runs, so a WhenPrepared call made inside it
            // sends at once.
            isOptIn_ = consented;
            isPrepared_ = true;
            onAnswer(consented);
        })
        .AddTo(owner);
}

void ProviderConsent::SubscribeForEvents(Engine::Component& owner,
                                         const AnalyticsEventFilter& filter,
                                         std::function<void(const PlainEvent&)> plain,
                                         std::function<void(const IntEvent&)> integer,
                                         std::function<void(const PurchaseEvent&)> purchase) {
    auto* hub = Base::Service::ServiceLocator::Get<AnalyticsService>();
    if (!hub) throw Engine::InvalidOperationException("The analytics hub could not be made.");
    // The filter is captured by reference and must outlive the owner's subscriptions; a temporary
    // would not do.
    hub->OnEventRequestedAsObservable()
        .Where([&filter](const PlainEvent& e) { return filter.FilterEvents(e); })
        .Subscribe(std::move(plain))
        .AddTo(owner);
    hub->OnEventWithIntRequestedAsObservable()
        .Where([&filter](const IntEvent& e) { return filter.FilterEvents(e); })
        .Subscribe(std::move(integer))
        .AddTo(owner);
    // Purchases are not filtered: only the attribution SDKs take them.
    if (purchase)
        hub->OnEventWithPurchaseInfoAsObservable().Subscribe(std::move(purchase)).AddTo(owner);
}

void ProviderConsent::WhenPrepared(Engine::Component& owner, std::function<void()> send) {
    // With the owner's token, sends still waiting when the owner is destroyed are dropped.
    Run(this, owner.DestroyToken(), std::move(send)).Forget();
}

Engine::Task<> ProviderConsent::Run(const ProviderConsent* self, Engine::CancellationToken token,
                                    std::function<void()> send) {
    if (!self->isPrepared_) {
        co_await Engine::Tasks::WaitUntil([self] { return self->isPrepared_; },
                                          Engine::Phase::Update, token);
    }
    send();
}

}  // namespace Orvenna::Analytics
