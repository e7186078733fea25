/*
 * Builds live object trees, either from a template or by copying an existing tree. A copy is made
 * in two passes: CopyStructure first creates the objects and components and notes which original
 * became which copy, then the fields are carried over pair by pair. For the fields, a Recorder
 * visits the original and writes its values to a tape, and a Player visits the copy and reads them
 * back in the same order. This relies on DescribeFields visiting the same fields in the same order
 * on both.
 */
#include "engine/assets/Instantiate.h"

#include <unordered_map>
#include <variant>

#include <fmt/format.h>

#include "engine/assets/AssetReference.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Template.h"
#include "engine/core/Exception.h"
#include "engine/scene/SceneObject.h"

namespace Engine {
namespace {

// A type of its own, so that the variant can tell an asset address from a plain string field;
// ListSize likewise keeps a length apart from an int.
struct AssetAddress {
    std::string address;
};
struct ListSize {
    std::size_t size;
};
using Value = std::variant<bool, int, float, std::string, glm::vec2, glm::vec3, glm::vec4, Color,
                           Object*, AssetAddress, ListSize>;

// Writes down every stored field of a FieldList, in visiting order.
class Recorder final : public FieldVisitor {
public:
    explicit Recorder(std::vector<Value>& tape) : tape_(tape) {}
    void Field(std::string_view, bool& v) override { tape_.emplace_back(v); }
    void Field(std::string_view, int& v) override { tape_.emplace_back(v); }
    void Field(std::string_view, float& v) override { tape_.emplace_back(v); }
    void Field(std::string_view, std::string& v) override { tape_.emplace_back(v); }
    void Field(std::string_view, glm::vec2& v) override { tape_.emplace_back(v); }
    void Field(std::string_view, glm::vec3& v) override { tape_.emplace_back(v); }
    void Field(std::string_view, glm::vec4& v) override { tape_.emplace_back(v); }
    void Field(std::string_view, Color& v) override { tape_.emplace_back(v); }
    void Enum(std::string_view, int& v, std::span<const std::string_view>) override {
        tape_.emplace_back(v);
    }
    void Reference(std::string_view, ReferenceSlot& slot) override {
        tape_.emplace_back(slot.Get());
    }
    void Asset(std::string_view, AssetReferenceBase& asset) override {
        tape_.emplace_back(AssetAddress{asset.Address()});
    }
    // A nested record leaves no mark on the tape; its fields simply follow in line.
    void Record(std::string_view, FieldList& record) override { record.DescribeFields(*this); }
    void List(std::string_view, ListSlot& list) override {
        // The length goes first, because the Player must size its list before it can visit the
        // elements. A list of the ints 4 and 5 is taped as size 2, 4, 5.
        tape_.emplace_back(ListSize{list.Size()});
        for (std::size_t i = 0; i < list.Size(); ++i) list.VisitElement(*this, i);
    }
    using FieldVisitor::Field;

private:
    std::vector<Value>& tape_;
};

// Plays a tape back into a FieldList of the same type; references into the original tree are
// mapped to their copies.
class Player final : public FieldVisitor {
public:
    // Only references are kept, so the tape, the map and the type name must outlive the player.
    Player(const std::vector<Value>& tape, const std::unordered_map<Object*, Object*>& copies,
           const std::string& type)
        : tape_(tape), copies_(copies), type_(type) {}
    void Field(std::string_view n, bool& v) override { v = Next<bool>(n); }
    void Field(std::string_view n, int& v) override { v = Next<int>(n); }
    void Field(std::string_view n, float& v) override { v = Next<float>(n); }
    void Field(std::string_view n, std::string& v) override { v = Next<std::string>(n); }
    void Field(std::string_view n, glm::vec2& v) override { v = Next<glm::vec2>(n); }
    void Field(std::string_view n, glm::vec3& v) override { v = Next<glm::vec3>(n); }
    void Field(std::string_view n, glm::vec4& v) override { v = Next<glm::vec4>(n); }
    void Field(std::string_view n, Color& v) override { v = Next<Color>(n); }
    void Enum(std::string_view n, int& v, std::span<const std::string_view>) override {
        v = Next<int>(n);
    }
    void Reference(std::string_view n, ReferenceSlot& slot) override {
        Object* target = Next<Object*>(n);
        // A target inside the copied tree is swapped for its copy, while one outside it is not in
        // the map and stays shared with the original. An empty reference finds no match and stays
        // empty.
        if (auto copy = copies_.find(target); copy != copies_.end()) target = copy->second;
        // A target that was destroyed meanwhile reads as empty.
        if (target && target->IsDestroyed()) target = nullptr;
        slot.Set(target);
    }
    void Asset(std::string_view n, AssetReferenceBase& asset) override {
        asset.SetAddress(Next<AssetAddress>(n).address);
    }
    void Record(std::string_view, FieldList& record) override { record.DescribeFields(*this); }
    void List(std::string_view n, ListSlot& list) override {
        list.Resize(Next<ListSize>(n).size);
        for (std::size_t i = 0; i < list.Size(); ++i) list.VisitElement(*this, i);
    }
    using FieldVisitor::Field;

private:
    template <class T>
    const T& Next(std::string_view name) {
        // Field names are not on the tape, so a mismatch shows only as a wrong value type or as a
        // tape that ends early. The name passed in serves the message alone.
        if (next_ >= tape_.size() || !std::holds_alternative<T>(tape_[next_])) {
            throw InvalidOperationException(fmt::format(
                "{} lists different fields for the copy (at '{}'); its field list must not "
                "depend on its state.",
                type_, name));
        }
        return std::get<T>(tape_[next_++]);
    }

    const std::vector<Value>& tape_;
    const std::unordered_map<Object*, Object*>& copies_;
    const std::string& type_;
    std::size_t next_ = 0;
};

const ComponentRegistry::Entry& Registered(const Component& component) {
    // The lookup uses the dynamic type, so an unregistered subclass is an error rather than being
    // copied as its registered base.
    const auto* entry = ComponentRegistry::Instance().Find(typeid(component));
    if (!entry) {
        throw InvalidOperationException(
            fmt::format("'{}' cannot be copied: its component type {} is not registered.",
                        component.Name(), TypeName(typeid(component))));
    }
    return *entry;
}

struct Pair {
    Component* original;
    Component* copy;
};

// Makes the copy's objects and components, fields not yet set; notes every pair.
void CopyStructure(const SceneObject& original, SceneObject& copy,
                   std::unordered_map<Object*, Object*>& copies, std::vector<Pair>& pairs) {
    // The map's keys are non-const because references hold plain Object pointers; the original is
    // not changed through this one.
    copies[const_cast<SceneObject*>(&original)] = &copy;
    copy.SetTag(original.Tag());
    copy.SetLayer(original.Layer());
    copy.SetHideInHierarchy(original.HideInHierarchy());
    copy.SetActive(original.ActiveSelf());
    Transform& transform = original.GetTransform();
    // A new object starts with a plain Transform. A subclass has to be put in place before the
    // loop below, which stores the address of the copy's transform in `copies` and `pairs`.
    if (typeid(transform) != typeid(Transform)) {
        std::unique_ptr<Component> made = Registered(transform).make();
        // The cast holds because the factory was looked up by the exact type of an existing
        // Transform.
        copy.ReplaceTransform(std::unique_ptr<Transform>(static_cast<Transform*>(made.release())));
    }
    for (const auto& component : original.Components()) {
        // Destroyed components and children get no copy and no map entry, so a reference to one of
        // them reads as empty in the copy.
        if (component->IsDestroyed()) continue;
        // The transform is listed among the components but exists on the copy already, so it is
        // paired with that one instead of being added again.
        Component* made = component.get() == &transform
                              ? &copy.GetTransform()
                              : &copy.AddComponent(Registered(*component).make());
        made->SetEnabled(component->IsEnabled());
        copies[component.get()] = made;
        pairs.push_back({component.get(), made});
    }
    for (const auto& child : original.Children()) {
        if (child->IsDestroyed()) continue;
        CopyStructure(*child, SceneObject::Create(child->Name(), &copy.GetTransform()), copies,
                      pairs);
    }
}

}  // namespace

SceneObject& Instantiate(std::string_view templateAddress, Transform* parent) {
    // The temporary handle lives to the end of this statement, which keeps the template claimed
    // while it is instantiated.
    return AssetStore::Current().LoadNow<Template>(templateAddress).Result().Instantiate(parent);
}

SceneObject& Instantiate(const SceneObject& original, Transform* parent) {
    if (original.IsDestroyed()) {
        throw InvalidOperationException("A destroyed object cannot be copied.");
    }
    // The root is created held and released only after all fields are set.
    SceneObject& copy = SceneObject::CreateHeld(original.Name(), parent);
    try {
        std::unordered_map<Object*, Object*> copies;
        std::vector<Pair> pairs;
        CopyStructure(original, copy, copies, pairs);
        std::vector<Value> tape;
        // Fields wait until the whole tree exists, so that a component in the first child can
        // refer to one in the last and still find its copy in the map.
        for (const Pair& pair : pairs) {
            tape.clear();
            Recorder recorder(tape);
            pair.original->DescribeFields(recorder);
            // The reference lets typeid see the component's dynamic type; typeid of the pointer
            // would give Component* for all of them.
            const Component& original = *pair.original;
            const std::string type = TypeName(typeid(original));
            Player player(tape, copies, type);
            pair.copy->DescribeFields(player);
        }
    } catch (...) {
        // A field mismatch or an unregistered type can stop the copy halfway, so the partial tree
        // is removed before the error goes on to the caller.
        SceneObject::DestroyImmediate(copy);
        throw;
    }
    copy.Release();
    return copy;
}

}  // namespace Engine
