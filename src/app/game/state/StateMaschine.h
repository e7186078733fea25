#pragma once

#include <array>
#include <memory>
#include <vector>

#include "app/game/state/BaseState.h"

namespace App::Game {

// A car's states: one main state and any number of global ones beside it. Requests are not
// applied at once: the last one made before a step is applied at the start of that step. The
// machine makes one object of each state for the main slot and one for the global ones when it
// is built, and reuses them on every entry, so changing state never allocates.
class StateMaschine {
public:
    StateMaschine();

    BaseCar* Owner() const { return owner_; }
    void SetOwner(BaseCar* owner) { owner_ = owner; }

    // Requests a state for the next step; a later request replaces it.
    void ChangeState(StateId stateId) { nextState_ = stateId; }

    // One step: apply the request, run the main state, then the global ones, then remove those
    // queued for removal. Throws InvalidOperationException when there is no main state.
    void StateUpdate();

    void AddGlobalState(StateId id);
    void RemoveGlobalState(StateId id) { removeStateIds_.push_back(id); }
    void RemoveAllGlobalState();
    void RemoveState();

    // NONE before the first step.
    StateId GetCurrentStateId() const;
    StateId GetNextStateId() const { return nextState_; }
    // A state queued for removal counts until the end of the step.
    bool HasGlobalState(StateId id) const;

private:
    static constexpr int kStateCount = static_cast<int>(StateId::SIZE);
    using States = std::array<std::unique_ptr<BaseState>, kStateCount>;

    // Leaves the main state (OnExit) and enters `state` (OnEnter) at once, its time back at 0.
    void Enter(BaseState& state);

    BaseCar* owner_ = nullptr;
    StateId nextState_ = StateId::NONE;
    States mainStates_;
    States globalStates_;
    BaseState* mainState_ = nullptr;
    std::array<bool, kStateCount> globalActive_{};  // by id, run in id order
    std::vector<StateId> removeStateIds_;           // reserved for every id
};

// Makes states by id: the seven states, null for SIZE, NONE or any other value.
class StateFactory {
public:
    static StateFactory& Instance();
    std::unique_ptr<BaseState> CreateState(StateId id) const;
};

}  // namespace App::Game
