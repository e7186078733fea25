#pragma once

#include "app/game/state/StateId.h"

namespace App::Game {

class BaseCar;

// One state of a car. A car keeps one object of each state and restarts it on every entry.
class BaseState {
public:
    virtual ~BaseState() = default;

    virtual void OnEnter() {}
    // Once a physics step, while this is the main state or a global state.
    virtual void StateUpdate() {}
    virtual void OnExit() {}
    virtual StateId GetStateId() const { return stateId_; }

    // Back to no time spent, as at a new entry; the machine calls it before OnEnter.
    void Restart() {
        elapsedTime_ = 0;
        steps_ = 0;
    }
    BaseCar* Owner() const { return owner_; }
    void SetOwner(BaseCar* owner) { owner_ = owner; }
    // Seconds of physics steps since entry.
    float ElapsedTime() const { return elapsedTime_; }

protected:
    BaseCar& Car() const;
    // Adds one physics step; true once the sum is strictly over `limit` seconds.
    bool Tick(float limit);

    StateId stateId_ = StateId::IDLE;
    BaseCar* owner_ = nullptr;
    float elapsedTime_ = 0;
    int steps_ = 0;
};

// The seven states. Timed ones request their follow-up once their time is over the limit.
class Idle final : public BaseState {
public:
    void OnEnter() override;
};

class Move final : public BaseState {
public:
    void OnEnter() override;
    void StateUpdate() override;
    void OnExit() override;
};

class Slide final : public BaseState {
public:
    static constexpr float kDuration = 0.5f;
    void OnEnter() override;
    void StateUpdate() override;
    void OnExit() override;
    // Starts the body's glide to its lane's x, 0.5 s on the physics step.
    void MoveLane();
};

class Dash final : public BaseState {
public:
    static constexpr float kDuration = 1.0f;
    void OnEnter() override;
    void StateUpdate() override;
};

class Jump final : public BaseState {
public:
    static constexpr float kDuration = 2.0f;
    static constexpr float kImpulse = 500;
    void OnEnter() override;
    void StateUpdate() override;
    void OnExit() override;
};

class Crush final : public BaseState {
public:
    static constexpr float kDuration = 0.5f;
    void OnEnter() override;
    void StateUpdate() override;
    void OnExit() override;
};

class RaceEnd final : public BaseState {
public:
    void OnEnter() override;
};

}  // namespace App::Game
