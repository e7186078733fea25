#pragma once

#include <array>
#include <vector>

#include "engine/input/EventHandlers.h"
#include "engine/input/Input.h"
#include "engine/scene/Handle.h"

namespace Engine {

class Raycaster;
class SceneObject;
class Component;

// Turns the frame's pointer events into handler calls: enter and exit, press, release, click,
// drag (once the finger has moved past the drag threshold) and scroll. Runs in the Input phase,
// right after the device input. Each finger is tracked on its own.
class EventSystem {
public:
    static EventSystem& Current();

    // Screen pixels a finger must move before a drag begins.
    float DragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }
    // While false, pointer events are dropped (the touch blocker switches this).
    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

    void AddRaycaster(Raycaster& raycaster);
    void RemoveRaycaster(Raycaster& raycaster);
    // Every hit at a screen position, best first.
    void RaycastAll(const PointerEventData& pointer, std::vector<RaycastResult>& results);
    // The topmost object under a screen position, or null.
    SceneObject* ObjectAt(glm::vec2 position);

    // The pointer data of a finger that is down, or null.
    const PointerEventData* Pointer(int finger) const;

    void Process(Input& input);

    // The first running component on `object` or its parents that implements H, or null.
    template <class H>
    static H* FindHandler(SceneObject* object, SceneObject** owner = nullptr);

private:
    static constexpr int kMaxFingers = 10;
    void Press(PointerEventData& pointer);
    void Move(PointerEventData& pointer);
    void Release(PointerEventData& pointer, bool canceled);
    void Hover(PointerEventData& pointer, SceneObject* target);
    void Scroll(glm::vec2 position, float delta);
    RaycastResult FirstHit(const PointerEventData& pointer);

    float dragThreshold_ = 10;
    bool enabled_ = true;
    std::vector<Raycaster*> raycasters_;
    std::vector<RaycastResult> hits_;
    std::array<PointerEventData, kMaxFingers> pointers_;
    std::array<bool, kMaxFingers> down_{};
};

}  // namespace Engine

#include "engine/scene/SceneObject.h"

namespace Engine {

template <class H>
H* EventSystem::FindHandler(SceneObject* object, SceneObject** owner) {
    for (SceneObject* o = object; o; o = o->Parent()) {
        if (o->IsDestroyed() || !o->ActiveInHierarchy()) continue;
        for (const auto& component : o->Components()) {
            if (!component->IsActiveAndEnabled()) continue;
            if (auto* handler = dynamic_cast<H*>(component.get())) {
                if (owner) *owner = o;
                return handler;
            }
        }
    }
    return nullptr;
}

}  // namespace Engine
