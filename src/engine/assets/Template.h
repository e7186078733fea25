#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class AssetStore;
class SceneObject;
class Transform;

// A tree of scene objects described in JSON, loaded by address from a .json file.
//
//   {
//     "include": "Dialog/Base",         optional: start from that template's tree
//     "name": "Message",                the root's name defaults to the file's own
//     "active": true, "tag": "Untagged", "layer": 5,
//     "transform": {"type": "Engine::LayoutRect", "localPosition": [0, 40, 0]},
//     "components": [
//       {"type": "Engine::Text", "fontSize": 32, "enabled": true},
//       {"type": "App::Car", "target": "Body/Title:Engine::Text"}
//     ],
//     "children": [ {"name": "Body", "children": [...]} ]
//   }
//
// Every key is optional but a child's "name". The transform's "type" picks a registered transform
// type (the plain one by default); its other keys, like a component's, are the type's fields (see
// JsonFieldReader). Component types are registered names, full or short ("Text").
//
// Including and overriding: an object with "include" starts as a copy of that template's tree,
// and its own keys then override: name, active, tag and layer are replaced; transform and
// component keys set those fields only (the n-th component of a type overrides the n-th of that
// type; more are added); a child whose name exists already is overridden the same way, others are
// added. "include" may appear on any object.
//
// References: a reference field holds a path from the root of the file that wrote it: "" or "."
// for that root, "Body/Title" for an object below it, "Body/Title:Engine::Text" for one of its
// components; without a type, the first of the object and its components that fits the field.
// Paths are resolved once the whole tree exists, so they may point forwards.
//
// A scene's template lists its root objects instead: {"objects": [{...}, {...}]}; paths in it
// start with a root's name.
class Template {
public:
    ~Template();

    // Reads a template; includes come from `store`. Throws LoadException naming the file and the
    // place: malformed JSON, an unknown key or component type, a bad include or a cycle of them.
    static std::unique_ptr<Template> Parse(std::string_view text, std::string fileName,
                                           AssetStore& store);

    // 1, or the number of objects a scene's template lists.
    std::size_t RootCount() const;

    // Builds the tree held under `parent` (or in the scene that new objects join), sets every
    // field, resolves references, then releases it, so that Awake runs with everything in place.
    // Bad content (an unknown field, a wrong value, a path that leads nowhere) throws
    // LoadException and leaves nothing behind. Instantiate needs a single root.
    SceneObject& Instantiate(Transform* parent) const;
    std::vector<SceneObject*> InstantiateAll(Transform* parent) const;

    // The parsed tree, for the instantiator and for templates that include this one.
    struct Data;
    const Data& Content() const { return *data_; }

private:
    explicit Template(std::unique_ptr<Data> data);
    std::unique_ptr<Data> data_;
};

}  // namespace Engine
