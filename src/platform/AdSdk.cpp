#include "platform/AdSdk.h"

#include <fmt/format.h>

#include "engine/scene/Runtime.h"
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
// How often a shown banner loads a new ad, as the mediation's automatic refresh does.
constexpr double kBannerRefreshSeconds = 30;

// Cuts down to whole frames but returns at least 1, so a delay of 0 s still waits one frame; 30 s
// is about 1800.
int FramesOf(double seconds) {
    return std::max(1, static_cast<int>(seconds / kFrameSeconds));
}

// Callers look the callback up when the event is raised, not when it is scheduled, so one assigned
// in between still counts.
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
    // With this fault on, no callback comes and initialized_ is not set, so Load keeps dropping
    // requests.
    if (RunStandInFaults().adSdkStart) return;
    Later(
        [this] {
            // Set before the callback runs, so a handler can start its first loads at once.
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
    // Only announces the load; the strip itself is drawn by ShowBanner.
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
    // A repeated call while the banner is up changes nothing, which keeps a single refresh chain
    // running.
    if (bannerShown_) return;
    bannerShown_ = true;
    placeholders_.ShowBanner(unit);
    bannerImpression_ = AdInfo{unit, std::string(kNetwork), "default", kImpressionRevenue};
    // Numbers this showing. When the banner is hidden and shown again within 30 s, the count goes
    // from 1 to 2, and the step still waiting for 1 sees the mismatch and stops. Testing
    // bannerShown_ alone would let it run on beside the new chain.
    const int showing = ++bannerShowing_;
    Later(
        [this, showing] {
            if (!bannerShown_ || showing != bannerShowing_) return;
            Raise(callbacks_.banner.revenuePaid, bannerImpression_);
        },
        1);
    RefreshBanner(showing);
}
// Every 30 s of a steady race: nothing here allocates, the unit and the impression being kept.
void DesktopAdSdk::RefreshBanner(int showing) {
    Later(
        [this, showing] {
            if (!bannerShown_ || showing != bannerShowing_) return;  // hidden since
            Raise(callbacks_.banner.loaded, bannerImpression_.adUnitIdentifier);
            Raise(callbacks_.banner.revenuePaid, bannerImpression_);
            // Scheduled even if a callback above has just hidden the banner; the next step then
            // finds that out and ends the chain.
            RefreshBanner(showing);
        },
        FramesOf(kBannerRefreshSeconds));
}
void DesktopAdSdk::HideBanner(const std::string& unit) {
    RunServiceLog().Write(kSdk, "HideBanner", {unit});
    bannerShown_ = false;
    placeholders_.HideBanner();
}

void DesktopAdSdk::Load(AdSdkCallbacks::Unit& callbacks, const std::string& unit, bool& ready) {
    // A load asked for before initialisation has finished is dropped without a callback.
    if (!initialized_) return;
    // Read when the load is asked for, so a change of the fault during the wait does not alter
    // this answer.
    const bool fail = RunStandInFaults().adLoad;
    // The callbacks and the flag are captured by reference and belong to this object, which must
    // therefore outlive the step. The unit is copied, as the caller's string may be gone by then.
    Later(
        [&callbacks, &ready, unit, fail] {
            if (fail) {
                Raise(callbacks.loadFailed, unit);
                return;
            }
            // Set before the callback, so a handler that shows the ad at once finds it ready.
            ready = true;
            Raise(callbacks.loaded, unit);
        },
        kLoadFrames);
}

void DesktopAdSdk::Show(AdSdkCallbacks::Unit& callbacks, const std::string& unit,
                        const std::string& placement, bool& ready, bool rewarded) {
    if (!ready) return;
    // One load allows one showing. The flag is cleared even when the display then fails, so the
    // caller has to load again.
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
    // Unscaled time, so a game paused with a time scale of 0 does not hold up the reward.
    const double shownAt = Engine::Runtime::Current().GetTime().unscaledTime;
    const double rewardAfter = faults.rewardedLengthSeconds;
    placeholders_.ShowFullScreen(
        fmt::format("TEST AD\n{} placeholder\n{}", rewarded ? "rewarded video" : "interstitial",
                    rewarded ? fmt::format("reward after {:.1f} s", rewardAfter) : ""),
        [&callbacks, unit, rewarded, shownAt, rewardAfter] {
            // Measured at the close itself, not a frame later when it is reported. The 1e-9 below
            // absorbs rounding: for a length of 5 s, a measured 4.9999999999 still earns the
            // reward.
            const double shown = Engine::Runtime::Current().GetTime().unscaledTime - shownAt;
            // Reported on the next frame, as the SDK reports the close.
            Later([&callbacks, unit, earned = rewarded && shown + 1e-9 >= rewardAfter] {
                // The reward comes before hidden, so a handler that settles the result on hidden
                // already knows of it.
                if (earned) Raise(callbacks.rewardReceived, unit);
                Raise(callbacks.hidden, unit);
            });
        });
    // A negative value means no timer; 0 closes the panel after one frame.
    if (faults.adCloseAfterSeconds >= 0) {
        Later([this] { placeholders_.CloseFullScreen(); }, FramesOf(faults.adCloseAfterSeconds));
    }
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
    // The text is a snapshot and does not change while the screen is up.
    placeholders_.ShowDiagnostics(
        fmt::format("initialised: {}\ninterstitial ready: {}\nrewarded ready: {}\nbanner shown: {}",
                    initialized_, interstitialReady_, rewardedReady_, bannerShown_));
}
std::string DesktopAdSdk::CountryCode() {
    return RunDevice().Country();
}

}  // namespace Platform
