#pragma once

#include <algorithm>
#include <vector>

#include "engine/render/RenderSettings.h"

namespace Engine {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;

// What a run draws: the enabled cameras, lights, renderers and particle systems, each listed
// while active and enabled, in the order they were enabled, and the shared settings. One per
// run, as Runtime::Current().Static<RenderWorld>().
class RenderWorld {
public:
    // Effects come and go all through a race (bursts, sparks, pick-ups), so their list has room
    // for them from the start rather than growing when a new most of them show at once.
    RenderWorld() {
        cameras_.reserve(8);
        lights_.reserve(8);
        particles_.reserve(128);
    }

    static RenderWorld& Current();

    RenderSettings& Settings() { return settings_; }

    const std::vector<Camera*>& Cameras() const { return cameras_; }
    const std::vector<Light*>& Lights() const { return lights_; }
    const std::vector<MeshRenderer*>& Renderers() const { return renderers_; }
    const std::vector<ParticleSystem*>& ParticleSystems() const { return particles_; }

    template <class T>
    void Add(T& item) {
        List<T>().push_back(&item);
    }
    template <class T>
    void Remove(T& item) {
        auto& list = List<T>();
        list.erase(std::remove(list.begin(), list.end(), &item), list.end());
    }

private:
    template <class T>
    std::vector<T*>& List() {
        if constexpr (std::is_same_v<T, Camera>) return cameras_;
        if constexpr (std::is_same_v<T, Light>) return lights_;
        if constexpr (std::is_same_v<T, MeshRenderer>) return renderers_;
        if constexpr (std::is_same_v<T, ParticleSystem>) return particles_;
    }

    RenderSettings settings_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<ParticleSystem*> particles_;
};

}  // namespace Engine
