/*
 * Checks which calls each analytics, attribution and crash SDK receives, and in what order, by
 * reading the call lines the run records. The fixture starts the services while consent is still
 * open. Once the gate is answered and a frame has run, each provider applies the decision, starts
 * its SDK and then forwards the waiting events that pass its own rules. Later tests cover pause
 * and resume, destruction during the wait and failing start-up. Tests of crash reporting and
 * messaging outside the fixture build their own run, because they control the start themselves.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/scene/Runtime.h"
#include "orvenna/adjust/AdjustService.h"
#include "orvenna/analytics/AnalyticsService.h"
#include "orvenna/base/Debug.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/base/debug-menu/DebugMenuService.h"
#include "orvenna/firebase/FirebaseAnalyticsService.h"
#include "orvenna/firebase/FirebaseMessagingService.h"
#include "orvenna/game-analytics/GameAnalyticsService.h"
#include "orvenna/sentry/SentryService.h"
#include "orvenna/tenjin/TenjinService.h"
#include "platform/StandInFaults.h"
#include "support/engine/TemporaryFolder.h"
#include "support/orvenna/FrameworkRun.h"
#include "support/orvenna/TestConsentGate.h"

using namespace Orvenna;
using Base::Service::ServiceLocator;
using Key = Analytics::AnalyticsSettings::AnalyticsEventKey;
using Testing::Calls;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// Just three event names have an Adjust token here. The tests rely on that to predict which events
// reach Adjust, so adding a name changes the expected call counts.
const std::string kSettings = R"({
 "ApplicationSettings": {"applicationIdentifier": "com.example.test", "productName": "Test"},
 "TenjinSettings": {"apiKey": "TENJINKEY"},
 "AdjustSettings": {"appToken": "APPTOKEN", "play_start_007": "token-play_start_007",
                    "ad_rewarded_video_reward03": "token-ad_rewarded_video_reward03",
                    "ad_i": "token-ad_i"},
 "SentrySettings": {"dsn": "https://7d04c9e2ab6f4183c5e0927bd4f16a38@crash.example/1"}})";

// The bootstrap's order: crash reporting first (lazy), then the four providers.
class ProviderConsentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The gate goes in before the services start, so that they wait on the answer the test
        // controls.
        gate.Install();
        // This task cannot finish before the answer, so waiting for it here would block; it is
        // left to run by itself.
        ServiceLocator::Get<Sentry::SentryService>()->InitializeAsync("", true).Forget();
        ServiceLocator::Get<Analytics::AnalyticsService>()->Initialize();
        ServiceLocator::Get<Firebase::Analytics::FirebaseAnalyticsService>()->Initialize();
        ServiceLocator::Get<GameAnalytics::GameAnalyticsService>()->Initialize();
        ServiceLocator::Get<Tenjin::TenjinService>()->Initialize();
        ServiceLocator::Get<Adjust::AdjustService>()->Initialize();
    }
    Analytics::AnalyticsService& Hub() {
        return *ServiceLocator::Get<Analytics::AnalyticsService>();
    }
    // The lines are filtered afresh on each call and returned as a copy, so ask again after
    // further frames or sends.
    std::vector<std::string> Of(const std::string& sdk) { return Calls(run.ServiceLines(), sdk); }

    Testing::TemporaryFolder folder;
    Testing::FrameworkRun run{folder.Path(), kSettings};
    Testing::TestConsentGate gate{kSettings};
};

}  // namespace

TEST_F(ProviderConsentTest, NothingStartsOrSendsBeforeTheAnswerThenDecisionConnectAndEvents) {
    // The three sends cover an int value, a custom name that has an Adjust token, and a name taken
    // from the table.
    Hub().SendEvent(Key::PlayTimeSec, 75);
    Hub().SendEvent(Key::PlayStart, std::string("play_start_007"));
    Hub().SendEvent(Key::AdI);
    // Ad revenue and the direct Firebase send go to their services without passing through the
    // hub, so those services must hold them back on their own.
    ServiceLocator::Get<Adjust::AdjustService>()->SendAdRevenue(
        "B", "applovin_max_sdk", 0.0012, "USD", "net", "unit", "default", "JP");
    ServiceLocator::Get<Firebase::Analytics::FirebaseAnalyticsService>()->SendEvent("direct");
    run.Rig().Frames(5);
    // Only the key-free set-up of Tenjin's instance happened; the key itself is redacted.
    EXPECT_THAT(Of("tenjin"), ElementsAre(R"(GetInstance ["<redacted>"])"));
    EXPECT_THAT(Of("adjust"), IsEmpty());
    EXPECT_THAT(Of("gameAnalytics"), IsEmpty());
    EXPECT_THAT(Of("firebase"), IsEmpty());
    EXPECT_THAT(Of("sentry"), IsEmpty());

    gate.Answer(true);
    run.Rig().Frames(2);
    // The opt-in has to precede Connect, and the held events follow in send order. The int value
    // 75 is passed as the text "75".
    EXPECT_THAT(Of("tenjin"),
                ElementsAre(R"(GetInstance ["<redacted>"])", "OptIn []", "Connect []",
                            R"(SendEvent ["playtime_sec","75"])", R"(SendEvent ["play_start_007"])",
                            R"(SendEvent ["ad_i"])"));
    const auto adjust = Of("adjust");
    // One start, two events and one ad revenue call. The playtime_sec event has no token and is
    // dropped, while play_start_007 and ad_i have one. Tokens are redacted in the lines, so the
    // two events can be told apart by position only.
    ASSERT_EQ(adjust.size(), 4u);
    EXPECT_EQ(adjust[0], R"(start ["<redacted>","production",true,"suppress"])");
    EXPECT_EQ(adjust[1], R"(trackEvent ["<redacted>"])");
    EXPECT_EQ(adjust[2], R"(trackEvent ["<redacted>"])");
    // The country code travels as a countryCode parameter, and the leading "B" does not appear in
    // the call.
    EXPECT_EQ(
        adjust[3],
        R"(trackAdRevenue ["applovin_max_sdk",0.0012,"USD","net","unit","default","countryCode=JP"])");
    // A play_start name produces two calls: the design event, and a progression event whose parts,
    // Start and 007, are cut from the name.
    EXPECT_THAT(
        Of("gameAnalytics"),
        ElementsAre("SetEnabledEventSubmission [true]", "Initialize []", "StartSession []",
                    R"(NewDesignEvent ["playtime_sec",75.0])",
                    R"(NewDesignEvent ["play_start_007"])",
                    R"(NewProgressionEvent ["Start","007"])", R"(NewDesignEvent ["ad_i"])"));
    // Firebase passes only AdI of these, and the direct send; waiting sends resume in one frame
    // in no fixed order.
    auto firebase = Of("firebase");
    // PlayStart and PlayTimeSec are not among the keys Firebase passes, which leaves the
    // collection switch and two events.
    ASSERT_EQ(firebase.size(), 3u);
    EXPECT_EQ(firebase[0], "SetAnalyticsCollectionEnabled [true]");
    EXPECT_THAT(std::vector<std::string>(firebase.begin() + 1, firebase.end()),
                ::testing::UnorderedElementsAre(R"(LogEvent ["direct"])", R"(LogEvent ["ad_i"])"));
    EXPECT_THAT(Of("sentry"),
                ElementsAre(R"(Init ["<redacted>",true,"Engine::detail::","production",0.1])"));
    // Raw settings values must not show up in any recorded call. The "token-" prefix covers all
    // three Adjust tokens at once.
    for (const std::string& line : run.ServiceLines()) {
        EXPECT_THAT(line, ::testing::Not(HasSubstr("TENJINKEY")));
        EXPECT_THAT(line, ::testing::Not(HasSubstr("token-")));
        EXPECT_THAT(line, ::testing::Not(HasSubstr("7d04c9e2")));
    }
    // Redaction affects the recorded lines only; the service itself still returns the real token.
    EXPECT_EQ(ServiceLocator::Get<Adjust::AdjustService>()->EventToken("play_start_007"),
              "token-play_start_007");

    // The token table: 53 rows in key order, each key named as its event.
    using AdjustKey = Adjust::AdjustSettings::AdjustEventKey;
    const auto rows = Adjust::AdjustSettings::AdjustEvents();
    ASSERT_EQ(rows.size(), 53u);
    // Each row's index equals its key's number. The lookups further down depend on this when they
    // cast a key to an index.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(rows[i].first), i);
    }
    const std::pair<AdjustKey, const char*> names[] = {
        {AdjustKey::tutorial_start, "tutorial_start"},
        {AdjustKey::play_start_001, "play_start_001"},
        {AdjustKey::play_start_020, "play_start_020"},
        {AdjustKey::play_complete_001, "play_complete_001"},
        {AdjustKey::ad, "ad"},
        {AdjustKey::ad_interstitial_next, "ad_interstitial_next"},
        {AdjustKey::ad_rewarded_video_reward05, "ad_rewarded_video_reward05"},
        {static_cast<AdjustKey>(53), "53"},
    };
    // The last entry is one past the final key, 52, and is therefore named by its number.
    for (const auto& [key, name] : names) EXPECT_EQ(Adjust::AdjustSettings::KeyName(key), name);
    // These fixed numbers pin the enum's layout: a key inserted ahead of play_complete_001 would
    // move it from 22 and ad from 42.
    EXPECT_EQ(static_cast<int>(AdjustKey::play_complete_001), 22);
    EXPECT_EQ(static_cast<int>(AdjustKey::ad), 42);
    EXPECT_EQ(rows[static_cast<std::size_t>(AdjustKey::play_start_007)].second,
              "token-play_start_007");
    EXPECT_EQ(rows[static_cast<std::size_t>(AdjustKey::ad)].second, "");  // not in the settings
}

TEST_F(ProviderConsentTest, RefusalIsToldFirstAndEventsStillFlow) {
    // A refusal does not silence the providers. Each SDK is told of it before it starts, and
    // events sent afterwards are still handed over.
    gate.Answer(false);
    run.Rig().Frame();
    Hub().SendEvent(Key::AdI);
    EXPECT_THAT(Of("tenjin"), ElementsAre(R"(GetInstance ["<redacted>"])", "OptOut []",
                                          "Connect []", R"(SendEvent ["ad_i"])"));
    const auto adjust = Of("adjust");
    ASSERT_EQ(adjust.size(), 3u);
    // The consent call appears on refusal and comes before start; with consent given, start is the
    // first call Adjust receives.
    EXPECT_EQ(adjust[0], "trackMeasurementConsent [false]");
    EXPECT_THAT(adjust[1], HasSubstr("start "));
    EXPECT_EQ(adjust[2], R"(trackEvent ["<redacted>"])");
    EXPECT_THAT(Of("gameAnalytics"),
                ElementsAre("SetEnabledEventSubmission [false]", "Initialize []", "StartSession []",
                            R"(NewDesignEvent ["ad_i"])"));
    EXPECT_THAT(Of("firebase"),
                ElementsAre("SetAnalyticsCollectionEnabled [false]", R"(LogEvent ["ad_i"])"));
    EXPECT_THAT(Of("sentry"), ElementsAre(HasSubstr(R"(Init ["<redacted>",false,)")));
    const auto& lines = run.Rig().Lines();
    // Gives the index of the first line containing the text, or the number of lines if there is
    // none.
    const auto at = [&lines](const std::string& text) {
        return std::find_if(
                   lines.begin(), lines.end(),
                   [&](const std::string& l) { return l.find(text) != std::string::npos; }) -
               lines.begin();
    };
    EXPECT_LT(at("OnPreparedAsObservable GDPRConsented=False"),
              at("SetAnalyticsCollectionEnabled"));
    EXPECT_LT(at("SetAnalyticsCollectionEnabled"), at("GDPR OptOut"));
    // A missing text would sit at the end of the list and could satisfy a less-than check. Proving
    // that the last of the chain was found proves the earlier ones were found too.
    EXPECT_LT(at("GDPR OptOut"), static_cast<long>(lines.size()));
}

TEST_F(ProviderConsentTest, ResumeAfterPauseRepeatsTheDecisionOnlyOnceAnswered) {
    auto& runtime = run.Rig().runtime();
    // A resume while the question is still open has no decision to repeat, so it must not start
    // anything.
    runtime.SetPaused(true);
    runtime.SetPaused(false);
    run.Rig().Frame();
    EXPECT_THAT(Of("adjust"), IsEmpty());
    gate.Answer(false);
    run.Rig().Frame();
    runtime.SetPaused(false);  // a resume without a pause does nothing
    runtime.SetPaused(true);
    runtime.SetPaused(false);
    run.Rig().Frame();
    // The first OptOut and Connect pair comes from the answer and the second from the one real
    // resume. The stray resume adds no pair.
    EXPECT_THAT(Of("tenjin"), ElementsAre(R"(GetInstance ["<redacted>"])", "OptOut []",
                                          "Connect []", "OptOut []", "Connect []"));
    const auto adjust = Of("adjust");
    ASSERT_EQ(adjust.size(), 4u);
    // Entries 0 and 1 belong to the first start, so the repeat begins at index 2, again with the
    // refusal ahead of the start.
    EXPECT_EQ(adjust[2], "trackMeasurementConsent [false]");
    EXPECT_THAT(adjust[3], HasSubstr("start "));
}

TEST_F(ProviderConsentTest, AdjustTracksOnlyNamesWithATokenAndGameAnalyticsSplitsAdNames) {
    gate.Answer(true);
    run.Rig().Frame();
    for (const char* name : {"play_start_021", "adimp_i_show_try", "ad_interstitial_debug",
                             "ad_rewarded_video_reward03"}) {
        // All four names are sent under the Interstitial key, yet one is expected as RewardedVideo
        // below: the kind of ad is read from the event's name, not from its key.
        Hub().SendEvent(Key::Interstitial, std::string(name));
    }
    // Of the four names only ad_rewarded_video_reward03 has a token in the settings; the others
    // are dropped.
    EXPECT_EQ(Of("adjust").size(), 2u);  // start, and reward03
    EXPECT_THAT(Of("gameAnalytics"),
                ::testing::Contains(R"(NewAdEvent ["Show","Interstitial","unknown","debug"])"));
    EXPECT_THAT(Of("gameAnalytics"),
                ::testing::Contains(R"(NewAdEvent ["Show","RewardedVideo","unknown","reward03"])"));
    // FirebaseABTestId never reaches GameAnalytics.
    Hub().SendEvent(Key::FirebaseABTestId, std::string("ab_test_id_001"));
    EXPECT_THAT(Of("gameAnalytics"),
                ::testing::Not(::testing::Contains(R"(NewDesignEvent ["ab_test_id_001"])")));
}

TEST_F(ProviderConsentTest, CrashReportingStartsOnceWithTagsAndCancelsWhenDestroyed) {
    auto& sentry = *ServiceLocator::Get<Sentry::SentryService>();
    // SetUp has already begun the start, which is still waiting for the answer.
    EXPECT_TRUE(sentry.IsInitializing());
    auto second = sentry.InitializeAsync("", true);
    // A second call returns a completed task at once instead of joining the first, so its
    // completion does not mean that the SDK is running.
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    gate.Answer(true);
    run.Rig().Frame();
    EXPECT_TRUE(sentry.IsInitialized());
    sentry.Sdk().CaptureMessage("boom");
    // The tags are built from the applicationIdentifier and productName settings and accompany
    // each captured message.
    EXPECT_THAT(Of("sentry").back(),
                HasSubstr(R"("app.identifier=com.example.test,app.product_name=Test")"));
    // One Init and one CaptureMessage: the second InitializeAsync call did not lead to a second
    // Init.
    EXPECT_EQ(Of("sentry").size(), 2u);
}

TEST(SentryServiceTest, OnceStartedItReportsTheLogsErrorsWithItsTags) {
    Testing::TemporaryFolder folder;
    Testing::FrameworkRun run{folder.Path(), kSettings};
    Testing::TestConsentGate gate{kSettings};
    Debug::SetDebugBuild(true);
    gate.Install();
    ServiceLocator::Get<Sentry::SentryService>()->InitializeAsync("", true).Forget();
    // Errors logged before the SDK runs are not saved up for it, which the empty report list after
    // the start confirms.
    Engine::Log::Error("before the start: not reported");
    gate.Answer(true);
    run.Rig().Frame();
    // Keeps the captured messages and leaves out the Init call, reading the lines again at each
    // use.
    auto reports = [&] {
        std::vector<std::string> out;
        for (const std::string& call : Calls(run.ServiceLines(), "sentry")) {
            if (call.rfind("CaptureMessage", 0) == 0) out.push_back(call);
        }
        return out;
    };
    EXPECT_THAT(reports(), IsEmpty());

    // The debug page's test error, through the engine's guarded call as a button click runs it.
    auto& menus = *ServiceLocator::Get<Base::DebugMenu::DebugMenuService>();
    const auto names = menus.GetDebugMenuNames();
    const auto page = std::find(names.begin(), names.end(), "Sentry");
    ASSERT_NE(page, names.end());
    // A page is addressed by its position in the name list, hence the check that the name was
    // found before the index is computed.
    auto& items = *menus.GetDebugMenuItems(static_cast<int>(page - names.begin()));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->Name(), "Throw SentryTestException");
    // The guarded call must keep the exception from escaping, since it would otherwise end the
    // test. The error still has to arrive as a report.
    Engine::RunGuarded([&] { items[0]->Activate(false); });
    // Joining the thread makes sure its error has been logged before the checks, so an empty list
    // proves that reporting waits for the frame.
    std::thread([] { Engine::Log::Error("a worker failed\nwith details"); }).join();
    EXPECT_THAT(reports(), IsEmpty()) << "reported at the frame's end";
    run.Rig().Frame();
    const auto sent = reports();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_THAT(sent[0], HasSubstr("SentryTestException"));
    // The closing quote directly after "a worker failed" shows that the second line of the error
    // is not part of the message.
    EXPECT_THAT(sent[1], HasSubstr(R"(["a worker failed","app.identifier=com.example.test)"));

    Engine::SceneObject::Destroy(ServiceLocator::Get<Sentry::SentryService>()->Owner());
    // A frame passes so that the destruction takes effect. Errors logged from then on must add no
    // report, and the count stays at two.
    run.Rig().Frame();
    Engine::Log::Error("after the service is gone");
    run.Rig().Frames(2);
    EXPECT_EQ(reports().size(), 2u);
}

TEST(SentryServiceTest, ALazyStartCancelledByDestructionFailsAndStartsNothing) {
    Testing::TemporaryFolder folder;
    Testing::FrameworkRun run{folder.Path(), kSettings};
    Testing::TestConsentGate gate{kSettings};
    gate.Install();
    auto& sentry = *ServiceLocator::Get<Sentry::SentryService>();
    auto start = sentry.InitializeAsync("", true);
    Engine::SceneObject::Destroy(sentry.Owner());
    // The frames let the pending start notice that its owner is gone.
    run.Rig().Frames(3);
    // Cancellation by destruction surfaces as a fault, not as a cancelled task, so callers have to
    // handle an exception.
    ASSERT_TRUE(start.IsFaulted());
    try {
        // Result rethrows the stored exception. One of another type would pass the catch below and
        // fail the test.
        start.Result();
    } catch (const Base::OVCoreException& error) {
        EXPECT_THAT(Engine::MessageOf(error), HasSubstr("InitializeAsync was canceled."));
    }
    // An answer that arrives after the destruction must not revive the start.
    gate.Answer(true);
    run.Rig().Frame();
    EXPECT_THAT(Calls(run.ServiceLines(), "sentry"), IsEmpty());
}

TEST(FirebaseMessagingTest, TokenIsNeverLoggedAndAMissingSdkIsAWarning) {
    Testing::TemporaryFolder folder;
    Testing::FrameworkRun run{folder.Path(), kSettings};
    auto& messaging = *ServiceLocator::Get<Firebase::Messaging::FirebaseMessagingService>();
    messaging.Initialize();
    // The repeated call must do nothing, which the single "Initialize" line counted below
    // confirms.
    messaging.Initialize();
    run.Rig().Frames(2);
    int initializeLines = 0;
    for (const std::string& line : run.Rig().Lines()) {
        // The receipt of the token is logged under OnTokenReceived, but the run's device id must
        // not appear in any line.
        EXPECT_THAT(line, ::testing::Not(HasSubstr(Testing::FrameworkRun::kDeviceId)));
        initializeLines += line.find("Initialize") != std::string::npos;
    }
    EXPECT_EQ(initializeLines, 1);
    EXPECT_THAT(run.Rig().Lines(), ::testing::Contains(HasSubstr("OnTokenReceived: ")));
}

TEST(FirebaseMessagingTest, AMessagingSdkThatCannotStartIsAWarning) {
    Testing::TemporaryFolder folder;
    Testing::FrameworkRun run{folder.Path(), kSettings};
    // The fault has to be set before Initialize, which is where the SDK's start is attempted.
    Platform::RunStandInFaults().messagingStart = true;
    auto& failing = *ServiceLocator::Get<Firebase::Messaging::FirebaseMessagingService>();
    failing.Initialize();
    // The service counts as initialised even though the SDK failed to start, so this flag does not
    // tell callers that messaging works.
    EXPECT_TRUE(failing.IsInitialized());
    EXPECT_THAT(run.Rig().Lines(), ::testing::Contains(HasSubstr("not available")));
}
