/*
 * Builds what a race needs without the whole game: asset roots, stage and rival data, the status
 * model and the subscriptions that follow a race. The constructor must finish first; then
 * LoadStage brings in a real stage or StraightTrack makes a simple one, and Steps or Run moves
 * time on. Goal jump events from the race are turned into phase changes here, and each announced
 * phase is recorded for the test.
 */
#include "support/app/RaceRun.h"

#include <fmt/format.h>

#include "app/common/EventDispatcher.h"
#include "app/data/game/GameMessages.h"
#include "app/data/game/StageDataRepository.h"
#include "app/data/game/StageSceneData.h"
#include "app/game/layout/CourseLayout.h"
#include "app/game/layout/RailCarGenerator.h"
#include "app/models/game/GameStatusModel.h"
#include "app/presenters/game/StageScenePresenter.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Exception.h"
#include "engine/reactive/MessageBroker.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/view/scenes/SceneService.h"

namespace Testing {

using App::Common::EventType;
using App::Common::GameState;

RaceRun::RaceRun(std::uint32_t seed) {
    run_ = std::make_unique<FrameworkRun>(data_.Path());
    // Seeded before any asset or stage is loaded, so draws from this generator during the loading
    // below start from the given seed.
    Rig().runtime().GetRandom().Seed(seed);
    // Two levels up from the running program: /b/tests/run gives /b, where the assets and
    // generated folders are expected.
    const auto build = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
    Engine::AssetStore& store = Engine::AssetStore::Current();
    // The temporary content folder is a root too, which lets StraightTrack write a scene file and
    // instantiate it by name.
    store.SetRoots({content_.Path(), build / "assets", build / "generated"});
    store.InstallSceneSource(Rig().runtime().Scenes());
    Orvenna::Base::Service::ServiceLocator::Get<Orvenna::View::Scenes::SceneService>()
        ->Initialize();

    auto& stages = App::Data::Game::StageDataRepository::Instance();
    // The object only carries the component to Initialize and is removed at once, so it does not
    // stay in the scene; the table below is handled alike.
    Engine::SceneObject& list = Engine::Instantiate("Data/StageSceneList");
    stages.Initialize(*list.GetComponent<App::Data::Game::StageSceneList>());
    Engine::SceneObject::DestroyImmediate(list);
    stages.SetStageOrderSource([] { return std::vector<int>{1, 2}; });
    stages.EnvObjects()[App::Data::Game::StageTheme::Ocean] = "Course/Env/Ocean";
    stages.EnvObjects()[App::Data::Game::StageTheme::Sky] = "Course/Env/Sky";
    Engine::SceneObject& table = Engine::Instantiate("Data/NPCStatusDataList");
    App::Data::Game::NPCStatusDataRepository::Instance().Initialize(
        *table.GetComponent<App::Data::Game::NPCStatusDataList>());
    Engine::SceneObject::DestroyImmediate(table);

    // Registered before the subscriptions, because their handlers reach the model through
    // Status().
    App::Models::ModelLocator::Set(std::make_shared<App::Models::Game::GameStatusModel>(), true);
    events_ = App::Common::EventDispatcher::Instance().OnCalledEventAsObservable().Subscribe(
        [this](const std::shared_ptr<const App::Common::CommonEvent>& event) {
            if (event->GetEventType() == EventType::GOAL_JUMP_START) {
                // Counted before the phase changes, so whoever reacts to the new phase already
                // finds the jump counted; landings are stored first for the same reason.
                ++starts_;
                Phase(GameState::GOAL_JUMP_START);
            } else if (event->GetEventType() == EventType::GOAL_JUMP_END) {
                // The cast is unchecked and relies on the event type tested just above.
                landings_.push_back(
                    static_cast<const App::Common::GoalJumpEndEvent&>(*event).Point());
                Phase(GameState::GOAL_JUMP_END);
            }
        });
    phaseWatch_ =
        Engine::MessageBroker::Default().Receive<App::Data::Game::ChangedGameStateData>().Subscribe(
            [this](const App::Data::Game::ChangedGameStateData& data) {
                phases.push_back(data.GameState);
            });
}

// Both handlers capture this, so they are cut off before the members they write to are destroyed.
RaceRun::~RaceRun() {
    events_.Dispose();
    phaseWatch_.Dispose();
}

App::Models::Game::GameStatusModel& RaceRun::Status() {
    return *App::Models::ModelLocator::Get<App::Models::Game::GameStatusModel>();
}

void RaceRun::Phase(GameState state) {
    Status().ChangeGameState(state);
}

App::Presenters::Game::StageScenePresenter& RaceRun::LoadStage(int stageId) {
    auto* scenes =
        Orvenna::Base::Service::ServiceLocator::Get<Orvenna::View::Scenes::SceneService>();
    auto load =
        scenes->AddSubSceneAsync(std::make_shared<App::Data::Game::StageSceneData>(stageId));
    // Loading moves on with the frames, so they are run here until it completes, 20 at the most.
    for (int i = 0; i < 20 && !load.IsCompleted(); ++i) Rig().Frame();
    auto* presenter = dynamic_cast<App::Presenters::Game::StageScenePresenter*>(load.Result());
    // The cast gives null when the loaded scene's result is of another type, and the throw stops
    // the test there instead of at a null dereference.
    if (!presenter) throw Engine::InvalidOperationException("the stage has no presenter");
    presenter->Setup();
    return *presenter;
}

// The middle waypoint is half of the last, which keeps the three on one line: length 100 and rise
// 10 give (0, 0, 0), (0, 5, 50) and (0, 10, 100). Doubled braces in the text are literal braces to
// fmt.
App::Game::RailCarGenerator& RaceRun::StraightTrack(float length, float rise, float offset) {
    // The counter gives each track its own file, Test/Track1, then Test/Track2, so a second track
    // in one run does not overwrite the first.
    const std::string name = fmt::format("Test/Track{}", ++tracks_);
    content_.Write(name + ".json", fmt::format(R"({{
        "name": "Track",
        "children": [
            {{"name": "Path", "components": [
                {{"type": "SmoothPath", "resolution": 8, "waypoints": [
                    {{"position": [0, 0, 0]}}, {{"position": [0, {1}, {0}]}},
                    {{"position": [0, {3}, {2}]}}]}},
                {{"type": "App::Game::RoadBuilder", "path": "Path"}}]}},
            {{"name": "Field", "components": [
                {{"type": "App::Game::RailCarGenerator", "path": "Path",
                 "playerOrigin": "Cars/PlayerCar", "npcOrigin": "Cars/RivalCar",
                 "field": "Field", "offset": {4}}}]}}
        ]}})",
                                               length / 2, rise / 2, length, rise, offset));
    Engine::SceneObject& track = Engine::Instantiate(name);
    // The road is built by hand before the generator is handed out, so the caller gets a track
    // whose road is already there.
    track.GetTransform().Find("Path")->Owner().GetComponent<App::Game::RoadBuilder>()->Build();
    return *track.GetTransform().Find("Field")->Owner().GetComponent<App::Game::RailCarGenerator>();
}

void RaceRun::Steps(int count) {
    // Fixed frames of 0.02 seconds, so 50 steps make one second; a count of zero or less runs
    // none.
    for (int i = 0; i < count; ++i) Rig().Frame(0.02);
}

void RaceRun::Run(double seconds) {
    Rig().RunFor(seconds);
}

}  // namespace Testing
