#include <benchmark/benchmark.h>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "support/AllocationCounter.h"
#include "support/engine/RenderRig.h"

using namespace Engine;

namespace {

// Draws frames of the rig's scene at the default window size and reports the heap allocations
// of a warm frame.
void Measure(benchmark::State& state, Testing::RenderRig& rig) {
    for (int i = 0; i < 3; ++i) rig.Draw();  // warm: programs, buffers, textures
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = Testing::AllocationCount();
        rig.rig().Frame();
        rig.graphics().Render();
        allocations += Testing::AllocationCount() - before;
        rig.window().ReadPixels();  // waits for the frame to be finished, as a present does
    }
    state.counters["allocations/frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["drawCalls"] = rig.graphics().Stats().drawCalls;
}

void TwoThousandQuadsOverFourTextures(benchmark::State& state) {
    Testing::RenderRig rig(540, 960);
    std::vector<std::shared_ptr<Texture>> textures;
    for (int i = 0; i < 4; ++i) {
        const std::uint8_t pixel[4] = {static_cast<std::uint8_t>(60 * i), 128, 200, 255};
        textures.push_back(Texture::FromPixels(1, 1, pixel));
    }
    rig.graphics().SetCanvasHook([&](Camera* camera, SpriteBatch& batch) {
        if (camera) return;
        for (int i = 0; i < 2000; ++i) {
            batch.DrawTexture(textures[i % 4].get(), {static_cast<float>(i % 40) * 27,
                                                      static_cast<float>(i / 40) * 38, 40, 40});
        }
    });
    Measure(state, rig);
    state.counters["batchCalls"] = rig.graphics().Batch().DrawCalls();
}
BENCHMARK(TwoThousandQuadsOverFourTextures)->Unit(benchmark::kMillisecond);

void FourHundredLitCubesUnderASky(benchmark::State& state) {
    Testing::RenderRig rig(540, 960);
    SceneObject::Create("Camera").AddComponent<Camera>();
    SceneObject::Create("Sun").AddComponent<Light>().GetTransform().SetEulerAngles({50, 30, 0});
    auto cube = Mesh::Cube();
    auto material = std::make_shared<Material>();
    for (int i = 0; i < 400; ++i) {
        SceneObject& object = SceneObject::Create("Cube");
        object.GetTransform().SetPosition(
            {static_cast<float>(i % 20 - 10), static_cast<float>(i / 20 % 20 - 10), 25});
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetMesh(cube);
        renderer.SetMaterial(material);
    }
    Measure(state, rig);
}
BENCHMARK(FourHundredLitCubesUnderASky)->Unit(benchmark::kMillisecond);

void AThousandParticles(benchmark::State& state) {
    Testing::RenderRig rig(540, 960);
    SceneObject::Create("Camera").AddComponent<Camera>();
    auto& system = SceneObject::Create("Sparks").AddComponent<ParticleSystem>();
    system.Settings().emissionRate = 0;
    system.Settings().startLifetime = 1e6f;
    system.Settings().startSize = 0.3f;
    system.GetTransform().SetPosition({0, 0, 5});
    system.Emit(1000);
    Measure(state, rig);
}
BENCHMARK(AThousandParticles)->Unit(benchmark::kMillisecond);

}  // namespace
