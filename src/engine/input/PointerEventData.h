#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Handle.h"

namespace Engine {

class SceneObject;
class Raycaster;

// One hit of a pointer ray: a UI element or a collider. Results are ordered best first.
struct RaycastResult {
    Handle<SceneObject> object;
    Raycaster* module = nullptr;
    float distance = 0;  // along the camera ray, for 3D hits
    int sortingLayer = 0;
    int sortingOrder = 0;  // the canvas's order
    int depth = 0;         // draw order inside a canvas; higher is on top
    glm::vec2 screenPosition{0};
    glm::vec3 worldPosition{0};
    glm::vec3 worldNormal{0};

    bool IsValid() const { return object.IsAlive(); }
};

// What the event system knows of one finger, handed to every handler it calls.
struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0};
    glm::vec2 delta{0};
    glm::vec2 pressPosition{0};
    glm::vec2 scrollDelta{0};
    double clickTime = 0;  // unscaled seconds of the last click
    int clickCount = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    // Set by a handler that has dealt with the event.
    bool used = false;

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Handle<SceneObject> pointerEnter;
    Handle<SceneObject> pointerPress;     // the object that handled the press
    Handle<SceneObject> rawPointerPress;  // the object under the finger at the press
    Handle<SceneObject> pointerDrag;      // the object that receives the drag

    void Use() { used = true; }
};

}  // namespace Engine
