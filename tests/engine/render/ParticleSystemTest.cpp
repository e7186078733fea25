/*
 * Checks how a ParticleSystem emits, moves, colours, caps and draws its particles, and how a
 * frame's timings are reported. Each test builds a runtime rig first, since scene objects are
 * created without being handed one, then adds a system and changes its settings. Time then moves
 * on in one of two ways: Simulate steps one system by an exact number of seconds, while the rig's
 * Frames or Draw runs the runtime's own frames. What the tests compare afterwards is the particle
 * count, the particles themselves or the pixels drawn.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "support/engine/RenderRig.h"
#include "support/engine/TestRuntime.h"

using namespace Engine;
using Testing::ColorNear;

namespace {

// A system that emits nothing by itself, with its settings changed by `configure`.
template <class F>
ParticleSystem& MakeSystem(F configure) {
    // Adding the component already wakes and starts it, so the settings below reach a system that
    // is playing. A test that needs a burst at time zero must stop and play it again.
    auto& system = SceneObject::Create("Sparks").AddComponent<ParticleSystem>();
    ParticleSettings& settings = system.Settings();
    settings.emissionRate = 0;
    // Far longer than the time these tests simulate, so counts only grow unless `configure`
    // shortens it. `configure` runs last and can override both of these values.
    settings.startLifetime = 100;
    configure(settings);
    return system;
}

TEST(ParticleSystemTest, EmissionRateAndBurstsCountOverLoopingCycles) {
    Testing::TestRuntime rig;
    ParticleSystem& system = MakeSystem([](ParticleSettings& s) {
        s.duration = 2;
        s.bursts = {{0, 5}, {1, 3}};
    });
    system.Stop();  // it started on waking, before these settings
    system.Play();
    EXPECT_EQ(system.ParticleCount(), 5) << "a burst at zero goes out on play";
    system.Simulate(0.75f);
    EXPECT_EQ(system.ParticleCount(), 5);
    system.Simulate(0.5f);  // 1.25: the second burst
    EXPECT_EQ(system.ParticleCount(), 8);
    system.Simulate(1.0f);  // 2.25: a new cycle, its first burst
    EXPECT_EQ(system.ParticleCount(), 13);
    EXPECT_NEAR(system.PlaybackTime(), 0.25f, 1e-5);

    // With the bursts gone, only the rate adds particles. At 6 a second, 0.25 s owes 1.5: one goes
    // out and the half is carried over, so the next 0.25 s owes 2 and the count goes from 14 to
    // 16.
    system.Settings().bursts.clear();
    system.Settings().emissionRate = 6;
    system.Simulate(0.25f);  // owes 1.5: one now
    EXPECT_EQ(system.ParticleCount(), 14);
    system.Simulate(0.25f);  // and the rest of the two
    EXPECT_EQ(system.ParticleCount(), 16);
    system.Stop();
    system.Simulate(1);
    EXPECT_EQ(system.ParticleCount(), 16) << "stopped: no more, the living live on";
}

TEST(ParticleSystemTest, AOneShotSystemStopsAfterItsDuration) {
    Testing::TestRuntime rig;
    ParticleSystem& system = MakeSystem([](ParticleSettings& s) {
        s.looping = false;
        s.duration = 1;
        s.bursts = {{0.5f, 4}};
    });
    EXPECT_TRUE(system.IsPlaying()) << "plays on awake";
    // 90 frames of 1/60 s make 1.5 s, past both the burst at 0.5 and the end at 1. A system that
    // looped would reach its second burst only at 1.5, so IsPlaying is the clearer sign that it
    // stopped.
    rig.Frames(90);
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_EQ(system.ParticleCount(), 4) << "its burst came once";
}

TEST(ParticleSystemTest, ParticlesMoveFallFadeAndDie) {
    Testing::TestRuntime rig;
    ParticleSystem& system = MakeSystem([](ParticleSettings& s) {
        s.startLifetime = 1;
        s.startSpeed = 0;
        s.gravityModifier = 1;
        s.startColor = {1, 1, 1, 1};
        s.colorAtBirth = {1, 0, 0, 1};
        s.colorAtDeath = {0, 0, 1, 0};
        s.maxParticles = 3;
    });
    system.GetTransform().SetPosition({0, 10, 0});
    system.Emit(5);
    EXPECT_EQ(system.ParticleCount(), 3) << "no more than the most allowed";
    for (int i = 0; i < 5; ++i) system.Simulate(0.1f);
    const Particle& p = system.Particles().front();
    EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-4);
    // The exact fall after 0.5 s is 1.226, and the bound asks for nine tenths of it, 1.104. In
    // steps of 0.1 s, changing the velocity before the position falls 1.47 and passes; moving
    // first would fall only 0.98 and fail.
    EXPECT_LT(p.position.y, 10 - 0.5f * 9.81f * 0.25f * 0.9f) << "about half a g t squared";
    EXPECT_TRUE(ColorNear(p.color, {0.5f, 0, 0.5f, 0.5f}, 1e-4f)) << "half way through its life";
    // Brings the age to 1.01, just past the lifetime of 1, so rounding in the summed steps can't
    // keep a particle alive.
    system.Simulate(0.51f);
    EXPECT_EQ(system.ParticleCount(), 0);
}

TEST(ParticleSystemTest, DirectionsStayInTheConeAroundForward) {
    Testing::TestRuntime rig;
    ParticleSystem& system = MakeSystem([](ParticleSettings& s) {
        s.coneAngle = 20;
        s.startSpeed = 2;
    });
    system.GetTransform().SetEulerAngles({0, 90, 0});  // forward is +x
    system.Emit(200);
    float widest = 0;
    for (const Particle& p : system.Particles()) {
        EXPECT_NEAR(glm::length(p.velocity), 2, 1e-4);
        // With forward along +x, the x of the unit velocity is the cosine of its angle from the
        // cone's axis.
        widest = std::max(widest, glm::degrees(std::acos(glm::normalize(p.velocity).x)));
    }
    EXPECT_LE(widest, 20.01f);
    EXPECT_GT(widest, 15) << "the cone is filled, not a line";
}

std::vector<glm::vec3> RunSparks(std::uint32_t seed) {
    Testing::TestRuntime rig(seed);
    ParticleSystem& system = MakeSystem([](ParticleSettings& s) {
        s.emissionRate = 30;
        s.gravityModifier = 0.5f;
        s.coneAngle = 45;
    });
    rig.Frames(60);
    std::vector<glm::vec3> positions;
    for (const Particle& p : system.Particles()) positions.push_back(p.position);
    return positions;
}

TEST(ParticleSystemTest, TheSameSeedGivesTheSameSparks) {
    const auto first = RunSparks(7), again = RunSparks(7), other = RunSparks(8);
    // 30 a second over 60 frames of 1/60 s. Asserting the size first also keeps two empty runs
    // from passing as equal.
    ASSERT_EQ(first.size(), 30u);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

// The room made on waking holds every particle the settings can keep alive, over frames of
// any length up to the longest, so a playing system never allocates; and no more than that.
TEST(ParticleSystemTest, TheRoomMadeOnWakingHoldsEveryParticleAlive) {
    struct Case {
        const char* name;
        ParticleSettings settings;
        int room;  // at the most
    };
    const auto settings = [](float rate, float lifetime, std::vector<ParticleBurst> bursts,
                             float duration, bool looping, int most = 1000) {
        ParticleSettings s;
        s.emissionRate = rate;
        s.startLifetime = lifetime;
        s.bursts = std::move(bursts);
        s.duration = duration;
        s.looping = looping;
        s.maxParticles = most;
        return s;
    };
    // Rate times lifetime gives the steady need, as 90 * 0.3 = 27 for the trail; the rest of its
    // 38 leaves room for long frames. Bursts of 8 a cycle that live for two cycles can overlap
    // three deep, 24 in all. 500 * 5 would be 2500, but the cap holds it to 40.
    const Case cases[] = {
        {"a trail", settings(90, 0.3f, {}, 0.9f, false), 38},
        {"a one-shot burst", settings(0, 0.16f, {{0, 24}}, 0.3f, false), 25},
        {"bursts outliving their cycle", settings(0, 2, {{0, 5}, {0.5f, 3}}, 1, true), 25},
        {"emission past the cap", settings(500, 5, {}, 5, true, 40), 40},
        {"the defaults", ParticleSettings{}, 52},
    };
    for (const Case& c : cases) {
        Testing::TestRuntime rig;
        auto& system = SceneObject::Create("Effect").AddComponent<ParticleSystem>();
        system.Stop(true);
        system.Settings() = c.settings;
        // Waking made room for the default settings, so it has to be made again for this case's.
        system.Reserve();
        const int room = system.Settings().MostAlive();
        EXPECT_LE(room, c.room) << c.name;
        system.Play();
        // A generator of its own with a fixed seed, so the uneven frame lengths are the same on
        // each run.
        Random frames(3);
        int most = 0;
        for (int frame = 0; frame < 400; ++frame) {
            system.Simulate(frames.Range(0.001f, static_cast<float>(Time::kMaximumDeltaTime)));
            most = std::max(most, system.ParticleCount());
            // Restarts a one-shot as soon as it ends, so a trail's last particles are still alive
            // while the next run emits.
            if (!system.IsPlaying()) system.Play();
        }
        EXPECT_LE(most, room) << c.name;
        EXPECT_GE(most, room / 2) << c.name << ": the room is not far beyond the need";
    }
}

TEST(ParticleSystemTest, ParticlesAreDrawnAsBillboards) {
    Testing::RenderRig rig;
    auto& camera = SceneObject::Create("Camera").AddComponent<Camera>();
    camera.SetClearFlags(CameraClearFlags::SolidColor);
    camera.SetBackgroundColor(Color::Black());
    ParticleSystem& system = MakeSystem([](ParticleSettings& s) {
        s.startSpeed = 0;
        s.startSize = 2;
        s.startColor = {0, 1, 0, 1};
    });
    system.GetTransform().SetPosition({0, 0, 5});
    // At speed 0 the particle stays where it was emitted, so both draws look for it at the same
    // place.
    system.Emit(1);
    rig.Draw();
    EXPECT_TRUE(ColorNear(rig.At({540, 960}), {0, 1, 0, 1}, 0.05f)) << "the dot's middle";
    EXPECT_TRUE(ColorNear(rig.At({20, 20}), Color::Black())) << "nothing beyond it";
    // Turned to face the camera from the side, a billboard still shows its face.
    camera.GetTransform().SetPosition({-5, 0, 5});
    // Yaw 90 looks along +x from 5 units away, as far as in the first draw. A quad fixed to face z
    // would be edge-on here and leave the middle black.
    camera.GetTransform().SetEulerAngles({0, 90, 0});
    rig.Draw();
    EXPECT_TRUE(ColorNear(rig.At({540, 960}), {0, 1, 0, 1}, 0.05f));
}

TEST(FrameTimingsTest, FrameTimeFollowsTheRuntimeClock) {
    Testing::RenderRig rig;
    for (int i = 0; i < 3; ++i) rig.Draw();
    const FrameTimings& timings = rig.graphics().Timings();
    EXPECT_NEAR(timings.frameMilliseconds, 1000.0 / 60, 1e-6);
    EXPECT_NEAR(timings.framesPerSecond, 60, 1e-6);
    // Unlike the frame time, which is 1000 / 60 = 16.67 ms on the rig's clock, the drawing time
    // has no set value to compare with.
    EXPECT_GT(timings.drawMilliseconds, 0);
}

}  // namespace
