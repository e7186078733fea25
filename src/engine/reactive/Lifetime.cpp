/*
 * Turns the cancellation of a component's destroy token into a stream event. OwnerHooks::For keeps
 * one set of hooks per instance id in a table of the current runtime, and the callback it
 * registers on the token removes that entry, notifies the watchers and then disposes the ties.
 * OnDestroyAsObservable subscribes to those watchers, or finishes at once when there are no hooks
 * to be had.
 */
#include "engine/reactive/Lifetime.h"

#include <unordered_map>

#include "engine/core/Guarded.h"
#include "engine/reactive/OwnerHooks.h"
#include "engine/scene/Component.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"

namespace Engine {
namespace detail {
namespace {

// The hooks of the current runtime's components, by instance id.
struct OwnerHookTable {
    using Map = std::unordered_map<std::uint64_t, std::shared_ptr<OwnerHooks>>;
    std::shared_ptr<Map> byOwner = std::make_shared<Map>();
};

}  // namespace

std::shared_ptr<OwnerHooks> OwnerHooks::For(Component& owner) {
    CancellationToken token = owner.DestroyToken();
    if (token.IsCancellationRequested()) return nullptr;
    auto& table = Runtime::Current().Static<OwnerHookTable>();
    const std::uint64_t id = owner.InstanceId();
    auto& slot = (*table.byOwner)[id];
    if (slot) return slot;
    slot = std::make_shared<OwnerHooks>();
    slot->registration = token.Register([weakTable = std::weak_ptr(table.byOwner), id] {
        std::shared_ptr<OwnerHooks> hooks;
        if (auto map = weakTable.lock()) {
            if (auto it = map->find(id); it != map->end()) {
                // Moved out and erased before a handler runs, so the local pointer keeps the hooks
                // alive and a handler that changes the table does not disturb this callback.
                hooks = std::move(it->second);
                map->erase(it);
            }
        }
        if (!hooks) return;
        // Logged, not thrown: the destruction must go on for everything else.
        RunGuarded([&] {
            hooks->watchers->OnNext(Unit{});
            hooks->watchers->OnCompleted();
        });
        hooks->ties.Dispose();
    });
    return slot;
}

}  // namespace detail

Observable<Unit> OnDestroyAsObservable(Component& component) {
    return Observable<Unit>::Create(
        [target = Handle<Component>(component)](std::shared_ptr<Observer<Unit>> down) {
            // Looked up at subscription, not when the stream is built, since the component may be
            // destroyed in between.
            Component* alive = target.Get();
            auto hooks = alive ? detail::OwnerHooks::For(*alive) : nullptr;
            if (hooks) return hooks->watchers->Subscribe(std::move(down));
            down->OnNext(Unit{});
            down->OnCompleted();
            return Subscription();
        });
}

Observable<Unit> OnDestroyAsObservable(SceneObject& object) {
    return OnDestroyAsObservable(object.GetTransform());
}

}  // namespace Engine
