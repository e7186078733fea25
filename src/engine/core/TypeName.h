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

// The same with namespaces joined by dots ("Orvenna.AV.AudioService"), the form stored keys use.
std::string DottedTypeName(const std::type_info& type);

// Worked out once per type.
template <class T>
const std::string& DottedTypeName() {
    static const std::string name = DottedTypeName(typeid(T));
    return name;
}

}  // namespace Engine
