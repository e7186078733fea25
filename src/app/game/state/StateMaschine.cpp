#include "app/game/state/StateMaschine.h"

#include <algorithm>
#include <cmath>

#include "app/game/car/BaseCar.h"
#include "app/game/effect/DashEffect.h"
#include "engine/core/Exception.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/tween/Tweens.h"

namespace App::Game {

const char* ToString(StateId id) {
    switch (id) {
        case StateId::IDLE: return "IDLE";
        case StateId::MOVE: return "MOVE";
        case StateId::CRUSH: return "CRUSH";
        case StateId::SLIDE: return "SLIDE";
        case StateId::DASH: return "DASH";
        case StateId::JUMP: return "JUMP";
        case StateId::RACE_END: return "RACE_END";
        case StateId::SIZE: return "SIZE";
        case StateId::NONE: return "NONE";
    }
    return "?";
}

void StateMaschine::ChangeState(std::unique_ptr<BaseState> state) {
    if (mainState_) mainState_->OnExit();
    mainState_ = std::move(state);
    mainState_->SetOwner(owner_);
    mainState_->OnEnter();
}

void StateMaschine::StateUpdate() {
    if (nextState_ != StateId::NONE) {
        const StateId requested = nextState_;
        nextState_ = StateId::NONE;
        if (auto state = StateFactory::Instance().CreateState(requested)) {
            ChangeState(std::move(state));
        }
    }
    if (!mainState_) throw Engine::InvalidOperationException("a car stepped with no state");
    mainState_->StateUpdate();
    for (auto& [id, state] : globalState_) state->StateUpdate();
    RemoveState();
}

void StateMaschine::AddGlobalState(StateId id) {
    if (globalState_.contains(id)) return;
    auto state = StateFactory::Instance().CreateState(id);
    if (!state) return;
    state->SetOwner(owner_);
    state->OnEnter();
    const StateId key = state->GetStateId();
    globalState_.emplace(key, std::move(state));
}

void StateMaschine::RemoveAllGlobalState() {
    for (const auto& [id, state] : globalState_) removeStateIds_.push_back(id);
}

void StateMaschine::RemoveState() {
    for (StateId id : removeStateIds_) {
        auto it = globalState_.find(id);
        if (it == globalState_.end()) continue;
        it->second->OnExit();
        it->second->SetOwner(nullptr);
        globalState_.erase(it);
    }
    removeStateIds_.clear();
}

StateId StateMaschine::GetCurrentStateId() const {
    return mainState_ ? mainState_->GetStateId() : StateId::NONE;
}

bool StateMaschine::HasGlobalState(StateId id) const {
    if (std::find(removeStateIds_.begin(), removeStateIds_.end(), id) != removeStateIds_.end()) {
        return true;
    }
    return globalState_.contains(id);
}

StateFactory& StateFactory::Instance() {
    static StateFactory factory;  // holds nothing: safe to share between runs
    return factory;
}

std::unique_ptr<BaseState> StateFactory::CreateState(StateId id) const {
    switch (id) {
        case StateId::IDLE: return std::make_unique<Idle>();
        case StateId::MOVE: return std::make_unique<Move>();
        case StateId::CRUSH: return std::make_unique<Crush>();
        case StateId::SLIDE: return std::make_unique<Slide>();
        case StateId::DASH: return std::make_unique<Dash>();
        case StateId::JUMP: return std::make_unique<Jump>();
        case StateId::RACE_END: return std::make_unique<RaceEnd>();
        default: return nullptr;
    }
}

BaseCar& BaseState::Car() const {
    if (!owner_) throw Engine::InvalidOperationException("a car state has no owner");
    return *owner_;
}

// Counted in whole steps, so that 25 steps of 0.02 s make exactly 0.5 s, not a float sum a
// hair above or below it.
bool BaseState::Tick(float limit) {
    ++steps_;
    elapsedTime_ = static_cast<float>(steps_ * Engine::Time::kFixedDeltaTime);
    return steps_ > std::lround(limit / Engine::Time::kFixedDeltaTime);
}

void Idle::OnEnter() {
    stateId_ = StateId::IDLE;
    Car().SetSpeed(0);
}

void Move::OnEnter() {
    stateId_ = StateId::MOVE;
    Car().SetAnimationTrigger("Move");
}
void Move::StateUpdate() {
    Car().SpeedUpdate();
}
void Move::OnExit() {
    Car().ResetAnimationTrigger("Move");
}

void Slide::OnEnter() {
    stateId_ = StateId::SLIDE;
    MoveLane();
    Car().SetAnimationTrigger("Slide");
}

void Slide::StateUpdate() {
    Car().SpeedUpdate();
    if (Tick(kDuration)) Car().GetStateMaschine().ChangeState(StateId::MOVE);
}

void Slide::OnExit() {
    Car().ResetAnimationTrigger("Slide");
}

void Slide::MoveLane() {
    float x = 0;
    switch (Car().GetLaneType()) {
        case LaneType::RIGHT: x = BaseCar::kLaneX; break;
        case LaneType::CENTER: x = 0; break;
        case LaneType::LEFT: x = -BaseCar::kLaneX; break;
        default: return;
    }
    Engine::Transform* body = &Car().RailCar().GetTransform();
    Engine::Tweens::To<float>([body] { return body->LocalPosition().x; },
                              [body](float value) {
                                  glm::vec3 p = body->LocalPosition();
                                  p.x = value;
                                  body->SetLocalPosition(p);
                              },
                              x, kDuration)
        .SetUpdate(Engine::Phase::FixedUpdate)
        .SetLink(Car().RailCar());
}

void Dash::OnEnter() {
    stateId_ = StateId::DASH;
    if (auto* effect = Car().RailCar().GetComponentInChildren<DashEffect>()) effect->ShowEffect();
    Car().Dash();
}

void Dash::StateUpdate() {
    Car().SpeedUpdate();
    if (Tick(kDuration)) Car().GetStateMaschine().ChangeState(StateId::MOVE);
}

void Jump::OnEnter() {
    stateId_ = StateId::JUMP;
    Car().Body().AddForce(Car().GetTransform().Up() * kImpulse, Engine::ForceMode::Impulse);
    Car().SetAnimationTrigger("Jump");
}

void Jump::StateUpdate() {
    if (Tick(kDuration)) Car().GetStateMaschine().ChangeState(StateId::MOVE);
}

void Jump::OnExit() {
    Car().ResetAnimationTrigger("Jump");
}

void Crush::OnEnter() {
    stateId_ = StateId::CRUSH;
    Car().SetSpeed(0);
    Car().SetAnimationTrigger("Crush");
}

void Crush::StateUpdate() {
    if (!Tick(kDuration)) return;
    Car().RaceStart();
    Car().GetStateMaschine().ChangeState(StateId::MOVE);
}

void Crush::OnExit() {
    Car().ResetAnimationTrigger("Crush");
    Car().SetAnimationBoolean("Left", false);
    Car().SetAnimationBoolean("Right", false);
    Car().SetAnimationBoolean("Back", false);
}

void RaceEnd::OnEnter() {
    stateId_ = StateId::RACE_END;
}

}  // namespace App::Game
