#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiImage.h"
#include "support/engine/TestRuntime.h"

namespace Testing {

// A real overlay canvas over the default 1080 x 1920 screen at scale 1, so canvas units are
// screen pixels, with its raycaster and the run's event system. Fingers go in through Input.
class WidgetFixture : public ::testing::Test {
protected:
    WidgetFixture() {
        Engine::EventSystem::Current();
        canvasObject = &Engine::SceneObject::CreateWith<Engine::LayoutRect>("Canvas");
        canvas = &canvasObject->AddComponent<Engine::Canvas>();
        canvasObject->AddComponent<Engine::GraphicRaycaster>();
    }

    // A rectangle whose lower left corner sits at (x, y) of its parent's lower left corner.
    static Engine::LayoutRect& Place(Engine::SceneObject& object, float x, float y, float width,
                                     float height) {
        auto& rect = dynamic_cast<Engine::LayoutRect&>(object.GetTransform());
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetPivot({0, 0});
        rect.SetSizeDelta({width, height});
        rect.SetAnchoredPosition({x, y});
        return rect;
    }
    Engine::SceneObject& Box(const std::string& name, float x, float y, float width, float height,
                             Engine::SceneObject* parent = nullptr) {
        Engine::SceneObject& object = Engine::SceneObject::CreateWith<Engine::LayoutRect>(
            name, &(parent ? parent : canvasObject)->GetTransform());
        Place(object, x, y, width, height);
        return object;
    }
    // A box with a plain image that takes touches.
    Engine::UiImage& Panel(const std::string& name, float x, float y, float width, float height,
                           Engine::SceneObject* parent = nullptr) {
        return Box(name, x, y, width, height, parent).AddComponent<Engine::UiImage>();
    }

    void Press(glm::vec2 at, int finger = 0) {
        Engine::Input::Current().QueuePointer(finger, Engine::PointerAction::Down, at);
        rig.Frame();
    }
    void Move(glm::vec2 to, int finger = 0) {
        Engine::Input::Current().QueuePointer(finger, Engine::PointerAction::Move, to);
        rig.Frame();
    }
    void Release(glm::vec2 at, int finger = 0) {
        Engine::Input::Current().QueuePointer(finger, Engine::PointerAction::Up, at);
        rig.Frame();
    }
    // A press and a release over two frames, after a frame that lets the canvas draw.
    void Tap(glm::vec2 at) {
        rig.Frame();
        Press(at);
        Release(at);
    }
    std::string NameAt(glm::vec2 at) {
        Engine::SceneObject* hit = Engine::EventSystem::Current().ObjectAt(at);
        return hit ? hit->Name() : "";
    }

    TestRuntime rig;
    Engine::SceneObject* canvasObject = nullptr;
    Engine::Canvas* canvas = nullptr;
};

}  // namespace Testing
