/*
 * Forwards analytics events and ad revenue to the Adjust SDK, holding them back until the consent
 * answer is known. Initialize copies the event names and their tokens from the title settings into
 * two parallel lists, then subscribes to consent and to the event hub. An event's name is looked
 * up in those lists, and one with an empty token is dropped. Connect starts the SDK and runs again
 * from the consent and pause callbacks, so it reads the current consent each time.
 */
#include "orvenna/adjust/AdjustService.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/reactive/ObservableOperators.h"
#include "engine/scene/RunTitleSettings.h"
#include "orvenna/analytics/AnalyticsService.h"
#include "orvenna/analytics/ProviderDebugPage.h"
#include "orvenna/base/ServiceLocator.h"

namespace Orvenna::Adjust {

namespace {
constexpr std::string_view kSettings = "AdjustSettings";
}

// The exception list is empty, so no key is held back here; the choice is left to the token lookup
// in SendEvent. The filter is built on the first call and the same object is returned from then
// on.
const Analytics::AnalyticsEventFilter& AnalyticsEventFilterSettings::Filter() {
    static const auto filter = Analytics::AnalyticsEventFilter::AllExcept({});
    return filter;
}

std::string AdjustSettings::KeyName(AdjustEventKey key) {
    // Built once, in the exact order of AdjustEventKey, because the enum value is used as the
    // index: 2 tutorial rows, 2 x 20 play rows, 6 ad rows and 5 reward rows make the 53 of
    // kKeyCount. A key added to the enum needs its row at the same place here.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> rows{"tutorial_start", "tutorial_complete"};
        for (const char* kind : {"play_start", "play_complete"}) {
            for (int level = 1; level <= 20; ++level) {
                // The level is padded to three digits: kind "play_start" and level 7 give
                // "play_start_007", which lands at index 8 like its enumerator.
                rows.push_back(fmt::format("{}_{:03}", kind, level));
            }
        }
        for (const char* name : {"ad", "ad_i", "ad_rv", "ad_interstitial", "ad_interstitial_next",
                                 "ad_rewarded_video"}) {
            rows.emplace_back(name);
        }
        for (int reward = 1; reward <= 5; ++reward) {
            rows.push_back(fmt::format("ad_rewarded_video_reward{:02}", reward));
        }
        return rows;
    }();
    const auto index = static_cast<std::int32_t>(key);
    // An enum can hold a value with no enumerator; 53, for instance, comes back as "53" instead of
    // reading past the table.
    if (index < 0 || index >= kKeyCount) return std::to_string(index);
    return names[static_cast<std::size_t>(index)];
}

std::vector<std::pair<AdjustSettings::AdjustEventKey, std::string>> AdjustSettings::AdjustEvents() {
    std::vector<std::pair<AdjustEventKey, std::string>> rows;
    rows.reserve(kKeyCount);
    for (int i = 0; i < kKeyCount; ++i) {
        const auto key = static_cast<AdjustEventKey>(i);
        rows.emplace_back(key, Engine::RunTitleSettings().GetString(kSettings, KeyName(key)));
    }
    return rows;
}

void AdjustService::Initialize() {
    // A second call would double the token lists, the debug page and the subscriptions, and so
    // track each event twice.
    if (isInitialized_) return;
    // Name and token are pushed together, so an index found in one list is valid in the other.
    // Tokens are read here once; a title setting changed later doesn't reach EventToken.
    for (const auto& [key, token] : AdjustSettings::AdjustEvents()) {
        sendEventKeys_.push_back(AdjustSettings::KeyName(key));
        sendEventTokens_.push_back(token);
    }
    Analytics::AddButtonPage("Adjust",
                             {{"Send Event", [this] { SendEvent("test"); }},
                              {"Send Event with value", [this] { SendEvent("test", 999); }}});
    // The answer passed in is ignored, since Connect asks consent_ itself and so works the same
    // from the pause path.
    consent_.Subscribe(*this, [this](bool) { Connect(); });

    Analytics::ProviderConsent::SubscribeForEvents(
        *this, AnalyticsEventFilterSettings::Filter(),
        [this](const Analytics::PlainEvent& e) { SendEvent(e->Name()); },
        [this](const Analytics::IntEvent& e) { SendEvent(e->Name(), e->Value()); },
        [this](const Analytics::PurchaseEvent& e) { SendTransaction(e->Name(), e->Value()); });
    isInitialized_ = true;
}

void AdjustService::Connect() {
    if (!consent_.IsPrepared()) return;
    // The refusal has to reach the SDK before Start. After an opt-in no consent call is made at
    // all.
    if (!consent_.IsOptIn()) sdk_->TrackMeasurementConsent(false);
    Platform::AdjustConfig config;
    config.appToken = Engine::RunTitleSettings().GetString(kSettings, "appToken");
    config.environment = Platform::AdjustConfig::Environment::Production;
    config.allowSuppressLogLevel = true;
    config.logLevel = Platform::AdjustConfig::LogLevel::Suppress;
    sdk_->Start(config);
}

void AdjustService::OnApplicationPause(bool paused) {
    consent_.ApplicationPaused(paused, [this] { Connect(); });
}

std::string AdjustService::EventToken(const std::string& eventName) const {
    const auto it = std::find(sendEventKeys_.begin(), sendEventKeys_.end(), eventName);
    if (it == sendEventKeys_.end()) return {};
    return sendEventTokens_[static_cast<std::size_t>(it - sendEventKeys_.begin())];
}

void AdjustService::SendEvent(const std::string& eventName) {
    const std::string token = EventToken(eventName);
    if (token.empty()) return;
    // The token is already resolved and the SDK pointer is shared by the callback, so a delayed
    // send needs nothing from this object's lists.
    consent_.WhenPrepared(*this, [sdk = sdk_, token] { sdk->TrackEvent(token); });
}

void AdjustService::SendAdRevenue(const std::string&, const std::string& source, double revenue,
                                  const std::string& currencyCode, const std::string& network,
                                  const std::string& adUnitId, const std::string& placement,
                                  const std::string& countryCode) {
    Platform::AdjustAdRevenue& record = adRevenue_;
    record.source = source;
    record.revenue = revenue;
    record.currency = currencyCode;
    record.network = network;
    record.adUnit = adUnitId;
    record.placement = placement;
    // From the second call on this keeps the existing pair, and its strings are assigned over
    // rather than built again.
    record.callbackParameters.resize(1);
    record.callbackParameters[0].first = "countryCode";
    record.callbackParameters[0].second = countryCode;
    // Once consent is settled the record goes at once; before, a copy waits for it.
    if (consent_.IsPrepared()) {
        sdk_->TrackAdRevenue(record);
        return;
    }
    // `record` is a reference, but capturing it by value copies the whole record. The next call
    // may therefore overwrite adRevenue_ without changing one that is still waiting.
    consent_.WhenPrepared(*this, [sdk = sdk_, record] { sdk->TrackAdRevenue(record); });
}

}  // namespace Orvenna::Adjust
