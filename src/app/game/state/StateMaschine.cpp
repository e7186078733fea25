/*
 * Runs a car's behaviour as one main state plus optional global ones, advanced once per
 * StateUpdate call. A request only records an id; the next step exits the old state, resets and
 * enters the new one, and updates it in that same step. Slide, Dash, Jump and Crush count their
 * steps with Tick and then request MOVE through the car, so that change lands one step later. The
 * owner has to be set before states are entered, since their code reaches the car through it.
 */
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

namespace {

int Index(StateId id) {
    return static_cast<int>(id);
}

bool IsState(StateId id) {
    return Index(id) >= 0 && id < StateId::SIZE;
}

}  // namespace

StateMaschine::StateMaschine() {
    // The loop index serves as both id and slot, so the enumerators have to stay contiguous from
    // 0, with SIZE right after the last real state. Two sets are needed because one state may be
    // the main one and a global one at the same time, each with its own step count.
    for (int i = 0; i < kStateCount; ++i) {
        mainStates_[i] = StateFactory::Instance().CreateState(static_cast<StateId>(i));
        globalStates_[i] = StateFactory::Instance().CreateState(static_cast<StateId>(i));
    }
    removeStateIds_.reserve(kStateCount);
}

// Entering the state that is already current runs its OnExit and OnEnter again on the same object.
// SetOwner has to come before OnEnter, because entries such as Move's call Car(), which throws
// without an owner.
void StateMaschine::Enter(BaseState& state) {
    if (mainState_) mainState_->OnExit();
    mainState_ = &state;
    mainState_->SetOwner(owner_);
    mainState_->Restart();
    mainState_->OnEnter();
}

void StateMaschine::StateUpdate() {
    if (nextState_ != StateId::NONE) {
        const StateId requested = nextState_;
        // Cleared before Enter, so that a ChangeState made inside OnExit or OnEnter survives for
        // the next step instead of being wiped.
        nextState_ = StateId::NONE;
        if (IsState(requested)) Enter(*mainStates_[Index(requested)]);
    }
    if (!mainState_) throw Engine::InvalidOperationException("a car stepped with no state");
    mainState_->StateUpdate();
    for (int i = 0; i < kStateCount; ++i) {
        if (globalActive_[i]) globalStates_[i]->StateUpdate();
    }
    RemoveState();
}

void StateMaschine::AddGlobalState(StateId id) {
    if (!IsState(id) || globalActive_[Index(id)]) return;
    BaseState& state = *globalStates_[Index(id)];
    state.SetOwner(owner_);
    state.Restart();
    state.OnEnter();
    globalActive_[Index(id)] = true;
}

void StateMaschine::RemoveAllGlobalState() {
    for (int i = 0; i < kStateCount; ++i) {
        if (globalActive_[i]) removeStateIds_.push_back(static_cast<StateId>(i));
    }
}

void StateMaschine::RemoveState() {
    for (StateId id : removeStateIds_) {
        // An id queued twice is skipped the second time, as the first pass has cleared its flag,
        // so OnExit runs once per activation.
        if (!IsState(id) || !globalActive_[Index(id)]) continue;
        BaseState& state = *globalStates_[Index(id)];
        state.OnExit();
        state.SetOwner(nullptr);
        globalActive_[Index(id)] = false;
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
    return IsState(id) && globalActive_[Index(id)];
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
    // With a 0.02 s step and a 0.5 s limit the rounded count is 25: calls 1 to 25 return false and
    // the 26th returns true.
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

// The tween lasts as long as the state whatever the distance: LEFT to RIGHT covers 2 * kLaneX in
// the time that CENTER to RIGHT covers kLaneX.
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
    // A single push along the car's own up axis, given at entry; the steps after it only count
    // time and, unlike those of Slide and Dash, do not call SpeedUpdate.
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

// Until the time is up a step does nothing but count; the car is then started again before MOVE
// takes over on the next step.
void Crush::StateUpdate() {
    if (!Tick(kDuration)) return;
    Car().RaceStart();
    Car().GetStateMaschine().ChangeState(StateId::MOVE);
}

void Crush::OnExit() {
    Car().ResetAnimationTrigger("Crush");
    // This state does not set these flags itself; clearing them on exit keeps a value from one
    // crush from carrying into the next.
    Car().SetAnimationBoolean("Left", false);
    Car().SetAnimationBoolean("Right", false);
    Car().SetAnimationBoolean("Back", false);
}

void RaceEnd::OnEnter() {
    // Unlike Idle, this entry leaves the car's speed as it is.
    stateId_ = StateId::RACE_END;
}

}  // namespace App::Game
