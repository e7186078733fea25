#pragma once

#include <cstdint>
#include <string>

#include "engine/async/Task.h"
#include "engine/core/Signal.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "orvenna/ads/AdState.h"
#include "orvenna/base/Service.h"

namespace Orvenna::Ads {

// The rules of showing ads that do not depend on the ad SDK: the minimum interval between
// full-screen ads (on the wall clock, from the service's creation and from each successful show),
// the fill check that keeps an interstitial and a rewarded video loaded, the two show flows with
// their analytics events, the music paused while a full-screen ad is up, and the "Ads" debug
// page with the ad-state overlay. Everything that touches the SDK is the implementation's.
class AdsService : public Base::Service::SceneObjectService<AdsService> {
public:
    AdsService();

    virtual AdState BannerAdState() const = 0;
    virtual AdState InterstitialAdState() const = 0;
    virtual AdState RewardedVideoAdState() const = 0;
    virtual void ShowBannerAdImpl() = 0;
    virtual void HideBannerAdImpl() = 0;
    virtual bool HasInterstitialAdImpl() = 0;
    virtual void PreloadInterstitialAdImpl() = 0;
    virtual void ShowInterstitialAdImpl(const std::string& placement) = 0;
    virtual bool HasRewardedVideoAdImpl() = 0;
    virtual void PreloadRewardedVideoAdImpl() = 0;
    virtual void ShowRewardedVideoAdImpl(const std::string& placement) = 0;
    // The SDK's own diagnostic screen.
    virtual void ShowDebugViewImpl() = 0;

    void ShowBannerAd() { ShowBannerAdImpl(); }
    void HideBannerAd() { HideBannerAdImpl(); }
    // True only when an interstitial was shown and closed normally. Refused without any event
    // while the interval runs, unless `force`.
    Engine::Task<bool> ShowInterstitialAdIfPossible(std::string placement, bool force);
    // True only when the reward was earned.
    Engine::Task<bool> ShowRewardedVideoAd(std::string placement);
    bool HasInterstitialAd() { return HasInterstitialAdImpl(); }
    void PreloadInterstitialAd() { PreloadInterstitialAdImpl(); }
    bool HasRewardedVideoAd() { return HasRewardedVideoAdImpl(); }
    void PreloadRewardedVideoAd() { PreloadRewardedVideoAdImpl(); }
    void ShowDebugView() { ShowDebugViewImpl(); }
    // Takes effect for the fill check only before the component's first frame.
    void ChangeFillCheckIntervalSec(int sec) { fillCheckIntervalSec_ = sec; }
    void ChangeInterstitialAdIntervalSec(int sec) { interstitialAdIntervalSec = sec; }
    void UpdateInterstitialAdLastShownTime();
    bool IsAdsEnabled() const { return true; }

    Engine::Signal<>& OnInterstitialAdLoaded() { return onInterstitialAdLoaded_; }
    Engine::Signal<>& OnRewardedVideoAdLoaded() { return onRewardedVideoAdLoaded_; }

    // Minimum seconds between full-screen ads; read at each request.
    int interstitialAdIntervalSec = 30;
    // Unix milliseconds of the current interval's start.
    std::int64_t InterstitialAdLastShownTime() const { return interstitialAdLastShownTime_; }

    void ShowDebugAdState();
    void HideDebugAdState();
    Engine::SceneObject* AdStatesDisplayObject() const { return adStatesDisplyObject_.Get(); }

protected:
    void Start() override;

    void OnInterstitialAdLoadedEvent() { onInterstitialAdLoaded_.Emit(); }
    void OnRewardedVideoAdLoadedEvent() { onRewardedVideoAdLoaded_.Emit(); }
    void OnInterstitialAdShowFinishedEvent(bool success);
    void OnRewardedVideoAdShowFinishedEvent(bool success);
    // The music around a full-screen ad: the audio service's PauseBGM and ResumeBGM.
    virtual void PauseMusic();
    virtual void ResumeMusic();

private:
    void AddDebugMenu();
    void SetRegularlyFillCheck();
    // True while the interval still runs, so the show is refused.
    bool IsIntervalValidTime(bool force) const;
    void DeferredShowDebugAdState();
    static std::int64_t NowMs();

    Engine::Signal<> onInterstitialAdLoaded_;
    Engine::Signal<> onRewardedVideoAdLoaded_;
    bool isInterstitialAdShowFinished_ = false;
    bool isInterstitialAdShowSuccess_ = false;
    bool isRewardedVideoAdShowFinished_ = false;
    bool isRewardedVideoAdShowSuccess_ = false;
    int fillCheckIntervalSec_ = 10;
    std::int64_t interstitialAdLastShownTime_;
    Engine::Handle<Engine::SceneObject> adStatesDisplyObject_;
};

}  // namespace Orvenna::Ads
