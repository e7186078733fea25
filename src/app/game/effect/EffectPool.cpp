/*
 * Reuses instances of an effect template, with each copy's own active flag as the sole record of
 * whether it is in use. Fill sets the address and parent and must come first, since Take returns
 * null without an address. Show and ShowAt differ just in the placement they hand to Take, which
 * picks a hidden copy or calls Make.
 */
#include "app/game/effect/EffectPool.h"

#include <algorithm>

#include "app/game/effect/DashEffect.h"
#include "engine/assets/Instantiate.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace App::Game {

void EffectPool::Fill(const std::string& address, Engine::Transform* parent, int count) {
    if (address != address_) {
        address_ = address;
        copies_.clear();
    }
    parent_ = parent;
    // Remembers that a parent was given, which the handle alone cannot tell once that parent is
    // gone.
    hasParent_ = parent != nullptr;
    if (address_.empty()) return;
    std::erase_if(copies_, [](const auto& copy) { return !copy; });
    // Room for twice the count: with 3 copies, three more can be added during play before the list
    // reallocates.
    copies_.reserve(static_cast<std::size_t>(count) * 2);
    while (static_cast<int>(copies_.size()) < count) Make().SetActive(false);
}

Engine::SceneObject& EffectPool::Make() {
    Engine::SceneObject& copy = Engine::Instantiate(address_, hasParent_ ? &*parent_ : nullptr);
    if (auto* selfDestruct = copy.GetComponent<SelfDestruct>()) selfDestruct->SetKeep(true);
    copies_.emplace_back(copy);
    // Collected here just to grow the reused list, so that Take can gather a copy's systems
    // without allocating.
    systems_.clear();
    copy.GetComponentsInChildren(systems_, true);
    systems_.reserve(systems_.size() * 2);
    return copy;
}

template <class Place>
Engine::SceneObject* EffectPool::Take(Place place) {
    if (address_.empty()) return nullptr;
    // Dead handles must go first, because the search below dereferences each one.
    std::erase_if(copies_, [](const auto& copy) { return !copy; });
    const auto free = std::find_if(copies_.begin(), copies_.end(),
                                   [](const auto& copy) { return !copy->ActiveSelf(); });
    if (free == copies_.end()) {
        Engine::SceneObject& made = Make();  // every copy is showing: one more
        place(made.GetTransform());
        return &made;
    }
    Engine::SceneObject& copy = **free;
    place(copy.GetTransform());
    copy.SetActive(true);
    systems_.clear();
    copy.GetComponentsInChildren(systems_);
    for (auto* system : systems_) {
        system->Stop(true);
        system->Play();
    }
    return &copy;
}

Engine::SceneObject* EffectPool::Show() {
    return Take([](Engine::Transform& transform) {
        transform.SetLocalPosition({0, 0, 0});
        transform.SetLocalRotation({1, 0, 0, 0});
    });
}

Engine::SceneObject* EffectPool::ShowAt(glm::vec3 position) {
    return Take([position](Engine::Transform& transform) {
        transform.SetPositionAndRotation(position, {1, 0, 0, 0});
    });
}

}  // namespace App::Game
