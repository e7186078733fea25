/*
 * Reads single numbers out of glTF element data, whatever component type they are stored in. Float
 * and Index both step to an element by the stride and then decode by type; without data they give
 * 0. Neither checks its arguments against a count, so the caller must stay in range.
 */
#include "engine/render/GltfElements.h"

#include <algorithm>
#include <cstring>

#include <tiny_gltf.h>

#include "engine/render/GltfFiles.h"

namespace Engine::Gltf {

int ComponentSize(int componentType) {
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
        // An unknown type has size 0, which callers can test for.
        default: return 0;
    }
}

int ComponentCount(int type) {
    switch (type) {
        case TINYGLTF_TYPE_SCALAR: return 1;
        case TINYGLTF_TYPE_VEC2: return 2;
        case TINYGLTF_TYPE_VEC3: return 3;
        case TINYGLTF_TYPE_VEC4:
        case TINYGLTF_TYPE_MAT2: return 4;
        case TINYGLTF_TYPE_MAT3: return 9;
        case TINYGLTF_TYPE_MAT4: return 16;
        default: return 0;
    }
}

float Elements::Float(std::size_t i, int c) const {
    if (!data) return 0;
    // Component c of element i: with stride 12 and floats, i 2 and c 1 is byte 28.
    const std::uint8_t* p =
        data + i * stride + static_cast<std::size_t>(c) * ComponentSize(componentType);
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
            float v;
            // Copied rather than cast, since the bytes may not be aligned for the type.
            std::memcpy(&v, p, 4);
            return v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return normalized ? *p / 255.0f : *p;
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            std::int8_t v;
            std::memcpy(&v, p, 1);
            // The signed range has one more negative value: -128 / 127 is about -1.008, so it is
            // held at -1. Shorts below do the same with -32768.
            return normalized ? std::max(v / 127.0f, -1.0f) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            std::uint16_t v;
            std::memcpy(&v, p, 2);
            return normalized ? v / 65535.0f : v;
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            std::int16_t v;
            std::memcpy(&v, p, 2);
            return normalized ? std::max(v / 32767.0f, -1.0f) : v;
        }
        // Unsigned int, and any type not listed above, is read as four bytes. Normalized is
        // ignored here, and values above 2^24 may lose their low digits as a float.
        default: {
            std::uint32_t v;
            std::memcpy(&v, p, 4);
            return static_cast<float>(v);
        }
    }
}

std::uint32_t Elements::Index(std::size_t i) const {
    if (!data) return 0;
    const std::uint8_t* p = data + i * stride;
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return *p;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            std::uint16_t v;
            std::memcpy(&v, p, 2);
            return v;
        }
        // Everything but bytes and shorts is taken as a 32-bit index.
        default: return ReadU32(p);
    }
}

}  // namespace Engine::Gltf
