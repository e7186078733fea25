/*
 * Passes analytics events from the hub on to the Firebase SDK once the consent answer is known.
 * Awake runs Initialize, which first subscribes to the consent answer and then to the hub's
 * events. Each send goes through Send, which logs it at once and leaves the SDK call to consent_,
 * while the consent answer itself switches collection directly on the SDK.
 */
#include "orvenna/firebase/FirebaseAnalyticsService.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/reactive/ObservableOperators.h"
#include "orvenna/analytics/AnalyticsService.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/firebase/AnalyticsEventFilterSettings.h"

namespace Orvenna::Firebase {

using Key = Orvenna::Analytics::AnalyticsSettings::AnalyticsEventKey;

const Orvenna::Analytics::AnalyticsEventFilter& AnalyticsEventFilterSettings::Filter() {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid. A new event key has to be added here to pass this filter.
    static const Orvenna::Analytics::AnalyticsEventFilter filter({
        Key::TutorialStart,
        Key::TutorialComplete,
        Key::PlayComplete,
        Key::AdI,
        Key::AdRV,
        Key::FirebaseABTestId,
        Key::LoginBonusDay,
        Key::ChallengeStart,
        Key::ChallengeComplete,
        Key::ChallengeFailed,
    });
    return filter;
}

}  // namespace Orvenna::Firebase

namespace Orvenna::Firebase::Analytics {

namespace {
// Turns a missing hub into an exception, so callers can use the reference without a null check.
Orvenna::Analytics::AnalyticsService& Hub() {
    auto* hub = Base::Service::ServiceLocator::Get<Orvenna::Analytics::AnalyticsService>();
    if (!hub) throw Engine::InvalidOperationException("The analytics hub could not be made.");
    return *hub;
}
}  // namespace

FirebaseAnalyticsService::FirebaseAnalyticsService()
    : sdk_(std::make_unique<Platform::DesktopFirebaseAnalytics>()) {}
FirebaseAnalyticsService::~FirebaseAnalyticsService() = default;

void FirebaseAnalyticsService::Initialize() {
    // A second call, say by hand after Awake, would otherwise add the subscriptions again and send
    // each event twice.
    if (isInitialized_) return;
    Engine::Log::Info("Initialize");
    SubscribeForAnalyticsPreapared();
    SubscribeForAnalyticsEvents();
    isInitialized_ = true;
}

void FirebaseAnalyticsService::SubscribeForAnalyticsPreapared() {
    Engine::Log::Info("SubscribeForAnalyticsPreapared");
    // Runs with the consent answer; both answers are passed to the SDK, so a refusal actively
    // turns collection off.
    consent_.Subscribe(*this, [this](bool consented) {
        Engine::Log::Info("OnPreparedAsObservable GDPRConsented={}", consented ? "True" : "False");
        SetAnalyticsCollectionEnabled(consented);
    });
}

void FirebaseAnalyticsService::SubscribeForAnalyticsEvents() {
    Orvenna::Analytics::ProviderConsent::SubscribeForEvents(
        *this, AnalyticsEventFilterSettings::Filter(),
        [this](const Orvenna::Analytics::PlainEvent& e) { SendEvent(e->Name()); },
        [this](const Orvenna::Analytics::IntEvent& e) {
            // The event's name also serves as the parameter's name: an event "Level" with value 3
            // is logged as event Level with parameter Level = 3.
            SendEvent(e->Name(), e->Name(), e->Value());
        });
    auto& hub = Hub();
    hub.OnEventWithStringRequestedAsObservable()
        .Subscribe([this](const Orvenna::Analytics::StringEvent& e) {
            SendEvent(e->Name(), e->Name(), e->Value());
        })
        .AddTo(*this);
}

void FirebaseAnalyticsService::SetAnalyticsCollectionEnabled(bool hasGDPRConsented) {
    Engine::Log::Info("SetAnalyticsCollectionEnabled");
    Engine::Log::Info(hasGDPRConsented ? "GDPR OptIn" : "GDPR OptOut");
    sdk_->SetAnalyticsCollectionEnabled(hasGDPRConsented);
}

void FirebaseAnalyticsService::Send(std::string line, std::function<void()> call) {
    // Logged before the line is moved into the closure below. A line with no matching "Done" later
    // marks a send still waiting for consent, or one whose call did not return normally.
    Engine::Log::Info(line);
    consent_.WhenPrepared(*this, [line = std::move(line), call = std::move(call)] {
        call();
        Engine::Log::Info(line + " Done");
    });
}

void FirebaseAnalyticsService::SendEvent(const std::string& eventName) {
    // The name is captured by value, since the call may run long after the caller's string is
    // gone. The other sends do the same with their arguments.
    Send("SendEvent with eventName=" + eventName, [this, eventName] { sdk_->LogEvent(eventName); });
}

void FirebaseAnalyticsService::SendEvent(const std::string& eventName, const std::string& paramName,
                                         const std::string& paramValue) {
    Send("SendEvent with eventName=" + eventName + " paramName=" + paramName +
             " paramValue=" + paramValue,
         [this, eventName, paramName, paramValue] {
             sdk_->LogEvent(eventName, paramName, paramValue);
         });
}

void FirebaseAnalyticsService::SendEvent(const std::string& eventName, const std::string& paramName,
                                         int paramValue) {
    // The integer is formatted for the log line only; the SDK call receives it as a number.
    Send(fmt::format("SendEvent with eventName={} paramName={} paramValue={}", eventName, paramName,
                     paramValue),
         [this, eventName, paramName, paramValue] {
             sdk_->LogEvent(eventName, paramName, paramValue);
         });
}

void FirebaseAnalyticsService::SendScreen(const std::string& screenName,
                                          const std::string& screenClass) {
    // Screen views wait for the consent answer in the same way as events.
    Send("SendScreen with screenName=" + screenName + " screenClass=" + screenClass,
         [this, screenName, screenClass] { sdk_->LogScreenView(screenName, screenClass); });
}

}  // namespace Orvenna::Firebase::Analytics
