/*
 * Turns an asset's encrypted bytes back into an object graph and reconnects it with the engine
 * objects it refers to. Those objects are kept outside the encrypted data, in a table of rows with
 * a guid and a use count, while the graph holds only placeholders with guids. Parsing decrypts,
 * deserializes, checks the root type, then walks the fields to fill the placeholders and drops
 * rows without uses. Adding and removing objects by hand works on the same rows and counts.
 */
#include "orvenna/security/EncryptedDataAsset.h"

#include <algorithm>
#include <map>

#include "orvenna/base/ServiceLocator.h"
#include "orvenna/security/CryptoService.h"

namespace Orvenna::Security {

namespace {

// Visits every record of a graph and hands each placeholder its object from the table.
class ReferenceApplier final : public Engine::FieldVisitor {
public:
    explicit ReferenceApplier(std::map<std::string, EncryptedObjectReference*>& table)
        : table_(table) {}

    // Recursion runs through Record and List, which lead back here for nested records. A
    // placeholder ends its branch, and one whose guid has no row is left as it was.
    void Apply(Engine::FieldList& record) {
        if (auto* placeholder = dynamic_cast<EncryptedObjectBase*>(&record)) {
            auto it = table_.find(placeholder->guid);
            if (it != table_.end()) {
                placeholder->SetObject(it->second->obj.Get());
                it->second->AddReferenceCount(1);
            }
            return;
        }
        record.DescribeFields(*this);
    }

    // Plain values, engine references and assets cannot contain a placeholder, so the walk passes
    // over them.
    void Field(std::string_view, bool&) override {}
    void Field(std::string_view, int&) override {}
    void Field(std::string_view, float&) override {}
    void Field(std::string_view, std::string&) override {}
    void Field(std::string_view, glm::vec2&) override {}
    void Field(std::string_view, glm::vec3&) override {}
    void Field(std::string_view, glm::vec4&) override {}
    void Field(std::string_view, Engine::Color&) override {}
    void Enum(std::string_view, int&, std::span<const std::string_view>) override {}
    void Reference(std::string_view, Engine::ReferenceSlot&) override {}
    void Asset(std::string_view, Engine::AssetReferenceBase&) override {}
    void Record(std::string_view, Engine::FieldList& record) override { Apply(record); }
    void List(std::string_view, Engine::ListSlot& list) override {
        for (std::size_t i = 0; i < list.Size(); ++i) list.VisitElement(*this, i);
    }
    using FieldVisitor::Field;

private:
    // Points at rows inside the asset's vector, so that vector must not grow or shrink during the
    // walk.
    std::map<std::string, EncryptedObjectReference*>& table_;
};

// Collects field names, once each, in order.
class FieldNames final : public Engine::FieldVisitor {
public:
    std::vector<std::string> names;
    // Copies the name, so the list does not depend on the visited instance staying alive.
    void Note(std::string_view name) { names.emplace_back(name); }
    void Field(std::string_view n, bool&) override { Note(n); }
    void Field(std::string_view n, int&) override { Note(n); }
    void Field(std::string_view n, float&) override { Note(n); }
    void Field(std::string_view n, std::string&) override { Note(n); }
    void Field(std::string_view n, glm::vec2&) override { Note(n); }
    void Field(std::string_view n, glm::vec3&) override { Note(n); }
    void Field(std::string_view n, glm::vec4&) override { Note(n); }
    void Field(std::string_view n, Engine::Color&) override { Note(n); }
    void Enum(std::string_view n, int&, std::span<const std::string_view>) override { Note(n); }
    void Reference(std::string_view n, Engine::ReferenceSlot&) override { Note(n); }
    void Asset(std::string_view n, Engine::AssetReferenceBase&) override { Note(n); }
    // A nested record or list adds only its own name; its inner fields are not visited.
    void Record(std::string_view n, Engine::FieldList&) override { Note(n); }
    void List(std::string_view n, Engine::ListSlot&) override { Note(n); }
    using FieldVisitor::Field;
};

}  // namespace

const SerializableTypes::Entry* EncryptedDataAsset::GetSerializeType() const {
    return SerializableTypes::Find(typeName, assembly);
}

std::vector<std::string> EncryptedDataAsset::GetTargetFields(const SerializableTypes::Entry* type) {
    if (!type) return {};
    // Fields are described by a member function, so a temporary instance is needed just to learn
    // their names.
    auto instance = type->make();
    FieldNames names;
    instance->DescribeFields(names);
    return names.names;
}

std::shared_ptr<Engine::FieldList> EncryptedDataAsset::Parse() {
    auto* crypto = Base::Service::ServiceLocator::Get<CryptoService>();
    if (!crypto) throw Engine::InvalidOperationException("The cipher service is not available.");
    // No IV is passed, so the configured one applies. An RSA block that cannot be opened throws
    // from here.
    const Bytes plain = crypto->DecryptHybridCipher(data, "");
    const SerializableTypes::Entry* type = GetSerializeType();
    // Empty covers failed decryption as well as empty content. The caller then gets a freshly made
    // object of the declared type, or null if that type is unknown.
    if (plain.empty()) return type ? std::shared_ptr<Engine::FieldList>(type->make()) : nullptr;

    std::shared_ptr<Engine::FieldList> object = ObjectGraph::Deserialize(plain, binder_);
    if (!object) return nullptr;
    const Engine::FieldList& root = *object;
    // Through a reference to the polymorphic root, typeid gives the real type of the object. When
    // the declared type is unknown, the check is skipped and the deserialized root is accepted.
    if (type && typeid(root) != *type->type) return nullptr;

    std::map<std::string, EncryptedObjectReference*> table;
    for (EncryptedObjectReference& row : objects) {
        // A guid must name one row only, otherwise a placeholder's object would be ambiguous.
        if (!table.emplace(row.guid, &row).second) {
            throw Engine::ArgumentException("Two objects of the asset have the guid \"" + row.guid +
                                            "\".");
        }
    }
    ReferenceApplier(table).Apply(*object);
    // Must come after the walk: erasing moves rows and would leave the table's pointers stale. A
    // row named by two placeholders has gained 2 by now, while an unnamed row with a count of 0
    // goes.
    std::erase_if(objects,
                  [](const EncryptedObjectReference& row) { return row.ReferenceCount() <= 0; });
    return object;
}

// For a known guid only the count rises; the object passed in is ignored and the stored one stays.
void EncryptedDataAsset::AddObject(const std::string& guid, Engine::Object* object) {
    for (EncryptedObjectReference& row : objects) {
        if (row.guid == guid) {
            row.AddReferenceCount(1);
            return;
        }
    }
    EncryptedObjectReference row;
    row.guid = guid;
    row.obj = Engine::Handle<Engine::Object>(object);
    row.AddReferenceCount(1);
    // May reallocate the vector, so pointers to rows do not survive this call.
    objects.push_back(std::move(row));
}

void EncryptedDataAsset::RemoveObject(const std::string& guid) {
    auto it = std::find_if(objects.begin(), objects.end(),
                           [&](const EncryptedObjectReference& row) { return row.guid == guid; });
    if (it == objects.end()) return;
    it->AddReferenceCount(-1);
    // The row is dropped with its last use; a guid without a row was already ignored above.
    if (it->ReferenceCount() <= 0) objects.erase(it);
}

}  // namespace Orvenna::Security
