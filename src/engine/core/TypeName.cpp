/*
 * Turns a type_info into a readable name by demangling it, falling back to the raw name when that
 * fails.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Engine {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string DottedTypeName(const std::type_info& type) {
    std::string name = TypeName(type);
    // Each pass shortens the name by one character and searches on behind the new dot: A::B::C,
    // A.B::C, A.B.C.
    for (std::size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at + 1)) {
        name.replace(at, 2, ".");
    }
    return name;
}

}  // namespace Engine
