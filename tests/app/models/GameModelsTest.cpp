/*
 * Checks the race's models and the stage and speed tables behind them without loading a scene. The
 * fixture fills the stage repository with eight known stages and lets it read the play order from
 * a member, so a test can change the order under a living model. Phase changes are followed
 * through the message broker, and the order position through the preferences, which a new status
 * model reads when it is made. The last tests cover how loaded rows are named, how a speed row is
 * picked and when the model registry disposes a model.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "app/data/game/GameMessages.h"
#include "app/data/game/StageDataRepository.h"
#include "app/data/game/StageSceneData.h"
#include "app/models/game/GameStatusModel.h"
#include "app/models/game/StageModel.h"
#include "engine/core/Exception.h"
#include "engine/core/Preferences.h"
#include "engine/reactive/MessageBroker.h"
#include "engine/scene/RunPreferences.h"
#include "support/engine/TemporaryFolder.h"
#include "support/orvenna/FrameworkRun.h"

using App::Common::GameState;
using App::Data::Game::StageDataRepository;
using App::Data::Game::StageSceneList;
using App::Data::Game::StageTheme;
using App::Models::ModelLocator;
using App::Models::Game::GameStatusModel;

namespace {

// Holds the run and the stage order that the tests share; a test that needs stage data calls
// Stages() first.
class GameModelsTest : public testing::Test {
protected:
    GameModelsTest() : run_(data_.Path()) {}

    // A stage list of ids 1 to 8 (even ones Sky) and an order read from `order_`.
    StageDataRepository& Stages() {
        auto& stages = StageDataRepository::Instance();
        std::vector<StageSceneList::StageSceneData> entries;
        for (int id = 1; id <= 8; ++id) {
            StageSceneList::StageSceneData e;
            e.stageId = id;
            // The two fixed zeros give the three-digit form just for one-digit ids, which is
            // enough for 1 to 8.
            e.sceneName = "S_00" + std::to_string(id);
            e.theme = id % 2 ? StageTheme::Ocean : StageTheme::Sky;
            entries.push_back(e);
        }
        stages.Initialize(entries);
        // The source hands out order_ as it is at the time of the call, so assigning order_ later
        // in a test changes what the repository reads next.
        stages.SetStageOrderSource([this] { return order_; });
        return stages;
    }

    // Declared before run_, whose constructor takes this folder's path. Members are destroyed in
    // reverse, so the run ends before its folder goes.
    Testing::TemporaryFolder data_;
    Testing::FrameworkRun run_;
    std::vector<int> order_{1, 2, 3, 4, 5, 6, 7, 8};
};

// A phase change is stored before it is published, and an unchanged phase publishes nothing.
TEST_F(GameModelsTest, APhaseIsPublishedOnceAndSeenAsCurrentByItsSubscribers) {
    auto& status = ModelLocator::Set(std::make_shared<GameStatusModel>(), true);
    std::vector<std::pair<GameState, GameState>> seen;
    auto subscription =
        Engine::MessageBroker::Default().Receive<App::Data::Game::ChangedGameStateData>().Subscribe(
            [&](const App::Data::Game::ChangedGameStateData& d) {
                // Pairs the phase in the message with the one the model reports during delivery.
                // If the model published first and stored afterwards, the second value would lag
                // behind the first.
                seen.emplace_back(d.GameState, status.GetCurrentGameState());
            });
    status.ChangeGameState(GameState::INITIALIZE);
    // The repeated phase must add no entry, so three calls leave two pairs.
    status.ChangeGameState(GameState::INITIALIZE);
    status.ChangeGameState(GameState::READY);
    EXPECT_THAT(seen, testing::ElementsAre(std::pair(GameState::INITIALIZE, GameState::INITIALIZE),
                                           std::pair(GameState::READY, GameState::READY)));
}

// The order position: stored at each finish, wrapped by the order's length as last read; a
// shrunken order falls back to its first id.
TEST_F(GameModelsTest, TheStageOrderPositionAdvancesAndWraps) {
    Stages();
    auto status = std::make_shared<GameStatusModel>();
    EXPECT_EQ(status->GetStageId(), 1);
    status->NextOrderNumber();
    EXPECT_EQ(Engine::RunPreferences().GetInt(GameStatusModel::STAGE_ORDER_NUMBER), 1);
    // One advance above and six here reach position 7, the last of eight; the next one wraps 8 to
    // 0.
    for (int i = 0; i < 6; ++i) status->NextOrderNumber();
    EXPECT_EQ(status->GetStageId(), 8);
    status->NextOrderNumber();
    EXPECT_EQ(status->StageOrderNum(), 0);

    // Written before the model is made, because the model takes its starting position from the
    // store.
    Engine::RunPreferences().SetInt(GameStatusModel::STAGE_ORDER_NUMBER, 5);
    auto later = std::make_shared<GameStatusModel>();
    // Shrinks the order after the model has taken position 5, so the model has to cope with a
    // length it did not start with.
    order_ = {4, 6, 2};
    EXPECT_EQ(later->GetStageId(), 4) << "position 5 is past the order: its first id";
    later->NextOrderNumber();
    // With the new length of 3, 5 + 1 wraps to 0; with the old length of 8 it would have become 6.
    EXPECT_EQ(later->StageOrderNum(), 0);

    // A damaged store with a negative position starts at the first stage instead of failing.
    Engine::RunPreferences().SetInt(GameStatusModel::STAGE_ORDER_NUMBER, -3);
    auto damaged = std::make_shared<GameStatusModel>();
    EXPECT_EQ(damaged->StageOrderNum(), 0);
    EXPECT_EQ(damaged->GetStageId(), 4);
}

// Ids missing from the stage list are passed over, and an index past the end gives the first id
// left. With {3, 99, 3}, index 1 must therefore yield 3 and not the unknown 99, and index 5 yields
// 3 as well.
TEST_F(GameModelsTest, TheOrderIsFilteredAgainstTheStageList) {
    auto& stages = Stages();
    struct Case {
        std::vector<int> order;
        int index, expected;
    } cases[] = {{{1, 2, 3, 4, 5, 6, 7, 8}, 0, 1},
                 {{1, 2, 3, 4, 5, 6, 7, 8}, 7, 8},
                 {{1, 2, 3, 4, 5, 6, 7, 8}, 8, 1},
                 {{3, 99, 3}, 1, 3},
                 {{3, 99, 3}, 2, 3},
                 {{3, 99, 3}, 5, 3}};
    for (const Case& c : cases) {
        order_ = c.order;
        EXPECT_EQ(stages.GetStageId(c.index), c.expected) << c.index;
    }
    // No id survives the filter, so there is no first id to fall back to and the lookup throws.
    order_ = {99};
    EXPECT_THROW(stages.GetStageId(0), Engine::InvalidOperationException);
    order_ = {1};
    // A negative index is refused, unlike one past the end, which falls back.
    EXPECT_THROW(stages.GetStageId(-1), Engine::ArgumentOutOfRangeException);
    EXPECT_EQ(stages.GetStageTheme(2), StageTheme::Sky);
    EXPECT_EQ(stages.GetStageTheme(42), StageTheme::Ocean);
    // An unknown stage keeps the id it was asked for but borrows the scene name of stage 1.
    App::Data::Game::StageSceneData unknown(42);
    EXPECT_EQ(unknown.SceneName(), "S_001");
    EXPECT_EQ(unknown.StageId(), 42);
}

// Names are derived, not taken from the data: a stage's from its id padded to three digits (7
// becomes S_007, 105 stays as it is), a speed row's from its place counted from 1.
TEST_F(GameModelsTest, LoadedEntriesAndRowsAreRenamed) {
    StageSceneList list;
    StageSceneList::StageSceneData a, b;
    a.stageId = 7;
    b.stageId = 105;
    list.SetEntries({a, b});
    EXPECT_EQ(list.Stages()[0].StageName, "S_007");
    EXPECT_EQ(list.Stages()[1].StageName, "S_105");
    App::Data::Game::NPCStatusDataList table;
    table.SetRows(std::vector<App::Data::Game::NPCStatusDataList::NPCStatusData>(2));
    EXPECT_EQ(table.NPCStatusDatas()[1].levelName, "レベル_2");
}

// A level-5 lookup in a four-row table always reads the last row; in a long table it reads
// rows 3 to 5.
TEST_F(GameModelsTest, TheSpeedTableJittersTheRowAroundTheLevel) {
    auto& table = App::Data::Game::NPCStatusDataRepository::Instance();
    std::vector<App::Data::Game::NPCStatusDataList::NPCStatusData> rows(8);
    // Each row's speed equals its index, so a returned speed tells which row was read.
    for (int i = 0; i < 8; ++i) rows[static_cast<std::size_t>(i)].startSpeed = i;
    table.Initialize(rows);
    std::set<int> seen;
    // The row is picked at random; 200 draws make it practically certain that each of the three
    // turns up.
    for (int i = 0; i < 200; ++i) seen.insert(table.GetStartSpeed(5));
    EXPECT_THAT(seen, testing::ElementsAre(3, 4, 5));
    rows.resize(4);
    table.Initialize(rows);
    // Rows 4 and 5 no longer exist, so picks of 3, 4 and 5 all end at index 3.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(table.GetStartSpeed(5), 3);
    table.Initialize(std::vector<App::Data::Game::NPCStatusDataList::NPCStatusData>{});
    EXPECT_THROW(table.GetStartSpeed(5), Engine::ArgumentOutOfRangeException);
}

// The registry: a model replaced is disposed; setting the same one again disposes it only when
// asked; nothing is made by Get.
TEST_F(GameModelsTest, TheRegistryDisposesWhatItReplaces) {
    EXPECT_EQ(ModelLocator::Get<App::Models::Game::StageModel>(), nullptr);
    auto first = std::make_shared<App::Models::Game::StageModel>();
    bool disposed = false;
    // Joins the model's own disposables, so the flag flips when the model is disposed.
    first->DisposableContainer().Add(Engine::Subscription([&] { disposed = true; }));
    ModelLocator::Set(first, true);
    ModelLocator::Set(first, false);
    EXPECT_FALSE(disposed);
    ModelLocator::Set(first, true);
    EXPECT_TRUE(disposed) << "the same model, with disposeOnExists";
    // Disposing the model on replacement does not unregister it: the same object is still the one
    // found.
    EXPECT_EQ(ModelLocator::Get<App::Models::Game::StageModel>(), first.get());
}

}  // namespace
