/*
 * Finds the active scene's UI canvas and maps screen pixels onto it. ScreenToCanvas asks GetCanvas
 * for the rectangle on each call, so no pointer is kept across a scene change.
 */
#include "app/common/CoordinateConversion.h"

#include "app/common/AppLayers.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Screen.h"
#include "engine/scene/Transform.h"
#include "engine/ui/LayoutRect.h"

namespace App {

Engine::LayoutRect* CoordinateConversion::GetCanvas() {
    Engine::Scene* scene = Engine::Runtime::Current().Scenes().ActiveScene();
    if (!scene) return nullptr;
    Engine::LayoutRect* canvas = nullptr;
    for (const auto& root : scene->RootObjects()) {
        if (root->Layer() != AppLayers::kUI) continue;
        Engine::Transform* child = root->GetTransform().Find("Canvas");
        // The cast also gives null for a child that bears the name "Canvas" but is no LayoutRect.
        canvas = child ? dynamic_cast<Engine::LayoutRect*>(child) : nullptr;
    }
    return canvas;
}

glm::vec3 CoordinateConversion::ScreenToCanvas(glm::vec3 screenPos) {
    Engine::LayoutRect* canvas = GetCanvas();
    if (!canvas) return glm::vec3(0);
    const Engine::Screen& screen = Engine::Screen::Current();
    const glm::vec2 size = canvas->Size();
    // Scales to the canvas size, then moves the origin to the centre. On a screen 1080 pixels wide
    // with a canvas 720 units wide, x = 810 gives 810 / 1080 * 720 - 360 = 180.
    return {screenPos.x / screen.Width() * size.x - size.x * 0.5f,
            screenPos.y / screen.Height() * size.y - size.y * 0.5f, 0};
}

}  // namespace App
