#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/CancellationToken.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"

namespace Engine {

class SceneObject;
class Transform;
class Runtime;

// Behaviour attached to a scene object. The engine calls the hooks below; a component overrides
// those it needs. The three per-frame hooks cost nothing when not overridden: the engine drops a
// component from a hook's list the first time the empty default runs, so an override must never
// call Component's own FixedUpdate, Update or LateUpdate.
//
// Order for one component: Awake (when its object is first active), OnEnable, Start (before its
// first FixedUpdate or Update), then per frame FixedUpdate (each physics step), Update, LateUpdate;
// OnDisable whenever it stops being active and enabled; OnDestroy once, last.
class Component : public Object, public FieldList {
public:
    Component() = default;
    ~Component() override;

    SceneObject& Owner() const { return *owner_; }
    bool HasOwner() const { return owner_ != nullptr; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    // A component's own switch; it runs only while it is enabled and its object active.
    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool HasAwoken() const { return awoken_; }

    // Cancelled when this component is destroyed. Work started by a component passes it on.
    CancellationToken DestroyToken();

    template <class T>
    T* GetComponent() const;

    void DescribeFields(FieldVisitor&) override {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    // A child was added to, moved from or destroyed under this component's object.
    virtual void OnTransformChildrenChanged() {}

private:
    friend class SceneObject;
    friend class Runtime;
    friend class CallbackLists;

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool running_ = false;  // OnEnable has run and OnDisable not since
    // Hooks found empty: bit 0 FixedUpdate, 1 Update, 2 LateUpdate.
    std::uint8_t emptyHooks_ = 0;
    int listIndex_[3] = {-1, -1, -1};
    std::unique_ptr<CancellationTokenSource> destroySource_;
};

}  // namespace Engine
