#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutRect.h"

namespace Engine {
class Canvas;
}

namespace Orvenna::Base::DebugMenu {

class DebugMenuService;

// The base of every piece of the debug interface: a component that puts its engine widgets on
// its own object when it is added (Awake). Overrides run this base step first.
class UIDebugElement : public Engine::Component {
public:
    Engine::LayoutRect& Rt() const { return *rt_; }
    // The canvas the debug interface is drawn on: the service's, or null before it exists.
    virtual Engine::Canvas* Canvas() const;
    void Awake() override;

protected:
    static DebugMenuService& Service();

private:
    Engine::Handle<Engine::LayoutRect> rt_;
};

// Builds one element; used once.
template <class T>
class IUIDebugBuilder {
public:
    virtual ~IUIDebugBuilder() = default;
    // Null parent: under the service's own hidden object.
    virtual T& Build(Engine::Component* parent) = 0;
};

template <class T>
class UIDebugBuilder : public IUIDebugBuilder<T> {
public:
    // Build, then the element's object takes `name`.
    T& Build(const std::string& name, Engine::Component* parent) {
        T& built = this->Build(parent);
        built.Owner().SetName(name);
        return built;
    }
    using IUIDebugBuilder<T>::Build;
};

namespace Detail {
Engine::SceneObject& NewElementObject(const std::string& name);
void PlaceElement(Engine::SceneObject& object, Engine::Component* parent);
}  // namespace Detail

// A new object `name` carrying the element U (whose Awake runs at once), under `parent`'s object,
// or under the service's hidden object when there is no parent.
template <class U>
U& AddUI(const std::string& name, Engine::Component* parent) {
    Engine::SceneObject& object = Detail::NewElementObject(name);
    U& element = object.AddComponent<U>();
    Detail::PlaceElement(object, parent);
    return element;
}

}  // namespace Orvenna::Base::DebugMenu
