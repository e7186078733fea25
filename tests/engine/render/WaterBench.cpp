/*
 * Times the drawing of one scene, a single large plane under a sun and a slanted camera, once for
 * each registered argument. The scene is built before MeasureDrawnFrames is called, and only the
 * shader and the material's transparency depend on the argument. The textures and values go into
 * the renderer's block in both runs.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "support/engine/DrawBenchmark.h"

using namespace Engine;

namespace {

// Each byte, alpha included, is the top eight bits of a 32-bit state that wraps on overflow, so a
// seed gives the same picture on every run. From seed 1 the first state is 1015568748, whose top
// byte is 60.
std::shared_ptr<Texture> Noise(int size, std::uint32_t seed) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size * 4);
    for (auto& p : pixels)
        p = static_cast<std::uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
    return Texture::FromPixels(size, size, pixels, {.mipmaps = true, .repeat = true});
}

// A sea that fills a 540 x 960 window, seen at a slant as the race camera sees it: the water
// shader with both textures (argument 1) against the plain lit one (0), for what the water costs.
void ASeaFillingTheScreen(benchmark::State& state) {
    Testing::RenderRig rig(540, 960);
    auto& eye = SceneObject::Create("Camera");
    eye.GetTransform().SetPosition({0, 46, 0});
    eye.GetTransform().SetEulerAngles({40, 0, 0});
    eye.AddComponent<Camera>().SetClipPlanes(0.3f, 1500);
    SceneObject::Create("Sun").AddComponent<Light>().GetTransform().SetEulerAngles({50, 30, 0});
    auto& sea = SceneObject::Create("Sea").AddComponent<MeshRenderer>();
    sea.SetMesh(Mesh::Plane(3000));
    const bool water = state.range(0) == 1;
    auto material = std::make_shared<Material>(Shader::Find(water ? "Water" : "Lit"));
    // Water is blended and the lit plane opaque, so the measured difference includes the blending.
    material->SetTransparent(water);
    sea.SetMaterial(material);
    MaterialPropertyBlock& block = sea.PropertyBlock();
    block.SetTexture("_WaterTex", Noise(256, 1));
    block.SetTexture("_DistTex", Noise(128, 2));
    block.SetVector("_Tiling", {150, 150, 0, 0});
    block.SetVector("_DistTiling", {40, 40, 0, 0});
    block.SetVector("_MoveDirection", {0.02f, 0, 0.05f, 0});
    block.SetFloat("_TextureVisibility", 0.5f);
    block.SetFloat("_WaterDeep", 5);
    block.SetFloat("_WaterDepth", 6);
    Testing::MeasureDrawnFrames(state, rig);
}
BENCHMARK(ASeaFillingTheScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
