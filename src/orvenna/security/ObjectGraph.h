#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/TypeName.h"
#include "engine/scene/Fields.h"

namespace Orvenna::Security {

// The types that may be rebuilt from a serialized graph: only these are ever made.
class SerializableTypes {
public:
    using Factory = std::function<std::unique_ptr<Engine::FieldList>()>;
    struct Entry {
        std::string name;      // the type's name with namespaces, "Game::StageData"
        std::string assembly;  // the module that defines it
        const std::type_info* type;
        Factory make;
    };

    template <class T>
    static bool Register(std::string assembly = "rovlet") {
        Add({Engine::TypeName<T>(), std::move(assembly), &typeid(T),
             [] { return std::make_unique<T>(); }});
        return true;
    }
    static void Add(Entry entry);
    // The type registered under that name and module, or null.
    static const Entry* Find(const std::string& name, const std::string& assembly);
    static const Entry* Find(const std::type_info& type);
};

#define ORVENNA_REGISTER_SERIALIZABLE(Type, assembly)                                           \
    namespace {                                                                                 \
    [[maybe_unused]] const bool ORVENNA_SERIALIZABLE_CONCAT(registeredSerializable, __LINE__) = \
        ::Orvenna::Security::SerializableTypes::Register<Type>(assembly);                       \
    }                                                                                           \
    static_assert(true, "")
#define ORVENNA_SERIALIZABLE_CONCAT_INNER(a, b) a##b
#define ORVENNA_SERIALIZABLE_CONCAT(a, b) ORVENNA_SERIALIZABLE_CONCAT_INNER(a, b)

// Maps the type names in a graph before they are looked up (a renamed type, say).
using SerializationBinder = std::function<std::string(const std::string& typeName)>;

// A graph of records in a binary form of this system's own, written and read through the
// records' field lists:
//   "OVG1", u32 object count, then each object: its type name, u32 field count, and each field:
//   its name, a kind byte and the value. Texts are u32 length + UTF-8, numbers little-endian.
//   Kinds: 1 bool, 2 int, 3 float, 4 text, 5 vec2, 6 vec3, 7 vec4, 8 colour, 9 enumeration
//   (by name), 10 record (u32 index of an object of the table), 11 list (u32 count, then kind
//   byte and value per element). Object 0 is the root.
// References to scene objects and asset fields are not part of a graph: they are written as
// nothing and refused when read.
class ObjectGraph {
public:
    static constexpr int kMaxDepth = 64;

    // Throws ArgumentException for a root type that is not registered.
    static std::vector<std::uint8_t> Serialize(Engine::FieldList& root);
    // The root, or null for a graph that is truncated, cyclic, nested deeper than kMaxDepth,
    // names an unregistered type or a field its type does not have, or whose values do not fit
    // their fields.
    static std::unique_ptr<Engine::FieldList> Deserialize(std::span<const std::uint8_t> bytes,
                                                          const SerializationBinder& binder = {});
};

}  // namespace Orvenna::Security
