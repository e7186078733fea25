#pragma once

#include <string>

#include "engine/async/Task.h"
#include "orvenna/base/Service.h"

namespace Orvenna::GameFramework {

// The game's face of advertising: sets up the mediation ad service, shows and hides the banner,
// and runs the two full-screen flows. Three switches of the debug page suppress ads: RemoveAds
// behaves as if the user had bought ad removal, NeverReadyAds as if no ad were ever available,
// FailShowAds as if every show failed. The two failure switches win over RemoveAds. All three
// start off in every run. Main loop only.
class GFAdsService : public Base::Service::Service<GFAdsService> {
public:
    // Once, from the title set-up: creates and registers the ad service and gives it its
    // interstitial interval from remote configuration. The banner calls need it done.
    void Initialize();

    // Nothing while any switch is on.
    void ShowBannerAd();
    // Whatever the switches say.
    void HideBannerAd();

    // Each setter hides the banner when switched on and asks for it again when switched off.
    bool RemoveAds() const { return removeAds_; }
    void SetRemoveAds(bool value);
    bool NeverReadyAds() const { return neverReadyAds_; }
    void SetNeverReadyAds(bool value);
    bool FailShowAds() const { return failShowAds_; }
    void SetFailShowAds(bool value);
    bool IsRemovedAds() const { return removeAds_; }

    // True when an interstitial was shown, or at once when ads are removed. Before the show,
    // while offline play is blocked and the device is offline, the network-error dialog holds
    // the flow until the device is online. A success restarts the interval from "AdInterval".
    // Failures of the ad service pass through, leaving the interval as it was.
    Engine::Task<bool> ShowInterstitialAdIfPossible(std::string placement, bool force);
    // True when the reward was earned, or at once when ads are removed; no offline check. A
    // success sets the interval from "AdIntervalRV".
    Engine::Task<bool> ShowRewardedVideoAd(std::string placement);

    // Kept for the debug page; the conversion value is not tracked here, so it stays 0.
    void IncrementConversionValue() {}
    int GetConversionValue() const { return 0; }

private:
    void SetSwitch(bool& field, bool value);
    // Waits for the next update; the tracking-authorization request has no counterpart here.
    static Engine::Task<> InitializeForATTAuthorizationAsync();
    // Nothing happens when ad removal is purchased; the switch is the only way in.
    void SubscribeOnRemoveAdsPurchased() {}

    bool removeAds_ = false;
    bool neverReadyAds_ = false;
    bool failShowAds_ = false;
};

}  // namespace Orvenna::GameFramework
