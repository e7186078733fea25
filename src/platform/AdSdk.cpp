#include "platform/AdSdk.h"

#include "platform/RunPlatform.h"
#include "platform/StandInFaults.h"

namespace Platform {

namespace {
constexpr std::string_view kSdk = "max";
constexpr int kStartFrames = 20;  // a third of a second at 60 frames a second
constexpr int kLoadFrames = 30;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kImpressionRevenue = 0.0012;
constexpr std::string_view kNetwork = "Desktop Placeholder";

int FramesOf(double seconds) {
    return std::max(1, static_cast<int>(seconds / kFrameSeconds));
}

template <class F, class... A>
void Raise(const F& callback, const A&... args) {
    if (callback) callback(args...);
}
}  // namespace

void DesktopAdSdk::SetAudienceNetworkDataProcessingOptions(
    const std::vector<std::string>& options) {
    RunServiceLog().Write(kSdk, "SetDataProcessingOptions", {static_cast<int>(options.size())});
}
void DesktopAdSdk::SetSdkKey(const std::string& key) {
    RunServiceLog().Write(kSdk, "SetSdkKey", {ServiceLog::Secret(key)});
}
void DesktopAdSdk::InitializeSdk() {
    RunServiceLog().Write(kSdk, "InitializeSdk");
    if (RunStandInFaults().adSdkStart) return;
    Later(
        [this] {
            initialized_ = true;
            Raise(callbacks_.sdkInitialized);
        },
        kStartFrames);
}
void DesktopAdSdk::SetHasUserConsent(bool consent) {
    RunServiceLog().Write(kSdk, "SetHasUserConsent", {consent});
}
void DesktopAdSdk::CreateBanner(const std::string& unit) {
    RunServiceLog().Write(kSdk, "CreateBanner", {unit, "BottomCenter"});
    Later([this, unit] { Raise(callbacks_.banner.loaded, unit); }, kLoadFrames);
}
void DesktopAdSdk::SetBannerPlacement(const std::string& unit, const std::string& placement) {
    RunServiceLog().Write(kSdk, "SetBannerPlacement", {unit, placement});
}
void DesktopAdSdk::SetBannerExtraParameter(const std::string& unit, const std::string& key,
                                           const std::string& value) {
    RunServiceLog().Write(kSdk, "SetBannerExtraParameter", {unit, key, value});
}
void DesktopAdSdk::ShowBanner(const std::string& unit) {
    RunServiceLog().Write(kSdk, "ShowBanner", {unit});
    if (bannerShown_) return;
    bannerShown_ = true;
    Later(
        [this, unit] {
            if (!bannerShown_) return;
            Raise(callbacks_.banner.revenuePaid,
                  AdInfo{unit, std::string(kNetwork), "default", kImpressionRevenue});
        },
        1);
}
void DesktopAdSdk::HideBanner(const std::string& unit) {
    RunServiceLog().Write(kSdk, "HideBanner", {unit});
    bannerShown_ = false;
}

void DesktopAdSdk::Load(AdSdkCallbacks::Unit& callbacks, const std::string& unit, bool& ready) {
    if (!initialized_) return;
    const bool fail = RunStandInFaults().adLoad;
    Later(
        [&callbacks, &ready, unit, fail] {
            if (fail) {
                Raise(callbacks.loadFailed, unit);
                return;
            }
            ready = true;
            Raise(callbacks.loaded, unit);
        },
        kLoadFrames);
}

void DesktopAdSdk::Show(AdSdkCallbacks::Unit& callbacks, const std::string& unit,
                        const std::string& placement, bool& ready, bool rewarded) {
    if (!ready) return;
    ready = false;
    const StandInFaults faults = RunStandInFaults();
    if (faults.adShow) {
        Later([&callbacks, unit] { Raise(callbacks.displayFailed, unit); });
        return;
    }
    Later([&callbacks, unit, placement] {
        Raise(callbacks.displayed, unit);
        Raise(callbacks.revenuePaid,
              AdInfo{unit, std::string(kNetwork), placement, kImpressionRevenue});
    });
    const bool earned = rewarded && faults.adCloseAfterSeconds >= faults.rewardedLengthSeconds;
    Later(
        [&callbacks, unit, earned] {
            if (earned) Raise(callbacks.rewardReceived, unit);
            Raise(callbacks.hidden, unit);
        },
        1 + FramesOf(faults.adCloseAfterSeconds));
}

void DesktopAdSdk::LoadInterstitial(const std::string& unit) {
    RunServiceLog().Write(kSdk, "LoadInterstitial", {unit});
    Load(callbacks_.interstitial, unit, interstitialReady_);
}
bool DesktopAdSdk::IsInterstitialReady(const std::string&) {
    return interstitialReady_;
}
void DesktopAdSdk::ShowInterstitial(const std::string& unit, const std::string& placement) {
    RunServiceLog().Write(kSdk, "ShowInterstitial", {unit, placement});
    Show(callbacks_.interstitial, unit, placement, interstitialReady_, false);
}
void DesktopAdSdk::LoadRewardedAd(const std::string& unit) {
    RunServiceLog().Write(kSdk, "LoadRewardedAd", {unit});
    Load(callbacks_.rewarded, unit, rewardedReady_);
}
bool DesktopAdSdk::IsRewardedAdReady(const std::string&) {
    return rewardedReady_;
}
void DesktopAdSdk::ShowRewardedAd(const std::string& unit, const std::string& placement) {
    RunServiceLog().Write(kSdk, "ShowRewardedAd", {unit, placement});
    Show(callbacks_.rewarded, unit, placement, rewardedReady_, true);
}
void DesktopAdSdk::ShowMediationDebugger() {
    RunServiceLog().Write(kSdk, "ShowMediationDebugger");
}
std::string DesktopAdSdk::CountryCode() {
    return RunDevice().Country();
}

}  // namespace Platform
