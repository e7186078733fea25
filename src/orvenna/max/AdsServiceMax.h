#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Signal.h"
#include "orvenna/ads/AdsService.h"
#include "platform/AdSdk.h"

namespace Orvenna::Ads::Max {

// The mediation SDK's start and diagnostic screen; one per run.
class Base {
public:
    static Base& Instance();
    // Nothing for an empty key or once started. The SDK's report raises OnSdkInitialized.
    void InitializeSdk(const std::string& sdkId);
    // Only once the SDK has initialised.
    void ShowDebugView();
    bool IsInitialized() const { return isInitialized_; }
    Engine::Signal<>& OnSdkInitialized() { return onSdkInitialized_; }
    Platform::AdSdk& Sdk() { return *sdk_; }

private:
    Engine::Signal<> onSdkInitialized_;
    bool isInitialized_ = false;
    std::unique_ptr<Platform::AdSdk> sdk_ = std::make_unique<Platform::DesktopAdSdk>();
};

// The banner unit. Created hidden at the bottom centre; only ShowAd makes it visible. A refresh
// while ready reads Loading for a second.
class BannerAd {
public:
    static BannerAd& Instance();
    void SetupAd(const std::string& adUnitId);
    void ShowAd();
    void HideAd();
    AdState State() const;

    std::function<void()> OnBannerAdLoaded;

private:
    // Loaded, and not in the Loading blink that a refresh while ready shows.
    bool IsReady() const;

    std::string adUnitId_;
    bool isSetupCompleted_ = false;
    bool isReady_ = false;
    double blinkEndsAt_ = 0;  // unscaled time
};

// A full-screen unit, the interstitial or the rewarded video. Each show ends in exactly one
// show-finished report: true when closed (for the rewarded video: when the reward was earned),
// false when it failed to display. A closed ad loads the next at once; a failed one waits for
// the fill check.
class FullScreenAd {
public:
    bool HasAd();
    void PreloadAd();
    void ShowAd(const std::string& placement);
    void SetupAd(const std::string& adUnitId);
    AdState State() const;

    Engine::Signal<>& OnAdLoaded() { return onLoaded_; }
    Engine::Signal<bool>& OnAdShowFinished() { return onShowFinished_; }

protected:
    explicit FullScreenAd(bool rewarded) : rewarded_(rewarded) {}

private:
    Engine::Signal<> onLoaded_;
    Engine::Signal<bool> onShowFinished_;
    std::string adUnitId_;
    bool isSetupCompleted_ = false;
    bool isReady_ = false;
    bool isRewarded_ = false;
    bool rewarded_;
};

class InterstitialAd : public FullScreenAd {
public:
    InterstitialAd() : FullScreenAd(false) {}
    static InterstitialAd& Instance();
};

class RewardedVideoAd : public FullScreenAd {
public:
    RewardedVideoAd() : FullScreenAd(true) {}
    static RewardedVideoAd& Instance();
};

// The ad service over the mediation SDK. The SDK key and the three ad units are the title
// settings MaxSettings.sdkKey, bannerAdUnit, interstitialAdUnit and rewardedVideoAdUnit; an empty
// one skips its step. Consent goes to the SDK once the consent gate answers; paid impressions go
// to the attribution adapter as ad revenue.
class AdsServiceMax : public AdsService {
public:
    // Once: subscribes to the SDK and the units and starts the SDK.
    void Initialize();

    AdState BannerAdState() const override { return BannerAd::Instance().State(); }
    AdState InterstitialAdState() const override { return InterstitialAd::Instance().State(); }
    AdState RewardedVideoAdState() const override { return RewardedVideoAd::Instance().State(); }
    void ShowBannerAdImpl() override { BannerAd::Instance().ShowAd(); }
    void HideBannerAdImpl() override { BannerAd::Instance().HideAd(); }
    bool HasInterstitialAdImpl() override { return InterstitialAd::Instance().HasAd(); }
    void PreloadInterstitialAdImpl() override { InterstitialAd::Instance().PreloadAd(); }
    void ShowInterstitialAdImpl(const std::string& placement) override {
        InterstitialAd::Instance().ShowAd(placement);
    }
    bool HasRewardedVideoAdImpl() override { return RewardedVideoAd::Instance().HasAd(); }
    void PreloadRewardedVideoAdImpl() override { RewardedVideoAd::Instance().PreloadAd(); }
    void ShowRewardedVideoAdImpl(const std::string& placement) override {
        RewardedVideoAd::Instance().ShowAd(placement);
    }
    void ShowDebugViewImpl() override { Base::Instance().ShowDebugView(); }

protected:
    void Awake() override { Initialize(); }
    void OnDestroy() override;

private:
    void OnSdkInitializedEvent();
    Engine::Task<> SetGDPRConsent();

    bool isInitialized_ = false;
    int subscriptions_[5] = {};
};

}  // namespace Orvenna::Ads::Max
