#pragma once

#include <string>
#include <typeinfo>

namespace Engine {

// The readable name of a type, namespaces joined by "::" ("Engine::InvalidOperationException").
std::string TypeName(const std::type_info& type);

template <class T>
std::string TypeName() {
    return TypeName(typeid(T));
}

}  // namespace Engine
