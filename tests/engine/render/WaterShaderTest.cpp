#include <array>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "support/engine/RenderRig.h"

using namespace Engine;
using Testing::ColorNear;

namespace {

constexpr Color kBackground{0.2f, 0.2f, 0.2f, 1};
constexpr Color kWater{0.1f, 0.4f, 0.8f, 1};
constexpr Color kFoam{0.9f, 0.95f, 1, 1};

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// A 64 x 64 repeating picture, each pixel `left` or `right` by its half.
std::shared_ptr<Texture> Halves(std::array<std::uint8_t, 4> left,
                                std::array<std::uint8_t, 4> right) {
    constexpr int kSize = 64;
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const auto& p = x < kSize / 2 ? left : right;
            pixels.insert(pixels.end(), p.begin(), p.end());
        }
    }
    return Texture::FromPixels(kSize, kSize, pixels, {.repeat = true});
}

// A 4 x 4 water plane at height 0 seen from straight above over a grey background, with no
// light. The material carries the values that most cases share, the renderer's block a grey
// distortion texture (no bending); each case changes the block.
class WaterShaderTest : public ::testing::Test {
protected:
    WaterShaderTest() {
        auto& eye = SceneObject::Create("Camera");
        eye.GetTransform().SetPosition({0, 10, 0});
        eye.GetTransform().SetEulerAngles({90, 0, 0});
        camera_ = &eye.AddComponent<Camera>();
        camera_->SetClearFlags(CameraClearFlags::SolidColor);
        camera_->SetBackgroundColor(kBackground);

        auto material = std::make_shared<Material>(Shader::Find("Water"));
        material->SetTransparent(true);
        material->SetColor("_WaterColor", kWater);
        material->SetColor("_BorderColor", kFoam);
        material->SetVector("_Tiling", {1, 1, 0, 0});
        material->SetVector("_DistTiling", {1, 1, 0, 0});
        material->SetFloat("_WaterDeep", 100);
        material->SetFloat("_WaterDepth", 1);
        material->SetFloat("_WaterMinAlpha", 0.5f);
        auto& plane = SceneObject::Create("Water");
        water_ = &plane.AddComponent<MeshRenderer>();
        water_->SetMesh(Mesh::Plane(4));
        water_->SetMaterial(material);
        Block().SetTexture("_DistTex", Halves({128, 128, 128, 255}, {128, 128, 128, 255}));
    }

    // The colour drawn at a point of the plane, given in its uv.
    Color AtUv(glm::vec2 uv) const {
        const glm::vec3 screen = camera_->WorldToScreenPoint({uv.x * 4 - 2, 0, uv.y * 4 - 2});
        return rig.At({screen.x, screen.y});
    }
    MaterialPropertyBlock& Block() { return water_->PropertyBlock(); }

    Testing::RenderRig rig;
    Camera* camera_ = nullptr;
    MeshRenderer* water_ = nullptr;
};

TEST_F(WaterShaderTest, TheWayThroughTheWaterSetsItsColourAndAlpha) {
    const Color shallow = Mix(kWater, kFoam, 0.3f);
    const struct {
        const char* what;
        float deep, height;
        Color middle;
    } cases[] = {
        {"deep: the water's colour, opaque", 100, 0, kWater},
        {"no floor below: the shallow tint at the least alpha", 0, 0,
         Mix(kBackground, shallow, 0.5f)},
        {"the surface's height lies far above the mesh: as shallow", 100, 150,
         Mix(kBackground, shallow, 0.5f)},
    };
    for (const auto& c : cases) {
        Block().SetFloat("_WaterDeep", c.deep);
        Block().SetFloat("_WaterHeight", c.height);
        rig.Draw();
        EXPECT_TRUE(ColorNear(AtUv({0.5f, 0.5f}), c.middle)) << c.what;
    }
    EXPECT_TRUE(ColorNear(rig.At({20, 20}), kBackground)) << "nothing beyond the plane";
}

// Red ripples over the right half of the picture, none in green: the second layer stays dark.
// The picture is the material's and the distortion the block's, each on a texture unit of its own.
TEST_F(WaterShaderTest, RipplesScrollAlongTheMoveDirection) {
    water_->GetMaterial()->Properties().SetTexture("_WaterTex",
                                                   Halves({0, 0, 0, 255}, {255, 0, 0, 255}));
    Block().SetFloat("_TextureVisibility", 1);
    rig.Draw();
    EXPECT_TRUE(ColorNear(AtUv({0.25f, 0.5f}), kWater)) << "the dark half";
    EXPECT_TRUE(ColorNear(AtUv({0.75f, 0.5f}), kFoam)) << "the rippled half lights up";

    const struct {
        glm::vec4 direction;
        Color left;
    } cases[] = {
        {{0.5f, 0, 0, 0}, kFoam},   // half a repeat along u in a second: the halves swap
        {{0, 0, 0.5f, 0}, kWater},  // along v, which the halves do not change with
    };
    for (const auto& c : cases) {
        Block().SetVector("_MoveDirection", c.direction);
        rig.rig().RunFor(1);
        rig.Draw();
        EXPECT_TRUE(ColorNear(AtUv({0.25f, 0.5f}), c.left))
            << c.direction.x << ", " << c.direction.z;
        Block().SetVector("_MoveDirection", {});
    }
}

TEST_F(WaterShaderTest, TexturesWithoutVisibilityLeaveTheColourAlone) {
    Block().SetTexture("_WaterTex", Halves({255, 255, 0, 255}, {255, 255, 0, 255}));
    Block().SetFloat("_TextureVisibility", 0);
    rig.Draw();
    EXPECT_TRUE(ColorNear(AtUv({0.5f, 0.5f}), kWater));
}

TEST_F(WaterShaderTest, AFoamBandRunsAlongTheEdges) {
    for (float width : {0.0f, 0.2f}) {
        Block().SetFloat("_BorderWidth", width);
        rig.Draw();
        SCOPED_TRACE(testing::Message() << "width " << width);
        EXPECT_TRUE(ColorNear(AtUv({0.5f, 0.5f}), kWater));
        EXPECT_TRUE(ColorNear(AtUv({0.04f, 0.5f}), width > 0 ? kFoam : kWater));
        EXPECT_TRUE(ColorNear(AtUv({0.5f, 0.96f}), width > 0 ? kFoam : kWater));
    }
}

// An opaque surface with a floor colour looks as the blended one does over a floor of that
// colour: the floor, lit by the ambient light alone here, mixed under the water by its alpha.
TEST_F(WaterShaderTest, AnOpaqueSurfaceMixesInItsFloorAsTheBlendedOneShowsIt) {
    constexpr Color kFloor{0.6f, 0.3f, 0.1f, 1};
    RenderWorld::Current().Settings().ambientLight = Color::White();
    water_->GetMaterial()->SetTransparent(false);
    Block().SetColor("_FloorColor", kFloor);
    Block().SetFloat("_WaterDeep", 0);  // the least alpha, 0.5
    rig.Draw();
    EXPECT_TRUE(ColorNear(AtUv({0.5f, 0.5f}), Mix(kFloor, Mix(kWater, kFoam, 0.3f), 0.5f)));
    Block().SetFloat("_WaterDeep", 100);
    rig.Draw();
    EXPECT_TRUE(ColorNear(AtUv({0.5f, 0.5f}), kWater)) << "deep water hides the floor";
}

TEST_F(WaterShaderTest, FogHidesTheWater) {
    RenderSettings& settings = RenderWorld::Current().Settings();
    settings.fog = true;
    settings.fogStart = 1;
    settings.fogEnd = 2;
    Block().SetFloat("_WaterDeep", 0);  // half see-through, were it not for the fog
    rig.Draw();
    EXPECT_TRUE(ColorNear(AtUv({0.5f, 0.5f}), settings.fogColor));
}

}  // namespace
