#include "app/game/effect/EffectPool.h"

#include <algorithm>

#include "app/game/effect/DashEffect.h"
#include "engine/assets/Instantiate.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace App::Game {

void EffectPool::Fill(const std::string& address, Engine::Transform* parent, int count) {
    if (address != address_ || parent != parent_.Get() || hasParent_ != (parent != nullptr)) {
        address_ = address;
        parent_ = parent;
        hasParent_ = parent != nullptr;
        copies_.clear();
    }
    if (address_.empty()) return;
    std::erase_if(copies_, [](const auto& copy) { return !copy; });
    copies_.reserve(static_cast<std::size_t>(count) * 2);
    while (static_cast<int>(copies_.size()) < count) Make().SetActive(false);
}

Engine::SceneObject& EffectPool::Make() {
    Engine::SceneObject& copy = Engine::Instantiate(address_, hasParent_ ? &*parent_ : nullptr);
    if (auto* selfDestruct = copy.GetComponent<SelfDestruct>()) selfDestruct->SetKeep(true);
    copies_.emplace_back(copy);
    return copy;
}

Engine::SceneObject* EffectPool::Show(glm::vec3 position, glm::quat rotation) {
    if (address_.empty()) return nullptr;
    std::erase_if(copies_, [](const auto& copy) { return !copy; });
    const auto free = std::find_if(copies_.begin(), copies_.end(),
                                   [](const auto& copy) { return !copy->ActiveSelf(); });
    if (free == copies_.end()) {
        Engine::SceneObject& made = Make();  // every copy is showing: one more
        made.GetTransform().SetLocalPosition(position);
        made.GetTransform().SetLocalRotation(rotation);
        return &made;
    }
    Engine::SceneObject& copy = **free;
    copy.GetTransform().SetLocalPosition(position);
    copy.GetTransform().SetLocalRotation(rotation);
    copy.SetActive(true);
    systems_.clear();
    copy.GetComponentsInChildren(systems_);
    for (auto* system : systems_) {
        system->Stop(true);
        system->Play();
    }
    return &copy;
}

}  // namespace App::Game
