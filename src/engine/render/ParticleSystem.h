#pragma once

#include <memory>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace Engine {

class Material;

// `count` particles at once, `time` seconds into each cycle.
struct ParticleBurst : FieldList {
    float time = 0;
    int count = 10;
    ParticleBurst() = default;
    ParticleBurst(float t, int n) : time(t), count(n) {}
    void DescribeFields(FieldVisitor& fields) override;
};

struct ParticleSettings : FieldList {
    float duration = 5;  // seconds in a cycle
    bool looping = true;
    bool playOnAwake = true;
    int maxParticles = 1000;
    float emissionRate = 10;  // particles a second
    std::vector<ParticleBurst> bursts;
    float startLifetime = 5;  // seconds
    float startSpeed = 5;     // units a second
    float startSize = 1;      // units across
    Color startColor = Color::White();
    // Times the world's gravity of 9.81 down.
    float gravityModifier = 0;
    // Particles leave within this angle (degrees) of the transform's forward axis.
    float coneAngle = 25;
    // Colour over lifetime: multiplies the start colour, from the first to the second.
    Color colorAtBirth = Color::White();
    Color colorAtDeath = Color::White();

    // The most particles emission and bursts can keep alive at once, up to maxParticles: a
    // lifetime's emission and a longest frame's more, and every burst that falls within them.
    int MostAlive() const;

    void DescribeFields(FieldVisitor& fields) override;
};

struct Particle {
    glm::vec3 position{0};  // world space
    glm::vec3 velocity{0};
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Color startColor;
    Color color;  // now, after colour over lifetime
};

// Emits particles from its transform's position into the world, simulated in Update with the
// frame's delta time and a chance stream seeded from the runtime's Random, so a run repeats
// exactly and no effect shifts what the game draws. Drawn as billboards facing the camera,
// blended, with its material (a soft round dot when none is set).
class ParticleSystem : public Component {
public:
    ParticleSettings& Settings() { return settings_; }
    const ParticleSettings& Settings() const { return settings_; }
    const std::shared_ptr<Material>& GetMaterial() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

    void Play();
    // Ends emission; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    // Makes room for the most particles the settings can keep alive now, as Awake does, so
    // that a system first woken in a busy frame (an inactive effect shown later) allocates
    // nothing then; emitting more by hand than that grows the room.
    void Reserve();
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    bool IsPlaying() const { return playing_; }
    // Seconds into the present cycle.
    float PlaybackTime() const { return playback_; }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    std::span<const Particle> Particles() const { return particles_; }
    int Layer() const;

    // Advances by `seconds`: ages and moves particles, removes the dead, emits. Update calls it.
    void Simulate(float seconds);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void DescribeFields(FieldVisitor& fields) override;

private:
    void EmitOne();

    ParticleSettings settings_;
    std::shared_ptr<Material> material_;
    std::vector<Particle> particles_;
    bool playing_ = false;
    float playback_ = 0;
    float emitDebt_ = 0;  // fractions of a particle owed by the emission rate
};

}  // namespace Engine
