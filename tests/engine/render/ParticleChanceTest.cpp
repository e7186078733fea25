#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "support/engine/TestRuntime.h"

using namespace Engine;

namespace {

// Effects and the game share no chance: however many particles a run emits, the runtime's
// Random gives the game the values it would have given without them; and two runs of one seed
// still emit the same particles.
TEST(ParticleChanceTest, EmittingLeavesTheRuntimesRandomToTheGame) {
    auto draws = [](int particles, std::vector<glm::vec3>* velocities) {
        Testing::TestRuntime rig(11);
        Random& random = rig.runtime().GetRandom();
        std::vector<std::uint32_t> values;
        auto& system = SceneObject::Create("Sparks").AddComponent<ParticleSystem>();
        system.Settings().emissionRate = 0;
        for (int round = 0; round < 3; ++round) {
            values.push_back(random.NextUInt());
            system.Emit(particles);
        }
        values.push_back(random.NextUInt());
        if (velocities) {
            for (const Particle& p : system.Particles()) velocities->push_back(p.velocity);
        }
        return values;
    };
    std::vector<glm::vec3> first, again;
    const auto none = draws(0, nullptr);
    EXPECT_EQ(draws(50, &first), none);
    EXPECT_EQ(draws(50, &again), none);
    ASSERT_EQ(first.size(), 150u);
    EXPECT_EQ(first, again);
    EXPECT_NE(first[0], first[50]) << "each emission draws afresh";
}

}  // namespace
