/*
 * Measures the time to draw frames of four kinds of load: many small quads, a few screen-sized
 * blended quads, lit meshes and particles. Each benchmark builds its scene or canvas hook once on
 * a rig of its own and then hands the rig to MeasureDrawnFrames, so the setup stays outside that
 * call. The two canvas benchmarks also report the draw calls of the batch.
 */
#include <benchmark/benchmark.h>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "support/engine/DrawBenchmark.h"

using namespace Engine;

namespace {

// Neighbouring quads never share a texture, as i % 4 changes with each one. They form 40 columns
// and 50 rows: the last, i = 1999, lies at x 39 * 27 = 1053 and y 49 * 38 = 1862. Being 40 wide at
// a step of 27, they overlap.
void TwoThousandQuadsOverFourTextures(benchmark::State& state) {
    Testing::RenderRig rig(540, 960);
    std::vector<std::shared_ptr<Texture>> textures;
    for (int i = 0; i < 4; ++i) {
        const std::uint8_t pixel[4] = {static_cast<std::uint8_t>(60 * i), 128, 200, 255};
        textures.push_back(Texture::FromPixels(1, 1, pixel));
    }
    rig.graphics().SetCanvasHook([&](Camera* camera, SpriteBatch& batch) {
        // The hook also runs for cameras; only the screen pass, which has none, draws.
        if (camera) return;
        for (int i = 0; i < 2000; ++i) {
            batch.DrawTexture(textures[i % 4].get(), {static_cast<float>(i % 40) * 27,
                                                      static_cast<float>(i / 40) * 38, 40, 40});
        }
    });
    Testing::MeasureDrawnFrames(state, rig);
    state.counters["batchCalls"] = rig.graphics().Batch().DrawCalls();
}
BENCHMARK(TwoThousandQuadsOverFourTextures)->Unit(benchmark::kMillisecond);

// Screens of blended interface in one batch that also holds five small pictures of their own:
// what a pixel of a sprite costs with the textures a call binds.
void ThreeScreensOfInterfaceAmongSixTextures(benchmark::State& state) {
    Testing::RenderRig rig(540, 960);
    std::vector<std::shared_ptr<Texture>> textures;
    for (int i = 0; i < 6; ++i) {
        const std::uint8_t pixel[4] = {static_cast<std::uint8_t>(40 * i), 128, 200, 200};
        textures.push_back(Texture::FromPixels(1, 1, pixel));
    }
    rig.graphics().SetCanvasHook([&](Camera* camera, SpriteBatch& batch) {
        if (camera) return;
        // The small pictures come first, so their textures are already in the batch when the large
        // quads are added.
        for (int i = 1; i < 6; ++i) {
            batch.DrawTexture(textures[i].get(), {static_cast<float>(i) * 10, 0, 8, 8});
        }
        // Each quad covers the whole 1080 by 1920 screen with an alpha of 200, so every pixel is
        // blended three times.
        for (int i = 0; i < 3; ++i) batch.DrawTexture(textures[0].get(), {0, 0, 1080, 1920});
    });
    Testing::MeasureDrawnFrames(state, rig);
    state.counters["batchCalls"] = rig.graphics().Batch().DrawCalls();
}
BENCHMARK(ThreeScreensOfInterfaceAmongSixTextures)->Unit(benchmark::kMillisecond);

// Both i % 20 - 10 and i / 20 % 20 - 10 run from -10 to 9, which gives a grid of 20 by 20 cubes at
// z 25. All of them share one mesh and one material.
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
    Testing::MeasureDrawnFrames(state, rig);
}
BENCHMARK(FourHundredLitCubesUnderASky)->Unit(benchmark::kMillisecond);

void AThousandParticles(benchmark::State& state) {
    Testing::RenderRig rig(540, 960);
    SceneObject::Create("Camera").AddComponent<Camera>();
    auto& system = SceneObject::Create("Sparks").AddComponent<ParticleSystem>();
    // With no emission and a lifetime far longer than the run, the thousand particles emitted at
    // once stay the whole load in each measured frame.
    system.Settings().emissionRate = 0;
    system.Settings().startLifetime = 1e6f;
    system.Settings().startSize = 0.3f;
    system.GetTransform().SetPosition({0, 0, 5});
    system.Emit(1000);
    Testing::MeasureDrawnFrames(state, rig);
}
BENCHMARK(AThousandParticles)->Unit(benchmark::kMillisecond);

}  // namespace
