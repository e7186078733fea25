#pragma once

#include <map>
#include <memory>
#include <vector>

#include "app/game/state/BaseState.h"

namespace App::Game {

// A car's states: one main state and any number of global ones beside it. Requests are not
// applied at once: the last one made before a step is applied at the start of that step.
class StateMaschine {
public:
    BaseCar* Owner() const { return owner_; }
    void SetOwner(BaseCar* owner) { owner_ = owner; }

    // Requests a state for the next step; a later request replaces it.
    void ChangeState(StateId stateId) { nextState_ = stateId; }
    // Leaves the main state (OnExit) and enters `state` (OnEnter) at once.
    void ChangeState(std::unique_ptr<BaseState> state);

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
    BaseCar* owner_ = nullptr;
    StateId nextState_ = StateId::NONE;
    std::unique_ptr<BaseState> mainState_;
    std::map<StateId, std::unique_ptr<BaseState>> globalState_;
    std::vector<StateId> removeStateIds_;
};

// Makes states by id: the seven states, null for SIZE, NONE or any other value.
class StateFactory {
public:
    static StateFactory& Instance();
    std::unique_ptr<BaseState> CreateState(StateId id) const;
};

}  // namespace App::Game
