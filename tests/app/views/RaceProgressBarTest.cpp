/*
 * Drives a race progress bar the way the game does, through published messages, and reads the
 * result back from the scene. BarRig fills the stage repository, writes a small scene to a
 * temporary folder and instantiates the bar from it. Enter publishes a race entry, which builds
 * the markers and sets the two stage numbers; Progress publishes a car's percentage, which moves
 * its marker. Enter has to come before Progress or X, since the markers exist only once a race has
 * been entered.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/data/game/GameMessages.h"
#include "app/data/game/StageDataRepository.h"
#include "app/views/game/RaceProgressBar.h"
#include "app/views/game/RaceProgressMarker.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/Instantiate.h"
#include "engine/reactive/MessageBroker.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Text.h"
#include "support/engine/TemporaryFolder.h"
#include "support/engine/TestRuntime.h"

using App::Data::Game::DistanceProgressData;
using App::Data::Game::RaceEntryData;
using App::Views::Game::RaceProgressBar;
using App::Views::Game::RaceProgressMarker;

namespace {

// A bar as a scene holds it: start at x -200, goal at +200, two hidden marker templates, and
// a stage order of `stages` stages.
struct BarRig {
    Testing::TestRuntime rig;
    Testing::TemporaryFolder content;
    RaceProgressBar* bar = nullptr;
    Engine::Transform* markers = nullptr;
    Engine::Text* current = nullptr;
    Engine::Text* next = nullptr;

    // Stage ids run from 1 to `stages`, in order, so the last stage's number equals the count. The
    // repository is reached through Instance and so outlives a rig; each rig fills it anew before
    // the bar is created.
    explicit BarRig(int stages) {
        auto& repository = App::Data::Game::StageDataRepository::Instance();
        std::vector<App::Data::Game::StageSceneList::StageSceneData> list(stages);
        std::vector<int> order;
        for (int i = 0; i < stages; ++i) {
            list[i].stageId = i + 1;
            order.push_back(i + 1);
        }
        repository.Initialize(list);
        // The lambda copies the vector because the local one ends with this constructor, while the
        // repository keeps the source for later calls.
        repository.SetStageOrderSource([order] { return order; });
        repository.LoadStageOrderList();

        content.Write("Bar.json", R"({
            "transform": {"type": "Engine::LayoutRect"},
            "components": [{"type": "App::Views::Game::RaceProgressBar",
                "startPos": "Start", "goalPos": "Goal", "markerParent": "Markers",
                "currentNum": "Current", "NextNum": "Next",
                "playerMarkerOrigin": "PlayerMarker", "npcMarkerOrigin": "NpcMarker"}],
            "children": [
                {"name": "Start", "transform": {"localPosition": [-200, 0, 0]}},
                {"name": "Goal", "transform": {"localPosition": [200, 0, 0]}},
                {"name": "Markers"},
                {"name": "Current", "components": [{"type": "Engine::Text"}]},
                {"name": "Next", "components": [{"type": "Engine::Text"}]},
                {"name": "PlayerMarker", "active": false,
                 "components": [{"type": "App::Views::Game::RaceProgressMarker"}]},
                {"name": "NpcMarker", "active": false,
                 "components": [{"type": "App::Views::Game::RaceProgressMarker"}]}
            ]})");
        // The asset root has to point at the temporary folder before Instantiate can find "Bar" by
        // name.
        Engine::AssetStore::Current().SetRoots({content.Path()});
        Engine::SceneObject& root = Engine::Instantiate("Bar");
        bar = root.GetComponent<RaceProgressBar>();
        markers = root.GetTransform().Find("Markers");
        current = root.GetTransform().Find("Current")->Owner().GetComponent<Engine::Text>();
        next = root.GetTransform().Find("Next")->Owner().GetComponent<Engine::Text>();
    }
    void Enter(int computerCars, int stageNum) {
        Engine::MessageBroker::Default().Publish(RaceEntryData(computerCars, stageNum));
    }
    void Progress(int index, int percent) {
        Engine::MessageBroker::Default().Publish(DistanceProgressData(index, percent));
    }
    // Looks a marker up by its car index, not by its place in the list, because the player's
    // marker has index 0 but stands last. A missing marker fails the test and yields 0, so callers
    // can go on without a null check.
    float X(int index) {
        for (auto& marker : bar->MarkerList()) {
            if (marker->Index() == index) return marker->Owner().GetTransform().LocalPosition().x;
        }
        ADD_FAILURE() << "no marker " << index;
        return 0;
    }
};

TEST(RaceProgressBarTest, EachStageBuildsOneMarkerPerCarThePlayersLast) {
    BarRig rig(8);
    rig.Enter(2, 3);
    std::vector<int> indices;
    for (auto& marker : rig.bar->MarkerList()) {
        indices.push_back(marker->Index());
        EXPECT_EQ(&marker->Owner().GetTransform().Parent()->Owner(), &rig.markers->Owner());
        EXPECT_TRUE(marker->Owner().ActiveSelf());
    }
    // Two computer cars give indices 1 and 2, and the player's 0 follows them.
    EXPECT_EQ(indices, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(rig.current->GetText(), "3");
    EXPECT_EQ(rig.next->GetText(), "4");

    // Keeps a copy of the first stage's handles, since entering the next stage changes the bar's
    // own list. The copies can then be asked whether their markers are still alive.
    const auto first = rig.bar->MarkerList();
    rig.Enter(1, 8);
    // The checks on dead markers and on the child count come after a frame, so they also hold for
    // removal that is completed only with the frame.
    rig.rig.Frame();
    EXPECT_EQ(rig.current->GetText(), "8");
    EXPECT_EQ(rig.next->GetText(), "1") << "the last stage is followed by the first";
    EXPECT_EQ(rig.bar->MarkerList().size(), 2u);
    for (auto& old : first) EXPECT_FALSE(old.IsAlive()) << "the old stage's markers are gone";
    EXPECT_EQ(rig.markers->ChildCount(), 2);
}

TEST(RaceProgressBarTest, ProgressMovesTheCarsMarkerAlongTheBar) {
    BarRig rig(8);
    // Ten entries in a row, for stages 2 to 8, then 1, 2 and 3, so the moves below are checked on
    // a bar that has been rebuilt many times and not on a fresh one.
    for (int stage = 1; stage <= 10; ++stage) rig.Enter(2, stage % 8 + 1);
    rig.rig.Frame();
    // Positions count from the start of the bar, which is 200 - (-200) = 400 long: 50 percent
    // gives 200. Values outside 0 to 100 are held at the ends, so 120 gives 400 and -5 gives 0.
    // The last row follows a full bar, so it also shows that a marker can move back.
    const struct {
        int percent;
        float x;
    } cases[] = {{50, 200}, {120, 400}, {-5, 0}, {100, 400}, {0, 0}};
    for (const auto& c : cases) {
        rig.Progress(1, c.percent);
        EXPECT_FLOAT_EQ(rig.X(1), c.x) << c.percent;
    }
    EXPECT_FLOAT_EQ(rig.X(0), 0) << "other markers stay";
    rig.Progress(7, 50);  // no such car: ignored
    rig.Progress(0, 25);
    // A quarter of 400; the message for car 7 just before has left this marker alone.
    EXPECT_FLOAT_EQ(rig.X(0), 100);
}

}  // namespace
