#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/TypeName.h"
#include "engine/scene/SceneObject.h"
#include "orvenna/base/Service.h"

namespace Orvenna::Base::Service {

// A service class: one that implements IService of itself or of an abstract service it stands in
// for (an implementation registered under its abstract base's key).
template <class T>
concept ServiceType = std::is_class_v<T> && std::derived_from<T, IServiceObject>;

// The one registry through which everything reaches a service. The first Get of a type makes the
// service and keeps it for the rest of the run: a plain service through its default constructor,
// a scene-object service as a component on a new hidden object "__" + key that survives scene
// changes. An entry changes only through Add. The registry is per run: a new run starts empty.
// Main thread only.
class ServiceLocator {
public:
    ServiceLocator() = delete;

    // The registered T, made and registered on first use. Null when the key holds an object that
    // is not a T, when making it failed (the next call tries again), or, for a scene-object
    // service, while a live object of that type exists that the registry does not hold.
    template <ServiceType T>
    static T* Get() {
        const std::string& key = GetKey<T>();
        bool found = false;
        IServiceObject* registered = Find(key, found);
        if (found) return dynamic_cast<T*>(registered);
        T* made = Create<T>();
        Add<T>(made);
        return made;
    }

    // A new, unregistered T, or null when making it failed (any exception is swallowed).
    template <ServiceType T>
    static T* Create() {
        try {
            if constexpr (std::derived_from<T, Engine::Component>) {
                return CreateSceneObjectService<T>();
            } else {
                return CreateService<T>();
            }
        } catch (...) {
            return nullptr;
        }
    }

    // A new T from its default constructor, kept alive by the registry until the run ends even
    // when it is never registered. Exceptions pass to the caller.
    template <ServiceType T>
    static T* CreateService() {
        if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>) {
            throw Engine::InvalidOperationException("The service " + GetKey<T>() +
                                                    " cannot be made by its default constructor.");
        } else {
            auto service = std::make_unique<T>();
            T* result = service.get();
            Keep(std::move(service));
            return result;
        }
    }

    // The component of a new hidden, persistent object, or null when an active object carrying a
    // T (or a type derived from it) exists in a loaded scene already. The component's Awake runs
    // before the object is made persistent and hidden.
    template <ServiceType T>
        requires std::derived_from<T, Engine::Component>
    static T* CreateSceneObjectService() {
        if (ActiveComponentExists([](const Engine::SceneObject& object) {
                return object.GetComponentInChildren<T>() != nullptr;
            }))
            return nullptr;
        if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>) {
            throw Engine::InvalidOperationException("The service " + GetKey<T>() +
                                                    " cannot be made by its default constructor.");
        } else {
            Engine::SceneObject& object = Engine::SceneObject::Create("__" + GetKey<T>());
            T& component = object.AddComponent<T>();
            Persist(object);
            return &component;
        }
    }

    // The key of T: its full name, namespaces joined by dots, "Orvenna.AV.AudioService".
    template <ServiceType T>
    static const std::string& GetKey() {
        return Engine::DottedTypeName<T>();
    }

    // Registers the service under T's key; null does nothing. A service it replaces is disposed
    // and its scene object destroyed.
    template <ServiceType T>
    static void Add(T* service) {
        Add<T>(GetKey<T>(), service);
    }
    template <ServiceType T>
    static void Add(const std::string& key, T* service) {
        if (!service) return;
        AddInternal(key, service->AsService());
    }

    // Disposes a service and destroys its scene object (deferred to the frame's end) when it has
    // one that is not destroyed yet.
    static void DestroyService(IServiceObject* service);

private:
    // The registered object, or null when the key is free or its scene object is gone; `found`
    // tells the two apart.
    static IServiceObject* Find(const std::string& key, bool& found);
    static void AddInternal(const std::string& key, IServiceObject* service);
    static void Keep(std::unique_ptr<IServiceObject> service);
    static bool ActiveComponentExists(bool (*holds)(const Engine::SceneObject&));
    static void Persist(Engine::SceneObject& object);
};

}  // namespace Orvenna::Base::Service
