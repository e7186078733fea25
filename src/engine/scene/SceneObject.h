#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/TypeTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Engine {

class Scene;

// A node of a scene: a name, a tag, a layer, an active switch, one transform and further
// components, and child objects. A scene owns its root objects and an object owns its children
// and components; everything else refers to it through a Handle.
class SceneObject final : public Object {
public:
    // A new object in the scene that is being built, else the active scene, or under `parent`.
    static SceneObject& Create(std::string name, Transform* parent = nullptr);
    // As Create, with a transform of type T (a LayoutRect, say) in place of the plain one.
    template <class T>
    static SceneObject& CreateWith(std::string name, Transform* parent = nullptr);

    // Deferred: the object goes at the end of this frame, after its OnDisable and OnDestroy.
    static void Destroy(SceneObject& object);
    static void Destroy(Component& component);
    // At once; not while the object's own hooks run.
    static void DestroyImmediate(SceneObject& object);
    static void DestroyImmediate(Component& component);

    ~SceneObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    bool HideInHierarchy() const { return hideInHierarchy_; }
    void SetHideInHierarchy(bool hide) { hideInHierarchy_ = hide; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    Scene& GetScene() const { return *scene_; }
    Transform& GetTransform() const { return *transform_; }
    SceneObject* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& result = *component;
        Attach(std::move(component));
        return result;
    }
    // Attaches a component made elsewhere (by a template, say).
    Component& AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_) {
            if (T* typed = As<T>(*component); typed && !component->IsDestroyed()) return typed;
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& component : components_) {
            if (T* typed = As<T>(*component); typed && !component->IsDestroyed()) {
                out.push_back(typed);
            }
        }
    }
    // Depth first, this object first; inactive objects only when asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* found = GetComponent<T>()) return found;
        for (const auto& child : children_) {
            if (auto* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        GetComponents<T>(out);
        for (const auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_) {
            if (auto* found = o->GetComponent<T>()) return found;
        }
        return nullptr;
    }

    // For the template instantiator: an object made held runs no hook until Release(), which
    // wakes the whole tree below it in order, once all its fields are in place.
    static SceneObject& CreateHeld(std::string name, Transform* parent = nullptr);
    template <class T>
    static SceneObject& CreateHeldWith(std::string name, Transform* parent = nullptr);
    void Release();
    bool IsHeld() const;
    // Replaces the plain transform by one of another type, keeping the local pose.
    void ReplaceTransform(std::unique_ptr<Transform> transform);

private:
    // The component as a T, or null. Whether a dynamic type is a T is found by a cast once and
    // then looked up: a failed cast walks the class tree, and the look-ups run every frame. One
    // table a T for the process, as that is a fact of the program; scene objects are only ever
    // touched on the main thread (a table a thread would be set up in every thread's stack).
    template <class T>
    static T* As(Component& component) {
        static TypeTable<bool, 7> isT;
        const bool is = isT.Of(typeid(component),
                               [&component] { return dynamic_cast<T*>(&component) != nullptr; });
        if (!is) return nullptr;
        if constexpr (std::is_base_of_v<Component, T>) {
            return static_cast<T*>(&component);
        } else {
            return dynamic_cast<T*>(&component);
        }
    }

    friend class Scene;
    friend class SceneManager;
    friend class Transform;
    friend class Runtime;
    friend class Component;

    SceneObject(std::string name, Scene& scene, std::unique_ptr<Transform> transform);
    static SceneObject& Make(std::string name, Transform* parent,
                             std::unique_ptr<Transform> transform, bool held);
    void Attach(std::unique_ptr<Component> component);
    // Runs Awake and OnEnable, or OnDisable, wherever this subtree's state calls for it.
    void RefreshActivation();
    void RunDisable();
    void DestroyTree();
    void SetSceneRecursive(Scene& scene);
    void MoveUnder(SceneObject* parent);
    void NotifyChildrenChanged();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool held_ = false;
    bool hideInHierarchy_ = false;
    Scene* scene_;
    SceneObject* parent_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<SceneObject>> children_;
};

template <class T>
SceneObject& SceneObject::CreateWith(std::string name, Transform* parent) {
    return Make(std::move(name), parent, std::make_unique<T>(), false);
}

template <class T>
SceneObject& SceneObject::CreateHeldWith(std::string name, Transform* parent) {
    return Make(std::move(name), parent, std::make_unique<T>(), true);
}

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace Engine
