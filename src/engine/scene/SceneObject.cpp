/*
 * Keeps the object tree and drives component hooks through creation, activation and destruction. A
 * parent owns its children, a scene owns its roots, and an object owns its components, with the
 * transform in the first slot. Creation, SetActive, Release and added components all lead to
 * RefreshActivation, which compares the wanted state with each component's flags and calls the
 * hooks that are due. Destruction runs its own hook passes and then hands the memory to the
 * runtime's graveyard. Hooks can change the tree while it is being walked, so flags are set before
 * a hook is called and checked again after it.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>

#include "engine/core/Exception.h"
#include "engine/core/Guarded.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"

namespace Engine {

SceneObject::SceneObject(std::string name, Scene& scene, std::unique_ptr<Transform> transform)
    : name_(std::move(name)), scene_(&scene) {
    // The raw pointer is taken before ownership moves into components_. The transform stays the
    // front entry, which ReplaceTransform relies on.
    transform_ = transform.get();
    transform->owner_ = this;
    components_.push_back(std::move(transform));
}

SceneObject::~SceneObject() {
    // Children first, then components, each marked so that no handle leads into freed memory.
    children_.clear();
    components_.clear();
}

SceneObject& SceneObject::Create(std::string name, Transform* parent) {
    return Make(std::move(name), parent, std::make_unique<Transform>(), false);
}

// No component hook runs on the new object until Release, so it can be filled and configured
// first.
SceneObject& SceneObject::CreateHeld(std::string name, Transform* parent) {
    return Make(std::move(name), parent, std::make_unique<Transform>(), true);
}

// A parent decides the scene; without one the object joins the scene being built, else the active
// one. The object is linked into the tree before activation because ActiveInHierarchy and IsHeld
// walk up through parent_: under an inactive or held parent, no Awake runs yet.
SceneObject& SceneObject::Make(std::string name, Transform* parent,
                               std::unique_ptr<Transform> transform, bool held) {
    Runtime& runtime = Runtime::Current();
    Scene* scene = parent ? &parent->Owner().GetScene() : runtime.Scenes().TargetScene();
    if (!scene) throw InvalidOperationException("There is no loaded scene to put a new object in.");
    if (parent && parent->Owner().IsDestroyed()) {
        throw InvalidOperationException("A new object cannot be put under a destroyed parent.");
    }
    std::unique_ptr<SceneObject> object(
        new SceneObject(std::move(name), *scene, std::move(transform)));
    object->held_ = held;
    SceneObject& result = *object;
    if (parent) {
        result.parent_ = &parent->Owner();
        parent->Owner().children_.push_back(std::move(object));
    } else {
        scene->roots_.push_back(std::move(object));
    }
    // Awake may destroy the new object at once. The reference still holds until the frame's end,
    // because destroyed objects are buried, not freed.
    result.RefreshActivation();
    if (result.parent_) result.parent_->NotifyChildrenChanged();
    return result;
}

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (!o->activeSelf_) return false;
    }
    // A destroyed object counts as inactive even though activeSelf_ may still be set.
    return !IsDestroyed();
}

// A hold covers the whole subtree, so a child made normally under a held object waits too.
bool SceneObject::IsHeld() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (o->held_) return true;
    }
    return false;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // While the object or an ancestor is held this does nothing; the new flag then takes effect on
    // release.
    RefreshActivation();
}

// Lifts this object's own hold only. If an ancestor is held as well, the hooks wait until that one
// is released too.
void SceneObject::Release() {
    if (!held_) return;
    held_ = false;
    RefreshActivation();
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
    Component& result = *component;
    Attach(std::move(component));
    return result;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    if (IsDestroyed())
        throw InvalidOperationException("A component cannot be added to a destroyed object.");
    // Catches types derived from Transform too, so that components_ cannot hold a second one
    // beside transform_.
    if (dynamic_cast<Transform*>(component.get())) {
        throw InvalidOperationException("An object has one transform; use ReplaceTransform.");
    }
    // Set before activation, so that Awake and OnEnable can already reach their object.
    component->owner_ = this;
    components_.push_back(std::move(component));
    RefreshActivation();
}

void SceneObject::ReplaceTransform(std::unique_ptr<Transform> transform) {
    if (IsDestroyed())
        throw InvalidOperationException("A destroyed object's transform cannot change.");
    transform->localPosition_ = transform_->localPosition_;
    transform->localRotation_ = transform_->localRotation_;
    transform->localScale_ = transform_->localScale_;
    transform->owner_ = this;
    // Carried over so that Awake does not run again on an object already awake. With running_
    // false, the refresh at the end registers the new transform and calls its OnEnable if the
    // object is active.
    transform->awoken_ = transform_->awoken_;
    transform->running_ = false;
    Runtime::Current().Unregister(*transform_);
    transform_->BeginDestroy();
    transform_->EndDestroy();
    // The old transform is moved out of the front slot before the new one takes it, and stays in
    // memory until the frame's end.
    Runtime::Current().Bury(std::move(components_.front()));
    transform_ = transform.get();
    components_.front() = std::move(transform);
    transform_->MarkWorldDirty();
    RefreshActivation();
}

// Can be called again at any time: a component whose flags already match its state gets no hook.
// Own components come before children, so a parent's Awake and OnEnable precede those of its
// children.
void SceneObject::RefreshActivation() {
    if (IsDestroyed() || IsHeld()) return;
    Runtime& runtime = Runtime::Current();
    // Indices, not iterators: hooks may add components and children as they run.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->IsDestroyed()) continue;
        // Asked anew for each component, since the hook of an earlier one may have deactivated the
        // object.
        if (ActiveInHierarchy()) {
            if (!c->awoken_) {
                // Set before the call, so that a refresh started inside Awake, for instance by
                // adding a component, does not run it a second time.
                c->awoken_ = true;
                RunGuarded([c] { c->Awake(); });
                if (IsDestroyed()) return;
                if (c->IsDestroyed() || !ActiveInHierarchy()) continue;
            }
            // Read after Awake: a component that clears its own enabled_ there is not registered
            // and gets no OnEnable.
            if (c->enabled_ && !c->running_) {
                // Marked and registered before OnEnable, so that if the hook deactivates the
                // object, the nested refresh sees it running and calls OnDisable.
                c->running_ = true;
                runtime.Register(*c);
                if (!c->started_) runtime.QueueStart(*c);
                RunGuarded([c] { c->OnEnable(); });
                if (IsDestroyed()) return;
            } else if (!c->enabled_ && c->running_) {
                c->running_ = false;
                runtime.Unregister(*c);
                RunGuarded([c] { c->OnDisable(); });
                if (IsDestroyed()) return;
            }
        } else if (c->running_) {
            c->running_ = false;
            runtime.Unregister(*c);
            RunGuarded([c] { c->OnDisable(); });
            if (IsDestroyed()) return;
        }
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        SceneObject* child = children_[i].get();
        child->RefreshActivation();
        if (IsDestroyed()) return;
    }
}

// A separate path from RefreshActivation, which returns at once for objects already marked
// destroyed. Only running components get OnDisable, so one that was disabled before gets no second
// call.
void SceneObject::RunDisable() {
    Runtime& runtime = Runtime::Current();
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->running_) continue;
        c->running_ = false;
        runtime.Unregister(*c);
        RunGuarded([c] { c->OnDisable(); });
    }
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->RunDisable();
}

// Works in passes over the whole tree, so every OnDisable comes before the first OnDestroy. For P
// with child C: P and C are marked, P then C is disabled, P then C gets OnDestroy, and EndDestroy
// reaches C before P. The tree is not unlinked or freed here; the caller takes it out of its list
// and buries it.
void SceneObject::DestroyTree() {
    if (IsDestroyed()) return;
    // Marked first, so that a hook that destroys this tree again does nothing.
    auto mark = [](SceneObject& root, auto& self) -> void {
        root.BeginDestroy();
        for (auto& c : root.components_) c->BeginDestroy();
        for (auto& child : root.children_) self(*child, self);
    };
    mark(*this, mark);
    RunDisable();
    auto destroyHooks = [](SceneObject& root, auto& self) -> void {
        for (std::size_t i = 0; i < root.components_.size(); ++i) {
            Component* c = root.components_[i].get();
            // A component that never woke gets no OnDestroy, but its destroySource_ is cancelled
            // all the same.
            if (c->awoken_) RunGuarded([c] { c->OnDestroy(); });
            if (c->destroySource_) c->destroySource_->Cancel();
        }
        for (std::size_t i = 0; i < root.children_.size(); ++i) self(*root.children_[i], self);
    };
    destroyHooks(*this, destroyHooks);
    auto end = [](SceneObject& root, auto& self) -> void {
        for (auto& c : root.components_) c->EndDestroy();
        for (auto& child : root.children_) self(*child, self);
        root.EndDestroy();
    };
    end(*this, end);
}

// Only queues: the object stays alive and in the tree until the runtime reaches its deferred
// destruction.
void SceneObject::Destroy(SceneObject& object) {
    Runtime::Current().QueueDestroy(object);
}

void SceneObject::Destroy(Component& component) {
    Runtime::Current().QueueDestroy(component);
}

void SceneObject::DestroyImmediate(SceneObject& object) {
    if (object.IsDestroyed()) return;
    // Runs before the unlinking, so the hooks still see the object in its place. Its entry is
    // looked up afterwards because those hooks may have changed the sibling list.
    object.DestroyTree();
    auto& siblings = object.parent_ ? object.parent_->children_ : object.scene_->roots_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [&](const auto& sibling) { return sibling.get() == &object; });
    if (it != siblings.end()) {
        // Moved to the graveyard before the erase, so the entry erased is empty and object can
        // still be read below.
        Runtime::Current().Bury(std::move(*it));
        siblings.erase(it);
    }
    if (object.parent_) object.parent_->NotifyChildrenChanged();
}

void SceneObject::NotifyChildrenChanged() {
    // Children can be destroyed while their parent is itself going away; a parent already marked
    // is not told.
    if (IsDestroyed()) return;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->running_) RunGuarded([c] { c->OnTransformChildrenChanged(); });
    }
}

void SceneObject::DestroyImmediate(Component& component) {
    if (component.IsDestroyed()) return;
    SceneObject& owner = component.Owner();
    if (&component == owner.transform_) {
        throw InvalidOperationException(
            "A transform cannot be removed; destroy its object instead.");
    }
    // Marked first so that a repeated call from its own hooks returns early. The rest follows the
    // order of DestroyTree for a single component: disable, destroy, cancel, end.
    component.BeginDestroy();
    Runtime& runtime = Runtime::Current();
    if (component.running_) {
        component.running_ = false;
        runtime.Unregister(component);
        RunGuarded([&] { component.OnDisable(); });
    }
    if (component.awoken_) RunGuarded([&] { component.OnDestroy(); });
    if (component.destroySource_) component.destroySource_->Cancel();
    component.EndDestroy();
    auto it = std::find_if(owner.components_.begin(), owner.components_.end(),
                           [&](const auto& c) { return c.get() == &component; });
    if (it != owner.components_.end()) {
        // The component may be the one whose code is running now, so its memory has to outlast
        // this call.
        runtime.Bury(std::move(*it));
        owner.components_.erase(it);
    }
}

void SceneObject::SetSceneRecursive(Scene& scene) {
    scene_ = &scene;
    for (auto& child : children_) child->SetSceneRecursive(scene);
}

// A null parent makes the object a root of the scene it is already in. It is appended last, even
// under the same parent: moving A within [A, B, C] gives [B, C, A].
void SceneObject::MoveUnder(SceneObject* parent) {
    auto& from = parent_ ? parent_->children_ : scene_->roots_;
    auto it =
        std::find_if(from.begin(), from.end(), [&](const auto& o) { return o.get() == this; });
    if (it == from.end()) return;
    std::unique_ptr<SceneObject> self = std::move(*it);
    from.erase(it);
    SceneObject* previous = parent_;
    parent_ = parent;
    if (parent) {
        // The whole subtree takes the new parent's scene, so that scene_ agrees throughout one
        // tree.
        SetSceneRecursive(*parent->scene_);
        parent->children_.push_back(std::move(self));
    } else {
        scene_->roots_.push_back(std::move(self));
    }
    // Told once both lists are final, so the hooks see the finished move.
    if (previous) previous->NotifyChildrenChanged();
    if (parent) parent->NotifyChildrenChanged();
}

}  // namespace Engine
