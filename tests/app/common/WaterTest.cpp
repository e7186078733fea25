/*
 * Loads small water pools from JSON written to a temporary folder and checks the shader values
 * that reach the renderers' property blocks, then draws a real stage offscreen and compares
 * pixels. The pool tests share a fixture that points the asset store at that folder, so pictures
 * and templates must be written there before they are loaded. The stage test photographs the sea
 * at two moments and measures how much of a patch changed in between.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "app/common/helpers/WaterArea.h"
#include "app/common/helpers/WaterPropertyBlockSetter.h"
#include "app/presenters/game/StageScenePresenter.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/Instantiate.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Screen.h"
#include "engine/scene/Transform.h"
#include "support/app/RaceRun.h"
#include "support/engine/OffscreenScreen.h"
#include "support/engine/TemporaryFolder.h"
#include "support/engine/TestRuntime.h"

using Assets::Scripts::Water::WaterArea;
using Assets::Scripts::Water::WaterPropertyBlockSetter;

namespace {

// A pool of two renderers and the setter with every value given, as a scene sets them; the
// textures' addresses come from `textures` ("" when there are none).
std::string Pool(const std::string& textures) {
    // `textures` is pasted straight after the last number, so a text that is not empty has to
    // begin with a comma. Right has a colour of its own, which lets a test see whether the block
    // replaces it. The "." makes the WaterArea refer to the setter on its own object.
    return R"({"name": "Pool",
  "children": [{"name": "Left", "components": [{"type": "MeshRenderer"}]},
               {"name": "Right", "components": [{"type": "MeshRenderer", "color": "#FF0000"}]}],
  "components": [
    {"type": "Assets::Scripts::Water::WaterPropertyBlockSetter",
     "waterRenderers": ["Left", "Right"], "waterColor": "#336699", "borderColor": [1, 1, 1, 0.5],
     "waterTile": [3, 4], "distortionTile": [5, 6], "moveDirection": [0.25, -0.5],
     "textureVisibility": 0.7, "waterHeight": -40, "waterDeep": 6, "waterDepthParam": 8,
     "waterMinAlpha": 0.4, "borderWidth": 0.05)" +
           textures + R"(},
    {"type": "WaterArea", "waterProperties": "."}]})";
}

class WaterTest : public ::testing::Test {
protected:
    // Both `rig` and `content` are built before this body runs, since members are constructed in
    // the order they are declared. The two pictures need only exist and be told apart by address;
    // their pixels play no part.
    WaterTest() {
        Engine::AssetStore::Current().SetRoots({content.Path()});
        Engine::Image picture(2, 2);
        picture.SavePng((content / "Ripples.png").string());
        picture.SavePng((content / "Bends.png").string());
    }
    // Each pool is a template of its own: the store reads an address once.
    WaterPropertyBlockSetter& Load(const std::string& textures) {
        const std::string name = fmt::format("Pool{}", ++pools_);
        content.Write(name + ".json", Pool(textures));
        return *Engine::Instantiate(name).GetComponent<WaterPropertyBlockSetter>();
    }

    Testing::TestRuntime rig;
    Testing::TemporaryFolder content;
    int pools_ = 0;
};

TEST_F(WaterTest, TheSetterGivesEachRendererTheWatersProperties) {
    WaterPropertyBlockSetter& setter = Load(R"(, "waterTex": "Ripples", "distortionTex": "Bends")");
    const struct {
        const char* name;
        // The expected colours are the hex bytes over 255: #336699 is 51, 102 and 153, which gives
        // 0.2, 0.4 and 0.6, with alpha 1 when none is written. A tile has two numbers, and the
        // rest of its vector is zero.
        glm::vec4 value;
    } vectors[] = {
        {"_WaterColor", {0.2f, 0.4f, 0.6f, 1}},
        {"_BorderColor", {1, 1, 1, 0.5f}},
        {"_Tiling", {3, 4, 0, 0}},
        {"_DistTiling", {5, 6, 0, 0}},
        {"_MoveDirection", {0.25f, 0, -0.5f, 0}},  // the plane's x and z
    };
    const struct {
        const char* name;
        float value;
    } floats[] = {{"_TextureVisibility", 0.7f}, {"_WaterHeight", -40},    {"_WaterDeep", 6},
                  {"_WaterDepth", 8},           {"_WaterMinAlpha", 0.4f}, {"_BorderWidth", 0.05f}};
    auto& store = Engine::AssetStore::Current();
    // The store hands out the same object for the same address, so comparing pointers below proves
    // that the blocks hold the store's textures and not copies.
    Engine::Texture* ripples = &store.LoadNow<Engine::Texture>("Ripples").Result();
    Engine::Texture* bends = &store.LoadNow<Engine::Texture>("Bends").Result();

    auto& pool = setter.Owner().GetTransform();
    for (const char* child : {"Left", "Right"}) {
        const auto& block =
            pool.Find(child)->Owner().GetComponent<Engine::MeshRenderer>()->PropertyBlock();
        SCOPED_TRACE(child);
        for (const auto& v : vectors) {
            EXPECT_TRUE(block.Has(v.name)) << v.name;
            const glm::vec4 got = block.GetVector(v.name);
            // The small tolerance absorbs the rounding of colour channels.
            for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], v.value[i], 1e-3) << v.name << i;
        }
        for (const auto& f : floats) {
            EXPECT_TRUE(block.Has(f.name)) << f.name;
            // The fallback of -1 equals none of the expected values, so a value that is missing
            // cannot pass by accident.
            EXPECT_FLOAT_EQ(block.GetFloat(f.name, -1), f.value) << f.name;
        }
        EXPECT_EQ(block.GetTexture("_WaterTex").get(), ripples);
        EXPECT_EQ(block.GetTexture("_DistTex").get(), bends);
        EXPECT_FALSE(block.Has("Color")) << "the block replaces the renderer's own";
    }
    EXPECT_EQ(&setter.Owner().GetComponent<WaterArea>()->WaterPropertyBlock(),
              &setter.MaterialPropertyBlock());
    EXPECT_EQ(setter.MaterialPropertyBlock().GetTexture("_WaterTex").get(), ripples);

    // The blocks hold the pictures while they draw, whatever becomes of the pool.
    const auto held = setter.MaterialPropertyBlock().GetTexture("_DistTex");
    // After this the pool's renderers and setter are gone, and `ripples` and `bends` are plain
    // pointers that keep nothing alive. `held` has to keep its picture through the unloading;
    // reading the width then touches the picture itself, which was made 2 pixels wide.
    Engine::SceneObject::DestroyImmediate(setter.Owner());
    store.UnloadUnusedAssets();
    EXPECT_EQ(held.get(), bends);
    EXPECT_EQ(held->Width(), 2);
}

TEST_F(WaterTest, ATextureWithoutAnAddressIsLeftOut) {
    // An explicit null counts the same as a key that is not there, as the last case shows. Asking
    // with Has matters because a texture entry that is present but empty would be a different
    // result from one left out.
    const struct {
        const char* textures;
        bool water, distortion;
    } cases[] = {
        {"", false, false},
        {R"(, "waterTex": "Ripples")", true, false},
        {R"(, "distortionTex": "Bends")", false, true},
        {R"(, "waterTex": null, "distortionTex": "Bends")", false, true},
    };
    for (const auto& c : cases) {
        const auto& block = Load(c.textures).MaterialPropertyBlock();
        EXPECT_EQ(block.Has("_WaterTex"), c.water) << c.textures;
        EXPECT_EQ(block.Has("_DistTex"), c.distortion) << c.textures;
        EXPECT_TRUE(block.Has("_BorderWidth")) << "the other values are all there";
    }
}

// The portion of the picture's pixels, in a square of `half` pixels around `centre`, that
// changed from `before` by more than a step of 8 in some channel.
double Changed(const Engine::Image& before, const Engine::Image& after, glm::ivec2 centre,
               int half) {
    // The square is 2 * half + 1 pixels wide, so a `half` of 20 compares 41 * 41 = 1681 pixels.
    // There is no clipping: the caller must pick a centre at least `half` pixels from each edge,
    // and both pictures must have the same size.
    int changed = 0, all = 0;
    for (int y = centre.y - half; y <= centre.y + half; ++y) {
        for (int x = centre.x - half; x <= centre.x + half; ++x) {
            const std::uint8_t* a = before.At(x, y);
            const std::uint8_t* b = after.At(x, y);
            bool differs = false;
            // The bytes are promoted to int before the subtraction, so a darker second pixel gives
            // a negative difference rather than a wrapped one. Alpha is not compared.
            for (int i = 0; i < 3; ++i) differs |= std::abs(a[i] - b[i]) > 8;
            changed += differs;
            ++all;
        }
    }
    return static_cast<double>(changed) / all;
}

// The Ocean stage from the race camera: its sea is water that moves, blue where it is seen, and
// scenery only. The pictures go to $TEST_OUTPUT_DIR (or the temporary folder) to look at.
TEST(WaterStageTest, TheOceanStagesSeaMovesUnderTheRaceCamera) {
    Testing::RaceRun race;
    auto [window, graphics] = Testing::OpenOffscreenScreen(540, 960);
    auto& stage = race.LoadStage(1);
    Engine::Camera* camera = nullptr;
    Engine::SceneObject* sea = nullptr;
    // The camera has to sit on a root object itself, while the water may be anywhere below one. If
    // several match, the last one found is kept.
    for (const auto& root : stage.Owner().GetScene().RootObjects()) {
        if (auto* c = root->GetComponent<Engine::Camera>()) camera = c;
        if (auto* area = root->GetComponentInChildren<WaterArea>()) sea = &area->Owner();
    }
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(sea, nullptr);
    auto* renderer = sea->GetComponent<Engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->GetMaterial()->GetShader(), Engine::Shader::Find("Water"));
    EXPECT_FALSE(renderer->GetMaterial()->IsTransparent()) << "the sea mixes in its own floor";
    EXPECT_TRUE(renderer->PropertyBlock().GetTexture("_WaterTex"));
    EXPECT_TRUE(renderer->PropertyBlock().GetTexture("_DistTex"));
    EXPECT_EQ(sea->GetComponentInChildren<Engine::Collider>(true), nullptr)
        << "nothing lands on the sea";

    const char* folder = std::getenv("TEST_OUTPUT_DIR");
    // A variable that is set but empty counts as not set; otherwise the pictures would go to the
    // working directory.
    const std::filesystem::path out =
        folder && *folder ? std::filesystem::path(folder) : std::filesystem::temp_directory_path();
    // The order matters: the frame brings the scene up to date, the render draws it, and only then
    // do the window's pixels show this moment.
    auto shoot = [&](const char* label) {
        race.Rig().Frame();
        graphics->Render();
        Engine::Image picture = window->ReadPixels();
        picture.SavePng((out / fmt::format("ocean-{}.png", label)).string());
        return picture;
    };
    race.Run(1);
    const Engine::Image first = shoot("start");
    race.Run(1.5);
    const Engine::Image later = shoot("later");

    // Open sea right of the road, below the horizon; its sight line goes down to the water.
    const glm::vec2 screen = Engine::Screen::Current().Size();
    // Screen points count from the bottom left but picture rows from the top, hence the 1 - y
    // below. With a 540 by 960 screen this point is about (459, 432), which is pixel (459, 528);
    // the square of 20 around it stays inside the picture.
    const glm::vec2 point{screen.x * 0.85f, screen.y * 0.45f};
    // A ray that points clearly downwards must meet the sea and not the sky, so a camera change
    // that moves the horizon fails here and not in the colour checks.
    EXPECT_LT(camera->ScreenPointToRay(point).direction.y, -0.1f);
    const glm::ivec2 pixel{static_cast<int>(point.x / screen.x * first.width),
                           static_cast<int>((1 - point.y / screen.y) * first.height)};
    const std::uint8_t* p = first.At(pixel.x, pixel.y);
    // Channel 0 is red and channel 2 is blue. The sum is an int, so it does not wrap for a bright
    // red.
    EXPECT_GT(p[2], p[0] + 40) << "blue, not grey or sand";
    // Five percent of the 1681 pixels means that at least 85 have to differ.
    EXPECT_GT(Changed(first, later, pixel, 20), 0.05) << "the ripples move";
    // The graphics are released before the window they draw to, and both before `race`, instead of
    // leaving the order to the end of the scope.
    graphics.reset();
    window.reset();
}

}  // namespace
