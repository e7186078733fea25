/*
 * Drives a car on a rail: a dolly cart carries it along the path, while the rigidbody in the rail
 * car may move only along the car's up axis until LeaveRail frees it. Each physics step runs the
 * state machine and then RideRail; each frame refreshes the progress, the ground contact and the
 * sparks. Messages about the game state start the race and switch the goal jump watch. Animation
 * flags go to both animators and into maps kept here, from which they can be read back.
 */
#include "app/game/car/BaseCar.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "app/data/game/GameMessages.h"
#include "app/game/effect/TireSparkEffect.h"
#include "app/game/layout/RaceLayers.h"
#include "engine/animation/Animator.h"
#include "engine/core/Exception.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rail/DollyCart.h"
#include "engine/rail/SmoothPath.h"
#include "engine/reactive/MessageBroker.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace App::Game {

using Common::GameState;

Engine::DollyCart& BaseCar::DollyCart() const {
    return *dollyCart_;
}
Engine::SceneObject& BaseCar::RailCar() const {
    return *railCar_;
}

// Looked up once and kept while it lives: a race asks for it several times a step.
Engine::Rigidbody& BaseCar::Body() const {
    if (Engine::Rigidbody* kept = body_.Get()) return *kept;
    auto* body = railCar_->GetComponentInChildren<Engine::Rigidbody>(true);
    if (!body) throw Engine::MissingReferenceException("the car body has no rigidbody");
    body_ = body;
    return *body;
}

float BaseCar::Speed() const {
    return dollyCart_->Speed();
}
void BaseCar::SetSpeed(float speed) {
    dollyCart_->SetSpeed(speed);
}
float BaseCar::LanePosition() const {
    return dollyCart_->Position();
}

float BaseCar::PathLength() const {
    // A cart without a path has length 0, which GetPercentageToGoal checks for before it divides.
    const Engine::SmoothPath* path = dollyCart_->Path();
    return path ? path->PathLength() : 0.0f;
}

// The cart and the rail car must be filled in before Awake, as they are used without a check. The
// animators and the spark effect may stay empty, since their uses test for that.
void BaseCar::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("lane", lane_, kLaneTypeNames);
    fields.Field("dollyCart", dollyCart_);
    fields.Field("railCar", railCar_);
    fields.Field("animator", animator_);
    fields.Field("avaterAnimator", avaterAnimator_);
    fields.Field("tireSparkEffect", tireSparkEffect_);
    fields.Field("raycastHitPoint", raycastHitPoint_);
}

void BaseCar::Awake() {
    // The names the states set, entered up front so that setting them never allocates.
    for (const char* name : {"Move", "Slide", "Jump", "Crush"}) triggers_.emplace(name, false);
    for (const char* name : {"Left", "Right", "Back"}) bools_.emplace(name, false);
    SetSpeed(0);
    SetupStateMacine();
    // The handler captures this, so the subscription must not outlive the car; AddTo ties it to
    // the component.
    Engine::MessageBroker::Default()
        .Receive<Data::Game::ChangedGameStateData>()
        .Subscribe([this](const Data::Game::ChangedGameStateData& data) {
            OnGameStateChanged(data.GameState);
        })
        .AddTo(*this);
}

void BaseCar::SetupStateMacine() {
    stateMaschine_ = StateMaschine();
    // The owner is set before the first change of state, so that IDLE is entered with a car to act
    // on.
    stateMaschine_.SetOwner(this);
    stateMaschine_.ChangeState(StateId::IDLE);
}

void BaseCar::FixedUpdate() {
    // The state goes first, so that RideRail corrects what it did to the body within the same
    // step, and leaves the body alone if the state has just taken it off the rail.
    stateMaschine_.StateUpdate();
    RideRail();
}

void BaseCar::RideRail() {
    if (!onRail_) return;
    Engine::Transform& body = railCar_->GetTransform();
    const glm::vec3 local = body.LocalPosition();
    // Progress along the path belongs to the cart alone, so a drift of the body along local z is
    // taken back at each step. Local x and y, the lane and the height, are kept.
    if (local.z != 0) body.SetLocalPosition({local.x, local.y, 0});
    Engine::Rigidbody& rigidbody = Body();
    const glm::vec3 up = GetTransform().Up();
    // Only the part of the velocity along up survives, with one step of gravity's share along up
    // added. For up (0, 1, 0), gravity -9.81 and a step of 0.02 s, the velocity (3, 2, 5) becomes
    // about (0, 1.8, 0). On a slope the rest of gravity is dropped, so it cannot pull the body
    // down the road.
    const float along = glm::dot(rigidbody.Velocity(), up) +
                        glm::dot(Engine::PhysicsWorld::Current().Gravity(), up) *
                            static_cast<float>(Engine::Time::kFixedDeltaTime);
    rigidbody.SetVelocity(up * along);
}

// The body goes to the flying layer and is put into the world anew, so that no contact with
// the road it left survives: the road would kick a body that fast upward.
void BaseCar::LeaveRail() {
    // Cleared first: RideRail would otherwise strip the forward velocity again at the next step.
    onRail_ = false;
    Engine::Rigidbody& body = Body();
    // Read before the body is disabled and set again at the end, so the flight begins with the
    // speed the body had, whatever the re-entry does to it.
    const glm::vec3 velocity = body.Velocity();
    body.Owner().SetLayer(RaceLayers::kFlying);
    body.SetEnabled(false);
    body.SetEnabled(true);
    body.SetUseGravity(true);
    body.SetVelocity(velocity);
}

void BaseCar::Update() {
    SetPercentageToGoal(GetPercentageToGoal());
    // During a slide the ray is not cast here, because the first test already decides; grounded_
    // then keeps its last value unless IsGrounded is called elsewhere.
    if (InState(StateId::SLIDE) || !IsGrounded()) {
        if (TireSparkEffect* sparks = TireSpark()) sparks->HideEffect();
    }
    if (observingGoalJump_) {
        const glm::vec3 position = railCar_->GetTransform().Position();
        // The first frame of a watch publishes in any case, as no position is stored yet. After
        // that the comparison is exact: a body at rest sends nothing, and the smallest move sends
        // a message.
        if (!lastGoalJumpPosition_ || *lastGoalJumpPosition_ != position) {
            lastGoalJumpPosition_ = position;
            Engine::MessageBroker::Default().Publish(
                Data::Game::GoalJumpDistanceData(position.x, position.y, position.z));
        }
    }
}

bool BaseCar::IsGrounded() {
    Engine::RaycastHit hit;
    // Starting 1 unit above the body keeps the origin over the road when the body sits on it or
    // slightly in it. The ray's length counts from there, so a raycastHitPoint_ of 1.5 finds
    // ground down to 0.5 below the body's position. It points down in the world, not along the
    // car's own axis.
    const glm::vec3 origin = railCar_->GetTransform().Position() + glm::vec3(0, 1, 0);
    grounded_ = Engine::PhysicsWorld::Current().Raycast(origin, {0, -1, 0}, hit, raycastHitPoint_,
                                                        RaceLayers::kGroundRayMask,
                                                        Engine::QueryTriggers::Ignore);
    return grounded_;
}

int BaseCar::GetPercentageToGoal() const {
    const float length = PathLength();
    if (length <= 0) return 0;
    // The cast cuts off the fraction: position 299 on a path of 300 gives 99.
    return static_cast<int>(LanePosition() / length * 100.0f);
}

// The argument has no effect; the percentage is worked out from the cart's position.
void BaseCar::SetPercentageToGoal(int /*ignored*/) {
    distancePercentage_ = GetPercentageToGoal();
}

float BaseCar::GetDistanceToGoal() const {
    return PathLength() - LanePosition();
}

void BaseCar::SetPath(Engine::SmoothPath* path) {
    dollyCart_->SetPath(path);
}
void BaseCar::SetPosition(float position) {
    dollyCart_->SetPosition(position);
}

// Puts the body into the lane at once, for setting up. ChangeLane, in contrast, records the lane
// and leaves the movement to the SLIDE state.
void BaseCar::SetInitialzeLane(LaneType lane) {
    lane_ = lane;
    Engine::Transform& body = railCar_->GetTransform();
    switch (lane) {
        case LaneType::CENTER: body.SetLocalPosition({0, kBodyHeight, 0}); break;
        case LaneType::RIGHT: body.SetLocalPosition({kLaneX, kBodyHeight, 0}); break;
        case LaneType::LEFT: body.SetLocalPosition({-kLaneX, kBodyHeight, 0}); break;
    }
}

void BaseCar::BrowOff() {
    // The push goes along the car's up axis, the one direction RideRail preserves, so it takes
    // effect even while the car is on the rail.
    Body().AddForce(GetTransform().Up() * 400.0f, Engine::ForceMode::Impulse);
    // A hit during a lane change can find Right or Left still true, so both are cleared before
    // Back is set.
    SetAnimationBoolean("Right", false);
    SetAnimationBoolean("Left", false);
    SetAnimationBoolean("Back", true);
    stateMaschine_.ChangeState(StateId::CRUSH);
}

void BaseCar::ChangeLane(LaneType lane, bool right) {
    // In CRUSH and JUMP the request is dropped, not stored for later. A car that is already
    // sliding may still be sent to another lane.
    if (InState(StateId::JUMP) || InState(StateId::CRUSH) || lane_ == lane) return;
    // From here on lane_ names the lane the car is heading for, so asking for the same one again
    // during the slide does nothing.
    lane_ = lane;
    SetAnimationBoolean("Right", right);
    SetAnimationBoolean("Left", !right);
    stateMaschine_.ChangeState(StateId::SLIDE);
}

// The target is CENTER, and that of MoveLeft is LEFT, so these two moves switch the car between
// that pair of lanes.
void BaseCar::MoveRight() {
    ChangeLane(LaneType::CENTER, true);
}
void BaseCar::MoveLeft() {
    ChangeLane(LaneType::LEFT, false);
}

void BaseCar::SetAnimationTrigger(const std::string& name) {
    // Recorded here as well, so AnimationTrigger can answer without an animator. This copy stays
    // true until ResetAnimationTrigger clears it, whatever the animators do with theirs.
    triggers_[name] = true;
    if (auto* a = animator_.Get()) a->SetTrigger(name);
    if (auto* a = avaterAnimator_.Get()) a->SetTrigger(name);
}

void BaseCar::ResetAnimationTrigger(const std::string& name) {
    triggers_[name] = false;
    if (auto* a = animator_.Get()) a->ResetTrigger(name);
    if (auto* a = avaterAnimator_.Get()) a->ResetTrigger(name);
}

void BaseCar::SetAnimationBoolean(const std::string& name, bool flag) {
    bools_[name] = flag;
    if (auto* a = animator_.Get()) a->SetBool(name, flag);
    if (auto* a = avaterAnimator_.Get()) a->SetBool(name, flag);
}

bool BaseCar::AnimationBoolean(const std::string& name) const {
    // A lookup with find adds no entry for an unknown name, which simply reads as false.
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

bool BaseCar::AnimationTrigger(const std::string& name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}

void BaseCar::OnGameStateChanged(GameState state) {
    switch (state) {
        case GameState::PLAYING:
            // Runs before the change to MOVE, so that the state begins with whatever the race
            // start has set.
            RaceStart();
            stateMaschine_.ChangeState(StateId::MOVE);
            break;
        case GameState::GOAL_JUMP_START:
            // The message reaches each subscribed car, but only the one whose rail car is tagged
            // as the player's reports its jump.
            if (railCar_->CompareTag("Player")) ObserveGoalJumpDistance();
            break;
        case GameState::GOAL_JUMP_END:
            observingGoalJump_ = false;
            lastGoalJumpPosition_.reset();
            break;
        default: break;
    }
}

void BaseCar::ObserveGoalJumpDistance() {
    observingGoalJump_ = true;
    lastGoalJumpPosition_.reset();
}

void BaseCar::SpeedUpdate() {
    // The y of the unit forward vector is the sine of the slope, so the limit of 0.1 is about 5.7
    // degrees. At 0.05 nothing happens, at 0.2 the car climbs and Decelerate is called, and at
    // -0.2 it descends and Accel is called.
    const float y = GetTransform().Forward().y;
    if (std::fabs(y) < 0.1f) return;
    if (y > 0) {
        Decelerate();
    } else {
        Accel();
    }
}

TireSparkEffect* BaseCar::TireSpark() const {
    return tireSparkEffect_.Get();
}

}  // namespace App::Game
