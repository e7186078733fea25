/*
 * Gives each debug element a layout rectangle as it is added, and hangs new objects in the
 * service's hierarchy. In AddUI the object is created first, its element's Awake runs inside
 * AddComponent, and only then is it placed.
 */
#include "orvenna/base/debug-menu/UIDebugElement.h"

#include "orvenna/base/ServiceLocator.h"
#include "orvenna/base/debug-menu/DebugMenuService.h"

namespace Orvenna::Base::DebugMenu {

Engine::Canvas* UIDebugElement::Canvas() const {
    return Service().DebugMenuCanvas();
}

void UIDebugElement::Awake() {
    auto* rect = dynamic_cast<Engine::LayoutRect*>(&GetTransform());
    // Objects from NewElementObject already carry a LayoutRect; one created with another transform
    // has it replaced here, before rt_ is bound.
    if (!rect) {
        Owner().ReplaceTransform(std::make_unique<Engine::LayoutRect>());
        rect = &dynamic_cast<Engine::LayoutRect&>(GetTransform());
    }
    rt_ = Engine::Handle<Engine::LayoutRect>(rect);
}

DebugMenuService& UIDebugElement::Service() {
    return *Service::ServiceLocator::Get<DebugMenuService>();
}

namespace Detail {

Engine::SceneObject& NewElementObject(const std::string& name) {
    return Engine::SceneObject::CreateWith<Engine::LayoutRect>(name);
}

void PlaceElement(Engine::SceneObject& object, Engine::Component* parent) {
    DebugMenuService& service = *Service::ServiceLocator::Get<DebugMenuService>();
    service.AddToHierarchy(object, parent ? &parent->Owner() : nullptr);
}

}  // namespace Detail

}  // namespace Orvenna::Base::DebugMenu
