/*
 * Runs the ad service over the desktop ad SDK and checks when ads may show, what is reported about
 * them, how banners refresh and what the debug overlay displays. The evidence is mostly the
 * service log: SDK calls, music calls and analytics events all land in it, so their order can be
 * compared as one list. Each test calls Start, runs frames until the SDK is up and loaded, marks
 * the end of the log, acts, and reads what was added. Time is simulated, so waits of 30 seconds
 * cost only frames.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutRect.h"
#include "orvenna/adjust/AdjustService.h"
#include "orvenna/ads/AdStatesDisplay.h"
#include "orvenna/analytics/AnalyticsService.h"
#include "orvenna/base/Debug.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/base/debug-menu/DebugMenuService.h"
#include "orvenna/max/AdsServiceMax.h"
#include "orvenna/view/DialogFixture.h"
#include "platform/RunPlatform.h"
#include "platform/StandInFaults.h"
#include "support/AllocationCounter.h"
#include "support/engine/TemporaryFolder.h"
#include "support/orvenna/FrameworkRun.h"
#include "support/orvenna/TestConsentGate.h"

using namespace Orvenna;
using Base::Service::ServiceLocator;
using Testing::Calls;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

// Both the run and the consent gate read these settings. The ad unit ids come back in the logged
// calls, and the redaction test searches the whole log for the start of the SDK key.
const std::string kSettings = R"({
 "ApplicationSettings": {"applicationIdentifier": "com.example.test"},
 "MaxSettings": {"sdkKey": "SDKKEY-secret", "bannerAdUnit": "b0", "interstitialAdUnit": "i0",
                 "rewardedVideoAdUnit": "r0"},
 "AdjustSettings": {"appToken": "APP"}})";

// The real adapter over the desktop SDK; the music calls are written to the service log, so one
// file shows their order against the SDK's calls and the analytics events.
class RecordingAds : public Ads::Max::AdsServiceMax {
protected:
    void PauseMusic() override { Platform::RunServiceLog().Write("test", "PauseBGM"); }
    void ResumeMusic() override { Platform::RunServiceLog().Write("test", "ResumeBGM"); }
};

class AdsServiceTest : public ::testing::Test {
protected:
    // Prepares everything the ad service meets when it is created: the debug flag, the ad's
    // closing time, a given consent and the analytics listener. A test that needs other conditions
    // during the SDK's start has to set them before this call; one that wants another closing time
    // has to set it afterwards, as this call resets it to 1 s.
    void Start(bool debug = false) {
        Debug::SetDebugBuild(debug);
        Platform::RunStandInFaults().adCloseAfterSeconds = 1.0;  // the "user" closes after 1 s
        gate.Install();
        gate.Answer(true);
        run.Rig().Frame();
        // Subscribed before the ad service is created, so that none of its events can miss the
        // log.
        auto* hub = ServiceLocator::Get<Analytics::AnalyticsService>();
        hub->OnEventRequestedAsObservable()
            .Subscribe([](const Analytics::PlainEvent& e) {
                Platform::RunServiceLog().Write("test", e->Name());
            })
            .AddTo(*hub);
        ServiceLocator::Get<Adjust::AdjustService>();
        // Created as the recording class but registered under the interface, so code that looks up
        // the ads service gets this one.
        ads = ServiceLocator::CreateSceneObjectService<RecordingAds>();
        ServiceLocator::Add<Ads::AdsService>(ads);
        // The tests count on these 30 seconds, measured from the service's creation or from the
        // last ad that was shown.
        ads->interstitialAdIntervalSec = 30;
    }
    // The calls of the ad SDK and the test's own lines, from `from` on.
    std::vector<std::string> Journal(std::size_t from = 0) {
        std::vector<std::string> out;
        // Filters first and counts afterwards: `from` is a position among the kept lines, not in
        // the whole log, so it has to come from JournalSize.
        for (const std::string& line : run.ServiceLines()) {
            if (line.find(R"("sdk":"max")") != std::string::npos ||
                line.find(R"("sdk":"test")") != std::string::npos) {
                out.push_back(line);
            }
        }
        std::vector<std::string> calls;
        for (std::size_t i = from; i < out.size(); ++i) {
            // Skips the 8 characters of the marker and reads up to the next quote:
            // "call":"PauseBGM" gives PauseBGM. The arguments are dropped, and every kept line
            // must have this field.
            const auto sdkAt = out[i].find(R"("call":")") + 8;
            calls.push_back(out[i].substr(sdkAt, out[i].find('"', sdkAt) - sdkAt));
        }
        return calls;
    }
    std::size_t JournalSize() { return Journal().size(); }
    // Drives the task by running frames, at most 300 for the default 5 seconds. A task that is
    // already complete runs none, so the clock stays where it was.
    bool Await(Engine::Task<bool> task, double seconds = 5) {
        for (int i = 0; i < seconds * 60 && !task.IsCompleted(); ++i) run.Rig().Frame();
        EXPECT_TRUE(task.IsCompleted());
        return task.Result();
    }

    // The folder comes first because the run is built from its path and has to be gone before the
    // folder is removed.
    Testing::TemporaryFolder folder;
    Testing::FrameworkRun run{folder.Path(), kSettings};
    Testing::TestConsentGate gate{kSettings};
    // Not owned here: the service lives on a scene object, and the pointer is null until Start.
    RecordingAds* ads = nullptr;
};

}  // namespace

TEST_F(AdsServiceTest, InterstitialWaitsForTheIntervalThenShowsWithItsEventsInOrder) {
    Start();
    run.Rig().RunFor(2);  // started, set up, loaded
    // A release build: no "Ads" page and no overlay, even once the debug canvas exists.
    auto* menus = ServiceLocator::Get<Base::DebugMenu::DebugMenuService>();
    // Without a canvas there would be no place for an overlay, and its absence would prove
    // nothing.
    menus->ApplyCanvasSettings();
    run.Rig().Frame();
    EXPECT_THAT(menus->GetDebugMenuNames(), Not(Contains("Ads")));
    EXPECT_EQ(ads->AdStatesDisplayObject(), nullptr);
    EXPECT_EQ(ads->InterstitialAdState(), Ads::AdState::Ready);
    const auto before = JournalSize();
    // Two seconds after creation the ad is loaded, but the 30 s interval still refuses it.
    EXPECT_FALSE(Await(ads->ShowInterstitialAdIfPossible("debug", false)));
    EXPECT_THAT(Journal(before), IsEmpty());  // refused inside the interval, without an event

    // 2 + 29 = 31 s since creation, just past the interval.
    run.Rig().RunFor(29);
    const auto start = JournalSize();
    EXPECT_TRUE(Await(ads->ShowInterstitialAdIfPossible("debug", false)));
    // The close reloads at once; the flow resumes at the next update.
    EXPECT_THAT(Journal(start),
                ElementsAre("adimp_i_status_ready", "adimp_i_show_try", "PauseBGM",
                            "ShowInterstitial", "LoadInterstitial", "ResumeBGM", "ad", "ad_i",
                            "ad_interstitial_debug", "adimp_i_show_success"));
    // The interval starts again at the close.
    const auto after = JournalSize();
    EXPECT_FALSE(Await(ads->ShowInterstitialAdIfPossible("debug", false)));
    EXPECT_THAT(Journal(after), IsEmpty());
}

// No ad is ever loaded here, so every call returns false, and the events tell the refusals apart:
// silence means the interval stopped the call, "not_ready" means it got past the interval and
// found no ad.
TEST_F(AdsServiceTest, TheIntervalEndsStrictlyAfterItsLastMillisecond) {
    Platform::RunStandInFaults().adSdkStart = true;  // nothing ever loads
    Start();
    run.Rig().Frame();
    auto& clock = run.Rig().clock();
    const std::int64_t t = ads->InterstitialAdLastShownTime();
    struct Case {
        std::int64_t offsetMs;
        bool force;
        std::vector<std::string> events;
    };
    // At exactly 30000 ms the interval still holds; at 30001 it is over. At 29000 ms only the
    // forced call gets through.
    const Case cases[] = {{30000, false, {}},
                          {29000, true, {"adimp_i_status_not_ready"}},
                          {30001, false, {"adimp_i_status_not_ready"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offsetMs);
        // Set right before the call, with no frame in between that would move the clock off the
        // exact millisecond.
        clock.SetUtcMilliseconds(t + c.offsetMs);
        const auto from = JournalSize();
        EXPECT_FALSE(Await(ads->ShowInterstitialAdIfPossible("x", c.force)));
        EXPECT_EQ(Journal(from), c.events);
    }
    const auto from = JournalSize();
    EXPECT_FALSE(Await(ads->ShowRewardedVideoAd("x")));  // silent without an ad
    EXPECT_THAT(Journal(from), IsEmpty());
}

// An ad closed after 0.2 s earns nothing and leaves the interstitial interval alone; one closed
// after 1 s counts as watched and restarts it.
TEST_F(AdsServiceTest, RewardedVideoReportsOnlyAnEarnedRewardAndRestartsTheIntervalOnSuccess) {
    Start();
    run.Rig().RunFor(2);
    auto& faults = Platform::RunStandInFaults();
    const std::int64_t created = ads->InterstitialAdLastShownTime();

    faults.adCloseAfterSeconds = 0.2;  // closed before the reward
    EXPECT_FALSE(Await(ads->ShowRewardedVideoAd("reward01")));
    EXPECT_EQ(ads->InterstitialAdLastShownTime(), created);
    // The close asks for the next ad, which needs this time to load before it can be shown.
    run.Rig().RunFor(1);

    faults.adCloseAfterSeconds = 1.0;
    const auto start = JournalSize();
    EXPECT_TRUE(Await(ads->ShowRewardedVideoAd("reward01")));
    EXPECT_THAT(Journal(start), ElementsAre("adimp_rv_show_try", "PauseBGM", "ShowRewardedAd",
                                            "LoadRewardedAd", "ResumeBGM", "ad", "ad_rv",
                                            "ad_rewarded_video_reward01", "adimp_rv_show_success"));
    EXPECT_GT(ads->InterstitialAdLastShownTime(), created);
}

TEST_F(AdsServiceTest, AFailedDisplayReportsAnErrorResumesMusicAndWaitsForTheFillCheck) {
    Start();
    run.Rig().RunFor(2);
    // Makes the display itself fail: the ad is loaded and the show is tried, unlike the case where
    // no ad is ready.
    Platform::RunStandInFaults().adShow = true;
    const std::int64_t created = ads->InterstitialAdLastShownTime();
    const auto start = JournalSize();
    EXPECT_FALSE(Await(ads->ShowInterstitialAdIfPossible("x", true)));
    EXPECT_THAT(Journal(start), ElementsAre("adimp_i_status_ready", "adimp_i_show_try", "PauseBGM",
                                            "ShowInterstitial", "ResumeBGM", "adimp_i_show_error"));
    // A failed display does not count as shown, so the interval is not restarted.
    EXPECT_EQ(ads->InterstitialAdLastShownTime(), created);
    EXPECT_EQ(ads->InterstitialAdState(), Ads::AdState::Loading);
    // The next load comes from the fill check, every 10 s from the first frame.
    const auto afterFailure = JournalSize();
    // The failure comes about 2 s into the run, so this ends near 7 s, before the check at 10 s;
    // the next 5 s pass it.
    run.Rig().RunFor(5);
    EXPECT_THAT(Journal(afterFailure), Not(Contains("LoadInterstitial")));
    run.Rig().RunFor(5);
    EXPECT_THAT(Journal(afterFailure), Contains("LoadInterstitial"));
}

TEST_F(AdsServiceTest, RevenueConsentBannerAndKeyRedaction) {
    Start();
    ads->ShowBannerAd();  // before the SDK is up: dropped for good
    run.Rig().RunFor(2);
    // The early call was not kept for later: two seconds on, with the SDK up, still no banner has
    // been shown.
    EXPECT_THAT(Journal(), Not(Contains("ShowBanner")));
    const auto max = Calls(run.ServiceLines(), "max");
    // The first two positions are fixed, since the data processing options have to be set before
    // the SDK gets its key. The other settings may come in any order.
    EXPECT_EQ(max[0], "SetDataProcessingOptions [0]");
    EXPECT_EQ(max[1], R"(SetSdkKey ["<redacted>"])");
    EXPECT_THAT(max, Contains("SetHasUserConsent [true]"));
    EXPECT_THAT(max, Contains(R"(SetBannerExtraParameter ["b0","adaptive_banner","true"])"));
    EXPECT_EQ(ads->BannerAdState(), Ads::AdState::Ready);

    ads->ShowBannerAd();
    EXPECT_EQ(ads->BannerAdState(), Ads::AdState::Loading);
    run.Rig().Frames(2);
    EXPECT_THAT(
        Calls(run.ServiceLines(), "adjust"),
        Contains(
            R"(trackAdRevenue ["applovin_max_sdk",0.0012,"USD","Desktop Placeholder","b0","default","countryCode=US"])"));

    // A refresh while ready blinks Loading for a second.
    auto& banner = Ads::Max::Base::Instance().Sdk().Callbacks().banner;
    // The show left the state at Loading, so the first load only makes it Ready. The second finds
    // it Ready and starts the blink: still Loading after 0.9 s, Ready again after 1.1 s.
    banner.loaded("b0");
    EXPECT_EQ(ads->BannerAdState(), Ads::AdState::Ready);
    banner.loaded("b0");
    EXPECT_EQ(ads->BannerAdState(), Ads::AdState::Loading);
    run.Rig().RunFor(0.9);
    EXPECT_EQ(ads->BannerAdState(), Ads::AdState::Loading);
    run.Rig().RunFor(0.2);
    EXPECT_EQ(ads->BannerAdState(), Ads::AdState::Ready);
    // Goes through the lines of every SDK, not just the ad SDK's, as the key must not appear
    // anywhere in the log.
    for (const std::string& line : run.ServiceLines()) {
        EXPECT_EQ(line.find("SDKKEY"), std::string::npos);
    }
}

TEST_F(AdsServiceTest, AShownBannerRefreshesItselfUntilHidden) {
    Start();
    run.Rig().RunFor(2);  // the banner is set up and loaded, not shown
    // Counts the revenue reports sent to Adjust. Each showing and each refresh pays once, so this
    // also counts refreshes.
    auto revenues = [&] {
        const auto adjust = Calls(run.ServiceLines(), "adjust");
        return std::count_if(adjust.begin(), adjust.end(), [](const std::string& call) {
            return call.find(R"(trackAdRevenue ["applovin_max_sdk")") == 0;
        });
    };
    ads->ShowBannerAd();
    run.Rig().RunFor(29);
    EXPECT_EQ(ads->BannerAdState(), Ads::AdState::Loading);  // until the next load
    EXPECT_EQ(revenues(), 1);
    run.Rig().RunFor(1.5);
    EXPECT_EQ(ads->BannerAdState(), Ads::AdState::Ready);  // the first refresh
    EXPECT_EQ(revenues(), 2);
    // Counted from the show, this is 59 s, just before the second refresh; one second later the
    // blink has begun, and at 61 s it is over.
    run.Rig().RunFor(28.5);
    EXPECT_EQ(ads->BannerAdState(), Ads::AdState::Ready);
    run.Rig().RunFor(1);
    EXPECT_EQ(ads->BannerAdState(), Ads::AdState::Loading);  // a refresh while ready blinks
    run.Rig().RunFor(1);
    EXPECT_EQ(ads->BannerAdState(), Ads::AdState::Ready);
    EXPECT_EQ(revenues(), 3);

    ads->HideBannerAd();
    run.Rig().RunFor(90);
    EXPECT_EQ(revenues(), 3) << "a hidden banner neither refreshes nor pays";
    ads->ShowBannerAd();
    ads->HideBannerAd();
    ads->ShowBannerAd();  // one refresh chain for the latest show only
    run.Rig().RunFor(31);
    // The three from before, one for the last show and one for its refresh after 30 s. A chain
    // left over from the first of the two shows would add another.
    EXPECT_EQ(revenues(), 5);
}

// A banner refreshes every 30 s of play, in the middle of a race: from the second refresh on,
// its load, its blink and its revenue report allocate nothing.
TEST_F(AdsServiceTest, ABannersRefreshAllocatesNothingOnceItHasRefreshedOnce) {
    Start();
    run.Rig().RunFor(2);
    ads->ShowBannerAd();
    run.Rig().RunFor(31);  // shown, paid, refreshed once
    // Now 59.8 s after the show, so the 0.4 s measured below, from 59.8 to 60.2, contain the
    // second refresh.
    run.Rig().RunFor(28.8);
    const auto adjustLines = [&] { return Calls(run.ServiceLines(), "adjust").size(); };
    // Read outside the measured part, because collecting the log lines allocates.
    const std::size_t before = adjustLines();
    EXPECT_EQ(Testing::AllocationsDuring([&] { run.Rig().RunFor(0.4); }), 0u);
    // Proves that a refresh fell into the measured part; otherwise zero allocations would mean
    // nothing.
    EXPECT_EQ(adjustLines(), before + 1) << "the refresh was paid for";
    EXPECT_EQ(ads->BannerAdState(), Ads::AdState::Loading) << "blinking after the refresh";
}

TEST_F(AdsServiceTest, TheOverlayColoursTheStatesAndATapOpensTheDiagnosticScreen) {
    Start(true);
    auto* menus = ServiceLocator::Get<Base::DebugMenu::DebugMenuService>();
    menus->ApplyCanvasSettings();  // the debug menu makes its canvas
    run.Rig().Frame();
    ASSERT_NE(ads->AdStatesDisplayObject(), nullptr);
    EXPECT_EQ(ads->AdStatesDisplayObject()->Parent(), &menus->DebugMenuCanvas()->Owner());
    auto* display = ads->AdStatesDisplayObject()->GetComponent<Ads::AdStatesDisplay>();
    ASSERT_NE(display, nullptr);
    // The expected colours come from the overlay's own table, so a new palette does not break the
    // test.
    const auto red = Ads::AdStatesDisplay::StateColor(Ads::AdState::NotReady);
    const auto yellow = Ads::AdStatesDisplay::StateColor(Ads::AdState::Loading);
    const auto green = Ads::AdStatesDisplay::StateColor(Ads::AdState::Ready);
    EXPECT_EQ(display->BoxColors()[1], red);

    // Presses the button directly, without a touch or a raycast; the way of a real touch is tested
    // separately.
    auto tap = [&] { display->Strip()->GetComponent<Engine::Button>()->Press(); };
    tap();                 // before the SDK is up: nothing
    run.Rig().Frames(22);  // started and set up, not loaded
    EXPECT_EQ(display->BoxColors()[1], yellow);
    run.Rig().RunFor(1);
    EXPECT_EQ(display->BoxColors()[1], green);
    tap();
    const auto max = Calls(run.ServiceLines(), "max");
    // Just one call for two taps: the one made before the SDK was up opened nothing and was not
    // kept for later.
    EXPECT_EQ(std::count(max.begin(), max.end(), "ShowMediationDebugger []"), 1);

    ads->HideDebugAdState();
    // The overlay is checked a frame after hiding, whereas showing it again takes effect at once.
    run.Rig().Frame();
    EXPECT_EQ(ads->AdStatesDisplayObject(), nullptr);
    ads->ShowDebugAdState();
    EXPECT_NE(ads->AdStatesDisplayObject(), nullptr);
    auto* pages = menus->GetDebugMenuItems(0);
    ASSERT_NE(pages, nullptr);
}

TEST_F(AdsServiceTest, TheOverlayKeepsToTheSafeAreaAndTakesATapOnALabel) {
    // A notched screen: the strip belongs in the safe area's top-left corner, not the screen's.
    Engine::Screen::Current().Set(1080, 1920, {30, 90, 1020, 1700}, 0.5f, 440);
    Start(true);
    auto* menus = ServiceLocator::Get<Base::DebugMenu::DebugMenuService>();
    menus->ApplyCanvasSettings();
    run.Rig().RunFor(2);  // the SDK is up
    auto* display = ads->AdStatesDisplayObject()->GetComponent<Ads::AdStatesDisplay>();
    ASSERT_NE(display, nullptr);
    // The cast to a reference throws if the strip has no layout rectangle, which fails the test
    // here.
    auto& strip = dynamic_cast<Engine::LayoutRect&>(display->Strip()->GetTransform());
    const Engine::ScreenRect rect = strip.WorldRect();
    EXPECT_FLOAT_EQ(rect.x, 30);
    // With y growing upward, the top of the safe area is 90 + 1700 = 1790, not the screen's 1920.
    EXPECT_FLOAT_EQ(rect.y + rect.height, 1790);

    auto debuggerCalls = [&] {
        const auto max = Calls(run.ServiceLines(), "max");
        return std::count(max.begin(), max.end(), "ShowMediationDebugger []");
    };
    // A real touch on the "I" label, which itself takes no raycast.
    Engine::SceneObject* label = Testing::Find(*display->Strip(), "I/Text");
    ASSERT_NE(label, nullptr);
    // As the label takes no raycast, the touch goes to the strip's button behind it.
    Testing::TapAt(run.Rig(), Testing::CenterOf(*label));
    EXPECT_EQ(debuggerCalls(), 1);
    // 40 units right of the strip at half its height, so only the horizontal distance can make it
    // miss.
    Testing::TapAt(run.Rig(), {rect.x + rect.width + 40, rect.y + rect.height / 2});
    EXPECT_EQ(debuggerCalls(), 1) << "a touch beside the strip is not one";
}

TEST_F(AdsServiceTest, ThePlaceholdersAreDrawnAndTheFullScreenAdWaitsForItsCloseButton) {
    Start();
    // Set after Start, which puts in 1 s. With a negative value the ad does not close by itself,
    // so only its button can end it.
    Platform::RunStandInFaults().adCloseAfterSeconds = -1;
    run.Rig().RunFor(2);
    auto& sdk = dynamic_cast<Platform::DesktopAdSdk&>(Ads::Max::Base::Instance().Sdk());
    ads->ShowBannerAd();
    EXPECT_TRUE(sdk.Placeholders().IsBannerShown());
    ads->HideBannerAd();
    EXPECT_FALSE(sdk.Placeholders().IsBannerShown());

    // Kept without waiting, since the task cannot complete until the button is pressed further
    // down.
    auto show = ads->ShowRewardedVideoAd("reward02");
    run.Rig().RunFor(3);
    EXPECT_FALSE(show.IsCompleted());  // up until the user closes it
    ASSERT_TRUE(sdk.Placeholders().IsFullScreenShown());
    Engine::SceneObject* close = nullptr;
    // The placeholders are in the persistent scene, outside the game's own scenes. The button sits
    // two levels below their root, as a child of one of its panels.
    for (const auto& root : Engine::Runtime::Current().Scenes().PersistentScene().RootObjects()) {
        if (root->Name() != "AdPlaceholders") continue;
        for (const auto& panel : root->Children()) {
            for (const auto& child : panel->Children()) {
                if (child->Name() == "Close") close = child.get();
            }
        }
    }
    ASSERT_NE(close, nullptr);
    close->GetComponent<Engine::Button>()->Press();
    EXPECT_TRUE(Await(std::move(show)));  // up for 3 s, past the rewarded length
    EXPECT_FALSE(sdk.Placeholders().IsFullScreenShown());
    ads->ShowDebugView();
    EXPECT_TRUE(sdk.Placeholders().IsDiagnosticsShown());
}
