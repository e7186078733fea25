#pragma once

#include <cstdint>
#include <string>

#include "engine/async/Task.h"
#include "engine/reactive/Observable.h"
#include "engine/reactive/ReplaySubject.h"
#include "orvenna/analytics/AnalyticsEventInfo.h"
#include "orvenna/analytics/AnalyticsSettings.h"
#include "orvenna/base/Service.h"

namespace Orvenna::Analytics {

// The one place where the program reports analytics events. Nothing is published before the
// consent answer, which is published first, once; every stream keeps and replays all it ever
// published, in order. Sends made earlier wait, each once a frame at the update phase, and are
// published in the first update after the answer. Main thread only.
class AnalyticsService : public Base::Service::SceneObjectService<AnalyticsService> {
public:
    using EventKey = AnalyticsSettings::AnalyticsEventKey;

    // Starts the consent wait; later calls do nothing. Runs when the component is made.
    void Initialize();

    Engine::Observable<bool> OnPreparedAsObservable() const { return onPrepared_.AsObservable(); }
    Engine::Observable<PlainEvent> OnEventRequestedAsObservable() const {
        return onEventRequested_.AsObservable();
    }
    Engine::Observable<IntEvent> OnEventWithIntRequestedAsObservable() const {
        return onEventWithIntRequested_.AsObservable();
    }
    Engine::Observable<FloatEvent> OnEventWithFloatRequestedAsObservable() const {
        return onEventWithFloatRequested_.AsObservable();
    }
    Engine::Observable<StringEvent> OnEventWithStringRequestedAsObservable() const {
        return onEventWithStringRequested_.AsObservable();
    }
    Engine::Observable<PurchaseEvent> OnEventWithPurchaseInfoAsObservable() const {
        return onEventWithPurchaseInfoRequested_.AsObservable();
    }

    // The key's table text as the name, unformatted; KeyNotFoundException for a key outside the
    // table, in the caller.
    void SendEvent(EventKey eventKey);
    void SendEvent(EventKey eventKey, std::int32_t eventValue);
    // Any key; the name as given.
    void SendEvent(EventKey eventKey, const std::string& eventName);
    void SendEvent(EventKey eventKey, const std::string& eventName, std::int32_t eventValue);

    void SendEventForTutorialStart();
    void SendEventForTutorialComplete();
    void SendEventForPlayStart(int level);
    void SendEventForPlayComplete(int level);
    void SendEventForPlayScore(int level, int score);
    void SendEventForPlaySec(int level, int sec);
    void SendEventForRewardOffer(const std::string& categoryName, int itemId);
    void SendEventForRewardReceive(const std::string& categoryName, int itemId);

    bool IsInitialized() const { return isInitialized_; }
    bool HasConfirmed() const { return hasConfirmed_; }

protected:
    void Awake() override { Initialize(); }

private:
    bool IsPrepared() const { return hasConfirmed_ && isInitialized_; }
    Engine::Task<bool> PrepareForGDPRConsentAsync();
    template <class T>
    void Publish(Engine::ReplaySubject<EventRecord<T>>& stream, EventKey key, std::string name,
                 T value);
    static Engine::Task<> PublishWhenPrepared(AnalyticsService* self,
                                              Engine::CancellationToken token,
                                              std::function<void()> publish);
    std::string FormattedName(EventKey key, std::vector<AnalyticsSettings::Argument> arguments);

    bool isInitialized_ = false;
    bool hasConfirmed_ = false;
    Engine::ReplaySubject<bool> onPrepared_;
    Engine::ReplaySubject<PlainEvent> onEventRequested_;
    Engine::ReplaySubject<IntEvent> onEventWithIntRequested_;
    Engine::ReplaySubject<FloatEvent> onEventWithFloatRequested_;
    Engine::ReplaySubject<StringEvent> onEventWithStringRequested_;
    Engine::ReplaySubject<PurchaseEvent> onEventWithPurchaseInfoRequested_;
};

}  // namespace Orvenna::Analytics
