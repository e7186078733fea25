/*
 * Puts three suppression switches in front of the registered ad service. ShowBannerAd and the two
 * full-screen flows test the switches first and only then look the ad service up in the locator,
 * so Initialize must have registered it before they get that far. After a successful full-screen
 * show the interstitial interval is written again from remote configuration, with a different
 * value after a rewarded video.
 */
#include "orvenna/game-framework/GFAdsService.h"

#include "engine/async/Tasks.h"
#include "orvenna/ads/AdsService.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/game-framework/GFDialogService.h"
#include "orvenna/game-framework/GFRemoteConfigService.h"
#include "orvenna/game-framework/RequireService.h"
#include "orvenna/max/AdsServiceMax.h"
#include "orvenna/view/ui/DialogService.h"

namespace Orvenna::GameFramework {
namespace {

using Base::Service::ServiceLocator;

Ads::AdsService& AdService() {
    return RequireService<Ads::AdsService>();
}

GFRemoteConfigService& RemoteConfig() {
    return RequireService<GFRemoteConfigService>();
}

}  // namespace

void GFAdsService::Initialize() {
    auto* ads = ServiceLocator::CreateSceneObjectService<Ads::Max::AdsServiceMax>();
    if (!ads) {
        throw Engine::InvalidOperationException(
            "The mediation ad service cannot be made: one exists in a loaded scene already.");
    }
    ads->Initialize();
    ServiceLocator::Add<Ads::AdsService>(ads);
    ads->interstitialAdIntervalSec = RemoteConfig().GetInterstitialIntervalSec();
    SubscribeOnRemoveAdsPurchased();
    InitializeForATTAuthorizationAsync().Forget();
}

void GFAdsService::ShowBannerAd() {
    if (neverReadyAds_ || failShowAds_ || removeAds_) return;
    AdService().ShowBannerAd();
}

void GFAdsService::HideBannerAd() {
    AdService().HideBannerAd();
}

void GFAdsService::SetRemoveAds(bool value) {
    SetSwitch(removeAds_, value);
}
void GFAdsService::SetNeverReadyAds(bool value) {
    SetSwitch(neverReadyAds_, value);
}
void GFAdsService::SetFailShowAds(bool value) {
    SetSwitch(failShowAds_, value);
}

// The field is written before the banner call because ShowBannerAd reads all three switches.
// Turning RemoveAds off while FailShowAds is still on therefore leaves the banner hidden.
void GFAdsService::SetSwitch(bool& field, bool value) {
    field = value;
    if (value) {
        HideBannerAd();
    } else {
        ShowBannerAd();
    }
}

Engine::Task<bool> GFAdsService::ShowInterstitialAdIfPossible(std::string placement, bool force) {
    // Tested before removeAds_: with NeverReadyAds and RemoveAds both on, the answer is false and
    // not true.
    if (failShowAds_ || neverReadyAds_) co_return false;
    if (removeAds_) co_return true;
    co_await RequireService<GFDialogService>().ShowNetworkErrorDialogIfOffline();
    const bool shown =
        co_await AdService().ShowInterstitialAdIfPossible(std::move(placement), force);
    if (!shown) co_return false;
    AdService().interstitialAdIntervalSec = RemoteConfig().GetInterstitialIntervalSec();
    co_return true;
}

Engine::Task<bool> GFAdsService::ShowRewardedVideoAd(std::string placement) {
    if (failShowAds_ || neverReadyAds_) co_return false;
    if (removeAds_) co_return true;
    const bool earned = co_await AdService().ShowRewardedVideoAd(std::move(placement));
    if (!earned) co_return false;
    // Writes the same field as the interstitial flow, so whichever flow succeeded last decides the
    // interval.
    AdService().interstitialAdIntervalSec =
        RemoteConfig().GetInterstitialIntervalSecAfterRewarded();
    co_return true;
}

Engine::Task<> GFAdsService::InitializeForATTAuthorizationAsync() {
    co_await Engine::Tasks::NextFrame();
}

}  // namespace Orvenna::GameFramework
