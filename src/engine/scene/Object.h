#pragma once

#include <memory>
#include <string>

#include "engine/scene/Handle.h"

namespace Engine {

// The base of everything that scenes own and handles point to: scene objects and components.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // A process-unique number, never reused; stable across a run, so it orders contacts.
    std::uint64_t InstanceId() const { return instanceId_; }
    // True from the start of this object's destruction on.
    bool IsDestroyed() const { return destroyed_; }

protected:
    // Destruction has begun: hooks may still run, handles still lead here.
    void BeginDestroy() { destroyed_ = true; }
    // Destruction is over: every handle reads empty from now on.
    void EndDestroy() {
        destroyed_ = true;
        life_->target = nullptr;
    }

private:
    template <class T>
    friend class Handle;
    friend class SceneObject;
    friend class SceneManager;
    std::shared_ptr<detail::Life> life_;
    std::uint64_t instanceId_;
    bool destroyed_ = false;
};

template <class T>
Handle<T>::Handle(T* target) {
    if (target && target->life_ && target->life_->target) {
        life_ = target->life_;
        target_ = target;
    }
}

}  // namespace Engine
