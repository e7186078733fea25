/*
 * Turns touch pad events and game phases into calls on the stage's player car. Awake subscribes to
 * the pad's streams and to ChangedGameStateData. The plain pad events keep inputValue_, while the
 * FS ones time a swipe through lastTouchPos_ and delta_ and end it as a lane change or a jump. The
 * car is looked up anew for each action, so none is kept from one stage to the next.
 * GOAL_JUMP_START and GOAL_JUMP_END switch steering_, which lets FixedUpdate add inputValue_ to
 * the body's position.
 */
#include "app/presenters/game/PlayerPresenter.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "app/common/GameAVPlayer.h"
#include "app/data/game/GameMessages.h"
#include "app/game/car/LaneControl.h"
#include "app/game/car/PlayerCar.h"
#include "app/models/ModelLocator.h"
#include "app/models/game/StageModel.h"
#include "app/views/TouchPad.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/reactive/MessageBroker.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace App::Presenters::Game {

using App::Game::LaneType;
using App::Game::StateId;
using Common::GameState;

namespace {

bool RaceEnded(App::Game::PlayerCar& car) {
    return car.GetStateMaschine().HasGlobalState(StateId::RACE_END);
}

}  // namespace

void PlayerPresenter::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("touchPad", touchPad_);
    fields.Field("flickThreshold", flickThreshold_);
    fields.Field("laneControl", laneControl_);
}

void PlayerPresenter::Awake() {
    SceneBase::Awake();
    Initialize();
    gameAVPlayer_ = &Owner().AddComponent<Common::GameAVPlayer>();
}

void PlayerPresenter::Initialize() {
    SetupTouchEvent();
    Engine::MessageBroker::Default()
        .Receive<Data::Game::ChangedGameStateData>()
        .Subscribe([this](const Data::Game::ChangedGameStateData& data) {
            OnGameStateChanged(data.GameState);
        })
        .AddTo(*this);
}

void PlayerPresenter::SetupTouchEvent() {
    Views::TouchPad* pad = touchPad_.Get();
    // Without a pad the touch streams are skipped, but Initialize still subscribes to the phases.
    // A pad given through SetTouchPad has to be there before this runs to be heard.
    if (!pad) return;
    pad->OnPadTouchBeganAsObservable()
        .Subscribe([this](glm::vec2 p) { OnPadTouchBegan(p); })
        .AddTo(*this);
    pad->OnPadTouchUpdateAsObservable()
        .Subscribe([this](glm::vec2 p) { OnPadTouchUpdate(p); })
        .AddTo(*this);
    pad->OnPadTouchEndedAsObservable()
        .Subscribe([this](glm::vec2 p) { OnPadTouchEnded(p); })
        .AddTo(*this);
    pad->OnPadTouchBeganFSAsObservable()
        .Subscribe([this](glm::vec2 p) { OnPadTouchBeganFS(p); })
        .AddTo(*this);
    pad->OnPadTouchUpdateFSAsObservable()
        .Subscribe([this](glm::vec2 p) { OnPadTouchUpdateFS(p); })
        .AddTo(*this);
    pad->OnPadTouchEndedFSAsObservable()
        .Subscribe([this](glm::vec2 p) { OnPadTouchEndedFS(p); })
        .AddTo(*this);
    pad->OnPadTapAsObservable().Subscribe([this](glm::vec2 p) { OnPadTaped(p); }).AddTo(*this);
}

App::Game::PlayerCar* PlayerPresenter::Player() const {
    auto* stage = Models::ModelLocator::Get<Models::Game::StageModel>();
    return stage ? stage->Player() : nullptr;
}

float PlayerPresenter::FrameTime() const {
    return static_cast<float>(Engine::Runtime::Current().GetTime().deltaTime);
}

// Longer vectors shrink to length 1 and keep their direction: (3, 4) has length 5 and becomes
// (0.6, 0.8), while (0.3, 0.4) passes unchanged. A zero vector is returned as it is, so there is
// no division by zero.
glm::vec2 PlayerPresenter::ConvertTouchPos(glm::vec2 point) {
    const float length = glm::length(point);
    return length > 1 ? point / length : point;
}

void PlayerPresenter::OnPadTouchUpdate(glm::vec2 offset) {
    inputValue_ = ConvertTouchPos(offset / Views::TouchPad::INPUT_LIMIT_ABSOLUTE);
}

void PlayerPresenter::OnPadTouchEnded(glm::vec2) {
    inputValue_ = {0, 0};
}

void PlayerPresenter::OnPadTouchBeganFS(glm::vec2 point) {
    lastTouchPos_ = point;
    delta_ = 0;
}

void PlayerPresenter::OnPadTouchUpdateFS(glm::vec2 point) {
    delta_ += FrameTime();
    // Once more than kFlickWindow has gone by, measuring restarts from this point, so a slow drag
    // that ends in a quick swipe is judged by its last part alone.
    if (delta_ > kFlickWindow) {
        lastTouchPos_ = point;
        delta_ = 0;
    }
}

void PlayerPresenter::OnPadTouchEndedFS(glm::vec2 point) {
    App::Game::PlayerCar* player = Player();
    if (!player || RaceEnded(*player)) return;
    delta_ += FrameTime();
    // With the game paused no time has passed: there is no speed to measure, so no flick.
    if (!(delta_ > 0)) return;
    // Speed since the last restart: 150 pixels to the right in 0.05 s is 3000 a second, above the
    // default 2000, and changes lane. The negated test below also turns away a speed that is not a
    // number.
    const glm::vec2 v = (point - lastTouchPos_) / delta_;
    if (!(glm::length(v) > flickThreshold_)) return;
    // Upward speed is tested first, so a fast diagonal swipe jumps even if it runs further
    // sideways. Otherwise the sign of x picks the lane, however small x is, even in a downward
    // swipe.
    if (v.y > flickThreshold_) {
        OnVerticalFlicked();
    } else if (v.x > 0) {
        OnLaneChanged(LaneType::RIGHT);
    } else if (v.x < 0) {
        OnLaneChanged(LaneType::LEFT);
    }
}

void PlayerPresenter::OnVerticalFlicked() {
    App::Game::PlayerCar* player = Player();
    if (!player || player->GetStateMaschine().GetCurrentStateId() == StateId::JUMP ||
        RaceEnded(*player))
        return;
    player->GetStateMaschine().ChangeState(StateId::JUMP);
}

void PlayerPresenter::OnLaneChanged(LaneType lane) {
    App::Game::PlayerCar* player = Player();
    if (!player) return;
    if (lane == LaneType::LEFT) {
        player->MoveLeft();
    } else if (lane == LaneType::RIGHT) {
        player->MoveRight();
    }
}

void PlayerPresenter::OnPadTaped(glm::vec2) {
    App::Game::PlayerCar* player = Player();
    if (!player || RaceEnded(*player)) return;
    if (player->GetLaneType() != LaneType::CENTER) {
        player->MoveRight();
    } else {
        player->MoveLeft();
    }
    if (gameAVPlayer_) gameAVPlayer_->Slide();
}

void PlayerPresenter::OnGameStateChanged(GameState state) {
    if (state == GameState::GOAL_JUMP_START) {
        JumpStart();
    } else if (state == GameState::GOAL_JUMP_END) {
        JumpEnd();
    }
}

// A flag for the presenter's own physics step rather than a subscription made at the jump, which
// came in the middle of the race's frames.
void PlayerPresenter::JumpStart() {
    steering_ = true;
}

void PlayerPresenter::JumpEnd() {
    steering_ = false;
}

void PlayerPresenter::FixedUpdate() {
    if (!steering_) return;
    App::Game::PlayerCar* player = Player();
    if (!player || !RaceEnded(*player)) return;
    Engine::Transform& body = player->RailCar().GetTransform();
    const glm::vec3 at = body.LocalPosition();
    // The stick is added whole at each physics step, not scaled by time. With the body at x 2, y
    // 5, a stick of (0.6, -0.8) gives 2.6 and 4.2, and (0.6, 0.8) gives 2.6 and 5, as upward input
    // is cut to 0.
    body.SetLocalPosition({at.x + inputValue_.x, at.y + std::min(inputValue_.y, 0.0f), at.z});
}

}  // namespace App::Presenters::Game

ENGINE_REGISTER_COMPONENT(App::Presenters::Game::PlayerPresenter);
