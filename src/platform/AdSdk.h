#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/AdPlaceholders.h"

namespace Platform {

// What a paid impression reports.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string networkName;
    std::string placement;
    double revenue = 0;
};

// The ad-mediation SDK's callbacks, delivered on the main loop. Unset ones are skipped.
struct AdSdkCallbacks {
    std::function<void()> sdkInitialized;
    struct Unit {
        std::function<void(const std::string& unit)> loaded;
        std::function<void(const std::string& unit)> loadFailed;
        std::function<void(const std::string& unit)> displayed;
        std::function<void(const std::string& unit)> displayFailed;
        std::function<void(const std::string& unit)> hidden;
        std::function<void(const std::string& unit)> clicked;
        std::function<void(const std::string& unit)> rewardReceived;
        std::function<void(const AdInfo& info)> revenuePaid;
    };
    Unit banner, interstitial, rewarded;
};

// The ad-mediation SDK: one banner, interstitial and rewarded unit each.
class AdSdk {
public:
    virtual ~AdSdk() = default;
    virtual AdSdkCallbacks& Callbacks() = 0;
    virtual void SetAudienceNetworkDataProcessingOptions(
        const std::vector<std::string>& options) = 0;
    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void InitializeSdk() = 0;
    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void CreateBanner(const std::string& unit) = 0;  // bottom centre
    virtual void SetBannerPlacement(const std::string& unit, const std::string& placement) = 0;
    virtual void SetBannerExtraParameter(const std::string& unit, const std::string& key,
                                         const std::string& value) = 0;
    virtual void ShowBanner(const std::string& unit) = 0;
    virtual void HideBanner(const std::string& unit) = 0;
    virtual void LoadInterstitial(const std::string& unit) = 0;
    virtual bool IsInterstitialReady(const std::string& unit) = 0;
    virtual void ShowInterstitial(const std::string& unit, const std::string& placement) = 0;
    virtual void LoadRewardedAd(const std::string& unit) = 0;
    virtual bool IsRewardedAdReady(const std::string& unit) = 0;
    virtual void ShowRewardedAd(const std::string& unit, const std::string& placement) = 0;
    virtual void ShowMediationDebugger() = 0;
    // The SDK's configuration's country, upper-case ISO code.
    virtual std::string CountryCode() = 0;
};

// The desktop's: every call is a "max" line (the SDK key redacted). Initialisation and loads are
// answered on later frames. It draws plainly marked placeholders: the banner strip, a full-screen
// panel that stays until its Close button is tapped (a rewarded video earns its reward when it
// was up for the stand-in's rewarded length), and the diagnostic screen. Each shown ad pays a
// made-up revenue; a shown banner loads a new ad, and pays again, every 30 s of frames.
class DesktopAdSdk final : public AdSdk {
public:
    AdSdkCallbacks& Callbacks() override { return callbacks_; }
    void SetAudienceNetworkDataProcessingOptions(const std::vector<std::string>& options) override;
    void SetSdkKey(const std::string& key) override;
    void InitializeSdk() override;
    void SetHasUserConsent(bool consent) override;
    void CreateBanner(const std::string& unit) override;
    void SetBannerPlacement(const std::string& unit, const std::string& placement) override;
    void SetBannerExtraParameter(const std::string& unit, const std::string& key,
                                 const std::string& value) override;
    void ShowBanner(const std::string& unit) override;
    void HideBanner(const std::string& unit) override;
    void LoadInterstitial(const std::string& unit) override;
    bool IsInterstitialReady(const std::string& unit) override;
    void ShowInterstitial(const std::string& unit, const std::string& placement) override;
    void LoadRewardedAd(const std::string& unit) override;
    bool IsRewardedAdReady(const std::string& unit) override;
    void ShowRewardedAd(const std::string& unit, const std::string& placement) override;
    void ShowMediationDebugger() override;
    std::string CountryCode() override;

    bool IsBannerShown() const { return bannerShown_; }
    AdPlaceholders& Placeholders() { return placeholders_; }

private:
    void Load(AdSdkCallbacks::Unit& callbacks, const std::string& unit, bool& ready);
    void Show(AdSdkCallbacks::Unit& callbacks, const std::string& unit,
              const std::string& placement, bool& ready, bool rewarded);
    // The next automatic refresh of the banner shown as the `showing`th time.
    void RefreshBanner(int showing);

    AdSdkCallbacks callbacks_;
    AdPlaceholders placeholders_;
    bool initialized_ = false;
    bool interstitialReady_ = false;
    bool rewardedReady_ = false;
    bool bannerShown_ = false;
    int bannerShowing_ = 0;  // counts the shows; a refresh of an earlier one is dropped
    // The shown banner's unit and what each of its impressions pays, kept for its refreshes.
    AdInfo bannerImpression_;
};

}  // namespace Platform
