#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Exception.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Object.h"
#include "orvenna/security/ObjectGraph.h"

namespace Orvenna::Security {

// A placeholder for an engine object inside a serialized graph: only its guid is stored, and
// the asset's reference table puts the object back when the graph is parsed. Serialized types
// derive from it to refer to sprites, clips and the like.
class EncryptedObjectBase : public Engine::FieldList {
public:
    std::string guid;

    Engine::Object* Object() const { return obj.Get(); }
    void SetObject(Engine::Object* object) { obj = Engine::Handle<Engine::Object>(object); }
    void DescribeFields(Engine::FieldVisitor& fields) override { fields.Field("guid", guid); }

protected:
    Engine::Handle<Engine::Object> obj;
};

// One row of an asset's reference table.
class EncryptedObjectReference {
public:
    std::string guid;
    Engine::Handle<Engine::Object> obj;

    int ReferenceCount() const { return referenceCount_; }
    void AddReferenceCount(int count) { referenceCount_ += count; }

private:
    int referenceCount_ = 0;
};

// One serialized object in hybrid-encrypted form (see CryptoService::DecryptHybridCipher), with
// the table of the engine objects that its placeholders name by guid. Only types registered
// with SerializableTypes are ever made from it.
class EncryptedDataAsset {
public:
    std::string typeName;  // the serialized type's name with namespaces
    std::string assembly;  // the module that registered it
    std::vector<std::uint8_t> data;
    std::vector<EncryptedObjectReference> objects;

    // Decrypts with the default key and IV. Data that does not decrypt gives a new default
    // object of the type, or null for an unknown type; a graph that cannot be read gives null, as
    // does one of another type than the asset's. An unknown type takes the graph's root as it is.
    // Placeholders get their objects from the table, whose rows count their uses; rows left
    // unused are dropped. Two rows with one guid are an ArgumentException.
    std::shared_ptr<Engine::FieldList> Parse();
    // The same object as T; null stays null, another class is an InvalidCastException.
    template <class T>
    std::shared_ptr<T> Parse() {
        auto parsed = Parse();
        if (!parsed) return nullptr;
        auto typed = std::dynamic_pointer_cast<T>(parsed);
        if (!typed) {
            throw Engine::InvalidCastException("The asset holds a " + typeName + ", not a " +
                                               Engine::TypeName<T>() + ".");
        }
        return typed;
    }

    // The registered type named by typeName and assembly, or null.
    const SerializableTypes::Entry* GetSerializeType() const;
    // The names of the stored fields of a type, in the order its field list gives them; empty
    // for no type.
    static std::vector<std::string> GetTargetFields(const SerializableTypes::Entry* type);

    // Counts one more use of the guid's row, or adds a row (guid, object, count 1).
    void AddObject(const std::string& guid, Engine::Object* object);
    // The first row of that guid loses one use, and goes when none is left.
    void RemoveObject(const std::string& guid);
    void SetSerializationBinder(SerializationBinder binder) { binder_ = std::move(binder); }

private:
    SerializationBinder binder_;
};

}  // namespace Orvenna::Security
