#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Object.h"

namespace Engine {

class SceneObject;

// A loaded set of root objects. Scenes are made and unloaded by the SceneManager; refer to one
// with a Handle<Scene>, which reads empty once it has been unloaded.
class Scene final : public Object {
public:
    ~Scene() override;

    const std::string& Name() const { return name_; }
    bool IsLoaded() const { return loaded_; }
    // The persistent scene holds the objects that survive every load.
    bool IsPersistent() const { return persistent_; }
    const std::vector<std::unique_ptr<SceneObject>>& RootObjects() const { return roots_; }
    int RootCount() const { return static_cast<int>(roots_.size()); }
    // Live objects in this scene, roots and all below them.
    int ObjectCount() const;

private:
    friend class SceneManager;
    friend class SceneObject;
    friend class Transform;

    Scene(std::string name, bool persistent);
    void DestroyAll();

    std::string name_;
    bool loaded_ = false;
    bool persistent_ = false;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace Engine
