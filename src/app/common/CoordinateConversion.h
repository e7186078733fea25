#pragma once

#include <glm/vec3.hpp>

namespace Engine {
class LayoutRect;
}

namespace App {

// Screen points to positions on the game's UI canvas.
class CoordinateConversion {
public:
    // The rectangle of the child "Canvas" of the last root of the active scene that is in the UI
    // layer; null when there is no such root, or that root has no such child.
    static Engine::LayoutRect* GetCanvas();
    // A screen point (pixels, origin bottom left) as a position relative to the canvas centre,
    // in canvas units; (0, 0, 0) without a canvas.
    static glm::vec3 ScreenToCanvas(glm::vec3 screenPos);
};

}  // namespace App
