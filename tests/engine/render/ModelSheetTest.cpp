#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/assets/AssetStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Model.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/SceneObject.h"
#include "support/engine/RenderRig.h"

using namespace Engine;

namespace {

constexpr Color kBackground{0.93f, 0.95f, 0.98f, 1};
constexpr int kTile = 320;

std::filesystem::path Folder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

// Turns the transform to look along `direction`, its up as near world up as can be.
void LookAlong(Transform& transform, glm::vec3 direction) {
    const glm::vec3 forward = glm::normalize(direction);
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), forward));
    const glm::vec3 up = glm::cross(forward, right);
    transform.SetRotation(glm::quat_cast(glm::mat3(right, up, forward)));
}

bool IsBackground(const std::uint8_t* pixel) {
    const float rgb[] = {kBackground.r, kBackground.g, kBackground.b};
    for (int c = 0; c < 3; ++c) {
        if (std::abs(pixel[c] / 255.0f - rgb[c]) > 0.02f) return false;
    }
    return true;
}

struct Tile {
    const char* model;
    Color paint = Color::Clear();
    // From the model's centre towards the camera.
    glm::vec3 view{1.1f, 0.75f, 1.5f};
};

// Each model drawn on its own under a three-quarter view from its front right, lit from above:
// it covers a fair share (a palm tree's fronds leave much of it empty) of the rectangle its bounds
// project to, and nothing outside it. The tiles make a contact sheet, model-sheet.png beside the
// test program, to look at.
TEST(ModelSheetTest, EveryModelCoversWhereItsBoundsProjectOnAContactSheet) {
    Testing::RenderRig rig(kTile, kTile);
    AssetStore::Current().SetRoots({Folder().parent_path() / "generated"});
    RenderSettings& settings = RenderWorld::Current().Settings();
    settings.ambientLight = {0.55f, 0.55f, 0.6f, 1};
    auto& camera = SceneObject::Create("Camera").AddComponent<Camera>();
    camera.SetClearFlags(CameraClearFlags::SolidColor);
    camera.SetBackgroundColor(kBackground);
    camera.SetFieldOfView(30);
    auto& light = SceneObject::Create("Sun").AddComponent<Light>();
    light.SetIntensity(0.7f);
    LookAlong(light.GetTransform(), {-0.45f, -1, -0.65f});

    // The cars also as the race camera sees them, from behind and above.
    const glm::vec3 chase{-0.5f, 1.0f, -1.6f};
    const std::vector<Tile> tiles = {
        {"CarPlayer"},
        {"CarRival"},
        {"CarRival", {0.95f, 0.2f, 0.3f, 1}},
        {"CarRival", {0.3f, 0.85f, 0.3f, 1}},
        {"CarRival", {1, 0.8f, 0.1f, 1}},
        {"CarPlayer", Color::Clear(), chase},
        {"CarRival", Color::Clear(), chase},
        {"PalmTree"},
        {"RockA"},
        {"RockB"},
        {"RockC"},
        {"Island"},
        {"Cloud"},
        {"FloatingIsland"},
        {"Buoy"},
    };
    constexpr int kColumns = 5;
    const int rows = (static_cast<int>(tiles.size()) + kColumns - 1) / kColumns;
    Image sheet(kColumns * kTile, rows * kTile);
    std::fill(sheet.pixels.begin(), sheet.pixels.end(), 255);

    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const Tile& tile = tiles[i];
        SCOPED_TRACE(tile.model);
        SceneObject& holder = SceneObject::Create(tile.model);
        auto& renderer = holder.AddComponent<ModelRenderer>();
        renderer.SetModel(fmt::format("Models/{}", tile.model));
        renderer.SetPaint(tile.paint);
        const Bounds bounds =
            AssetStore::Current().LoadNow<Model>(renderer.ModelAddress())->GetBounds();
        const float reach = glm::length(bounds.extents);
        const glm::vec3 view = glm::normalize(tile.view);
        camera.GetTransform().SetPosition(bounds.center + view * reach * 3.3f);
        LookAlong(camera.GetTransform(), -view);
        const Image& picture = rig.Draw();

        // The rectangle that the bounds' corners project to, in the picture's pixels.
        glm::vec2 low(1e9f), high(-1e9f);
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 sign(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
            const glm::vec3 screen =
                camera.WorldToScreenPoint(bounds.center + bounds.extents * sign);
            const glm::vec2 drawable = rig.window().Mapping().ScreenToDrawable(glm::vec2(screen));
            const glm::vec2 pixel(drawable.x, picture.height - drawable.y);
            low = glm::min(low, pixel);
            high = glm::max(high, pixel);
        }
        int inside = 0, covered = 0, outside = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const bool within =
                    x >= low.x - 1 && x <= high.x + 1 && y >= low.y - 1 && y <= high.y + 1;
                const bool drawn = !IsBackground(picture.At(x, y));
                inside += within;
                covered += within && drawn;
                outside += !within && drawn;
            }
        }
        EXPECT_EQ(outside, 0);
        EXPECT_GT(covered, inside / 12) << covered << " of " << inside;
        EXPECT_LT(covered, inside);

        const int left = static_cast<int>(i % kColumns) * kTile;
        const int top = static_cast<int>(i / kColumns) * kTile;
        for (int y = 0; y < kTile; ++y) {
            std::copy_n(picture.At(0, y), kTile * 4,
                        sheet.pixels.data() + ((top + y) * sheet.width + left) * 4);
        }
        SceneObject::DestroyImmediate(holder);
    }
    const auto path = Folder() / "model-sheet.png";
    sheet.SavePng(path.string());
    std::printf("Wrote %s\n", path.c_str());
}

}  // namespace
