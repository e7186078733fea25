/*
 * Finds or builds the touch surface and turns its pointer events into streams of points. Instance
 * searches the scenes on every call and caches nothing; a surface it has built is found again by
 * its layer. The handlers add offset_, worked out once in Awake, and publish press, drag and
 * release as they come, but a click only if it landed near the press.
 */
#include "app/views/TouchManager.h"

#include <glm/geometric.hpp>

#include "app/common/AppLayers.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Exception.h"
#include "engine/input/PointerEventData.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Screen.h"
#include "engine/scene/Transform.h"

namespace App::Views {

namespace {

// Depth first, the object itself before its children, so a tagged parent wins over a tagged
// descendant.
Engine::SceneObject* FindTagged(Engine::Transform& at, std::string_view tag) {
    if (at.Owner().CompareTag(tag)) return &at.Owner();
    for (int i = 0; i < at.ChildCount(); ++i) {
        if (auto* found = FindTagged(at.GetChild(i), tag)) return found;
    }
    return nullptr;
}

Engine::SceneObject* FindTagged(std::string_view tag) {
    Engine::SceneManager& scenes = Engine::Runtime::Current().Scenes();
    for (int s = 0; s < scenes.SceneCount(); ++s) {
        for (const auto& root : scenes.GetSceneAt(s).RootObjects()) {
            if (auto* found = FindTagged(root->GetTransform(), tag)) return found;
        }
    }
    return nullptr;
}

}  // namespace

TouchManager* TouchManager::Instance() {
    Engine::SceneObject* environment = FindTagged(ENVIRONMENT);
    if (!environment) {
        throw Engine::NullReferenceException("no object is tagged \"Environment\"");
    }
    Engine::Transform* camera = nullptr;
    Engine::Transform& env = environment->GetTransform();
    for (int i = 0; i < env.ChildCount() && !camera; ++i) {
        if (env.GetChild(i).Owner().Name() == "GameCamera") camera = &env.GetChild(i);
    }
    if (!camera) throw Engine::NullReferenceException("\"Environment\" has no child GameCamera");
    for (int i = 0; i < camera->ChildCount(); ++i) {
        Engine::SceneObject& child = camera->GetChild(i).Owner();
        // The layer alone decides: the search ends at this child whether or not it has the
        // component.
        if (child.Layer() == AppLayers::kTouch) return child.GetComponent<TouchManager>();
    }
    Engine::SceneObject& surface = Engine::SceneObject::Create("TouchManager", camera);
    auto& manager = surface.AddComponent<TouchManager>();
    auto& box = surface.AddComponent<Engine::BoxCollider>();
    box.SetSize({30, 40, 1});
    box.SetIsTrigger(true);
    // The next Instance call knows the surface by this layer and would otherwise make another.
    surface.SetLayer(AppLayers::kTouch);
    surface.GetTransform().SetLocalPosition({0, 0, 8});
    return &manager;
}

void TouchManager::Awake() {
    const Engine::Screen& screen = Engine::Screen::Current();
    // With a height of 2000 and a safe area from y = 100 this gives 900: a finger at 300 becomes
    // 1200, which is 200 above the centre at 1000, just as the finger is 200 above the safe edge.
    offset_ = {0, screen.Height() * 0.5f - screen.SafeArea().y};
}

void TouchManager::OnPointerDown(Engine::PointerEventData& data) {
    startPos_ = data.position + offset_;
    onTouchBegan_.OnNext(startPos_);
}

void TouchManager::OnDrag(Engine::PointerEventData& data) {
    onTouchUpdate_.OnNext(data.position + offset_);
}

void TouchManager::OnPointerUp(Engine::PointerEventData& data) {
    onTouchEnded_.OnNext(data.position + offset_);
}

void TouchManager::OnPointerClick(Engine::PointerEventData& data) {
    const glm::vec2 at = data.position + offset_;
    // Both points carry the offset, so it cancels out. A click 2 right and 2 up of the press is
    // 2.83 away and a tap; 3 right and 1 up is 3.16 and dropped.
    if (glm::distance(at, startPos_) > kTapSlop) return;
    onTap_.OnNext(at);
}

}  // namespace App::Views

ENGINE_REGISTER_COMPONENT(App::Views::TouchManager);
