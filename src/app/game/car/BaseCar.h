#pragma once

#include <map>
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "app/common/GameState.h"
#include "app/game/car/LaneType.h"
#include "app/game/state/StateMaschine.h"
#include "engine/scene/Component.h"

namespace Engine {
class Animator;
class DollyCart;
class Rigidbody;
class SceneObject;
class SmoothPath;
}  // namespace Engine

namespace App::Game {

class TireSparkEffect;

// A car on the rail: its object (the root) rides a dolly cart along the stage's path, and its
// body (railCar) sits beside the path by lane. Speed is the cart's, in path units a second;
// positions are path units from the start.
//
// Until it is launched at the goal, the body rides the rail: each physics step it is put back
// at its lane's x on the cart and only its velocity along the root's up axis, under gravity
// along that axis, is kept; the road holds it up. After the launch it flies freely under world
// gravity.
class BaseCar : public Engine::Component {
public:
    static constexpr float kLaneX = 3;
    static constexpr float kBodyHeight = 1.5f;

    LaneType GetLaneType() const { return lane_; }
    Engine::DollyCart& DollyCart() const;
    Engine::SceneObject& RailCar() const;
    Engine::Rigidbody& Body() const;
    StateMaschine& GetStateMaschine() { return stateMaschine_; }
    const StateMaschine& GetStateMaschine() const { return stateMaschine_; }
    float Speed() const;
    void SetSpeed(float speed);
    float LanePosition() const;
    float PathLength() const;

    int RaceRank() const { return raceRank_; }
    int DistancePercentage() const { return distancePercentage_; }
    bool Grounded() const { return grounded_; }
    // False once the goal launched the body.
    bool OnRail() const { return onRail_; }

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void DescribeFields(Engine::FieldVisitor& fields) override;

    void SetupStateMacine();
    bool IsGrounded();
    int GetPercentageToGoal() const;
    void SetPercentageToGoal(int ignored);
    float GetDistanceToGoal() const;
    void SetRank(int rank) { raceRank_ = rank; }
    void SetPath(Engine::SmoothPath* path);
    void SetPosition(float position);
    void SetInitialzeLane(LaneType lane);
    void Stop() { SetSpeed(0); }
    void Crush() { SetSpeed(0); }
    void SetSameSpeed(const BaseCar& other) { SetSpeed(other.Speed()); }
    // Knocked out: an upward impulse of 400, bools Right and Left off and Back on, then CRUSH.
    void BrowOff();
    void MoveRight();
    void MoveLeft();
    // The goal's launch: from now on the body flies under world gravity.
    void LeaveRail();

    // Sent to the car's animator, then the driver's; the car keeps the last value of each bool
    // and the triggers set and not reset.
    void SetAnimationTrigger(const std::string& name);
    void ResetAnimationTrigger(const std::string& name);
    void SetAnimationBoolean(const std::string& name, bool flag);
    bool AnimationBoolean(const std::string& name) const;
    bool AnimationTrigger(const std::string& name) const;

    void OnGameStateChanged(Common::GameState state);
    void ObserveGoalJumpDistance();
    // The slope rule: a climb decelerates, a descent accelerates, level track keeps the speed.
    void SpeedUpdate();

    TireSparkEffect* TireSpark() const;

    virtual void RaceStart() {}
    virtual void Accel() {}
    virtual void Decelerate() {}
    virtual void GetAccelItem() {}
    virtual void CollideDashLane() {}
    virtual void Dash() {}

protected:
    bool HasRaceEnded() const { return stateMaschine_.HasGlobalState(StateId::RACE_END); }
    bool InState(StateId id) const { return stateMaschine_.GetCurrentStateId() == id; }

private:
    void RideRail();
    void ChangeLane(LaneType lane, bool right);

    LaneType lane_ = LaneType::CENTER;
    Engine::Handle<Engine::DollyCart> dollyCart_;
    Engine::Handle<Engine::SceneObject> railCar_;
    Engine::Handle<Engine::Animator> animator_;
    Engine::Handle<Engine::Animator> avaterAnimator_;
    Engine::Handle<TireSparkEffect> tireSparkEffect_;
    mutable Engine::Handle<Engine::Rigidbody> body_;  // the rail car's, once found
    float raycastHitPoint_ = 0;

    StateMaschine stateMaschine_;
    int raceRank_ = 0;
    int distancePercentage_ = 0;
    bool grounded_ = false;
    bool onRail_ = true;
    bool observingGoalJump_ = false;
    std::optional<glm::vec3> lastGoalJumpPosition_;
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, bool, std::less<>> triggers_;
};

}  // namespace App::Game
