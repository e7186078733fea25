/*
 * Shows interstitial and rewarded video ads, keeps both kinds loaded and, in debug builds, adds a
 * menu and a state display. A show clears its result flags, pauses the music, calls the matching
 * Impl method and waits until the finished event sets the flags. It then resumes the music,
 * reports the outcome to analytics and returns whether the show succeeded. Success of either kind
 * restarts the interval that holds back the next interstitial. A repeating timer started in Start
 * preloads whichever ad is missing.
 */
#include "orvenna/ads/AdsService.h"

#include <fmt/format.h>

#include "engine/async/Tasks.h"
#include "engine/reactive/FrameStreams.h"
#include "engine/reactive/ObservableOperators.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRect.h"
#include "orvenna/ads/AdStatesDisplay.h"
#include "orvenna/analytics/AnalyticsService.h"
#include "orvenna/av/AudioService.h"
#include "orvenna/base/Debug.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/base/debug-menu/DebugMenuService.h"

namespace Orvenna::Ads {

using Base::Service::ServiceLocator;
using Key = Analytics::AnalyticsSettings::AnalyticsEventKey;

namespace {
// The hub is optional: without one the event is dropped and the ad flow goes on.
void Send(Key key) {
    if (auto* hub = ServiceLocator::Get<Analytics::AnalyticsService>()) hub->SendEvent(key);
}
// The placement is filled into the key's own event text, and the result is sent along with the
// key.
void SendNamed(Key key, const std::string& placement) {
    if (auto* hub = ServiceLocator::Get<Analytics::AnalyticsService>()) {
        hub->SendEvent(key, Analytics::AnalyticsSettings::Format(
                                Analytics::AnalyticsSettings::EventText(key), {placement}));
    }
}
Base::DebugMenu::DebugMenuService* Menus() {
    return ServiceLocator::Get<Base::DebugMenu::DebugMenuService>();
}
}  // namespace

// The interval counts from construction, so the first interstitial is held back just as if one had
// been shown at that moment.
AdsService::AdsService() : interstitialAdLastShownTime_(NowMs()) {}

std::int64_t AdsService::NowMs() {
    return Engine::Runtime::Current().GetClock().UtcMilliseconds();
}

void AdsService::UpdateInterstitialAdLastShownTime() {
    interstitialAdLastShownTime_ = NowMs();
}

void AdsService::Start() {
    AddDebugMenu();
    SetRegularlyFillCheck();
}

void AdsService::PauseMusic() {
    if (auto* audio = ServiceLocator::Get<AV::AudioService>()) audio->PauseBGM();
}
void AdsService::ResumeMusic() {
    if (auto* audio = ServiceLocator::Get<AV::AudioService>()) audio->ResumeBGM();
}

// The link between the ad implementation and the waiting coroutine: the first flag ends the wait,
// the second picks the branch after it. A failed show must be reported here too, or the wait goes
// on until it is cancelled.
void AdsService::OnInterstitialAdShowFinishedEvent(bool success) {
    isInterstitialAdShowFinished_ = true;
    isInterstitialAdShowSuccess_ = success;
}
void AdsService::OnRewardedVideoAdShowFinishedEvent(bool success) {
    isRewardedVideoAdShowFinished_ = true;
    isRewardedVideoAdShowSuccess_ = success;
}

// True means the interval is still running and the ad is held back. With the last show at 100000
// ms and an interval of 30 s, `next` is 130000: a call at 130000 is still refused and one at
// 130001 goes through. The interval is widened to 64 bits before the multiplication, so the
// milliseconds can't overflow an int.
bool AdsService::IsIntervalValidTime(bool force) const {
    if (force) return false;
    const std::int64_t next =
        interstitialAdLastShownTime_ + std::int64_t{interstitialAdIntervalSec} * 1000;
    return NowMs() <= next;
}

// Returns true only after a successful show; a refusal by the interval sends no event. The
// placement is taken by value because it is used again after the wait, when a caller's string
// might be gone.
Engine::Task<bool> AdsService::ShowInterstitialAdIfPossible(std::string placement, bool force) {
    if (IsIntervalValidTime(force)) co_return false;
    if (!HasInterstitialAdImpl()) {
        Send(Key::InterstitialStatusNotReady);
        co_return false;
    }
    Send(Key::InterstitialStatusReady);
    Send(Key::InterstitialShowTry);
    // Cleared before the show starts, since the finished event may arrive from inside
    // ShowInterstitialAdImpl. Clearing afterwards would wipe out that result and leave the wait
    // below without an end.
    isInterstitialAdShowFinished_ = false;
    isInterstitialAdShowSuccess_ = false;
    PauseMusic();
    try {
        ShowInterstitialAdImpl(placement);
        // The token ties the wait to this object's life, as the condition reads its members. If
        // the wait throws, the handler below resumes the music and passes the exception on.
        co_await Engine::Tasks::WaitUntil([this] { return isInterstitialAdShowFinished_; },
                                          Engine::Phase::Update, DestroyToken());
    } catch (...) {
        // The music comes back however the show ended.
        ResumeMusic();
        throw;
    }
    ResumeMusic();
    if (isInterstitialAdShowSuccess_) {
        Send(Key::Ad);
        Send(Key::AdI);
        SendNamed(Key::Interstitial, placement);
        Send(Key::InterstitialShowSuccess);
        // Reached on success alone, so a failed show doesn't use up the interval and the next
        // request may try at once.
        UpdateInterstitialAdLastShownTime();
        co_return true;
    }
    Send(Key::InterstitialShowError);
    co_return false;
}

// Follows the same steps as the interstitial, with its own pair of flags, but without an interval
// check. When no ad is loaded it returns false before touching the music or sending an event.
Engine::Task<bool> AdsService::ShowRewardedVideoAd(std::string placement) {
    if (!HasRewardedVideoAdImpl()) co_return false;
    isRewardedVideoAdShowFinished_ = false;
    isRewardedVideoAdShowSuccess_ = false;
    Send(Key::RewardedVideoShowTry);
    PauseMusic();
    try {
        ShowRewardedVideoAdImpl(placement);
        co_await Engine::Tasks::WaitUntil([this] { return isRewardedVideoAdShowFinished_; },
                                          Engine::Phase::Update, DestroyToken());
    } catch (...) {
        ResumeMusic();
        throw;
    }
    ResumeMusic();
    if (isRewardedVideoAdShowSuccess_) {
        Send(Key::Ad);
        Send(Key::AdRV);
        SendNamed(Key::RewardedVideo, placement);
        Send(Key::RewardedVideoShowSuccess);
        // A watched video also restarts the interstitial interval, so an interstitial doesn't
        // follow right behind it.
        UpdateInterstitialAdLastShownTime();
        co_return true;
    }
    Send(Key::RewardedVideoShowError);
    co_return false;
}

void AdsService::SetRegularlyFillCheck() {
    const int period = fillCheckIntervalSec_;
    // Unscaled time keeps the check running while the game's time scale is zero.
    Engine::Interval(period, Engine::TimeKind::Unscaled)
        .Subscribe([this](std::int64_t) {
            // The test asks only whether an ad is there, so the preload is requested again on each
            // tick until one has arrived. The two kinds are checked separately.
            if (!HasInterstitialAdImpl()) PreloadInterstitialAdImpl();
            if (!HasRewardedVideoAdImpl()) PreloadRewardedVideoAdImpl();
        })
        .AddTo(*this);
}

// Does nothing outside debug builds. The state display is requested before the menu is checked, as
// that call makes its own check.
void AdsService::AddDebugMenu() {
    if (!Orvenna::Debug::isDebugBuild()) return;
    DeferredShowDebugAdState();
    auto* menus = Menus();
    if (!menus) return;
    using Item = Base::DebugMenu::DebugMenu::Item;
    // The show entries take the normal path with placement "debug"; the interstitial isn't forced,
    // so its interval applies here too. Forget lets the task run without anyone awaiting its
    // result.
    std::vector<std::shared_ptr<Base::DebugMenu::DebugMenu::IItem>> items{
        std::make_shared<Item>("Show Debug View", [this] { ShowDebugViewImpl(); }),
        std::make_shared<Item>("Show BannerAd", [this] { ShowBannerAdImpl(); }),
        std::make_shared<Item>("Hide BannerAd", [this] { HideBannerAdImpl(); }),
        std::make_shared<Item>("Show InterstitialAd",
                               [this] { ShowInterstitialAdIfPossible("debug", false).Forget(); }),
        std::make_shared<Item>("Show RewardedVideoAd",
                               [this] { ShowRewardedVideoAd("debug").Forget(); }),
        std::make_shared<Item>("Show Ads States", [this] { ShowDebugAdState(); }),
        std::make_shared<Item>("Hide Ads States", [this] { HideDebugAdState(); }),
    };
    menus->AddDebugMenu(Base::DebugMenu::DebugMenu("Ads", std::move(items)));
}

void AdsService::DeferredShowDebugAdState() {
    auto* menus = Menus();
    if (!menus) return;
    if (menus->DebugMenuCanvas()) {
        ShowDebugAdState();
        return;
    }
    // The canvas may be created later than this service, so its presence is watched. Should it
    // come and go, ShowDebugAdState leaves an existing display alone.
    Engine::EveryValueChanged([menus] { return menus->DebugMenuCanvas() != nullptr; })
        .Subscribe([this](bool present) {
            if (present) ShowDebugAdState();
        })
        .AddTo(*this);
}

// At most one display exists at a time, checked through the handle. The object is created with a
// LayoutRect because AdStatesDisplay::Awake throws without one; with no debug canvas it is made
// without a parent.
void AdsService::ShowDebugAdState() {
    if (adStatesDisplyObject_.Get()) return;
    auto* menus = Menus();
    Engine::Canvas* debugCanvas = menus ? menus->DebugMenuCanvas() : nullptr;
    Engine::SceneObject* canvas = debugCanvas ? &debugCanvas->Owner() : nullptr;
    Engine::SceneObject& object = Engine::SceneObject::CreateWith<Engine::LayoutRect>(
        "AdStatesDisplay", canvas ? &canvas->GetTransform() : nullptr);
    adStatesDisplyObject_ = object;
    auto& display = object.AddComponent<AdStatesDisplay>();
    // Bound to the display and not to this service, so each new display brings its own
    // subscription and hidden ones leave none behind.
    display.OnAdStatesClickedAsObservable()
        .Subscribe([this](Engine::Unit) { ShowDebugViewImpl(); })
        .AddTo(display);
}

void AdsService::HideDebugAdState() {
    if (Engine::SceneObject* object = adStatesDisplyObject_.Get()) {
        Engine::SceneObject::Destroy(*object);
    }
    // Emptied at once, so a following ShowDebugAdState builds a new display even if the old object
    // has yet to disappear.
    adStatesDisplyObject_ = {};
}

}  // namespace Orvenna::Ads
