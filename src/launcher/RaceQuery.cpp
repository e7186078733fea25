/*
 * Combines two sources into one race snapshot: the score, remembered from landing events as they
 * happen, and the rest, read from the live stage when Take is called. The constructor's
 * subscription fills lastScore_, which Take only copies.
 */
#include "launcher/RaceQuery.h"

#include <memory>

#include "app/common/EventDispatcher.h"
#include "app/data/game/StageSceneData.h"
#include "app/game/car/BaseCar.h"
#include "app/game/car/PlayerCar.h"
#include "app/models/ModelLocator.h"
#include "app/models/game/GameStatusModel.h"
#include "app/models/game/StageModel.h"
#include "app/presenters/game/StageScenePresenter.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace Launcher {
namespace {

// Looks at root objects only, not their children, and returns the first match in scene order.
App::Presenters::Game::StageScenePresenter* FindStage() {
    auto& scenes = Engine::Runtime::Current().Scenes();
    for (int i = 0; i < scenes.SceneCount(); ++i) {
        for (const auto& root : scenes.GetSceneAt(i).RootObjects()) {
            if (root->IsDestroyed()) continue;
            if (auto* stage = root->GetComponent<App::Presenters::Game::StageScenePresenter>())
                return stage;
        }
    }
    return nullptr;
}

CarSnapshot Snap(const App::Game::BaseCar& car) {
    CarSnapshot snapshot;
    snapshot.position = car.LanePosition();
    snapshot.speed = car.Speed();
    // The enum value indexes the name table, so the two must keep the same order.
    snapshot.lane = App::Game::kLaneTypeNames[static_cast<int>(car.GetLaneType())];
    snapshot.state = App::Game::ToString(car.GetStateMaschine().GetCurrentStateId());
    snapshot.rank = car.RaceRank();
    return snapshot;
}

}  // namespace

RaceQuery::RaceQuery() {
    // The callback captures this, so the object must stay at its address while the subscription
    // lives.
    landings_ = App::Common::EventDispatcher::Instance().OnCalledEventAsObservable().Subscribe(
        [this](const std::shared_ptr<const App::Common::CommonEvent>& event) {
            if (event->GetEventType() == App::Common::EventType::GOAL_JUMP_END)
                lastScore_ = static_cast<const App::Common::GoalJumpEndEvent&>(*event).Point();
        });
}

std::optional<RaceSnapshot> RaceQuery::Take() const {
    auto* stage = FindStage();
    auto* status = App::Models::ModelLocator::Get<App::Models::Game::GameStatusModel>();
    if (!stage || !stage->Model() || !status) return std::nullopt;
    RaceSnapshot race;
    race.phase = std::string(App::Common::ToString(status->GetCurrentGameState()));
    // Scene data of another type leaves the stage number at 0.
    if (auto data = std::dynamic_pointer_cast<App::Data::Game::StageSceneData>(stage->SceneData()))
        race.stage = data->StageId();
    race.score = lastScore_;
    if (auto* player = stage->Model()->Player()) race.pathLength = player->PathLength();
    for (const auto& car : stage->Model()->CarList()) {
        // Handles whose car is gone are skipped, so the list can be shorter than the model's.
        if (auto* live = car.Get()) race.cars.push_back(Snap(*live));
    }
    return race;
}

}  // namespace Launcher
