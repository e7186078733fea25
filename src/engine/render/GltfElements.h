#pragma once

#include <cstddef>
#include <cstdint>

namespace Engine::Gltf {

// Bytes of one component of a glTF component type; 0 for an unknown one.
int ComponentSize(int componentType);
// Components of a glTF element type (SCALAR 1, VEC3 3, MAT4 16...); 0 for an unknown one.
int ComponentCount(int type);

// The elements of an accessor whose byte range has been checked.
struct Elements {
    const std::uint8_t* data = nullptr;  // nullptr: every element is zero
    std::size_t count = 0;
    std::size_t stride = 0;
    int componentType = 0;
    int components = 0;
    bool normalized = false;

    // Component c of element i; normalised integers map into 0..1 (or -1..1 when signed).
    float Float(std::size_t i, int c) const;
    std::uint32_t Index(std::size_t i) const;
};

}  // namespace Engine::Gltf
