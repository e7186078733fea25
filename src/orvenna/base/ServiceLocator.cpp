/*
 * Holds the state behind the locator's templates: a registry among the run's statics that maps
 * keys to services and separately owns the plain ones. Get asks Find first; for a free key it
 * makes the service, using Keep for a plain one or ActiveComponentExists and Persist for a
 * component, and then registers it through AddInternal. Map entries do not own what they point to.
 */
#include "orvenna/base/ServiceLocator.h"

#include <map>
#include <vector>

#include "engine/scene/Runtime.h"
#include "orvenna/base/Disposable.h"

namespace Orvenna::Base::Service {

namespace {

struct Entry {
    // For a component this pointer may outlive its object, so the handle below must be checked
    // before it is followed.
    IServiceObject* service = nullptr;
    // Set for a scene-object service: the component may be destroyed by others.
    Engine::Handle<Engine::Component> component;
    bool isComponent = false;
};

struct ServiceRegistry {
    // Plain services go with the run, newest first.
    ~ServiceRegistry() {
        while (!owned.empty()) owned.pop_back();
    }
    std::map<std::string, Entry, std::less<>> services;
    // Nothing leaves this list before the run's registry goes, so a plain service that was
    // replaced is disposed but its memory stays valid for callers still holding the pointer.
    std::vector<std::unique_ptr<IServiceObject>> owned;
};

ServiceRegistry& Current() {
    return Engine::Runtime::Current().Static<ServiceRegistry>();
}

}  // namespace

IServiceObject* ServiceLocator::Find(const std::string& key, bool& found) {
    ServiceRegistry& registry = Current();
    auto it = registry.services.find(key);
    found = it != registry.services.end();
    if (!found) return nullptr;
    const Entry& entry = it->second;
    // Here `found` is already true, so Get returns null for a destroyed component instead of
    // making another; a later Add can fill the key again.
    if (entry.isComponent && !entry.component.IsAlive()) return nullptr;
    return entry.service;
}

void ServiceLocator::AddInternal(const std::string& key, IServiceObject* service) {
    if (!service) return;
    ServiceRegistry& registry = Current();
    Entry entry;
    entry.service = service;
    if (auto* component = dynamic_cast<Engine::Component*>(service)) {
        entry.isComponent = true;
        entry.component = component;
    }
    auto it = registry.services.find(key);
    if (it != registry.services.end()) {
        Entry previous = it->second;
        // The entry of a destroyed component is simply overwritten, since even the casts in
        // DestroyService would read a dead object. Adding the same service again must not dispose
        // it, hence the pointer comparison.
        if (!previous.isComponent || previous.component.IsAlive()) {
            if (previous.service != service) DestroyService(previous.service);
        }
        it->second = entry;
        return;
    }
    registry.services.emplace(key, entry);
}

// Dispose comes first, while the service still has its scene object. The registry is not touched:
// the key keeps its entry, and a plain service stays in `owned`.
void ServiceLocator::DestroyService(IServiceObject* service) {
    if (!service) return;
    if (auto* disposable = dynamic_cast<IDisposable*>(service)) disposable->Dispose();
    if (auto* component = dynamic_cast<Engine::Component*>(service)) {
        if (!component->IsDestroyed() && component->HasOwner())
            Engine::SceneObject::Destroy(component->Owner());
    }
}

void ServiceLocator::Keep(std::unique_ptr<IServiceObject> service) {
    Current().owned.push_back(std::move(service));
}

// Only root objects are handed to `holds`, which has to look through the children itself, as the
// lambda in CreateSceneObjectService does.
bool ServiceLocator::ActiveComponentExists(bool (*holds)(const Engine::SceneObject&)) {
    Engine::SceneManager& scenes = Engine::Runtime::Current().Scenes();
    auto search = [&](const Engine::Scene& scene) {
        if (!scene.IsLoaded()) return false;
        for (const auto& root : scene.RootObjects()) {
            if (!root->IsDestroyed() && holds(*root)) return true;
        }
        return false;
    };
    for (int i = 0; i < scenes.SceneCount(); ++i) {
        if (search(scenes.GetSceneAt(i))) return true;
    }
    // The persistent scene is searched separately from the indexed ones, so that components made
    // persistent earlier count as existing too.
    return search(scenes.PersistentScene());
}

void ServiceLocator::Persist(Engine::SceneObject& object) {
    Engine::Runtime::Current().Scenes().MakePersistent(object);
    object.SetHideInHierarchy(true);
}

}  // namespace Orvenna::Base::Service
