#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/net/Reachability.h"
#include "engine/scene/RunPreferences.h"
#include "engine/ui/Text.h"
#include "orvenna/ads/AdsService.h"
#include "orvenna/analytics/AnalyticsService.h"
#include "orvenna/base/Debug.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/base/debug-menu/DebugMenuService.h"
#include "orvenna/game-analytics/GameAnalyticsService.h"
#include "orvenna/game-framework/GFAdsService.h"
#include "orvenna/game-framework/GFAnalyticsService.h"
#include "orvenna/game-framework/GFDebugService.h"
#include "orvenna/game-framework/GFDialogService.h"
#include "orvenna/game-framework/GFNotificationService.h"
#include "orvenna/game-framework/GFRemoteConfigService.h"
#include "orvenna/game-framework/NetworkErrorDialog.h"
#include "platform/StandInFaults.h"
#include "support/orvenna/LocalizedDialogFixture.h"
#include "support/orvenna/TestConsentGate.h"

using namespace Orvenna;
using Base::Service::ServiceLocator;
using GameFramework::GFAdsService;
using GameFramework::GFAnalyticsService;
using GameFramework::GFNotificationService;
using GameFramework::GFRemoteConfigService;
using GameFramework::NetworkErrorDialog;
using ::testing::ElementsAre;

namespace {

// The title set-up's services over the desktop stand-ins, with the consent question waiting in
// a consent country, and remote values served from the run's remote.json.
class FrameworkAdaptersTest : public Testing::LocalizedDialogFixture {
protected:
    // A debug build is fixed before the first frame.
    explicit FrameworkAdaptersTest(bool debugBuild = false) {
        if (debugBuild) Debug::SetDebugBuild(true);
        // Installed before any service is fetched, so that they meet the consent question while it
        // is still open.
        gate.Install();
        UseLanguage("en");
    }
    // Some tests end offline; this puts the connection back for whatever runs next.
    ~FrameworkAdaptersTest() override { Engine::Reachability::Current().SetOnline(true); }

    // `remote` is the back-ends' remote values, {"firebase": {...}, "gameAnalytics": {...}}.
    void StartRemoteConfig(const std::string& remote) {
        // The file has to exist before Fetch reads the values. The half second afterwards lets
        // them arrive.
        Testing::WriteText(folder.Path() / "data/remote.json", remote);
        config = ServiceLocator::Get<GFRemoteConfigService>();
        config->Initialize();
        config->Fetch();
        RunFor(0.5);
    }
    // Leaves the ads service ready to show, with an interval of 45 s from the remote value.
    // Consent is given after the fetch and before the ads service is initialised.
    void StartAds() {
        StartRemoteConfig(R"({"gameAnalytics": {"AdInterval": "45"}})");
        gate.Answer(true);
        ServiceLocator::Get<GameAnalytics::GameAnalyticsService>();  // serves AdInterval
        RunFor(0.5);
        ads = ServiceLocator::Get<GFAdsService>();
        ads->Initialize();
        RunFor(2);  // the SDK's start and the banner unit's set-up
    }
    // Drops the first `from` calls, so a count taken earlier selects what came after it. `from`
    // must not exceed the number of calls, or the erased range would run past the end.
    std::vector<std::string> Calls(const std::string& sdk, std::size_t from = 0) {
        auto calls = Testing::Calls(run.ServiceLines(), sdk);
        calls.erase(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(from));
        return calls;
    }
    // The ad SDK's banner calls from `from` on.
    std::vector<std::string> BannerCalls(std::size_t from) {
        // Cuts each call at its first space and so keeps the name without the arguments. A call
        // with no space is kept whole.
        std::vector<std::string> out;
        for (const std::string& call : Calls("max", from))
            if (call.starts_with("ShowBanner") || call.starts_with("HideBanner"))
                out.push_back(call.substr(0, call.find(' ')));
        return out;
    }
    // The analytics events the Firebase back-end logged, "name" or "name parameter value".
    std::vector<std::string> FirebaseEvents() {
        // The 9 is the length of "LogEvent ", so what remains is the argument list, starting with
        // its bracket.
        std::vector<std::string> out;
        for (const std::string& call : Calls("firebase"))
            if (call.starts_with("LogEvent ")) out.push_back(call.substr(9));
        return out;
    }
    // Events handed to any analytics back-end so far.
    std::size_t AnalyticsCalls() {
        // The four names are the event calls of the different back-ends. Each comparison adds 1 or
        // 0, so the sum covers all of them, and an unchanged sum means that no event was sent
        // anywhere.
        std::size_t n = 0;
        for (const std::string& line : run.ServiceLines())
            for (const char* call : {"LogEvent", "NewDesignEvent", "SendEvent", "trackEvent"})
                n += line.find(std::string("\"call\":\"") + call + "\"") != std::string::npos;
        return n;
    }
    // The quote before the prefix ties the match to the start of a quoted text, so a name that
    // only contains the prefix further in does not count.
    static std::vector<std::string> Named(const std::vector<std::string>& events,
                                          const std::string& prefix) {
        std::vector<std::string> out;
        for (const std::string& e : events)
            if (e.find("\"" + prefix) != std::string::npos) out.push_back(e);
        return out;
    }
    // The play-time values the attribution back-end received, in order.
    std::vector<std::string> PlayTimes() {
        // From `SendEvent ["playtime_sec","61"]` the prefix is removed in front and the two
        // characters `"]` at the end, which leaves 61.
        std::vector<std::string> out;
        const std::string prefix = R"(SendEvent ["playtime_sec",")";
        for (const std::string& call : Calls("tenjin"))
            if (call.starts_with(prefix))
                out.push_back(call.substr(prefix.size(), call.size() - prefix.size() - 2));
        return out;
    }
    Ads::AdsService& AdService() { return *ServiceLocator::Get<Ads::AdsService>(); }
    // Advances in steps of 0.1 s until the task is complete or the time is up. An unfinished or
    // failed task is reported here and gives a default value, so Result is not called on it. For a
    // bool that value is false, so a caller expecting false still sees the failure reported here.
    template <class T>
    T Finish(Engine::Task<T>& task, double seconds = 5) {
        for (double t = 0; t < seconds && !task.IsCompleted(); t += 0.1) RunFor(0.1);
        EXPECT_TRUE(task.IsCompletedSuccessfully());
        return task.IsCompletedSuccessfully() ? task.Result() : T{};
    }

    Testing::TestConsentGate gate{Testing::LocalizeRun::Settings(
        R"(, "MaxSettings": {"sdkKey": "KEY", "bannerAdUnit": "b0", "interstitialAdUnit": "i0",
                             "rewardedVideoAdUnit": "r0"})")};
    GFRemoteConfigService* config = nullptr;
    GFAdsService* ads = nullptr;
};

TEST_F(FrameworkAdaptersTest, TheBannerFollowsTheSwitchesAndTheFailureSwitchesWin) {
    StartAds();
    EXPECT_EQ(AdService().interstitialAdIntervalSec, 45) << "the interval from AdInterval";
    // The banner calls made during start-up are left out of the comparison below.
    const std::size_t from = Calls("max").size();
    ads->ShowBannerAd();
    ads->SetRemoveAds(true);
    EXPECT_TRUE(ads->IsRemovedAds());
    ads->ShowBannerAd();  // refused while removed
    ads->SetRemoveAds(false);
    ads->SetNeverReadyAds(true);
    ads->SetFailShowAds(true);
    ads->SetFailShowAds(false);  // never-ready still holds the banner back
    ads->SetNeverReadyAds(false);
    // In order: the first show, hidden by removal, shown again when removal ends, hidden by
    // never-ready, hidden again by fail-show, and shown once both are off. The refused request and
    // the end of fail-show alone add no call.
    EXPECT_THAT(BannerCalls(from), ElementsAre("ShowBanner", "HideBanner", "ShowBanner",
                                               "HideBanner", "HideBanner", "ShowBanner"));

    for (int i = 0; i < 3; ++i) ads->IncrementConversionValue();
    // The increments have no effect on the value, which stays 0.
    EXPECT_EQ(ads->GetConversionValue(), 0);
}

TEST_F(FrameworkAdaptersTest, RemovedAdsSucceedAtOnceUnlessAFailureSwitchIsOn) {
    StartAds();
    Engine::Reachability::Current().SetOnline(false);  // no dialog may come either way
    const std::size_t maxFrom = Calls("max").size();
    const std::size_t eventsFrom = AnalyticsCalls();
    struct Case {
        bool neverReady, failShow;
        bool expected;
    };
    for (const Case c :
         {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
        // All three switches are set on every round, so no case depends on the one before.
        ads->SetRemoveAds(true);
        ads->SetNeverReadyAds(c.neverReady);
        ads->SetFailShowAds(c.failShow);
        auto interstitial = ads->ShowInterstitialAdIfPossible("p", true);
        auto rewarded = ads->ShowRewardedVideoAd("p");
        // No time is run between the calls and these checks, so the answer must be ready when the
        // call returns.
        ASSERT_TRUE(interstitial.IsCompleted()) << "at once";
        ASSERT_TRUE(rewarded.IsCompleted());
        EXPECT_EQ(interstitial.Result(), c.expected) << c.neverReady << c.failShow;
        EXPECT_EQ(rewarded.Result(), c.expected) << c.neverReady << c.failShow;
    }
    // Gives a late dialog, SDK call or event time to appear before their absence is checked.
    RunFor(1);
    EXPECT_EQ(Open<NetworkErrorDialog>(), nullptr);
    for (const std::string& call : Calls("max", maxFrom))
        EXPECT_FALSE(call.starts_with("Show")) << call;
    EXPECT_EQ(AnalyticsCalls(), eventsFrom) << "no analytics event";
}

TEST_F(FrameworkAdaptersTest, ASuccessfulShowRestartsTheIntervalFromItsKeyAndAFailedOneDoesNot) {
    StartAds();
    Platform::RunStandInFaults().adCloseAfterSeconds = 1.0;  // the "user" closes after 1 s
    // The 3 differs from both 45 and 30, so a restart of the interval is visible whichever key it
    // uses.
    AdService().interstitialAdIntervalSec = 3;
    auto interstitial = ads->ShowInterstitialAdIfPossible("p", true);
    EXPECT_TRUE(Finish(interstitial));
    EXPECT_EQ(AdService().interstitialAdIntervalSec, 45);

    RunFor(2);  // the next ads load
    AdService().interstitialAdIntervalSec = 3;
    auto rewarded = ads->ShowRewardedVideoAd("p");
    EXPECT_TRUE(Finish(rewarded));
    // The rewarded video restarts the interval with its own value of 30, although the remote
    // values contain only AdInterval.
    EXPECT_EQ(AdService().interstitialAdIntervalSec, 30) << "AdIntervalRV, local only";

    RunFor(2);
    AdService().interstitialAdIntervalSec = 3;
    Platform::RunStandInFaults().adShow = true;
    auto failed = ads->ShowInterstitialAdIfPossible("p", true);
    EXPECT_FALSE(Finish(failed));
    auto failedRewarded = ads->ShowRewardedVideoAd("p");
    EXPECT_FALSE(Finish(failedRewarded));
    EXPECT_EQ(AdService().interstitialAdIntervalSec, 3);
}

TEST_F(FrameworkAdaptersTest, AnInterstitialWaitsOfflineBehindTheNetworkErrorDialog) {
    StartAds();
    Platform::RunStandInFaults().adCloseAfterSeconds = 1.0;
    Engine::Reachability::Current().SetOnline(false);
    const std::size_t from = Calls("max").size();
    auto interstitial = ads->ShowInterstitialAdIfPossible("p", true);
    RunFor(2);
    // Opened by the call itself, since nothing else in this test asks for the dialog. The show has
    // not been sent to the SDK yet.
    ASSERT_NE(Open<NetworkErrorDialog>(), nullptr);
    EXPECT_FALSE(interstitial.IsCompleted());
    for (const std::string& call : Calls("max", from))
        EXPECT_FALSE(call.starts_with("ShowInterstitial")) << call;

    // The connection has to return before OK is tapped, because it is read again only after the
    // dialog closes. Tapped while offline, the dialog would come back.
    Engine::Reachability::Current().SetOnline(true);
    Tap(*Open<NetworkErrorDialog>(), "Body/Buttons/OkButton");
    EXPECT_TRUE(Finish(interstitial));
}

TEST_F(FrameworkAdaptersTest, PlayTimeIsSentOncePerForegroundPeriodOnTheMonotonicClock) {
    StartRemoteConfig("{}");
    gate.Answer(true);
    auto* analytics = ServiceLocator::Get<GFAnalyticsService>();
    analytics->Initialize();
    auto& runtime = run.Rig().runtime();
    // Play time is sent in whole seconds with the fraction dropped, so 61.9 becomes "61".
    RunFor(61.9);
    runtime.SetPaused(true);
    runtime.SetPaused(true);  // a second pause without a resume sends nothing
    // Time spent in the background belongs to no period, so these 10 s appear in neither value.
    RunFor(10);
    runtime.SetPaused(false);
    runtime.SetPaused(false);  // a resume without a pause does not restart the measure
    // The calendar set back an hour in the foreground does not touch the measure.
    run.Rig().clock().SetUtcMilliseconds(run.Rig().clock().UtcMilliseconds() - 3600 * 1000);
    RunFor(5.5);
    // Quitting ends the second period, which began at the resume: 5.5 s gives "5". Had the second
    // resume or the changed calendar counted, the value would differ.
    runtime.Quit();
    Frame();
    EXPECT_THAT(PlayTimes(), ElementsAre("61", "5"));
}

TEST_F(FrameworkAdaptersTest, AQuitWhilePausedSendsNoFurtherPlayTime) {
    StartRemoteConfig("{}");
    gate.Answer(true);
    ServiceLocator::Get<GFAnalyticsService>()->Initialize();
    RunFor(3.5);
    run.Rig().runtime().SetPaused(true);
    // The pause has already sent the 3 s, and no new period has begun, so quitting has nothing
    // left to send.
    run.Rig().runtime().Quit();
    Frame();
    EXPECT_THAT(PlayTimes(), ElementsAre("3"));
}

// `names` holds the expected events in order; an empty list means that none may be sent.
struct TestIdCase {
    const char* id;
    std::vector<std::string> names;
};

// One run a case: the fetched stream replays every delivery to each new subscriber.
class FirebaseTestIdTest : public FrameworkAdaptersTest,
                           public ::testing::WithParamInterface<TestIdCase> {};

TEST_P(FirebaseTestIdTest, TheFetchedIdIsSentPaddedToThreeDigitsAndNeverWhenZero) {
    // The id is placed in the JSON as a string, as the back-end delivers its values.
    StartRemoteConfig(std::string(R"({"firebase": {"FBAbTestId": ")") + GetParam().id + "\"}}");
    gate.Answer(true);
    ServiceLocator::Get<GFAnalyticsService>()->Initialize();
    RunFor(1);
    std::vector<std::string> names;
    // The event text starts with `["`, so the name begins at index 2 and ends before the next
    // quote. In `["ab_test_id_007"` that quote is at index 16, which gives 14 characters.
    for (const std::string& e : Named(FirebaseEvents(), "ab_test_id_"))
        names.push_back(e.substr(2, e.find('"', 2) - 2));
    EXPECT_EQ(names, GetParam().names);
}

// 7 is filled up to 007, 1234 is longer than three digits and stays whole, and 0 stands for no
// test and sends nothing.
INSTANTIATE_TEST_SUITE_P(Ids, FirebaseTestIdTest,
                         ::testing::Values(TestIdCase{"7", {"ab_test_id_007"}},
                                           TestIdCase{"1234", {"ab_test_id_1234"}},
                                           TestIdCase{"0", {}}));

// `sent` is true only where the flag is on and the id is not empty.
struct GameAnalyticsCase {
    const char* flag;
    const char* id;
    bool sent;
};

class GameAnalyticsTestIdTest : public FrameworkAdaptersTest,
                                public ::testing::WithParamInterface<GameAnalyticsCase> {
protected:
    // Searches the lines of every back-end, so one event can be counted more than once. The test
    // therefore compares with zero and with an earlier count, not with 1.
    int Lines(const std::string& text) {
        int n = 0;
        for (const std::string& line : run.ServiceLines())
            n += line.find(text) != std::string::npos;
        return n;
    }
};

TEST_P(GameAnalyticsTestIdTest, TheIdIsJudgedOnceOnAFiveSecondTickOnceTheFlagIsOn) {
    const GameAnalyticsCase& c = GetParam();
    StartRemoteConfig(std::string(R"({"gameAnalytics": {"GARemoteFlag": ")") + c.flag +
                      R"(", "ABTestingId": ")" + c.id + R"(", "ABTestingVariantId": "b"}})");
    gate.Answer(true);
    ServiceLocator::Get<GFAnalyticsService>()->Initialize();
    RunFor(4.9);
    EXPECT_EQ(Lines("ga_ab_test_id_"), 0) << "nothing before the first tick";
    // 4.9 s and 0.2 s together pass the tick at five seconds.
    RunFor(0.2);
    // The name joins the id "abc" and the variant "b"; the quotes make the match exact.
    const int first = Lines("\"ga_ab_test_id_abc_b\"");
    EXPECT_EQ(first > 0, c.sent);
    // Covers four more ticks. The count must not change, so an event is not repeated, and an id
    // that was rejected on the first tick is not sent later.
    RunFor(20);
    EXPECT_EQ(Lines("ga_ab_test_id_"), first) << "judged once";
}

INSTANTIATE_TEST_SUITE_P(Flags, GameAnalyticsTestIdTest,
                         ::testing::Values(GameAnalyticsCase{"false", "abc", false},
                                           GameAnalyticsCase{"true", "abc", true},
                                           GameAnalyticsCase{"true", "", false}));

TEST_F(FrameworkAdaptersTest, TheGameEventHelpersNameTheirEventsWithPaddedNumbers) {
    StartRemoteConfig("{}");
    gate.Answer(true);
    auto& analytics = *ServiceLocator::Get<GFAnalyticsService>();
    auto& hub = *ServiceLocator::Get<Analytics::AnalyticsService>();
    std::vector<std::string> seen;
    // Events with and without a number arrive on separate streams. Both are written to one list,
    // so an event on the wrong stream or an extra one shows up. A number is added after an equals
    // sign, as in "play_sec_002=95".
    hub.OnEventRequestedAsObservable()
        .Subscribe([&](const Analytics::PlainEvent& e) { seen.push_back(e->Name()); })
        .AddTo(hub);
    hub.OnEventWithIntRequestedAsObservable()
        .Subscribe([&](const Analytics::IntEvent& e) {
            seen.push_back(e->Name() + "=" + std::to_string(e->Value()));
        })
        .AddTo(hub);
    struct Case {
        std::function<void()> send;
        const char* name;
    };
    // Play, login and challenge numbers are filled to three digits and reward numbers to five, and
    // longer numbers are not cut, as 1234 shows. The status at the end is not filled. Spellings
    // such as "avater" are part of the event names and must stay as they are, or the events would
    // be recorded under new names.
    const Case cases[] = {
        {[&] { analytics.SendEventForTutorialStart(); }, "tutorial_start"},
        {[&] { analytics.SendEventForTutorialComplete(); }, "tutorial_complete"},
        {[&] { analytics.SendEventForPlayStart(7); }, "play_start_007"},
        {[&] { analytics.SendEventForPlayComplete(1234); }, "play_complete_1234"},
        {[&] { analytics.SendEventForPlayCompleteSec(2, 95); }, "play_sec_002=95"},
        {[&] { analytics.SendEventForPlayCompleteRank(3, 1); }, "play_score_003=1"},
        {[&] { analytics.SendEventForOfferKite(4); }, "reward_offer_wing_00004"},
        {[&] { analytics.SendEventForGetKite(4); }, "reward_receive_wing_00004"},
        {[&] { analytics.SendEventForOfferAvater(5); }, "reward_offer_avater_00005"},
        {[&] { analytics.SendEventForGetAvater(5); }, "reward_receive_avater_00005"},
        {[&] { analytics.SendEventForGetOtherColorsAvater(6); },
         "reward_receive_avater-color_00006"},
        {[&] { analytics.SendEventForOfferRovlet(8); }, "reward_offer_board_00008"},
        {[&] { analytics.SendEventForGetRovlet(8); }, "reward_receive_board_00008"},
        {[&] { analytics.SendEventForOfferCharacter(9); }, "reward_offer_character_00009"},
        {[&] { analytics.SendEventForGetCharacter(9); }, "reward_receive_character_00009"},
        {[&] { analytics.SendEventForOfferDance(10); }, "reward_offer_dance_00010"},
        {[&] { analytics.SendEventForGetDance(10); }, "reward_receive_dance_00010"},
        {[&] { analytics.SendEventForGetLoginBonus(2); }, "login_bonus_day_002"},
        {[&] { analytics.SendEventForStartChallengeRace(11); }, "challenge_start_011"},
        {[&] { analytics.SendEventForClearedChallengeRace(12); }, "challenge_complete_012"},
        {[&] { analytics.SendEventForFailedChallengeRace(13); }, "challenge_failed_013"},
        {[&] { analytics.SendEventWithConversionValue(42); }, "conversion_value=42"},
        {[&] { analytics.SendEventWithATTAuthorizationStatus(3); }, "att_status_3"},
    };
    for (const Case& c : cases) {
        // Emptied before each helper, so the comparison demands exactly one event from it. The two
        // frames give a delayed event time to arrive.
        seen.clear();
        c.send();
        Frame();
        Frame();
        EXPECT_THAT(seen, ElementsAre(c.name));
    }
}

TEST_F(FrameworkAdaptersTest, TheNotificationChannelIsRegisteredBeforeAnyConsent) {
    // Runs while the consent question is still open, so a registration that waited for the answer
    // would not come first.
    ServiceLocator::Get<GFNotificationService>()->Initialize();
    gate.Answer(false);
    RunFor(1);
    auto calls = Calls("notifications");
    // Calling front() on an empty list is undefined, so the test has to stop here if there is
    // none.
    ASSERT_FALSE(calls.empty());
    EXPECT_TRUE(calls.front().starts_with("RegisterChannel [")) << calls.front();
    // Consent was refused above, and the subscription is expected all the same.
    EXPECT_THAT(Calls("firebase"), ::testing::Contains("MessagingSubscribe []"));
}

}  // namespace

class AdsDebugPageTest : public FrameworkAdaptersTest {
protected:
    // The flag goes through the base constructor because the body of this one would run only after
    // the gate is installed and the language set.
    AdsDebugPageTest() : FrameworkAdaptersTest(/*debugBuild=*/true) {}
};

// The "[GF] Ads" page's switches, pressed through the debug menu's own items, bend the adapter,
// hide or ask for the banner, and are stored as 1 or 0.
TEST_F(AdsDebugPageTest, TheSwitchesBendTheAdapterAndAreStored) {
    StartAds();
    auto built = ServiceLocator::Get<GameFramework::GFDebugService>()->InitailzieAsync();
    RunFor(1);
    ASSERT_TRUE(built.IsCompletedSuccessfully());
    auto& menus = *ServiceLocator::Get<Base::DebugMenu::DebugMenuService>();
    const auto names = menus.GetDebugMenuNames();
    // The distance from the start of the names is also the index of the page's items.
    const auto page =
        std::find(names.begin(), names.end(), GameFramework::GFDebugService::kAdsMenuName);
    ASSERT_NE(page, names.end());
    auto& items = *menus.GetDebugMenuItems(static_cast<int>(page - names.begin()));
    ASSERT_EQ(items.size(), 5u);
    auto& removeAds = *items[0];
    auto& neverReady = *items[1];
    auto& failShow = *items[2];
    // Reads the preference under its full key. A result of -1 means that nothing was stored.
    auto stored = [](const char* key) {
        return Engine::RunPreferences().GetInt(std::string("orvenna_debug_") + key, -1);
    };
    // Waits for the show to finish and returns its result, so the checks below can call it as a
    // plain function.
    auto interstitial = [this] {
        auto task = ads->ShowInterstitialAdIfPossible("p", true);
        return Finish(task);
    };
    Platform::RunStandInFaults().adCloseAfterSeconds = 0.5;
    // Taken before the first switch is pressed, for the banner sequence near the end.
    const std::size_t from = Calls("max").size();

    removeAds.Activate(true);
    EXPECT_TRUE(ads->RemoveAds());
    EXPECT_EQ(stored("remove_ads"), 1);
    // A second mark, so that only calls made during this one show are examined.
    const std::size_t removedFrom = Calls("max").size();
    EXPECT_TRUE(interstitial()) << "removed ads count as shown";
    for (const std::string& call : Calls("max", removedFrom))
        EXPECT_FALSE(call.starts_with("ShowInterstitial")) << call;

    failShow.Activate(true);
    EXPECT_TRUE(ads->FailShowAds());
    EXPECT_FALSE(interstitial()) << "a failure switch wins over removed ads";
    // Removal ends while fail-show is still on, so the banner must stay hidden until that switch
    // is off as well.
    removeAds.Activate(false);
    EXPECT_EQ(stored("remove_ads"), 0);
    failShow.Activate(false);
    EXPECT_EQ(stored("fail_show_ads"), 0);

    neverReady.Activate(true);
    EXPECT_TRUE(ads->NeverReadyAds());
    EXPECT_EQ(stored("never_ready_ads"), 1);
    auto rewarded = ads->ShowRewardedVideoAd("p");
    EXPECT_FALSE(Finish(rewarded));
    neverReady.Activate(false);
    // Gives the ads time to load before a real show is asked for.
    RunFor(2);
    EXPECT_TRUE(interstitial()) << "all switches off: a real show";

    EXPECT_THAT(BannerCalls(from), ElementsAre("HideBanner",  // removed
                                               "HideBanner",  // failing as well
                                               // removed off, still failing: stays hidden
                                               "ShowBanner",                  // failing off
                                               "HideBanner", "ShowBanner"));  // never ready

    // The fourth item is pressed three times, yet the value shown below is still 0, as in the
    // banner test. The fifth brings up the debug message.
    for (int i = 0; i < 3; ++i) items[3]->Activate(false);
    items[4]->Activate(false);
    RunFor(1);
    std::vector<Engine::Text*> texts;
    // Collects every text below the menu's canvas, so the checks do not depend on where a message
    // is placed.
    menus.DebugMenuCanvas()->Owner().GetComponentsInChildren(texts);
    std::vector<std::string> shown;
    for (Engine::Text* text : texts) shown.push_back(text->text);
    EXPECT_THAT(shown, ::testing::Contains("Conversion Value: 0"));
    EXPECT_THAT(shown, ::testing::Contains("Debug Message"));
}

// With "BlockOffline" on and the device offline, the network-error dialog comes back after every
// close; once the device is online, the next close ends the block and the awaiting flow goes on.
TEST_F(FrameworkAdaptersTest, TheOfflineBlockShowsTheDialogAgainAfterEveryCloseUntilOnline) {
    StartAds();
    // The remote values of StartAds do not mention this option, so it is on by default. Without it
    // the rest of the test would have no meaning.
    ASSERT_TRUE(config->IsBlockOfflinePlay());
    Engine::Reachability::Current().SetOnline(false);
    auto block =
        ServiceLocator::Get<GameFramework::GFDialogService>()->ShowNetworkErrorDialogIfOffline();
    int shows = 0;
    // Each round closes the dialog in a different way while offline, and the next round must find
    // one open again.
    for (int close = 0; close < 3; ++close) {
        RunFor(1);
        NetworkErrorDialog* dialog = Open<NetworkErrorDialog>();
        ASSERT_NE(dialog, nullptr) << "shown again after close " << close;
        EXPECT_TRUE(dialog->IsShowing());
        ++shows;
        // The OK button, the back key and a touch outside all close it.
        if (close == 0) Tap(*dialog, "Body/Buttons/OkButton");
        if (close == 1) Back();
        if (close == 2) TapAt({5, 5});
        RunFor(1);
        EXPECT_FALSE(block.IsCompleted()) << "still offline";
    }
    NetworkErrorDialog* dialog = Open<NetworkErrorDialog>();
    ASSERT_NE(dialog, nullptr);
    ++shows;
    // Going online alone must change nothing: the dialog stays up and the flow keeps waiting until
    // the next close.
    Engine::Reachability::Current().SetOnline(true);
    RunFor(1);
    EXPECT_TRUE(dialog->IsShowing()) << "reachability is read only after a close";
    EXPECT_FALSE(block.IsCompleted());
    Tap(*dialog, "Body/Buttons/OkButton");
    RunFor(1);
    EXPECT_TRUE(block.IsCompletedSuccessfully());
    EXPECT_EQ(Open<NetworkErrorDialog>(), nullptr) << "destroyed once online";
    // Three closes while offline and the last one online make four.
    EXPECT_EQ(shows, 4);
}

TEST_F(FrameworkAdaptersTest, TheOfflineBlockLetsThroughWhenAdsAreRemoved) {
    StartAds();
    // Set before the flow starts. The same offline state blocks in the test above, where ads are
    // not removed.
    ads->SetRemoveAds(true);
    Engine::Reachability::Current().SetOnline(false);
    auto block =
        ServiceLocator::Get<GameFramework::GFDialogService>()->ShowNetworkErrorDialogIfOffline();
    RunFor(1);
    EXPECT_TRUE(block.IsCompletedSuccessfully());
    EXPECT_EQ(Open<NetworkErrorDialog>(), nullptr);
}
