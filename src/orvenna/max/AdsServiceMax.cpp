/*
 * Runs banner, interstitial and rewarded video ads through the platform's ad SDK and turns the
 * SDK's callbacks into states and signals. AdsServiceMax::Initialize subscribes to the shared Base
 * and full-screen unit objects and then starts the SDK. The SDK's report that it has initialised
 * leads to the consent query and to the setup of the units. SetupAd installs a unit's callbacks
 * before asking for an ad; showing an ad clears the unit's ready flag, and the next load callback
 * sets it again.
 */
#include "orvenna/max/AdsServiceMax.h"

#include "engine/async/Tasks.h"
#include "engine/reactive/FrameStreams.h"
#include "engine/reactive/ObservableOperators.h"
#include "engine/scene/RunTitleSettings.h"
#include "engine/scene/Runtime.h"
#include "orvenna/adjust/AdjustService.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/privacy/GDPRService.h"

namespace Orvenna::Ads::Max {

using Orvenna::Base::Service::ServiceLocator;

namespace {
constexpr std::string_view kSettings = "MaxSettings";
constexpr double kBannerRefreshBlinkSeconds = 1.0;

Platform::AdSdk& Sdk() {
    return Base::Instance().Sdk();
}

std::function<void(const Platform::AdInfo&)> ReportRevenue(std::string type) {
    // The type is captured by value because the returned function outlives this call. The service
    // is looked up at each payment, and without one that payment goes unreported.
    return [type](const Platform::AdInfo& info) {
        auto* adjust = ServiceLocator::Get<Adjust::AdjustService>();
        if (!adjust) return;
        // Made once: a banner reports every refresh, in the middle of play.
        static const std::string kSource = "applovin_max_sdk", kCurrency = "USD";
        adjust->SendAdRevenue(type, kSource, info.revenue, kCurrency, info.networkName,
                              info.adUnitIdentifier, info.placement, Sdk().CountryCode());
    };
}

AdState StateOf(bool setUp, bool ready) {
    // Setup is tested first, so a unit whose ad unit setting is empty reads NotReady and never
    // Loading.
    if (!setUp) return AdState::NotReady;
    return ready ? AdState::Ready : AdState::Loading;
}
}  // namespace

Base& Base::Instance() {
    return Engine::Runtime::Current().Static<Base>();
}
BannerAd& BannerAd::Instance() {
    return Engine::Runtime::Current().Static<BannerAd>();
}
InterstitialAd& InterstitialAd::Instance() {
    return Engine::Runtime::Current().Static<InterstitialAd>();
}
RewardedVideoAd& RewardedVideoAd::Instance() {
    return Engine::Runtime::Current().Static<RewardedVideoAd>();
}

void Base::InitializeSdk(const std::string& sdkId) {
    if (sdkId.empty() || isInitialized_) return;
    // Installed before InitializeSdk is called, so a report that arrives during that call is not
    // missed. Until the report comes isInitialized_ stays false, and ShowDebugView does nothing.
    sdk_->Callbacks().sdkInitialized = [this] {
        // Set before the signal, so listeners that ask IsInitialized already get true.
        isInitialized_ = true;
        onSdkInitialized_.Emit();
    };
    sdk_->SetSdkKey(sdkId);
    sdk_->InitializeSdk();
}

void Base::ShowDebugView() {
    if (isInitialized_) sdk_->ShowMediationDebugger();
}

void BannerAd::SetupAd(const std::string& adUnitId) {
    if (adUnitId.empty() || isSetupCompleted_) return;
    adUnitId_ = adUnitId;
    auto& callbacks = Sdk().Callbacks().banner;
    callbacks.loaded = [this](const std::string&) {
        // A time to compare with rather than a timer: the refresh comes in the middle of play.
        const double now = Engine::Runtime::Current().GetTime().unscaledTime;
        // A first load at time 5 makes the banner Ready at once. A refresh at 35 finds it ready
        // and sets blinkEndsAt_ to 36, so State reads Loading until then. Another load at 35.4,
        // inside that blink, takes the other branch and ends the blink there.
        if (IsReady()) {
            blinkEndsAt_ = now + kBannerRefreshBlinkSeconds;
        } else {
            isReady_ = true;
            blinkEndsAt_ = now;
        }
        if (OnBannerAdLoaded) OnBannerAdLoaded();
    };
    // A failed load changes no flag, so a banner that was Ready stays Ready.
    callbacks.loadFailed = [](const std::string&) {};
    callbacks.clicked = [](const std::string&) {};
    callbacks.revenuePaid = ReportRevenue("B");
    Sdk().CreateBanner(adUnitId_);
    Sdk().SetBannerPlacement(adUnitId_, "default");
    Sdk().SetBannerExtraParameter(adUnitId_, "adaptive_banner", "true");
    isSetupCompleted_ = true;
}

void BannerAd::ShowAd() {
    if (!isSetupCompleted_) return;
    // State reads Loading from here until the next loaded callback, which then makes the banner
    // Ready without a blink.
    isReady_ = false;
    Sdk().ShowBanner(adUnitId_);
}

void BannerAd::HideAd() {
    if (isSetupCompleted_) Sdk().HideBanner(adUnitId_);
}

bool BannerAd::IsReady() const {
    // Within a rounding of the frames' summed times, as a timer of the blink would end.
    return isReady_ && Engine::Runtime::Current().GetTime().unscaledTime >= blinkEndsAt_ - 1e-9;
}

AdState BannerAd::State() const {
    return StateOf(isSetupCompleted_, IsReady());
}

void FullScreenAd::SetupAd(const std::string& adUnitId) {
    if (adUnitId.empty() || isSetupCompleted_) return;
    adUnitId_ = adUnitId;
    // Must be a reference: the handlers below have to land in the SDK's own callback set, not in a
    // copy. Each format has one set, which is why one object per format is enough.
    auto& callbacks = rewarded_ ? Sdk().Callbacks().rewarded : Sdk().Callbacks().interstitial;
    callbacks.loaded = [this](const std::string&) {
        // Set before the signal, so a listener that calls HasAd gets past the flag test.
        isReady_ = true;
        onLoaded_.Emit();
    };
    callbacks.loadFailed = [](const std::string&) {};
    callbacks.displayed = [](const std::string&) {};
    callbacks.clicked = [](const std::string&) {};
    callbacks.hidden = [this](const std::string&) {
        // An interstitial counts as successful whenever it closes. For a rewarded video,
        // rewardReceived before the close makes this true; the flag is cleared after the report,
        // so a next video closed without a reward reports false.
        const bool success = rewarded_ ? isRewarded_ : true;
        onShowFinished_.Emit(success);
        isRewarded_ = false;
        PreloadAd();
    };
    callbacks.displayFailed = [this](const std::string&) {
        // A reward granted before the failure is not earned, nor carried to the next video.
        isRewarded_ = false;
        onShowFinished_.Emit(false);
    };
    callbacks.rewardReceived = [this](const std::string&) { isRewarded_ = true; };
    callbacks.revenuePaid = ReportRevenue(rewarded_ ? "RV" : "I");
    isSetupCompleted_ = true;
    // Has to follow the line above, since PreloadAd returns at once while isSetupCompleted_ is
    // false.
    PreloadAd();
}

bool FullScreenAd::HasAd() {
    if (!isSetupCompleted_ || !isReady_) return false;
    // The flag alone is not enough: the SDK must also confirm that it still holds the ad. State
    // looks at the flag only, so the two can differ.
    return rewarded_ ? Sdk().IsRewardedAdReady(adUnitId_) : Sdk().IsInterstitialReady(adUnitId_);
}

void FullScreenAd::PreloadAd() {
    if (!isSetupCompleted_ || HasAd()) return;
    if (rewarded_) {
        Sdk().LoadRewardedAd(adUnitId_);
    } else {
        Sdk().LoadInterstitial(adUnitId_);
    }
}

void FullScreenAd::ShowAd(const std::string& placement) {
    if (!isSetupCompleted_ || !HasAd()) return;
    // Cleared before the SDK call, so that a callback raised during the call sees the ad as used,
    // and a load reported during it is not wiped out afterwards.
    isReady_ = false;
    if (rewarded_) {
        Sdk().ShowRewardedAd(adUnitId_, placement);
    } else {
        Sdk().ShowInterstitial(adUnitId_, placement);
    }
}

AdState FullScreenAd::State() const {
    return StateOf(isSetupCompleted_, isReady_);
}

void AdsServiceMax::Initialize() {
    if (isInitialized_) return;
    // Everything is subscribed before InitializeSdk below, because the SDK's report starts the
    // unit setup and the first loads. The slot numbers must match those in OnDestroy.
    subscriptions_[0] =
        Base::Instance().OnSdkInitialized().Subscribe([this] { OnSdkInitializedEvent(); });
    subscriptions_[1] = InterstitialAd::Instance().OnAdLoaded().Subscribe(
        [this] { OnInterstitialAdLoadedEvent(); });
    subscriptions_[2] = InterstitialAd::Instance().OnAdShowFinished().Subscribe(
        [this](bool success) { OnInterstitialAdShowFinishedEvent(success); });
    subscriptions_[3] = RewardedVideoAd::Instance().OnAdLoaded().Subscribe(
        [this] { OnRewardedVideoAdLoadedEvent(); });
    subscriptions_[4] = RewardedVideoAd::Instance().OnAdShowFinished().Subscribe(
        [this](bool success) { OnRewardedVideoAdShowFinishedEvent(success); });
    Sdk().SetAudienceNetworkDataProcessingOptions({});
    Base::Instance().InitializeSdk(Engine::RunTitleSettings().GetString(kSettings, "sdkKey"));
    // Records that the subscriptions exist, which is what OnDestroy checks, not that the SDK has
    // started. With an empty sdkKey it is still set, while the units are never set up and their
    // states stay NotReady.
    isInitialized_ = true;
}

void AdsServiceMax::OnDestroy() {
    if (!isInitialized_) return;
    // The signals belong to objects shared through the runtime, not to this service, and their
    // handlers capture this. Left subscribed, they would call into a destroyed service.
    Base::Instance().OnSdkInitialized().Unsubscribe(subscriptions_[0]);
    InterstitialAd::Instance().OnAdLoaded().Unsubscribe(subscriptions_[1]);
    InterstitialAd::Instance().OnAdShowFinished().Unsubscribe(subscriptions_[2]);
    RewardedVideoAd::Instance().OnAdLoaded().Unsubscribe(subscriptions_[3]);
    RewardedVideoAd::Instance().OnAdShowFinished().Unsubscribe(subscriptions_[4]);
}

void AdsServiceMax::OnSdkInitializedEvent() {
    // Not awaited: this handler returns without the answer, and the consent value reaches the SDK
    // when the gate gives it.
    SetGDPRConsent().Forget();
    const auto& settings = Engine::RunTitleSettings();
    // Each unit is set up on its own, so an empty setting for one leaves the others working.
    BannerAd::Instance().SetupAd(settings.GetString(kSettings, "bannerAdUnit"));
    InterstitialAd::Instance().SetupAd(settings.GetString(kSettings, "interstitialAdUnit"));
    RewardedVideoAd::Instance().SetupAd(settings.GetString(kSettings, "rewardedVideoAdUnit"));
}

Engine::Task<> AdsServiceMax::SetGDPRConsent() {
    auto* gate = ServiceLocator::Get<Privacy::GDPRService>();
    if (!gate) throw Engine::InvalidOperationException("The consent service could not be made.");
    // The wait is tied to the service's destroy token, so an answer that comes after the service
    // is gone does not resume this code.
    const bool consented =
        co_await Engine::Tasks::WithCancellation(gate->HasConsentedAsync(), DestroyToken());
    Sdk().SetHasUserConsent(consented);
}

}  // namespace Orvenna::Ads::Max
