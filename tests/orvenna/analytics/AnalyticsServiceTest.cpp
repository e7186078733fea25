/*
 * Exercises the analytics hub as its subscribers see it. Sends made before the consent answer are
 * held back; the first frame after the answer publishes the prepared flag, then the held records
 * in send order. From then on a send is delivered inside the call, and a subscriber that joins
 * later is first replayed the earlier records. Fixture tests install the consent gate in SetUp,
 * before their bodies fetch the hub, and collect output in one shared vector. The provider filter
 * test needs none of this, because it calls the four static filters directly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Exception.h"
#include "orvenna/adjust/AdjustService.h"
#include "orvenna/analytics/AnalyticsService.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/firebase/AnalyticsEventFilterSettings.h"
#include "orvenna/game-analytics/GameAnalyticsService.h"
#include "orvenna/tenjin/TenjinService.h"
#include "support/engine/TemporaryFolder.h"
#include "support/orvenna/FrameworkRun.h"
#include "support/orvenna/TestConsentGate.h"

using namespace Orvenna::Analytics;
using Orvenna::Base::Service::ServiceLocator;
using Key = AnalyticsSettings::AnalyticsEventKey;
using ::testing::ElementsAre;

namespace {

class AnalyticsServiceTest : public ::testing::Test {
protected:
    void SetUp() override { gate.Install(); }
    AnalyticsService& Hub() { return *ServiceLocator::Get<AnalyticsService>(); }
    // What a subscriber sees: "prepared:1", then "Key/Name" per plain record.
    std::vector<std::string>& Watch() {
        // The three subscriptions append to one vector, so the order between plain and int records
        // can be checked too. The returned reference stays live and keeps growing after this call.
        Hub()
            .OnPreparedAsObservable()
            .Subscribe([this](bool c) { seen.push_back(c ? "prepared:1" : "prepared:0"); })
            .AddTo(Hub());
        Hub()
            .OnEventRequestedAsObservable()
            .Subscribe([this](const PlainEvent& e) { seen.push_back(e->Key() + "/" + e->Name()); })
            .AddTo(Hub());
        Hub()
            .OnEventWithIntRequestedAsObservable()
            .Subscribe([this](const IntEvent& e) {
                seen.push_back(e->Key() + "/" + e->Name() + "=" + std::to_string(e->Value()));
            })
            .AddTo(Hub());
        return seen;
    }

    // The run is built on the folder's path, so the folder must be declared first; it is then also
    // destroyed after the run.
    Testing::TemporaryFolder folder;
    Testing::FrameworkRun run{folder.Path()};
    Testing::TestConsentGate gate{Testing::FrameworkRun::kSettings};
    std::vector<std::string> seen;
};

}  // namespace

TEST_F(AnalyticsServiceTest, SendsWaitForTheAnswerAndReachLateSubscribersInOrder) {
    Watch();
    Hub().SendEvent(Key::AdI);
    Hub().SendEventForPlayScore(3, 120);
    // Frames alone must not release the held sends, only an answer may.
    run.Rig().Frames(3);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(Hub().HasConfirmed());

    // The answer, then the waiting sends, in the first update after it.
    gate.Answer(false);
    run.Rig().Frame();
    // The score record carries 3 in its name, padded to 003, and 120 as its int value.
    EXPECT_THAT(seen, ElementsAre("prepared:0", "AdI/ad_i", "PlayScore/play_score_003=120"));

    // Prepared: a send is published inside the call, and a late subscriber gets everything.
    Hub().SendEvent(Key::Ad, std::string("custom"));
    std::vector<std::string> late;
    Hub()
        .OnEventRequestedAsObservable()
        .Subscribe([&late](const PlainEvent& e) { late.push_back(e->Name()); })
        .AddTo(Hub());
    // The score record is absent here because it went out on the int stream, which this subscriber
    // did not join.
    EXPECT_THAT(late, ElementsAre("ad_i", "custom"));
    // Initialising again must not publish the prepared flag a second time.
    Hub().Initialize();
    run.Rig().Frames(2);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "prepared:0"), 1);
}

TEST_F(AnalyticsServiceTest, NamesAreFormattedByTheTable) {
    gate.Answer(true);
    run.Rig().Frame();
    // Watching starts after the hub is prepared, so "prepared:1" arrives by replay at
    // subscription.
    Watch();
    Hub().SendEventForPlayStart(7);
    Hub().SendEventForPlayStart(1234);
    // D3 is a minimum of three digits: 7 gives 007, 1234 keeps its four, and the minus sign of -5
    // is not counted, giving -005.
    Hub().SendEventForPlayStart(-5);
    Hub().SendEventForRewardOffer("board", 42);
    // Without an argument the table's pattern is published as it stands, placeholder included.
    Hub().SendEvent(Key::PlayStart);
    Hub().SendEvent(Key{31}, std::string("odd"));
    EXPECT_THAT(seen,
                ElementsAre("prepared:1", "PlayStart/play_start_007", "PlayStart/play_start_1234",
                            "PlayStart/play_start_-005", "RewardOffer/reward_offer_board_00042",
                            "PlayStart/play_start_{0:D3}", "31/odd"));
    // Key 31 has no row in the name table. With an explicit name it still goes out, keyed by its
    // number, but without one there is nothing to look up.
    EXPECT_THROW(Hub().SendEvent(Key{31}), Engine::KeyNotFoundException);
    EXPECT_EQ(AnalyticsPurchaseInfo().ToString(),
              "AnalyticsPurchaseInfo: {\n    IsValid=False,\n    ProductId=,\n    CurrencyCode=,\n"
              "    Quantity=0,\n    LocalizedPrice=0,\n    TransactionId=,\n    Receipt=,\n"
              "    Signature=\n}");
}

TEST(AnalyticsEventFilterTest, EachProviderPassesItsKeysByExactName) {
    // The event name is the same throughout, so a filter's result can depend on the key alone.
    auto record = [](std::string key) {
        return std::make_shared<const AnalyticsEventInfo<Engine::Unit>>(key, "any", Engine::Unit{});
    };
    struct Case {
        std::string key;
        bool firebase, gameAnalytics, tenjin, adjust;
    };
    // Matching is exact: a lower-case key, a trailing space, the empty key and a bare number are
    // refused by all four providers.
    const Case cases[] = {
        {"PlayComplete", true, true, true, true},
        {"PlayStart", false, true, true, true},
        {"FirebaseABTestId", true, false, true, true},
        {"PlayTimeSec", false, true, true, true},
        {"", false, false, false, false},
        {"adi", false, false, false, false},
        {"AdI ", false, false, false, false},
        {"31", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Orvenna::Firebase::AnalyticsEventFilterSettings::FilterEvents(record(c.key)),
                  c.firebase);
        EXPECT_EQ(Orvenna::GameAnalytics::AnalyticsEventFilterSettings::FilterEvents(record(c.key)),
                  c.gameAnalytics);
        EXPECT_EQ(Orvenna::Tenjin::AnalyticsEventFilterSettings::FilterEvents(record(c.key)),
                  c.tenjin);
        EXPECT_EQ(Orvenna::Adjust::AnalyticsEventFilterSettings::FilterEvents(record(c.key)),
                  c.adjust);
    }
    EXPECT_EQ(Orvenna::Firebase::AnalyticsEventFilterSettings::EnabledAnalyticsEventKeys().size(),
              10u);
}

TEST_F(AnalyticsServiceTest, ASendFromInsideASubscriberIsPublishedWithinItsReaction) {
    gate.Answer(true);
    run.Rig().Frame();
    for (int i = 0; i < 8; ++i) Hub().SendEvent(Key::Ad, "early" + std::to_string(i));
    // A late subscriber that answers records with sends of its own, while the replay of the
    // earlier records and the delivery to the first subscriber are under way.
    std::vector<std::string> first;
    std::vector<std::string> second;
    std::vector<std::size_t> firstHadWhenSent;
    Hub()
        .OnEventRequestedAsObservable()
        .Subscribe([&first](const PlainEvent& e) { first.push_back(e->Name()); })
        .AddTo(Hub());
    Hub()
        .OnEventRequestedAsObservable()
        .Subscribe([&](const PlainEvent& e) {
            second.push_back(e->Name());
            // Answering only the "early" records stops the answers from triggering further answers
            // without end.
            if (e->Name().rfind("early", 0) != 0) return;
            Hub().SendEvent(Key::AdI, "re-" + e->Name());
            firstHadWhenSent.push_back(first.size());
        })
        .AddTo(Hub());
    // Each answer reached the first subscriber inside the send; the replaying subscriber gets
    // the answers after the records it was replaying.
    EXPECT_THAT(firstHadWhenSent, ElementsAre(9, 10, 11, 12, 13, 14, 15, 16));
    ASSERT_EQ(second.size(), 16u);
    EXPECT_EQ(second[7], "early7");
    EXPECT_EQ(second[8], "re-early0");
    EXPECT_EQ(second[15], "re-early7");
}
