#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/render/RenderWorld.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"

namespace Engine {

namespace {

constexpr float kGravity = 9.81f;

// Particles draw their chance from a stream of their own, so that what an effect looks like
// never shifts what the game draws from the runtime's Random. The stream is seeded, when a run
// first emits, from a copy of the runtime's, which that leaves untouched: the same seed still
// gives the same sparks.
struct ParticleRandom {
    Random random;
    bool seeded = false;
};

Random& ParticleChance() {
    Runtime& runtime = Runtime::Current();
    ParticleRandom& stream = runtime.Static<ParticleRandom>();
    if (!stream.seeded) {
        Random copy = runtime.GetRandom();
        stream.random.Seed(copy.NextUInt());
        stream.seeded = true;
    }
    return stream.random;
}

Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

void ParticleBurst::DescribeFields(FieldVisitor& fields) {
    fields.Field("time", time);
    fields.Field("count", count);
}

void ParticleSettings::DescribeFields(FieldVisitor& fields) {
    fields.Field("duration", duration);
    fields.Field("looping", looping);
    fields.Field("playOnAwake", playOnAwake);
    fields.Field("maxParticles", maxParticles);
    fields.Field("emissionRate", emissionRate);
    fields.Field("bursts", bursts);
    fields.Field("startLifetime", startLifetime);
    fields.Field("startSpeed", startSpeed);
    fields.Field("startSize", startSize);
    fields.Field("startColor", startColor);
    fields.Field("gravityModifier", gravityModifier);
    fields.Field("coneAngle", coneAngle);
    fields.Field("colorAtBirth", colorAtBirth);
    fields.Field("colorAtDeath", colorAtDeath);
}

void ParticleSystem::DescribeFields(FieldVisitor& fields) {
    settings_.DescribeFields(fields);
}

int ParticleSystem::Layer() const {
    return Owner().Layer();
}

int ParticleSettings::MostAlive() const {
    // Room for maxParticles each (a thousand by default) came to 2.5 MiB over a stage's effects,
    // most of which live a fraction of a second.
    const double span = std::max(startLifetime, 1e-3f) + Time::kMaximumDeltaTime;
    double most = std::ceil(std::max(emissionRate, 0.0f) * span) + 1;
    double perCycle = 0;
    for (const ParticleBurst& burst : bursts) perCycle += std::max(burst.count, 0);
    // A burst falls in a span that long once for each cycle begun within it.
    const double cycles = looping ? std::floor(span / std::max(duration, 1e-3f)) + 1 : 1;
    most += perCycle * cycles;
    return static_cast<int>(std::min(most, static_cast<double>(std::max(maxParticles, 0))));
}

void ParticleSystem::Reserve() {
    particles_.reserve(static_cast<std::size_t>(settings_.MostAlive()));
}

void ParticleSystem::Awake() {
    Reserve();
    if (settings_.playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
    RenderWorld::Current().Add(*this);
}
void ParticleSystem::OnDisable() {
    RenderWorld::Current().Remove(*this);
}

void ParticleSystem::Play() {
    if (playing_) return;
    playing_ = true;
    playback_ = 0;
    emitDebt_ = 0;
    // Bursts at time zero go out at once.
    for (const ParticleBurst& burst : settings_.bursts) {
        if (burst.time <= 0) Emit(burst.count);
    }
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) Clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(particles_.size()) >= settings_.maxParticles) return;
    Random& random = ParticleChance();
    const Transform& transform = GetTransform();
    // A direction in the cone: a tilt from the axis, then a turn around it.
    const float tilt = glm::radians(settings_.coneAngle) * std::sqrt(random.Value());
    const float turn = random.Range(0.0f, glm::two_pi<float>());
    const glm::vec3 local{std::sin(tilt) * std::cos(turn), std::sin(tilt) * std::sin(turn),
                          std::cos(tilt)};
    Particle particle;
    particle.position = transform.Position();
    particle.velocity = transform.TransformDirection(local) * settings_.startSpeed;
    particle.lifetime = std::max(settings_.startLifetime, 1e-3f);
    particle.size = settings_.startSize;
    particle.startColor = settings_.startColor;
    particle.color = Multiply(particle.startColor, settings_.colorAtBirth);
    particles_.push_back(particle);
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0) return;
    const glm::vec3 gravity{0, -kGravity * settings_.gravityModifier, 0};
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += seconds;
        if (p.age >= p.lifetime) {
            // Order does not matter for drawing blended dots; the swap keeps removal cheap.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
        p.color = Multiply(
            p.startColor, Lerp(settings_.colorAtBirth, settings_.colorAtDeath, p.age / p.lifetime));
        ++i;
    }
    if (!playing_) return;

    const float duration = std::max(settings_.duration, 1e-3f);
    const float from = playback_;
    float to = playback_ + seconds;
    emitDebt_ += settings_.emissionRate * seconds;
    const int owed = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(owed);
    Emit(owed);
    // Bursts whose time falls in (from, to], over cycle ends when looping.
    for (float cycleStart = 0; cycleStart < to; cycleStart += duration) {
        for (const ParticleBurst& burst : settings_.bursts) {
            const float at = cycleStart + burst.time;
            if (at > from && at <= to && (burst.time > 0 || cycleStart > 0)) Emit(burst.count);
        }
        if (!settings_.looping) break;
    }
    if (to >= duration) {
        if (settings_.looping) {
            to = std::fmod(to, duration);
        } else {
            playing_ = false;
        }
    }
    playback_ = to;
}

void ParticleSystem::Update() {
    Simulate(Runtime::Current().GetTime().DeltaTime());
}

}  // namespace Engine
