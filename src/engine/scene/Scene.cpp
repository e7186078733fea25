#include "engine/scene/Scene.h"

#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"

namespace Engine {
namespace {

int CountLive(const SceneObject& object) {
    if (object.IsDestroyed()) return 0;
    int count = 1;
    for (const auto& child : object.Children()) count += CountLive(*child);
    return count;
}

}  // namespace

Scene::Scene(std::string name, bool persistent) : name_(std::move(name)), persistent_(persistent) {}

Scene::~Scene() = default;

int Scene::ObjectCount() const {
    int count = 0;
    for (const auto& root : roots_) count += CountLive(*root);
    return count;
}

void Scene::DestroyAll() {
    // A root's hooks may destroy other roots or make new ones; go until none is left.
    while (!roots_.empty()) {
        std::unique_ptr<SceneObject> root = std::move(roots_.front());
        roots_.erase(roots_.begin());
        root->DestroyTree();
        Runtime::Current().Bury(std::move(root));
    }
}

}  // namespace Engine
