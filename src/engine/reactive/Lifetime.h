#pragma once

#include "engine/reactive/Observable.h"

namespace Engine {

class Component;
class SceneObject;

// One Unit when the component (or the object, through its transform) is destroyed, then
// completion; at once for one that is destroyed already. It comes during the destruction, after
// the component's OnDestroy and before the subscriptions tied to the component end. A handler
// that throws is logged, and the destruction goes on.
Observable<Unit> OnDestroyAsObservable(Component& component);
Observable<Unit> OnDestroyAsObservable(SceneObject& object);

}  // namespace Engine
