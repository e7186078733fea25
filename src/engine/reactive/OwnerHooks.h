#pragma once

#include <memory>

#include "engine/core/CancellationToken.h"
#include "engine/reactive/CompositeSubscription.h"
#include "engine/reactive/SubjectCore.h"
#include "engine/reactive/Unit.h"

namespace Engine {
class Component;
}

namespace Engine::detail {

// What streams hang on a component: those waiting for its destruction, told first, and the
// subscriptions tied to it, ended after them, so that a subscription tied to a component still
// hears of that component's own destruction. One per component, made on first use and dropped
// with the component.
struct OwnerHooks {
    // None when the component is being destroyed or has been.
    static std::shared_ptr<OwnerHooks> For(Component& owner);

    std::shared_ptr<SubjectCore<Unit>> watchers = std::make_shared<SubjectCore<Unit>>();
    CompositeSubscription ties;
    CancellationRegistration registration;
};

}  // namespace Engine::detail
