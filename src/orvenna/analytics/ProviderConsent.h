#pragma once

#include <functional>

#include "engine/async/Task.h"
#include "engine/core/CancellationToken.h"
#include "orvenna/analytics/AnalyticsEventInfo.h"

namespace Engine {
class Component;
}

namespace Orvenna::Analytics {

class AnalyticsEventFilter;

// The wait for consent that every analytics, attribution and crash adapter shares. Subscribe
// ties the adapter to the hub's consent answer for the owner's lifetime: on each answer it sets
// IsOptIn and IsPrepared, then runs the adapter's reaction (inside the hub's publication, so the
// SDK hears the decision before any waiting send). WhenPrepared runs a send at once when
// prepared, otherwise at the first frame update after the answer; each send has its own wait,
// and one that throws ends alone, reported as an unobserved task failure.
class ProviderConsent {
public:
    void Subscribe(Engine::Component& owner, std::function<void(bool consented)> onAnswer);
    void WhenPrepared(Engine::Component& owner, std::function<void()> send);
    // Hands the hub's plain records, then its int records, that `filter` passes to the two
    // senders, for the owner's lifetime.
    static void SubscribeForEvents(Engine::Component& owner, const AnalyticsEventFilter& filter,
                                   std::function<void(const PlainEvent&)> plain,
                                   std::function<void(const IntEvent&)> integer,
                                   std::function<void(const PurchaseEvent&)> purchase = {});

    // The attribution SDKs' pause rule: a resume after a pause runs `reconnect` again; a resume
    // without a pause does nothing.
    void ApplicationPaused(bool paused, const std::function<void()>& reconnect) {
        if (paused) {
            isPaused_ = true;
        } else if (isPaused_) {
            reconnect();
            isPaused_ = false;
        }
    }

    bool IsPrepared() const { return isPrepared_; }
    bool IsOptIn() const { return isOptIn_; }

private:
    static Engine::Task<> Run(const ProviderConsent* self, Engine::CancellationToken token,
                              std::function<void()> send);

    bool isPrepared_ = false;
    bool isOptIn_ = false;
    bool isPaused_ = false;
};

}  // namespace Orvenna::Analytics
