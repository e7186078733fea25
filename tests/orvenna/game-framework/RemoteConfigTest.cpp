/*
 * Checks how stage-order text is parsed and how remote values travel from a served JSON text
 * through a fetch to the getters, the observables and the app-update gate. The fixture tests call
 * Start first, which writes the remote text and then initializes the service. Fetched comes next
 * where a test needs remote values; until then the getters give their defaults. The last two tests
 * carry the minimum version on into the update service, which either holds its set-up task behind
 * a dialog or completes it without one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "orvenna/base/ServiceLocator.h"
#include "orvenna/firebase/FirebaseRemoteConfigService.h"
#include "orvenna/game-framework/AppUpdateService.h"
#include "orvenna/game-framework/GFAppUpdateService.h"
#include "orvenna/game-framework/GFRemoteConfigService.h"
#include "support/AllocationCounter.h"
#include "support/orvenna/LocalizedDialogFixture.h"

using Orvenna::Base::Service::ServiceLocator;
using Orvenna::Firebase::RemoteConfig::FirebaseRemoteConfigService;
using Orvenna::GameFramework::AppUpdateDialog;
using Orvenna::GameFramework::GFAppUpdateService;
using Orvenna::GameFramework::GFRemoteConfigService;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The first and last characters are dropped unseen. "(1,2)" therefore parses, while "1,2,3" is cut
// down to ",2," and fails on its empty first piece.
TEST(StageOrderTest, TheBracketsGoWhateverTheyAreAndEveryPieceMustBeANumber) {
    struct Case {
        const char* text;
        std::vector<int> order;
    };
    const Case cases[] = {
        {"[1,2,3,4,5,6,7,8]", {1, 2, 3, 4, 5, 6, 7, 8}},
        {"[3]", {3}},
        {"[5,1,5]", {5, 1, 5}},
        {"[ 2, 1 ]", {2, 1}},
        {"[-1,2]", {-1, 2}},
        {"(1,2)", {1, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GFRemoteConfigService::ParseStageOrder(c.text), c.order) << c.text;
    }
    // "[]" leaves an empty text, which counts as one empty piece and throws; it does not give an
    // empty list.
    for (const char* bad : {"1,2,3", "[]", "[1,,2]", "[1,x]"}) {
        EXPECT_THROW(GFRemoteConfigService::ParseStageOrder(bad), Engine::FormatException) << bad;
    }
    // 4294967296 is 2 to the power 32, so a parser that wrapped at 32 bits would return 0 here.
    // The value is well formed, hence the separate exception type.
    EXPECT_THROW(GFRemoteConfigService::ParseStageOrder("[4294967296]"), Engine::OverflowException);
    // Too short to lose both ends.
    for (const char* shortText : {"", "["}) {
        EXPECT_THROW(GFRemoteConfigService::ParseStageOrder(shortText),
                     Engine::ArgumentOutOfRangeException)
            << shortText;
    }
}

// The remote stand-in serves the run's remote.json.
class RemoteConfigTest : public Testing::LocalizedDialogFixture {
protected:
    // The config pointer is null until this has run, so each test calls it first. With an empty
    // argument no remote text is written.
    void Start(const std::string& remote) {
        if (!remote.empty()) Testing::WriteText(folder.Path() / "data/remote.json", remote);
        UseLanguage("en");
        config = ServiceLocator::Get<GFRemoteConfigService>();
        config->Initialize();
    }
    void Fetched() {
        // The fetch is started and then given half a second of run time. A failed ASSERT leaves
        // only this helper, so the calling test would still go on.
        config->Fetch();
        RunFor(0.5);
        ASSERT_TRUE(ServiceLocator::Get<FirebaseRemoteConfigService>()->IsFetchedAndActivated());
    }
    GFRemoteConfigService* config = nullptr;
};

TEST_F(RemoteConfigTest, DefaultsUntilAFetchAndFetchedValuesReachLateSubscribersOnce) {
    Start(R"({"firebase": {"MinVersionAnd": "7", "FBAbTestId": "12", "AdInterval": "45"}})");
    // The remote text already holds "7" at this point; reading "0" shows that Initialize alone
    // does not bring remote values in.
    EXPECT_EQ(config->GetAppMinVersion(), "0");
    EXPECT_EQ(config->GetInterstitialIntervalSec(), 30);
    EXPECT_EQ(config->GetInterstitialIntervalSecAfterRewarded(), 30);
    EXPECT_TRUE(config->IsBlockOfflinePlay());
    EXPECT_EQ(config->GetFirebaseABTestId(), 0);
    EXPECT_FALSE(config->GetRemoteDataFlag());
    EXPECT_FALSE(config->GetTestBool());
    EXPECT_EQ(config->GetTestInt(), 0);
    EXPECT_EQ(config->GetTestString(), "Local Value");
    EXPECT_THAT(config->GetStageOrderList(), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8));

    Fetched();
    EXPECT_EQ(config->GetAppMinVersion(), "7");
    std::vector<std::string> versions;
    std::vector<int> tests;
    // Both subscriptions come after the fetch and no frame runs before the checks, so the current
    // value has to be delivered during Subscribe itself, and just once.
    auto a = config->OnAppMinVersionChangedAsObservable().Subscribe(
        [&](const std::string& v) { versions.push_back(v); });
    auto b =
        config->OnABTestIdChangedAsObservable().Subscribe([&](int id) { tests.push_back(id); });
    EXPECT_THAT(versions, ElementsAre("7"));
    EXPECT_THAT(tests, ElementsAre(12));
}

// The analytics service asks for the remote-data flag every few seconds of a race.
TEST_F(RemoteConfigTest, ReadingTheRemoteDataFlagAgainAllocatesNothing) {
    Start(R"({"firebase": {"MinVersionAnd": "7"}})");
    Fetched();
    const auto read = [&] { EXPECT_FALSE(config->GetRemoteDataFlag()); };
    // This first read is not counted and may allocate for one-time work. Only the repeated read
    // must allocate nothing.
    read();
    EXPECT_EQ(Testing::AllocationsDuring(read), 0u);
}

TEST_F(RemoteConfigTest, AFetchWithoutTheMinimumVersionDeliversNone) {
    // The other key lets the fetch succeed, so the silence comes from the missing version. The
    // default "0" is not delivered either.
    Start(R"({"firebase": {"AdInterval": "45"}})");
    Fetched();
    std::vector<std::string> versions;
    auto a = config->OnAppMinVersionChangedAsObservable().Subscribe(
        [&](const std::string& v) { versions.push_back(v); });
    EXPECT_THAT(versions, IsEmpty());
}

TEST_F(RemoteConfigTest, ARemoteMinimumAboveTheBuildHoldsTheTitleOnTheUpdateDialog) {
    // The run's build number is 42.
    Start(R"({"firebase": {"MinVersionAnd": "43"}})");
    Fetched();
    auto* gate = ServiceLocator::Get<GFAppUpdateService>();
    // The task is kept rather than awaited, because it has to stay pending while the build is
    // below the minimum.
    auto setUp = gate->InitializeAppUpdateAsync();
    RunFor(1);
    auto* dialog = Open<AppUpdateDialog>();
    ASSERT_NE(dialog, nullptr);
    Tap(*dialog, "Body/Buttons/OkButton");
    RunFor(3);
    EXPECT_THAT(run.opened, ::testing::SizeIs(1)) << "the store page";
    EXPECT_FALSE(setUp.IsCompleted());
    EXPECT_TRUE(gate->IsGateClosed());
    EXPECT_FALSE(Engine::Runtime::Current().IsQuitting());
}

TEST_F(RemoteConfigTest, TheDefaultMinimumOpensTheGateWithoutADialog) {
    // Without a fetch the minimum stays "0", which is below build 42, so the set-up completes.
    Start("");
    auto* gate = ServiceLocator::Get<GFAppUpdateService>();
    auto setUp = gate->InitializeAppUpdateAsync();
    RunFor(1);
    EXPECT_TRUE(setUp.IsCompletedSuccessfully());
    EXPECT_EQ(Open<AppUpdateDialog>(), nullptr);
    EXPECT_FALSE(gate->IsGateClosed());
}

}  // namespace
