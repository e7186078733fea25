#pragma once

#include <string>

#include "engine/core/Exception.h"
#include "engine/core/TypeName.h"
#include "orvenna/base/ServiceLocator.h"

namespace Orvenna::GameFramework {

// The registered service T; throws InvalidOperationException when it cannot be had.
template <class T>
T& RequireService() {
    T* service = Base::Service::ServiceLocator::Get<T>();
    if (!service) {
        throw Engine::InvalidOperationException(
            "The service " + std::string(Engine::TypeName<T>()) + " is not available.");
    }
    return *service;
}

}  // namespace Orvenna::GameFramework
