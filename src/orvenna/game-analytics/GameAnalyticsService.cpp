/*
 * Forwards analytics events to the GameAnalytics SDK and answers configuration reads from the same
 * SDK. An event waits until the consent object is prepared, goes out as a design event, and its
 * name then decides whether a more specific event follows. The consent answer itself leads to
 * Connect, which sets the SDK up. The configuration service is independent of the event service
 * and borrows the Firebase conversions to read a caller's default.
 */
#include "orvenna/game-analytics/GameAnalyticsService.h"

#include "engine/core/Parse.h"
#include "engine/reactive/ObservableOperators.h"
#include "orvenna/analytics/AnalyticsService.h"
#include "orvenna/analytics/ProviderDebugPage.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/base/debug-menu/DebugMenuService.h"
#include "orvenna/firebase/FirebaseRemoteConfigService.h"
#include "platform/GameAnalyticsSdk.h"

namespace Orvenna::GameAnalytics {

using Key = Analytics::AnalyticsSettings::AnalyticsEventKey;
using Platform::RunGameAnalyticsSdk;

namespace {
// Starts with one empty part, so the result has at least one element even for an empty text.
// Neighbouring underscores leave an empty part between them: "a__b" gives "a", "" and "b".
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == '_') {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}
bool Contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}
// An index past the end gives an empty text, so callers need not check the number of parts.
std::string Part(const std::vector<std::string>& parts, std::size_t index) {
    return index < parts.size() ? parts[index] : std::string();
}
}  // namespace

// The filter is built on the first call and lives until the program ends, so the returned
// reference stays valid.
const Analytics::AnalyticsEventFilter& AnalyticsEventFilterSettings::Filter() {
    static const auto filter = Analytics::AnalyticsEventFilter::AllExcept({Key::FirebaseABTestId});
    return filter;
}

void GameAnalyticsService::Initialize() {
    if (isInitialized_) return;
    Analytics::AddButtonPage(
        "[Package] GameAnalytics Analytics",
        {{"Send Event", [this] { SendEvent("test"); }},
         {"Send Event with value", [this] { SendEvent("test", 999); }},
         {"Send Event Start", [this] { SendEvent("play_start_999"); }},
         {"Send Event Copmplete", [this] { SendEvent("play_complete_999"); }},
         {"Send Evevt Interstitial", [this] { SendEvent("ad_interstitial_test"); }},
         {"Send Evevt RewardedVideo", [this] { SendEvent("ad_rewarded_video_test"); }}});
    // The answer passed in is ignored because Connect reads it from consent_; a refusal therefore
    // also reaches Connect and switches submission off.
    consent_.Subscribe(*this, [this](bool) { Connect(); });
    // Events without a number and events with an int go to the matching SendEvent overload, which
    // does its own waiting for consent.
    Analytics::ProviderConsent::SubscribeForEvents(
        *this, AnalyticsEventFilterSettings::Filter(),
        [this](const Analytics::PlainEvent& e) { SendEvent(e->Name()); },
        [this](const Analytics::IntEvent& e) { SendEvent(e->Name(), e->Value()); });
    isInitialized_ = true;
}

// The submission switch is set before the SDK is initialised and the session started, so both
// already run under the user's answer.
void GameAnalyticsService::Connect() {
    auto& sdk = RunGameAnalyticsSdk();
    sdk.SetEnabledEventSubmission(consent_.IsOptIn());
    sdk.Initialize();
    sdk.StartSession();
}

// The name is captured by copy because the callback may run after the caller's string is gone.
// "ad_interstitial_test", for example, yields a design event and an ad event, but no progression
// event.
void GameAnalyticsService::SendEvent(const std::string& eventName) {
    consent_.WhenPrepared(*this, [this, eventName] {
        RunGameAnalyticsSdk().NewDesignEvent(eventName);
        SendProgressEvent(eventName);
        SendAdEvent(eventName);
    });
}

// The SDK takes a float, which holds integers exactly up to 16777216; larger values may be
// rounded. The name is checked for progression here, not for ads.
void GameAnalyticsService::SendEvent(const std::string& eventName, int eventValue) {
    consent_.WhenPrepared(*this, [this, eventName, eventValue] {
        RunGameAnalyticsSdk().NewDesignEvent(eventName, static_cast<float>(eventValue));
        SendProgressEvent(eventName);
    });
}

// Positions are counted from the start of the name: "play_start_999" splits into "play", "start"
// and "999", and is reported as Start with "999". A name with neither marker sends nothing.
void GameAnalyticsService::SendProgressEvent(const std::string& eventName) {
    if (!Contains(eventName, "play_start_") && !Contains(eventName, "play_complete_")) return;
    const auto parts = Split(eventName);
    const auto status = Part(parts, 1) == "start" ? Platform::GAProgressionStatus::Start
                                                  : Platform::GAProgressionStatus::Complete;
    RunGameAnalyticsSdk().NewProgressionEvent(status, Part(parts, 2));
}

void GameAnalyticsService::SendAdEvent(const std::string& eventName) {
    if (!Contains(eventName, "ad_interstitial_") && !Contains(eventName, "ad_rewarded_video_")) {
        return;
    }
    // "rewarded_video" contains an underscore itself, so its last part sits one place further on:
    // "ad_interstitial_test" has "test" at index 2, "ad_rewarded_video_test" has it at index 3.
    const auto parts = Split(eventName);
    if (Part(parts, 1) == "interstitial") {
        RunGameAnalyticsSdk().NewAdEvent(Platform::GAAdAction::Show,
                                         Platform::GAAdType::Interstitial, "unknown",
                                         Part(parts, 2));
    } else {
        RunGameAnalyticsSdk().NewAdEvent(Platform::GAAdAction::Show,
                                         Platform::GAAdType::RewardedVideo, "unknown",
                                         Part(parts, 3));
    }
}

// The first call switches UseRemoteData on, whatever it was set to before; later calls leave it
// alone. The debug button does nothing while no debug menu service is found.
void GameAnalyticsRemoteConfigService::Initialize() {
    if (isInitialized_) return;
    Analytics::AddButtonPage(
        "[Package] GameAnalytics RemoteConfig",
        {{"Show GA ABTestID", [this] {
              auto* menus = Base::Service::ServiceLocator::Get<Base::DebugMenu::DebugMenuService>();
              if (menus) menus->ShowDebugMessage(GetABTestId());
          }}});
    isInitialized_ = true;
    UseRemoteData = true;
}

// With the switch off the SDK is not asked at all.
bool GameAnalyticsRemoteConfigService::IsRemoteDataReady() {
    return UseRemoteData && RunGameAnalyticsSdk().IsRemoteConfigsReady();
}

// Without remote data the default is converted directly. With it the default travels through the
// SDK as text and the answer is parsed, so a default of true goes in as "True".
bool GameAnalyticsRemoteConfigService::GetBool(const std::string& key,
                                               const std::any& defaultValue) {
    if (!IsRemoteDataReady()) return Firebase::RemoteConfig::ToBool(defaultValue);
    return Engine::Parse::Bool(RunGameAnalyticsSdk().GetRemoteConfigsValueAsString(
        key, Firebase::RemoteConfig::ToText(defaultValue)));
}

// The same two paths as GetBool: a default of 30 is passed to the SDK as "30", and the text that
// comes back is parsed as a 32-bit integer.
int GameAnalyticsRemoteConfigService::GetInt(const std::string& key, const std::any& defaultValue) {
    if (!IsRemoteDataReady()) return Firebase::RemoteConfig::ToInt(defaultValue);
    return Engine::Parse::Int32(RunGameAnalyticsSdk().GetRemoteConfigsValueAsString(
        key, Firebase::RemoteConfig::ToText(defaultValue)));
}

std::string GameAnalyticsRemoteConfigService::GetString(const std::string& key,
                                                        const std::any& defaultValue) {
    if (!IsRemoteDataReady()) return Firebase::RemoteConfig::ToText(defaultValue);
    return RunGameAnalyticsSdk().GetRemoteConfigsValueAsString(
        key, Firebase::RemoteConfig::ToText(defaultValue));
}

// Both ids are required, since joining with one missing would leave a text that begins or ends
// with the underscore.
std::string GameAnalyticsRemoteConfigService::GetABTestId() {
    auto& sdk = RunGameAnalyticsSdk();
    const std::string id = sdk.GetABTestingId();
    const std::string variant = sdk.GetABTestingVariantId();
    if (id.empty() || variant.empty()) return {};
    return id + "_" + variant;
}

}  // namespace Orvenna::GameAnalytics
