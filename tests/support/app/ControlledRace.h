#pragma once

#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

#include "app/game/car/PlayerCar.h"
#include "app/models/game/StageModel.h"
#include "app/presenters/game/PlayerPresenter.h"
#include "app/presenters/game/StageScenePresenter.h"
#include "app/views/TouchManager.h"
#include "app/views/TouchPad.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "support/app/RaceRun.h"

namespace Testing {

// A stage raced from PLAYING, with the game scene's input objects: the tagged environment far
// above the course with its camera, the pad listening and the presenter reading it. Stage 1 and
// seed 1 unless told otherwise.
struct ControlledRace {
    RaceRun race;
    App::Presenters::Game::StageScenePresenter* stage = nullptr;
    App::Views::TouchPad* pad = nullptr;
    App::Presenters::Game::PlayerPresenter* presenter = nullptr;

    explicit ControlledRace(int stageId = 1, std::uint32_t seed = 1) : race(seed) {
        stage = &race.LoadStage(stageId);
        Engine::SceneObject& environment = Engine::SceneObject::Create("Environment");
        environment.SetTag(std::string(App::Views::TouchManager::ENVIRONMENT));
        environment.GetTransform().SetPosition({0, 1000, 0});
        Engine::SceneObject& eye =
            Engine::SceneObject::Create("GameCamera", &environment.GetTransform());
        eye.AddComponent<Engine::Camera>();
        eye.AddComponent<Engine::PhysicsRaycaster>();
        pad = &Engine::SceneObject::Create("TouchPad").AddComponent<App::Views::TouchPad>();
        Engine::SceneObject& script = Engine::SceneObject::Create("PlayerPresenter");
        script.SetActive(false);
        presenter = &script.AddComponent<App::Presenters::Game::PlayerPresenter>();
        presenter->SetTouchPad(pad);
        script.SetActive(true);
        race.Phase(App::Common::GameState::INITIALIZE);
        race.Run(0.5);
        race.Phase(App::Common::GameState::READY);
        race.Phase(App::Common::GameState::PLAYING);
        pad->SetupRacingState();
        race.Run(0.2);
    }
    App::Game::PlayerCar& Player() { return *stage->Model()->Player(); }
    App::Game::StateId Requested() { return Player().GetStateMaschine().GetNextStateId(); }
    // A swipe from `from` by `by` pixels through the pad, one drag halfway, over three frames of
    // `frame` seconds: the presenter measures it over the last two.
    void Swipe(glm::vec2 from, glm::vec2 by, double frame) {
        race.Rig().Frame(frame);
        pad->OnTouchBegan(from);
        race.Rig().Frame(frame);
        pad->OnTouchUpdate(from + by * 0.5f);
        race.Rig().Frame(frame);
        pad->OnTouchEnd(from + by);
    }
};

}  // namespace Testing
