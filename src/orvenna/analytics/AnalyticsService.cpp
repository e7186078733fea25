/*
 * Turns each send into a record and puts it on a replaying stream once the consent answer is in.
 * The SendEvent overloads and the SendEventFor helpers all end in Publish, which builds the record
 * at once and leaves only the emission to PublishWhenPrepared. Initialize starts the consent wait
 * whose end releases the waiting sends. A refusal releases them too: the answer itself travels
 * only on onPrepared_, and subscribers have to act on it.
 */
#include "orvenna/analytics/AnalyticsService.h"

#include <fmt/format.h>

#include "engine/async/Tasks.h"
#include "engine/core/Exception.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/privacy/GDPRService.h"

namespace Orvenna::Analytics {

std::string AnalyticsPurchaseInfo::ToString() const {
    return fmt::format(
        "AnalyticsPurchaseInfo: {{\n    IsValid={},\n    ProductId={},\n    CurrencyCode={},\n    "
        "Quantity={},\n    LocalizedPrice={},\n    TransactionId={},\n    Receipt={},\n    "
        "Signature={}\n}}",
        isValid_ ? "True" : "False", productId_, currencyCode_, quantity_, localizedPrice_,
        transactionId_, receipt_, signature_);
}

void AnalyticsService::Initialize() {
    if (isInitialized_) return;
    PrepareForGDPRConsentAsync().Forget();
    // Set without waiting for the answer, which is why IsPrepared also tests hasConfirmed_.
    isInitialized_ = true;
}

Engine::Task<bool> AnalyticsService::PrepareForGDPRConsentAsync() {
    auto* gate = Base::Service::ServiceLocator::Get<Privacy::GDPRService>();
    if (!gate) {
        // Thrown inside the coroutine, so it lands in the forgotten task and not in Initialize's
        // caller; hasConfirmed_ stays false and sends keep waiting.
        throw Engine::InvalidOperationException(
            "The consent service could not be made: analytics stays unprepared.");
    }
    const bool consented = co_await gate->HasConsentedAsync();
    // Set before OnNext, so subscribers running inside the publication already see HasConfirmed as
    // true.
    hasConfirmed_ = true;
    onPrepared_.OnNext(consented);
    co_return consented;
}

// The token and the callable are taken by value so that the coroutine owns them while it is
// suspended. The token ends the wait when the component is destroyed, before `self` could dangle.
Engine::Task<> AnalyticsService::PublishWhenPrepared(AnalyticsService* self,
                                                     Engine::CancellationToken token,
                                                     std::function<void()> publish) {
    if (!self->IsPrepared()) {
        co_await Engine::Tasks::WaitUntil([self] { return self->IsPrepared(); },
                                          Engine::Phase::Update, token);
    }
    publish();
}

template <class T>
void AnalyticsService::Publish(Engine::ReplaySubject<EventRecord<T>>& stream, EventKey key,
                               std::string name, T value) {
    // Key and name are fixed here, at the time of the call, even if the record goes out much
    // later. The stream is captured by reference because it is a member of this service.
    auto record = std::make_shared<const AnalyticsEventInfo<T>>(AnalyticsSettings::KeyName(key),
                                                                std::move(name), std::move(value));
    PublishWhenPrepared(this, DestroyToken(), [&stream, record] {
        stream.OnNext(record);
    }).Forget();
}

void AnalyticsService::SendEvent(EventKey eventKey) {
    // Nothing is formatted here: PlayStart sent this way would be named "play_start_{0:D3}",
    // braces included.
    SendEvent(eventKey, AnalyticsSettings::EventText(eventKey));
}
void AnalyticsService::SendEvent(EventKey eventKey, std::int32_t eventValue) {
    SendEvent(eventKey, AnalyticsSettings::EventText(eventKey), eventValue);
}
void AnalyticsService::SendEvent(EventKey eventKey, const std::string& eventName) {
    Publish(onEventRequested_, eventKey, eventName, Engine::Unit{});
}
void AnalyticsService::SendEvent(EventKey eventKey, const std::string& eventName,
                                 std::int32_t eventValue) {
    Publish(onEventWithIntRequested_, eventKey, eventName, eventValue);
}

// PlayStart with level 7 gives "play_start_007". Too few arguments throw in the caller, before
// anything is queued.
std::string AnalyticsService::FormattedName(EventKey key,
                                            std::vector<AnalyticsSettings::Argument> arguments) {
    return AnalyticsSettings::Format(AnalyticsSettings::EventText(key), arguments);
}

void AnalyticsService::SendEventForTutorialStart() {
    SendEvent(EventKey::TutorialStart);
}
void AnalyticsService::SendEventForTutorialComplete() {
    SendEvent(EventKey::TutorialComplete);
}
void AnalyticsService::SendEventForPlayStart(int level) {
    SendEvent(EventKey::PlayStart, FormattedName(EventKey::PlayStart, {std::int64_t{level}}));
}
void AnalyticsService::SendEventForPlayComplete(int level) {
    SendEvent(EventKey::PlayComplete, FormattedName(EventKey::PlayComplete, {std::int64_t{level}}));
}
// The level becomes part of the name and the score is the value: level 12 with score 3400 sends
// "play_score_012" with 3400.
void AnalyticsService::SendEventForPlayScore(int level, int score) {
    SendEvent(EventKey::PlayScore, FormattedName(EventKey::PlayScore, {std::int64_t{level}}),
              score);
}
void AnalyticsService::SendEventForPlaySec(int level, int sec) {
    SendEvent(EventKey::PlaySec, FormattedName(EventKey::PlaySec, {std::int64_t{level}}), sec);
}
// The argument order must match the text: "coin" and 42 give "reward_offer_coin_00042", while
// swapped arguments would put a text under "D5" and throw.
void AnalyticsService::SendEventForRewardOffer(const std::string& categoryName, int itemId) {
    SendEvent(EventKey::RewardOffer,
              FormattedName(EventKey::RewardOffer, {categoryName, std::int64_t{itemId}}));
}
void AnalyticsService::SendEventForRewardReceive(const std::string& categoryName, int itemId) {
    SendEvent(EventKey::RewardReceive,
              FormattedName(EventKey::RewardReceive, {categoryName, std::int64_t{itemId}}));
}

}  // namespace Orvenna::Analytics
