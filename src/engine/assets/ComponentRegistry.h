#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/TypeName.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Engine {

// Component types by name, for templates and for copying live trees. Filled by static
// initialisers (ENGINE_REGISTER_COMPONENT in any .cpp), so it is process-wide and complete before
// main() runs; it holds no per-run state.
//
// A type is found by its full name ("App::Car") or by its short name ("Car") while only one
// registered type has that short name.
class ComponentRegistry {
public:
    using Factory = std::unique_ptr<Component> (*)();
    struct Entry {
        std::string name;  // full name, namespaces joined by "::"
        std::string shortName;
        const std::type_info* type = nullptr;
        Factory make = nullptr;
        bool isTransform = false;  // a Transform subclass; an object's transform, not an extra
    };

    static ComponentRegistry& Instance();

    // A second registration of the same type is ignored; a different type under a name that is
    // taken already is reported to the log and not added.
    void Add(Entry entry);

    // The entry of that full or short name; nullptr when unknown. `ambiguous` (if given) is set
    // to the full names sharing a short name when that is why nothing was found.
    const Entry* Find(std::string_view name, std::string* ambiguous = nullptr) const;
    // The entry of exactly that type (not of a base); nullptr when it is not registered.
    const Entry* Find(const std::type_info& type) const;

    template <class T>
    static bool Register() {
        static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
        static_assert(std::is_default_constructible_v<T>, "a registered component needs T()");
        Instance().Add({TypeName<T>(), std::string(), &typeid(T),
                        []() -> std::unique_ptr<Component> { return std::make_unique<T>(); },
                        std::is_base_of_v<Transform, T>});
        return true;
    }

private:
    std::vector<std::unique_ptr<Entry>> entries_;
};

#define ENGINE_REGISTRY_CONCAT2(a, b) a##b
#define ENGINE_REGISTRY_CONCAT(a, b) ENGINE_REGISTRY_CONCAT2(a, b)

// Registers a component type under its full name and its short one. Use at namespace scope in a
// .cpp file that the program links: ENGINE_REGISTER_COMPONENT(App::Car);
#define ENGINE_REGISTER_COMPONENT(Type)                                                 \
    namespace {                                                                         \
    [[maybe_unused]] const bool ENGINE_REGISTRY_CONCAT(registeredComponent, __LINE__) = \
        ::Engine::ComponentRegistry::Register<Type>();                                  \
    }                                                                                   \
    static_assert(true, "")

}  // namespace Engine
