#include "engine/reactive/Lifetime.h"

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

Observable<Unit> OnDestroyAsObservable(Component& component) {
    return Observable<Unit>::Create(
        [target = Handle<Component>(component)](std::shared_ptr<Observer<Unit>> down) {
            auto report = [down] {
                down->OnNext(Unit{});
                down->OnCompleted();
            };
            Component* alive = target.Get();
            if (!alive) {
                report();
                return Subscription();
            }
            // The callback holds the registration, so a detached subscription still fires.
            struct Watch {
                CancellationRegistration registration;
                bool fired = false;
            };
            auto watch = std::make_shared<Watch>();
            watch->registration = alive->DestroyToken().Register([watch, report] {
                watch->fired = true;
                report();
            });
            if (watch->fired) return Subscription();
            return Subscription([weak = std::weak_ptr<Watch>(watch)] {
                if (auto held = weak.lock()) held->registration.Dispose();
            });
        });
}

Observable<Unit> OnDestroyAsObservable(SceneObject& object) {
    return OnDestroyAsObservable(object.GetTransform());
}

}  // namespace Engine
