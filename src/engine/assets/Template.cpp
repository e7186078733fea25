/*
 * Turns template JSON into a tree of nodes and builds scene objects from it. Parse runs a Parser
 * that merges includes and overrides into Nodes; field values are not merged but kept as a list of
 * JSON layers, each with its file and depth. Instantiate and InstantiateAll run a Builder over the
 * stored nodes, first creating all objects and components, then reading the layers into them. That
 * order lets a reference reach an object anywhere in the tree, even one listed later.
 */
#include "engine/assets/Template.h"

#include <algorithm>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonFieldReader.h"
#include "engine/core/Exception.h"
#include "engine/scene/SceneObject.h"

namespace Engine {
namespace {

using json = nlohmann::json;
using Entry = ComponentRegistry::Entry;

// Field values as one file wrote them. `baseUp` counts the levels from the object that owns the
// layer up to the root of `file`, which its reference paths start from.
struct Layer {
    json fields;
    std::string file;
    // Say A's root has a child Body that includes B, and B's root has a child Title. B's fields
    // for Title have 1 here and start at Body; A's overrides for Title have 2 and start at A's
    // root.
    int baseUp = 0;
};

struct ComponentNode {
    const Entry* type = nullptr;
    // Unset means no file mentioned it, and the component keeps the state it was made with.
    std::optional<bool> enabled;
    // In the order they are applied: an included file's layers come before those of the file that
    // includes it.
    std::vector<Layer> layers;
};

// One object after merging. The initial values are those of an object whose files leave the keys
// out; an empty name means that none was given yet.
struct Node {
    std::string name;
    bool active = true;
    std::string tag = "Untagged";
    int layer = 0;
    const Entry* transformType = nullptr;  // null for the plain transform
    std::vector<Layer> transformLayers;
    std::vector<ComponentNode> components;
    std::vector<Node> children;
};

// The only keys an object may have; the error for an unknown key lists them too.
constexpr std::string_view kObjectKeys[] = {"include", "name",      "active",     "tag",
                                            "layer",   "transform", "components", "children"};

std::string Join(const std::string& path, const std::string& name) {
    return path.empty() ? name : path + "/" + name;
}

}  // namespace

// Without `sceneList` there is exactly one root, which Included and Instantiate rely on when they
// take the front. A scene list may have any number, including none.
struct Template::Data {
    std::string file;
    std::vector<Node> roots;
    bool sceneList = false;  // written as {"objects": [...]}
};

namespace {

// Turns one file's JSON into nodes, merging what it includes.
class Parser {
public:
    Parser(std::string file, AssetStore& store) : file_(std::move(file)), store_(store) {}

    [[noreturn]] void Fail(const std::string& where, std::string_view problem) const {
        throw LoadException(where.empty() ? fmt::format("{}: {}", file_, problem)
                                          : fmt::format("{}: {}: {}", file_, where, problem));
    }

    // Lays one JSON object over `node`, which is either new or already filled by an include or an
    // earlier entry. Keys that are absent leave the node as it is. `depth` is the number of levels
    // below the start of this file's reference paths and ends up in Layer::baseUp.
    void Apply(Node& node, const json& object, int depth, const std::string& where) {
        if (!object.is_object()) Fail(where, "expected an object");
        for (const auto& [key, value] : object.items()) {
            if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) ==
                std::end(kObjectKeys)) {
                Fail(where, fmt::format("unknown key '{}' (an object has {})", key,
                                        fmt::join(kObjectKeys, ", ")));
            }
        }
        if (auto include = object.find("include"); include != object.end()) {
            if (!include->is_string()) Fail(where, "include: expected an address");
            // Replaces everything the node held, so it has to come before the other keys, which
            // then override the included values.
            node = Included(include->get<std::string>(), where);
        }
        if (auto name = object.find("name"); name != object.end()) {
            if (!name->is_string() || name->get<std::string>().empty()) {
                Fail(where, "name: expected a non-empty string");
            }
            node.name = name->get<std::string>();
        }
        if (auto active = object.find("active"); active != object.end()) {
            if (!active->is_boolean()) Fail(where, "active: expected true or false");
            node.active = active->get<bool>();
        }
        if (auto tag = object.find("tag"); tag != object.end()) {
            if (!tag->is_string()) Fail(where, "tag: expected a string");
            node.tag = tag->get<std::string>();
        }
        if (auto layer = object.find("layer"); layer != object.end()) {
            // The number must be written as an integer: 3.0 is refused here, although an int field
            // read by JsonFieldReader accepts it.
            if (!layer->is_number_integer() || *layer < 0 || *layer > 31) {
                Fail(where, "layer: expected a whole number from 0 to 31");
            }
            node.layer = layer->get<int>();
        }
        if (auto transform = object.find("transform"); transform != object.end()) {
            ApplyTransform(node, *transform, depth, where);
        }
        if (auto components = object.find("components"); components != object.end()) {
            ApplyComponents(node, *components, depth, where);
        }
        if (auto children = object.find("children"); children != object.end()) {
            ApplyChildren(node, *children, depth, where);
        }
    }

private:
    // Returns a copy of the included root, so overrides in this file do not change the loaded
    // template. Its nodes are already merged, and their layers keep their own file and depth.
    Node Included(const std::string& address, const std::string& where) {
        AssetHandle<Template> included;
        try {
            included = store_.LoadNow<Template>(address);
        } catch (const LoadException& error) {
            // Wraps the inner error, so the message names this file and object first and then the
            // cause in the included one.
            Fail(where, fmt::format("include '{}': {}", address, error.Message()));
        }
        const Template::Data& data = included.Result().Content();
        if (data.sceneList) {
            Fail(where, fmt::format("include '{}': a list of objects cannot be included", address));
        }
        return data.roots.front();
    }

    const Entry* FindType(const json& type, const std::string& where, const std::string& field) {
        if (!type.is_string()) Fail(where, fmt::format("{}: expected a type name", field));
        const std::string name = type.get<std::string>();
        std::string ambiguous;
        // Find returns null both for an unknown name and for a short name that fits several types;
        // the text in `ambiguous` tells the two apart.
        const Entry* entry = ComponentRegistry::Instance().Find(name, &ambiguous);
        if (!entry && !ambiguous.empty()) {
            Fail(where,
                 fmt::format("{}: '{}' could be {}; write the full name", field, name, ambiguous));
        }
        if (!entry) Fail(where, fmt::format("{}: unknown component type '{}'", field, name));
        return entry;
    }

    void ApplyTransform(Node& node, const json& transform, int depth, const std::string& where) {
        if (!transform.is_object()) Fail(where, "transform: expected an object");
        // A copy, because "type" must be taken out: the field reader refuses keys that are not
        // fields.
        json fields = transform;
        if (auto type = transform.find("type"); type != transform.end()) {
            const Entry* entry = FindType(*type, where, "transform.type");
            if (!entry->isTransform) {
                Fail(where, fmt::format("transform.type: {} is not a transform", entry->name));
            }
            // Only the type is replaced. Layers from an include stay and are read into the new
            // type, so it must have their fields too. Without "type" the included type stays.
            node.transformType = entry;
            fields.erase("type");
        }
        if (!fields.empty()) node.transformLayers.push_back({std::move(fields), file_, depth});
    }

    void ApplyComponents(Node& node, const json& components, int depth, const std::string& where) {
        if (!components.is_array()) Fail(where, "components: expected an array");
        std::vector<std::pair<const Entry*, int>> seen;
        for (std::size_t i = 0; i < components.size(); ++i) {
            const json& entry = components[i];
            const std::string field = fmt::format("components[{}]", i);
            if (!entry.is_object()) Fail(where, fmt::format("{}: expected an object", field));
            auto typeKey = entry.find("type");
            if (typeKey == entry.end()) Fail(where, fmt::format("{}: missing \"type\"", field));
            const Entry* type = FindType(*typeKey, where, field + ".type");
            if (type->isTransform) {
                Fail(where, fmt::format("{}: {} is a transform; write it under \"transform\"",
                                        field, type->name));
            }
            // The n-th component of a type overrides the n-th of that type.
            int ordinal = 0;
            // Counts the entries of this type earlier in the array. If the include has two
            // components of a type and this array lists three, the first two override them and the
            // third is added.
            for (const auto& [t, n] : seen) ordinal += t == type;
            seen.emplace_back(type, 0);
            ComponentNode* target = nullptr;
            int found = 0;
            for (auto& existing : node.components) {
                // The counter moves only on a matching type, because && skips the right side
                // otherwise.
                if (existing.type == type && found++ == ordinal) {
                    target = &existing;
                    break;
                }
            }
            if (!target) {
                node.components.push_back({type, std::nullopt, {}});
                // Taken after the push_back, which may move the elements, and used only within
                // this round.
                target = &node.components.back();
            }
            json fields = entry;
            fields.erase("type");
            // Also taken out of the fields, since it is set on the component itself and not
            // through its field list.
            if (auto enabled = fields.find("enabled"); enabled != fields.end()) {
                if (!enabled->is_boolean()) {
                    Fail(where, fmt::format("{}.enabled: expected true or false", field));
                }
                target->enabled = enabled->get<bool>();
                fields.erase("enabled");
            }
            if (!fields.empty()) target->layers.push_back({std::move(fields), file_, depth});
        }
    }

    // Merges by name: an entry whose name a child already has, from an include or from earlier in
    // this array, is laid over that child, and other entries are appended. An entry without a name
    // is appended even if its include brings a name that is already there.
    void ApplyChildren(Node& node, const json& children, int depth, const std::string& where) {
        if (!children.is_array()) Fail(where, "children: expected an array");
        for (std::size_t i = 0; i < children.size(); ++i) {
            const json& entry = children[i];
            const std::string field = Join(where, fmt::format("children[{}]", i));
            if (!entry.is_object()) Fail(field, "expected an object");
            Node* target = nullptr;
            std::string place = field;
            if (auto name = entry.find("name"); name != entry.end() && name->is_string()) {
                place = Join(where, name->get<std::string>());
                for (auto& existing : node.children) {
                    // The loop does not stop at a match, so among children with the same name the
                    // last one is taken.
                    if (existing.name == name->get<std::string>()) target = &existing;
                }
            }
            if (target) {
                Apply(*target, entry, depth + 1, place);
                continue;
            }
            Node child;
            Apply(child, entry, depth + 1, place);
            // Checked after Apply, because the name may come from the include.
            if (child.name.empty()) Fail(field, "an object needs a \"name\" (or an \"include\")");
            node.children.push_back(std::move(child));
        }
    }

    std::string file_;
    AssetStore& store_;
};

// Where one object of the tree being built sits, for paths and messages.
struct Level {
    SceneObject* object;  // null for the list of a scene's roots
    std::string name;
};

class Builder final : public ReferenceResolver {
public:
    explicit Builder(const Template::Data& data) : data_(data) {}

    // Creates, fills and then releases the roots. `roots_` collects them, so a Builder serves one
    // call.
    std::vector<SceneObject*> Build(Transform* parent) {
        try {
            for (const Node& root : data_.roots) {
                // Stored before Fill, so that the handler below also destroys a root whose filling
                // throws.
                roots_.push_back(&SceneObject::CreateHeld(root.name, parent));
                Fill(root, *roots_.back());
            }
            std::vector<Level> stack;
            // The empty level stands for the list itself. Roots of a list were parsed with depth
            // 1, so their paths start here and can name another root.
            if (data_.sceneList) stack.push_back({nullptr, {}});
            for (std::size_t i = 0; i < data_.roots.size(); ++i) {
                SetFields(data_.roots[i], *roots_[i], stack);
            }
        } catch (...) {
            // An error in one root takes down all of them, and the caller gets the exception
            // instead of part of a scene.
            for (SceneObject* root : roots_) SceneObject::DestroyImmediate(*root);
            throw;
        }
        // Released only when every root has its fields, so none leaves the held state while
        // another may still fail.
        for (SceneObject* root : roots_) root->Release();
        return roots_;
    }

    std::string Resolve(std::string_view path, ReferenceSlot& slot) const override {
        // The first colon separates object and type; later ones belong to the type name.
        // "Body/Title:Engine::Text" splits into "Body/Title" and "Engine::Text".
        const auto colon = path.find(':');
        std::string_view objectPath = path.substr(0, colon);
        const std::string_view typeName =
            colon == std::string_view::npos ? std::string_view() : path.substr(colon + 1);
        SceneObject* object = Find(objectPath);
        if (!object) return fmt::format("no object at '{}'", objectPath);
        const std::string wanted = TypeName(slot.Type());
        if (!typeName.empty()) {
            std::string ambiguous;
            const Entry* type = ComponentRegistry::Instance().Find(typeName, &ambiguous);
            if (!type) {
                return ambiguous.empty() ? fmt::format("unknown component type '{}'", typeName)
                                         : fmt::format("'{}' could be {}; write the full name",
                                                       typeName, ambiguous);
            }
            for (const auto& component : object->Components()) {
                const Component& candidate = *component;
                // Compares the exact dynamic type, so a component of a derived type does not
                // match. The first match decides: if the slot refuses it, later ones are not
                // tried.
                if (typeid(candidate) != *type->type) continue;
                if (slot.Set(component.get())) return {};
                return fmt::format("'{}' is not a {}", path, wanted);
            }
            return fmt::format("'{}' has no {}", objectPath, type->name);
        }
        // With no type named, the object itself is offered first, then its components in order;
        // the slot takes the first that fits.
        if (slot.Set(object)) return {};
        for (const auto& component : object->Components()) {
            if (slot.Set(component.get())) return {};
        }
        return fmt::format("'{}' has no {}", objectPath, wanted);
    }

private:
    // The object's transform, switches and components, then its children, all without fields.
    void Fill(const Node& node, SceneObject& object) {
        // Runs before the children are made, as they are attached to the transform the object has
        // at that moment.
        if (node.transformType && *node.transformType->type != typeid(Transform)) {
            std::unique_ptr<Component> made = node.transformType->make();
            // The downcast holds because ApplyTransform accepts only types marked as transforms.
            object.ReplaceTransform(
                std::unique_ptr<Transform>(static_cast<Transform*>(made.release())));
        }
        object.SetActive(node.active);
        object.SetTag(node.tag);
        object.SetLayer(node.layer);
        // SetFields finds components and children by position, so both must be added in the order
        // of the node's lists.
        for (const ComponentNode& component : node.components) {
            Component& made = object.AddComponent(component.type->make());
            if (component.enabled) made.SetEnabled(*component.enabled);
        }
        for (const Node& child : node.children) {
            Fill(child, SceneObject::Create(child.name, &object.GetTransform()));
        }
    }

    // Walks the nodes and the built objects in step. `stack` holds the levels from the top down to
    // this object, which base_ indexes.
    void SetFields(const Node& node, SceneObject& object, std::vector<Level>& stack) {
        stack.push_back({&object, node.name});
        const int depth = static_cast<int>(stack.size()) - 1;
        auto read = [&](const std::vector<Layer>& layers, Component& target, const char* type) {
            // Later layers win, because a read leaves fields without a key alone.
            for (const Layer& layer : layers) {
                // At depth 2, a layer with baseUp 1 starts its paths at level 1, and one with
                // baseUp 2 at level 0.
                base_ = depth - layer.baseUp;
                std::string where = layer.file + ": ";
                // Names the levels below the base, as that file sees them: "Body/Title: ". For the
                // file's own root the loop does not run and the type follows the file name.
                for (int i = base_ + 1; i <= depth; ++i) {
                    where += stack[static_cast<std::size_t>(i)].name;
                    where += i == depth ? ": " : "/";
                }
                stack_ = &stack;
                JsonFieldReader::Read(layer.fields, target, fmt::format("{}{}.", where, type),
                                      this);
            }
        };
        const std::string transformType =
            node.transformType ? node.transformType->name : "Engine::Transform";
        read(node.transformLayers, object.GetTransform(), transformType.c_str());
        for (std::size_t i = 0; i < node.components.size(); ++i) {
            // Component 0 is the transform, which was read above, so the node's components start
            // at index 1.
            read(node.components[i].layers, *object.Components()[i + 1],
                 node.components[i].type->name.c_str());
        }
        for (std::size_t i = 0; i < node.children.size(); ++i) {
            SetFields(node.children[i], *object.Children()[i], stack);
        }
        // Siblings work out their depth from the stack size, so it must be back to the parent's
        // level.
        stack.pop_back();
    }

    // Looks up a path from the level that SetFields chose for the current layer; null when nothing
    // is there. An empty path or "." means the base object itself.
    SceneObject* Find(std::string_view path) const {
        const Level& base = (*stack_)[static_cast<std::size_t>(base_)];
        if (path == ".") path = {};
        if (base.object) {
            if (path.empty()) return base.object;
            Transform* found = base.object->GetTransform().Find(path);
            return found ? &found->Owner() : nullptr;
        }
        // The list of a scene's roots: the first name picks a root.
        const auto slash = path.find('/');
        // "Body/Title" picks the root Body and searches below it for Title. The first root with
        // that name decides, even if the rest of the path is not found there.
        const std::string_view first = path.substr(0, slash);
        for (SceneObject* root : roots_) {
            if (root->Name() != first) continue;
            if (slash == std::string_view::npos) return root;
            Transform* found = root->GetTransform().Find(path.substr(slash + 1));
            return found ? &found->Owner() : nullptr;
        }
        return nullptr;
    }

    const Template::Data& data_;
    std::vector<SceneObject*> roots_;
    // Points at a local of Build, set by SetFields before each read, so Resolve works only during
    // a read.
    const std::vector<Level>* stack_ = nullptr;
    int base_ = 0;
};

}  // namespace

Template::Template(std::unique_ptr<Data> data) : data_(std::move(data)) {}
// Defined here, where Data is complete, as deleting it requires.
Template::~Template() = default;

std::unique_ptr<Template> Template::Parse(std::string_view text, std::string fileName,
                                          AssetStore& store) {
    const json document = ParseJson(text, fileName);
    auto data = std::make_unique<Data>();
    data->file = fileName;
    Parser parser(fileName, store);
    // The key "objects" alone decides the form; an object with other keys is read as a single
    // root.
    if (document.is_object() && document.contains("objects")) {
        if (document.size() != 1) {
            parser.Fail({}, "a list of objects has the key \"objects\" and no other");
        }
        const json& objects = document["objects"];
        if (!objects.is_array()) parser.Fail({}, "objects: expected an array");
        data->sceneList = true;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            Node root;
            const std::string where = fmt::format("objects[{}]", i);
            // Roots of a list are not merged by name: two entries with the same name stay two
            // objects.
            parser.Apply(root, objects[i], 1, where);
            if (root.name.empty())
                parser.Fail(where, "an object needs a \"name\" (or an \"include\")");
            data->roots.push_back(std::move(root));
        }
    } else {
        Node root;
        parser.Apply(root, document, 0, {});
        if (root.name.empty()) {
            // The file's own name: "Dialog/DialogMaster.json" gives "DialogMaster".
            std::string name = fileName.substr(fileName.rfind('/') + 1);
            // Cuts at the last dot; without one, rfind gives npos and the whole name stays.
            root.name = name.substr(0, name.rfind('.'));
        }
        data->roots.push_back(std::move(root));
    }
    return std::unique_ptr<Template>(new Template(std::move(data)));
}

std::size_t Template::RootCount() const {
    return data_->roots.size();
}

SceneObject& Template::Instantiate(Transform* parent) const {
    if (data_->sceneList) {
        throw LoadException(
            fmt::format("{}: a list of objects is instantiated with InstantiateAll.", data_->file));
    }
    // A single-object template has exactly one root, so front() exists.
    return *Builder(*data_).Build(parent).front();
}

// Takes both forms: a single object gives one element, an empty list an empty vector.
std::vector<SceneObject*> Template::InstantiateAll(Transform* parent) const {
    return Builder(*data_).Build(parent);
}

}  // namespace Engine
