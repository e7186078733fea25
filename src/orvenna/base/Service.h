#pragma once

#include "engine/scene/Component.h"

namespace Orvenna::Base::Service {

// What the service locator keeps: every service, seen without its key type.
class IServiceObject {
public:
    virtual ~IServiceObject() = default;
};

// A service reached through the locator under the key of T, the service itself or the abstract
// service it implements.
template <class T>
class IService : public virtual IServiceObject {
public:
    // This service as its key type.
    virtual T* AsService() = 0;
};

// The base of plain-object services: `class AudioService : public Service<AudioService>`.
template <class T>
class Service : public IService<T> {
public:
    T* AsService() override { return &dynamic_cast<T&>(*this); }
};

// The base of services that live as a component on a hidden scene object that survives every
// scene change, and so receive the engine's frame, pause, focus and quit hooks.
template <class T>
class SceneObjectService : public Engine::Component, public IService<T> {
public:
    T* AsService() override { return &dynamic_cast<T&>(*this); }
};

}  // namespace Orvenna::Base::Service
