#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/SceneObject.h"

namespace Engine {

// The float fields of components that clips may animate, by "Type.field" (a per-run static).
// Each entry finds its component on an object and reads and writes the value.
class AnimationProperties {
public:
    struct Entry {
        std::string name;  // "Type.field"
        std::function<Component*(const SceneObject&)> find;
        std::function<float(Component&)> get;
        std::function<void(Component&, float)> set;
    };

    static AnimationProperties& Current();

    // Registers (or replaces) `typeName.field` for components of type T.
    template <class T, class Get, class Set>
    void Register(std::string_view typeName, std::string_view field, Get get, Set set) {
        Entry entry;
        entry.name = std::string(typeName) + "." + std::string(field);
        entry.find = [](const SceneObject& object) -> Component* {
            return object.GetComponent<T>();
        };
        entry.get = [get](Component& c) -> float { return get(static_cast<T&>(c)); };
        entry.set = [set](Component& c, float v) { set(static_cast<T&>(c), v); };
        Add(std::move(entry));
    }
    // nullptr when nothing is registered under the name.
    const Entry* Find(std::string_view name) const;

private:
    void Add(Entry entry);
    std::vector<Entry> entries_;
};

}  // namespace Engine
