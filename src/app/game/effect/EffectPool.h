#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/Handle.h"

namespace Engine {
class ParticleSystem;
class SceneObject;
class Transform;
}  // namespace Engine

namespace App::Game {

// Copies of one effect template, made ahead and shown in turn, so that showing an effect builds
// no objects. Each copy's SelfDestruct is set to hide it rather than destroy it; a copy still
// showing is not taken again, and only when all are showing is one more made. Copies that went
// with their parent or scene are dropped and made anew.
class EffectPool {
public:
    // Makes hidden copies of the template at `address` under `parent` (at the root of the scene
    // being built, else the active one, when null) until `count` are alive; copies made later
    // go there too. Another address starts over. An empty address makes a pool that shows
    // nothing.
    void Fill(const std::string& address, Engine::Transform* parent, int count);
    // A copy shown at its parent's origin and aligned with it, its particle systems started
    // afresh; null when the pool has no address.
    Engine::SceneObject* Show();
    // The same at `position` in the world, with no rotation.
    Engine::SceneObject* ShowAt(glm::vec3 position);

    const std::string& Address() const { return address_; }

private:
    Engine::SceneObject& Make();
    // A copy to show, placed by `place` before its particle systems start.
    template <class Place>
    Engine::SceneObject* Take(Place place);

    std::string address_;
    Engine::Handle<Engine::Transform> parent_;
    bool hasParent_ = false;
    std::vector<Engine::Handle<Engine::SceneObject>> copies_;
    std::vector<Engine::ParticleSystem*> systems_;  // reused
};

}  // namespace App::Game
