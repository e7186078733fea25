/*
 * Renders small scenes and checks the resulting picture, the draw statistics and the logged
 * errors. The fixture's helpers build cameras and mesh renderers as scene objects, rig.Draw()
 * renders a frame of the current world, and rig.At() reads a pixel back for comparison within a
 * tolerance. Many tests change a camera, a renderer or the world's render settings between draws,
 * so each frame has to pick up the state as it stands at that moment. Where a spot on an object is
 * checked, the camera's own projection finds its pixel.
 */
#include <algorithm>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exception.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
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
using Testing::kBlue;
using Testing::kGreen;
using Testing::kRed;

namespace {

constexpr Color kGrey{0.2f, 0.2f, 0.2f, 1};
// The middle of a view 1080 wide and 1920 high. Screen y grows upwards: the sky test reads its top
// at 1910 and its bottom at 10.
constexpr glm::vec2 kCentre{540, 960};

// Makes a separate material on each call, so a test can turn one transparent or give it a texture
// without touching the others. Being unlit, it lets a pixel be compared directly with the colour
// passed in.
std::shared_ptr<Material> Unlit(Color color) {
    auto material = std::make_shared<Material>(Shader::Find("Unlit"));
    material->SetColor(color);
    return material;
}

class CameraTest : public ::testing::Test {
protected:
    // A camera at the origin looking along +z over a grey background.
    Camera& AddCamera(const char* name, CameraClearFlags flags = CameraClearFlags::SolidColor,
                      Color background = kGrey) {
        auto& camera = SceneObject::Create(name).AddComponent<Camera>();
        camera.SetClearFlags(flags);
        camera.SetBackgroundColor(background);
        return camera;
    }
    // Returns the renderer so that a test can move it, mark it or override its properties between
    // draws. The mesh and material are shared pointers, so several renderers can be given the same
    // one.
    MeshRenderer& AddMesh(const char* name, std::shared_ptr<Mesh> mesh, glm::vec3 position,
                          std::shared_ptr<Material> material, int layer = 0) {
        SceneObject& object = SceneObject::Create(name);
        object.SetLayer(layer);
        object.GetTransform().SetPosition(position);
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetMesh(std::move(mesh));
        renderer.SetMaterial(std::move(material));
        return renderer;
    }
    // The default cube has sides of 1, so its front face lies half a unit nearer than its
    // position: one placed at z 5 is seen at z 4.5, the depth later tests project.
    MeshRenderer& AddCube(const char* name, glm::vec3 position, Color color, int layer = 0) {
        return AddMesh(name, Mesh::Cube(), position, Unlit(color), layer);
    }

    // A fixture object is built anew for each test, so every test starts with its own rig.
    Testing::RenderRig rig;
};

TEST_F(CameraTest, AMeshInFrontIsDrawnAndOneBehindIsCulled) {
    AddCamera("Camera");
    AddCube("Ahead", {0, 0, 5}, kRed);
    AddCube("Behind", {0, 0, -5}, kBlue);
    rig.Draw();
    EXPECT_TRUE(ColorNear(rig.At(kCentre), kRed));
    EXPECT_TRUE(ColorNear(rig.At({20, 20}), kGrey)) << "the cube covers the middle only";
    EXPECT_EQ(rig.graphics().Stats().drawCalls, 1);
    EXPECT_EQ(rig.graphics().Stats().culled, 1);
    // Six faces of two triangles each; the culled cube adds nothing.
    EXPECT_EQ(rig.graphics().Stats().triangles, 12);
}

TEST_F(CameraTest, CullingMaskPicksLayers) {
    Camera& camera = AddCamera("Camera");
    AddCube("OnLayer3", {0, 0, 5}, kRed, 3);
    struct Case {
        std::uint32_t mask;
        Color centre;
    };
    // Only bit 3 matters to this cube. All bits set or bit 3 alone shows it; all bits but that
    // one, or bit 0 alone, leaves the background.
    for (const Case& c :
         {Case{~0u, kRed}, Case{~(1u << 3), kGrey}, Case{1u << 3, kRed}, Case{1u << 0, kGrey}}) {
        camera.SetCullingMask(c.mask);
        rig.Draw();
        EXPECT_TRUE(ColorNear(rig.At(kCentre), c.centre)) << "mask " << c.mask;
    }
}

TEST_F(CameraTest, BaseCamerasDrawInOrderOfDepth) {
    Camera& red = AddCamera("Red", CameraClearFlags::SolidColor, kRed);
    Camera& green = AddCamera("Green", CameraClearFlags::SolidColor, kGreen);
    // Limits green to the left half, x from 0 to 540, so the pixel at 200 can show either camera
    // while the one at 880 can only be red.
    green.SetViewportRect({0, 0, 0.5f, 1});
    struct Case {
        float redDepth, greenDepth;
        Color left, right;
    };
    // The higher depth draws later and clears over what came before. With red at 1 and green at 0,
    // red fills the whole view last and green is gone; the pair -5 and -4 shows that only the
    // order counts, not the sign.
    for (const Case& c :
         {Case{0, 1, kGreen, kRed}, Case{1, 0, kRed, kRed}, Case{-5, -4, kGreen, kRed}}) {
        red.SetDepth(c.redDepth);
        green.SetDepth(c.greenDepth);
        rig.Draw();
        SCOPED_TRACE(testing::Message() << "red " << c.redDepth << " green " << c.greenDepth);
        EXPECT_TRUE(ColorNear(rig.At({200, 960}), c.left));
        EXPECT_TRUE(ColorNear(rig.At({880, 960}), c.right));
    }
}

TEST_F(CameraTest, OverlaysDrawOverTheirBaseInStackOrder) {
    Camera& base = AddCamera("Base");
    // Keeps the base to the red cube's layer, so any green or blue in the picture must come from
    // an overlay.
    base.SetCullingMask(1u << 0);
    AddCube("Near", {0, 0, 5}, kRed, 0);
    // Farther than the red cube: hidden by it, unless an overlay draws it on a fresh depth buffer.
    AddCube("Far", {0, 0, 10}, kGreen, 1);
    AddCube("Middle", {0, 0, 8}, kBlue, 2);
    Camera& green = AddCamera("GreenOverlay");
    green.SetRenderType(CameraRenderType::Overlay);
    green.SetCullingMask(1u << 1);
    Camera& blue = AddCamera("BlueOverlay");
    blue.SetRenderType(CameraRenderType::Overlay);
    blue.SetCullingMask(1u << 2);

    rig.Draw();
    EXPECT_TRUE(ColorNear(rig.At(kCentre), kRed)) << "overlays outside a stack draw nothing";
    EXPECT_EQ(rig.graphics().Stats().cameras, 1);

    base.Stack() = {&green};
    rig.Draw();
    EXPECT_TRUE(ColorNear(rig.At(kCentre), kGreen));
    EXPECT_TRUE(ColorNear(rig.At({20, 20}), kGrey)) << "an overlay keeps the base's picture";

    // Each overlay clears the depth first, so the last in the stack wins at the centre whatever
    // its distance: blue here, then green once the order is turned round.
    base.Stack() = {&green, &blue};
    rig.Draw();
    EXPECT_TRUE(ColorNear(rig.At(kCentre), kBlue));
    base.Stack() = {&blue, &green};
    rig.Draw();
    EXPECT_TRUE(ColorNear(rig.At(kCentre), kGreen));

    // The stack is still blue, then green. Without its own clear, green at z 10 is tested against
    // the depth blue left at z 8 and loses.
    green.SetClearFlags(CameraClearFlags::Nothing);
    rig.Draw();
    EXPECT_TRUE(ColorNear(rig.At(kCentre), kBlue)) << "no depth clear: nearer blue hides green";

    // The test does not take green out of the stack itself; the next draw has to manage without
    // it.
    SceneObject::DestroyImmediate(green.Owner());
    rig.Draw();
    EXPECT_TRUE(ColorNear(rig.At(kCentre), kBlue)) << "a destroyed overlay drops out";
}

TEST_F(CameraTest, SkyIsAGradientFromTheHorizon) {
    AddCamera("Camera", CameraClearFlags::Skybox);
    RenderSettings& sky = RenderWorld::Current().Settings();
    sky.skyTop = kBlue;
    sky.skyHorizon = Color::White();
    sky.skyBottom = kRed;
    rig.Draw();
    EXPECT_TRUE(ColorNear(rig.At(kCentre), Color::White(), 0.1f)) << "level gaze: the horizon";
    // Read ten pixels from the upper and lower edges. Going from white to blue lowers red and
    // leaves blue at 1, so the top is checked for little red and full blue; the bottom, going from
    // white to red, is checked the other way round.
    const Color top = rig.At({540, 1910}), bottom = rig.At({540, 10});
    EXPECT_LT(top.r, 0.7f);
    EXPECT_GT(top.b, 0.99f);
    EXPECT_LT(bottom.b, 0.7f);
    EXPECT_GT(bottom.r, 0.99f);
}

// The sky fills only what nothing opaque covers, and blended things still lie over it.
TEST_F(CameraTest, SkyStaysBehindOpaqueThingsAndUnderBlendedOnes) {
    Camera& camera = AddCamera("Camera", CameraClearFlags::Skybox);
    RenderSettings& sky = RenderWorld::Current().Settings();
    // One colour for all three parts, so a sky pixel is blue at any height and the blended result
    // can be worked out.
    sky.skyTop = sky.skyHorizon = sky.skyBottom = kBlue;
    AddCube("Opaque", {-0.6f, 0, 4}, kRed);
    auto glass = Unlit(Color{0, 1, 0, 0.5f});
    glass->SetTransparent(true);
    AddMesh("Glass", Mesh::Quad(1), {0.6f, 0, 4}, glass);
    rig.Draw();
    const auto at = [&](glm::vec3 world) {
        return rig.At(glm::vec2(camera.WorldToScreenPoint(world)));
    };
    EXPECT_TRUE(ColorNear(at({-0.6f, 0, 3.5f}), kRed)) << "the opaque cube";
    // Half of green over half of blue gives 0, 0.5, 0.5. Had the glass been drawn before the sky,
    // the sky could not show through it like this.
    EXPECT_TRUE(ColorNear(at({0.6f, 0, 4}), {0, 0.5f, 0.5f, 1}, 0.05f)) << "glass over sky";
    EXPECT_TRUE(ColorNear(at({0, 2, 4}), kBlue)) << "open sky";
}

// Ground hides the sky below the horizon, which is then not drawn there: the picture must not
// change, whatever the camera's pose. The frame before each is drawn under another sky, whole, so
// that a row left out where the sky shows would keep that frame's colour.
TEST_F(CameraTest, TheSkyLeftOutUnderTheGroundChangesNoPixel) {
    Camera& camera = AddCamera("Camera", CameraClearFlags::Skybox);
    camera.SetClipPlanes(0.3f, 400);
    // The plane is centred on z 100 and 600 long, so it ends at z 400; the pose at z 360 looks out
    // over that edge from 40 units away.
    MeshRenderer& ground = AddMesh("Ground", Mesh::Plane(600), {0, -8, 100}, Unlit(kGreen));
    RenderSettings& sky = RenderWorld::Current().Settings();
    struct Pose {
        glm::vec3 eye, angles;  // pitch, yaw, roll in degrees
        const char* what;
    };
    for (const Pose& pose :
         {Pose{{0, 0, 0}, {8, 0, 0}, "a level gaze a little down"},
          Pose{{40, 12, 150}, {20, 70, 0}, "higher, turned"},
          Pose{{0, 0, 0}, {10, 0, 25}, "rolled"}, Pose{{0, 0, 0}, {-20, 0, 0}, "looking up"},
          Pose{{0, 0, 0}, {89, 0, 0}, "straight down"},
          Pose{{0, 0, 360}, {5, 0, 0}, "near the far edge"},
          Pose{{0, -12, 0}, {5, 0, 0}, "below the ground"}}) {
        SCOPED_TRACE(pose.what);
        camera.GetTransform().SetPosition(pose.eye);
        camera.GetTransform().SetEulerAngles(pose.angles);
        std::vector<std::vector<std::uint8_t>> pictures;
        // The first picture has the ground as an ordinary mesh and serves as the reference; the
        // second has it marked as ground. Everything else is the same for both.
        for (const bool marked : {false, true}) {
            // The mark comes off before the red frame, so that frame paints its sky in full. If it
            // stayed on, the second round could leave older pixels behind and a missing row might
            // go unnoticed.
            ground.SetGround(false);
            sky.skyTop = sky.skyHorizon = sky.skyBottom = kRed;
            rig.Draw();
            ground.SetGround(marked);
            sky.skyTop = kBlue;
            sky.skyHorizon = Color::White();
            sky.skyBottom = kGrey;
            pictures.push_back(rig.Draw().pixels);
        }
        // Compared byte for byte, with no tolerance: leaving sky out may not shift even one pixel
        // by one step.
        EXPECT_TRUE(pictures[0] == pictures[1]);
    }
}

TEST_F(CameraTest, LinearFogBlendsTowardsItsColourWithDistance) {
    AddCamera("Camera");
    RenderSettings& settings = RenderWorld::Current().Settings();
    settings.fog = true;
    settings.fogColor = kBlue;
    settings.fogStart = 10;
    settings.fogEnd = 30;
    MeshRenderer& wall = AddMesh("Wall", Mesh::Quad(200), {0, 0, 0}, Unlit(Color::White()));
    struct Case {
        float distance, clear;  // clear: how much of the wall's own colour is left
    };
    // What is left of the wall is (30 - distance) / (30 - 10), held between 0 and 1: at 15 that is
    // 15 / 20 = 0.75, at 20 it is 0.5, while 5 lies before the start and 40 past the end.
    for (const Case& c : {Case{5, 1}, Case{15, 0.75f}, Case{20, 0.5f}, Case{40, 0}}) {
        wall.GetTransform().SetPosition({0, 0, c.distance});
        rig.Draw();
        // Red and green carry the share that is left; blue stays at 1 because the white wall and
        // the blue fog both have it in full. At the centre the distance is simply the wall's z.
        EXPECT_TRUE(ColorNear(rig.At(kCentre), {c.clear, c.clear, 1, 1})) << "at " << c.distance;
    }
    settings.fog = false;
    rig.Draw();
    EXPECT_TRUE(ColorNear(rig.At(kCentre), Color::White())) << "fog off";
}

TEST_F(CameraTest, DirectionalLightAddsToTheAmbient) {
    AddCamera("Camera");
    RenderWorld::Current().Settings().ambientLight = {0.2f, 0.2f, 0.2f, 1};
    auto lit = std::make_shared<Material>();  // Lit
    AddMesh("Cube", Mesh::Cube(), {0, 0, 5}, lit);
    rig.Draw();
    EXPECT_TRUE(ColorNear(rig.At(kCentre), {0.2f, 0.2f, 0.2f, 1})) << "no light: ambient only";

    // Created only after the first draw, so that the ambient part is measured alone.
    Light& light = SceneObject::Create("Sun").AddComponent<Light>();
    light.SetIntensity(0.5f);
    struct Case {
        glm::vec3 euler;
        float brightness;
    };
    // Forward (+z) lights the face towards the camera fully; turned 60 degrees, by half; turned
    // round, not at all.
    for (const Case& c :
         {Case{{0, 0, 0}, 0.7f}, Case{{0, 60, 0}, 0.45f}, Case{{0, 180, 0}, 0.2f}}) {
        light.GetTransform().SetEulerAngles(c.euler);
        rig.Draw();
        EXPECT_TRUE(ColorNear(rig.At(kCentre), {c.brightness, c.brightness, c.brightness, 1}))
            << "yaw " << c.euler.y;
    }
}

TEST_F(CameraTest, PropertyBlocksOverrideOneRendererOfASharedMaterial) {
    AddCamera("Camera");
    auto shared = Unlit(kRed);
    AddMesh("Left", Mesh::Cube(), {-1.5f, 0, 5}, shared);
    MeshRenderer& middle = AddMesh("Middle", Mesh::Cube(), {0, 0, 5}, shared);
    AddMesh("Right", Mesh::Cube(), {1.5f, 0, 5}, shared);
    // Set on the renderer between two others that share its material, so a value left behind in
    // the shader would turn a neighbour blue.
    middle.PropertyBlock().SetColor("Color", kBlue);
    rig.Draw();
    Camera& camera = *RenderWorld::Current().Cameras().front();
    // Projects a point on the cubes' front faces, at z 4.5, to find the pixel to read.
    const auto at = [&](float x) {
        return rig.At(glm::vec2(camera.WorldToScreenPoint({x, 0, 4.5f})));
    };
    EXPECT_TRUE(ColorNear(at(-1.5f), kRed));
    EXPECT_TRUE(ColorNear(at(0), kBlue));
    EXPECT_TRUE(ColorNear(at(1.5f), kRed)) << "the block's value does not leak to the next";
    EXPECT_TRUE(ColorNear(shared->GetColor(), kRed)) << "the material itself is unchanged";
}

TEST_F(CameraTest, NamedPropertiesReachTheShaderAndStayWithTheirMaterial) {
    AddCamera("Camera");
    // The shader's uniforms are uTint and uGain, while materials and blocks set them as Tint and
    // Gain, without the leading u.
    auto tinted = std::make_shared<Shader>(
        "Tinted",
        "layout(location = 0) in vec3 aPosition; uniform mat4 uModel; uniform mat4 "
        "uViewProjection; void main() { gl_Position = uViewProjection * uModel * "
        "vec4(aPosition, 1.0); }",
        "uniform vec4 uTint; uniform float uGain; out vec4 c; "
        "void main() { c = vec4(uTint.rgb * uGain, 1.0); }");
    auto strong = std::make_shared<Material>(tinted);
    strong->SetColor("Tint", {0, 1, 1, 1});
    strong->SetFloat("Gain", 0.5f);
    // With neither value set, both uniforms have to read as zero, which gives black. It uses the
    // same shader as the strong material, so a tint or gain carried over would show as colour.
    auto plain = std::make_shared<Material>(tinted);  // sets neither
    AddMesh("Strong", Mesh::Cube(), {-1.5f, 0, 5}, strong);
    AddMesh("Plain", Mesh::Cube(), {0, 0, 5}, plain);
    MeshRenderer& boosted = AddMesh("Boosted", Mesh::Cube(), {1.5f, 0, 5}, strong);
    // Overrides the gain alone; the tint still comes from the material, so the result is 0, 1, 1
    // times 1 instead of times 0.5.
    boosted.PropertyBlock().SetFloat("Gain", 1);
    rig.Draw();
    const Camera& camera = *RenderWorld::Current().Cameras().front();
    const auto at = [&](float x) {
        return rig.At(glm::vec2(camera.WorldToScreenPoint({x, 0, 4.5f})));
    };
    EXPECT_TRUE(ColorNear(at(-1.5f), {0, 0.5f, 0.5f, 1}));
    EXPECT_TRUE(ColorNear(at(0), {0, 0, 0, 1})) << "another material's values do not carry over";
    EXPECT_TRUE(ColorNear(at(1.5f), {0, 1, 1, 1}));
}

TEST_F(CameraTest, TexturedMeshesShowTheirPictureUpright) {
    AddCamera("Camera");
    // Top row red, green; bottom row blue, white.
    const std::uint8_t pixels[] = {255, 0, 0,   255, 0,   255, 0,   255,
                                   0,   0, 255, 255, 255, 255, 255, 255};
    auto material = Unlit(Color::White());
    // The first row of bytes is the top of the picture, so red and green must appear in the upper
    // half of each mesh.
    material->SetMainTexture(Texture::FromPixels(2, 2, pixels));
    AddMesh("Quad", Mesh::Quad(1.4f), {-0.75f, 0, 5}, material);
    // The cube is 1.4 deep, so at z 5.7 its front face lies at z 5, in the plane of the quad, and
    // the same sample points serve both.
    AddMesh("Cube", Mesh::Cube(glm::vec3(1.4f)), {0.75f, 0, 5.7f}, material);
    rig.Draw();
    const Camera& camera = *RenderWorld::Current().Cameras().front();
    for (float centre : {-0.75f, 0.75f}) {
        SCOPED_TRACE(centre < 0 ? "quad" : "cube's front face");
        const auto at = [&](float x, float y) {
            return rig.At(glm::vec2(camera.WorldToScreenPoint({centre + x, y, 5})));
        };
        // Both faces reach 0.7 from their middle, so 0.55 falls well inside a quarter and away
        // from the seams at the centre, where neighbouring texels could mix.
        EXPECT_TRUE(ColorNear(at(-0.55f, 0.55f), kRed, 0.05f));
        EXPECT_TRUE(ColorNear(at(0.55f, 0.55f), kGreen, 0.05f));
        EXPECT_TRUE(ColorNear(at(-0.55f, -0.55f), kBlue, 0.05f));
        EXPECT_TRUE(ColorNear(at(0.55f, -0.55f), Color::White(), 0.05f));
    }
}

TEST_F(CameraTest, TransparentMaterialsBlendOverOpaqueOnes) {
    AddCamera("Camera");
    AddCube("Back", {0, 0, 8}, kRed);
    auto glass = Unlit({0, 0, 1, 0.5f});
    glass->SetTransparent(true);
    AddMesh("Glass", Mesh::Quad(10), {0, 0, 4}, glass);
    rig.Draw();
    // The glass has an alpha of 0.5: half of blue over half of the red cube.
    EXPECT_TRUE(ColorNear(rig.At(kCentre), {0.5f, 0, 0.5f, 1}, 0.02f));
    // The glass also covers the corner. There it lies over the grey background, so 0.2 halves to
    // 0.1, and blue gets 0.5 on top for 0.6.
    EXPECT_TRUE(ColorNear(rig.At({20, 20}), {0.1f, 0.1f, 0.6f, 1}, 0.02f));
}

TEST_F(CameraTest, TheWarmUpDrawsEveryShaderAndLeavesNoTraceInTheFrame) {
    AddCamera("Camera", CameraClearFlags::Skybox);
    AddCube("Back", {0, 0, 8}, kRed);
    auto glass = Unlit({0, 0, 1, 0.5f});
    glass->SetTransparent(true);
    AddMesh("Glass", Mesh::Quad(10), {0, 0, 4}, glass);
    // Copies of the picture and the statistics before any warm-up, kept as the reference for all
    // the frames that follow.
    const std::vector<std::uint8_t> plain = rig.Draw().pixels;
    const RenderStats plainStats = rig.graphics().Stats();

    // A draw a call, each followed by a frame, as a game loop spreads it.
    int calls = 0;
    // The limit makes a warm-up that keeps reporting more work fail the check below instead of
    // running for ever.
    while (calls < 1000) {
        ++calls;
        // Returns true while something is left to draw. The frame is compared before the loop
        // ends, so the last call's effect is checked too.
        const bool more = rig.graphics().WarmUp(1);
        EXPECT_EQ(rig.Draw().pixels, plain) << "after warm-up call " << calls;
        if (!more) break;
    }
    // Every mesh shader opaque and blended, and the sky.
    EXPECT_GT(calls, 4 * 2);
    EXPECT_LT(calls, 1000);
    EXPECT_FALSE(rig.graphics().WarmUp(100)) << "nothing is left once it is done";
    // These are the figures of the last frame, which must not include draws made by the warm-up,
    // not even by the call just before.
    EXPECT_EQ(rig.graphics().Stats().drawCalls, plainStats.drawCalls);
    EXPECT_EQ(rig.graphics().Stats().triangles, plainStats.triangles);
    // The message is only put together when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(rig.rig().Errors().empty()) << rig.rig().Errors().front();
}

TEST_F(CameraTest, AFarStandInIsDrawnWithTheMaterialBeyondItsDistanceOnly) {
    AddCamera("Camera");
    MeshRenderer& cube = AddCube("Cube", {0, 0, 5}, kRed);
    cube.SetFar(Mesh::Quad(2), 10);
    for (const auto& [z, triangles] :
         {std::pair{5.0f, 12}, std::pair{9.9f, 12}, std::pair{10.1f, 2}, std::pair{30.0f, 2}}) {
        cube.GetTransform().SetPosition({0, 0, z});
        rig.Draw();
        EXPECT_EQ(rig.graphics().Stats().triangles, triangles) << z;
        EXPECT_TRUE(ColorNear(rig.At(kCentre), kRed)) << z;
    }
}

TEST_F(CameraTest, ScreenPointsAndRaysMatchTheProjection) {
    Camera& camera = AddCamera("Camera");
    // Moved and turned, so that a mistake in the view transform cannot hide behind a camera at the
    // origin.
    camera.GetTransform().SetPosition({1, 2, 3});
    camera.GetTransform().SetEulerAngles({10, 20, 0});
    for (bool orthographic : {false, true}) {
        camera.SetOrthographic(orthographic);
        const glm::vec3 world{2, 1, 12};
        const glm::vec3 screen = camera.WorldToScreenPoint(world);
        const Ray ray = camera.ScreenPointToRay(glm::vec2(screen));
        // The foot of the perpendicular from the point to the ray. The formula holds only if the
        // ray's direction has length 1, so the check covers that too.
        const glm::vec3 closest =
            ray.origin + ray.direction * glm::dot(world - ray.origin, ray.direction);
        EXPECT_LT(glm::distance(closest, world), 1e-3f) << "orthographic " << orthographic;
    }
    camera.SetOrthographic(true);
    camera.GetTransform().SetPosition({0, 0, 0});
    camera.GetTransform().SetEulerAngles({0, 0, 0});
    const glm::vec3 high = camera.WorldToScreenPoint({0, 4, 10});
    // Four units up out of a half height of 5 is 0.8 of the upper half: 960 + 768 = 1728.
    EXPECT_NEAR(high.y, 960 + 960 * 4.0f / 5, 1e-2) << "size 5 is half the view's height";
    // The z of a screen point is the distance in front of the camera in world units, not a depth
    // between 0 and 1.
    EXPECT_NEAR(high.z, 10, 1e-4);
    // A near plane at 0 is refused by an exception rather than adjusted.
    EXPECT_THROW(camera.SetClipPlanes(0, 10), ArgumentOutOfRangeException);
}

TEST_F(CameraTest, ARendererThatCannotBeDrawnIsReportedOnceAndSkipped) {
    AddCamera("Camera");
    auto broken = std::make_shared<Shader>("Broken", "void main() { gl_Position = vec4(0); }",
                                           "out vec4 c; void main() { c = undefinedThing; }");
    AddMesh("Bad", Mesh::Cube(), {-1.5f, 0, 5}, std::make_shared<Material>(broken));
    auto lopsided = Mesh::Cube();
    // One uv for 24 positions is accepted here; the mismatch only comes up when the mesh is drawn.
    // The good cube added below calls Mesh::Cube() again and must still draw, so this change may
    // not reach other cubes.
    lopsided->SetUvs({{0, 0}});
    AddMesh("Lopsided", lopsided, {1.5f, 0, 5}, Unlit(kBlue));
    AddCube("Good", {0, 0, 5}, kRed);
    rig.Draw();
    // The second frame meets the same two bad renderers and must add nothing to the log, which
    // leaves one error for each.
    rig.Draw();
    EXPECT_TRUE(ColorNear(rig.At(kCentre), kRed));
    ASSERT_EQ(rig.rig().Errors().size(), 2u);
    // Searches all the errors, so the checks do not depend on which renderer is reported first.
    const auto mentions = [&](const char* text) {
        return std::any_of(rig.rig().Errors().begin(), rig.rig().Errors().end(),
                           [&](const std::string& e) { return e.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(mentions("shader Broken: the fragment stage does not compile"));
    EXPECT_TRUE(mentions("undefinedThing")) << "the compiler's log is part of it";
    EXPECT_TRUE(mentions("1 uvs for 24 positions"));
}

}  // namespace
