/*
 * Checks the sprite batch by drawing real frames and reading pixels back, and by its counts of
 * draw calls and quads. Positions are in screen pixels, 1080 by 1920 with y going up from the
 * bottom, whatever the size of the window. Drawing goes through the canvas hook, which runs for
 * each camera and then once with no camera for the screen; one test calls Begin and End itself
 * instead. Colours are compared with a tolerance, since they pass through bytes and blending.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exception.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "support/engine/RenderRig.h"

using namespace Engine;
using Testing::ColorNear;
using Testing::kBlue;
using Testing::kGreen;
using Testing::kRed;

namespace {

constexpr ScreenRect kScreen{0, 0, 1080, 1920};

// The cast cuts off the fraction, so 0.5 becomes 127, and it does not clamp, so the channels have
// to lie between 0 and 1.
std::shared_ptr<Texture> Solid(Color c) {
    const auto byte = [](float v) { return static_cast<std::uint8_t>(v * 255); };
    const std::uint8_t pixel[4] = {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    return Texture::FromPixels(1, 1, pixel);
}

class SpriteBatchTest : public ::testing::Test {
protected:
    // Draws one frame whose screen-space canvas pass runs `draw`.
    template <class F>
    void DrawCanvas(F draw) {
        rig.graphics().SetCanvasHook([&](Camera* camera, SpriteBatch& batch) {
            if (!camera) draw(batch);
        });
        rig.Draw();
        // The hook refers to `draw`, which ends with this call, so it is taken off before
        // returning.
        rig.graphics().SetCanvasHook(nullptr);
    }

    Testing::RenderRig rig;
};

TEST_F(SpriteBatchTest, LaterQuadsDrawOverEarlierOnesInFewCalls) {
    auto red = Solid(kRed), green = Solid(kGreen);
    DrawCanvas([&](SpriteBatch& batch) {
        batch.DrawTexture(red.get(), {0, 0, 600, 1920});
        batch.DrawTexture(green.get(), {400, 0, 680, 1920});
        batch.DrawRect({0, 0, 200, 200}, kBlue);
        batch.DrawTexture(red.get(), {100, 100, 50, 50});
        batch.DrawTexture(red.get(), {300, 100, 50, 50});
    });
    EXPECT_TRUE(ColorNear(rig.At({300, 960}), kRed));
    EXPECT_TRUE(ColorNear(rig.At({500, 960}), kGreen)) << "the later quad wins where they meet";
    EXPECT_TRUE(ColorNear(rig.At({50, 50}), kBlue));
    EXPECT_TRUE(ColorNear(rig.At({125, 125}), kRed));
    // In order the quads use red, green, no texture, red and red. Only the last two are neighbours
    // with the same texture, so five quads make four calls; joining the first red to them would
    // change what covers what.
    EXPECT_EQ(rig.graphics().Batch().DrawCalls(), 4) << "one for each run of a texture";
    EXPECT_EQ(rig.graphics().Batch().QuadCount(), 5);
}

// A clear quad changes no pixel, so it costs no shading; one clear corner is not enough.
TEST_F(SpriteBatchTest, QuadsClearAtEveryCornerAreLeftOut) {
    // The corners run bottom left, top left, top right, bottom right. All are green, but only the
    // top right one has any alpha.
    const SpriteVertex fading[] = {{{0, 0}, {0, 0}, {0, 1, 0, 0}},
                                   {{0, 1920}, {0, 1}, {0, 1, 0, 0}},
                                   {{1080, 1920}, {1, 1}, {0, 1, 0, 1}},
                                   {{1080, 0}, {1, 0}, {0, 1, 0, 0}}};
    DrawCanvas([&](SpriteBatch& batch) {
        batch.DrawRect({0, 0, 1080, 1920}, kRed);
        batch.DrawRect({0, 0, 1080, 1920}, {0, 0, 1, 0});
        batch.DrawQuads(nullptr, fading);
    });
    // Three quads were given: the red one and the fading one count, and the one with alpha 0
    // throughout does not.
    EXPECT_EQ(rig.graphics().Batch().QuadCount(), 2) << "the clear one is left out";
    EXPECT_TRUE(ColorNear(rig.At({5, 5}), kRed));
    EXPECT_TRUE(ColorNear(rig.At({1075, 1915}), kGreen)) << "the fading quad is drawn";
}

TEST_F(SpriteBatchTest, QuadsCarryAColourAtEachCorner) {
    // Both left corners are red and both right ones blue, so the colour changes along x only.
    const SpriteVertex gradient[] = {{{0, 0}, {0, 0}, kRed},
                                     {{0, 1920}, {0, 1}, kRed},
                                     {{1080, 1920}, {1, 1}, kBlue},
                                     {{1080, 0}, {1, 0}, kBlue}};
    DrawCanvas([&](SpriteBatch& batch) {
        batch.DrawRect({0, 0, 10, 10}, kGreen);
        batch.DrawQuads(nullptr, gradient);
        // Three vertices do not make a quad. The call is refused in the middle of the batch, and
        // what was drawn before it still appears.
        EXPECT_THROW(batch.DrawQuads(nullptr, std::span(gradient, 3)), ArgumentException);
    });
    EXPECT_TRUE(ColorNear(rig.At({5, 960}), kRed, 0.02f));
    // x 540 is half of 1080, so red and blue each count half.
    EXPECT_TRUE(ColorNear(rig.At({540, 960}), {0.5f, 0, 0.5f, 1}, 0.02f));
    EXPECT_TRUE(ColorNear(rig.At({1075, 960}), kBlue, 0.02f));
    // The plain rectangle and the coloured quad both have no texture, so they share a call.
    EXPECT_EQ(rig.graphics().Batch().DrawCalls(), 1);
}

TEST_F(SpriteBatchTest, PicturesAreUprightAndUvPicksAPart) {
    // Top row red, green; bottom row blue, white.
    const std::uint8_t pixels[] = {255, 0, 0,   255, 0,   255, 0,   255,
                                   0,   0, 255, 255, 255, 255, 255, 255};
    auto picture = Texture::FromPixels(2, 2, pixels);
    DrawCanvas([&](SpriteBatch& batch) {
        batch.DrawTexture(picture.get(), {0, 960, 1080, 960});
        batch.DrawTexture(picture.get(), {0, 0, 1080, 960}, Color::White(),
                          {0.5f, 0.5f, 0.5f, 0.5f});
    });
    // The points lie near the outer corners, beyond the centres of their texels, so neighbouring
    // texels do not mix in. For x 100 that is 100 / 1080 * 2 = 0.19 texels from the left, where
    // the first centre is at 0.5.
    EXPECT_TRUE(ColorNear(rig.At({100, 1820}), kRed, 0.05f));
    EXPECT_TRUE(ColorNear(rig.At({980, 1820}), kGreen, 0.05f));
    EXPECT_TRUE(ColorNear(rig.At({100, 1060}), kBlue, 0.05f));
    EXPECT_TRUE(ColorNear(rig.At({980, 1060}), Color::White(), 0.05f));
    // The part starts at 0.5 and is 0.5 wide, so the middle of the quad reads u and v 0.75, the
    // centre of the top right texel. It is green, so v counts up from the bottom of the picture.
    EXPECT_TRUE(ColorNear(rig.At({540, 480}), kGreen, 0.05f)) << "the top right texel alone";
}

TEST_F(SpriteBatchTest, ClipRectanglesNestByIntersection) {
    DrawCanvas([&](SpriteBatch& batch) {
        batch.PushClipRect({0, 0, 540, 1920});
        batch.PushClipRect({0, 960, 1080, 960});
        // Both clips hold here, which leaves x 0 to 540 and y 960 to 1920 of the full-screen quad.
        batch.DrawRect(kScreen, kRed);
        batch.PopClipRect();
        batch.DrawRect({0, 0, 1080, 200}, kGreen);
        batch.PopClipRect();
        batch.DrawRect({900, 0, 180, 200}, kBlue);
    });
    EXPECT_TRUE(ColorNear(rig.At({270, 1440}), kRed));
    EXPECT_TRUE(ColorNear(rig.At({810, 1440}), Color::Black())) << "outside the outer clip";
    EXPECT_TRUE(ColorNear(rig.At({270, 500}), Color::Black())) << "outside the inner clip";
    EXPECT_TRUE(ColorNear(rig.At({270, 100}), kGreen));
    EXPECT_TRUE(ColorNear(rig.At({700, 100}), Color::Black())) << "still in the outer clip";
    EXPECT_TRUE(ColorNear(rig.At({990, 100}), kBlue)) << "no clip once all are popped";
    // The three rectangles have no texture but each is drawn under a different clip, so none can
    // share a call.
    EXPECT_EQ(rig.graphics().Batch().DrawCalls(), 3);
}

TEST_F(SpriteBatchTest, MasksNestAndUnwind) {
    // A mask texture: opaque left half, clear right half.
    const std::uint8_t halves[] = {255, 255, 255, 255, 255, 255, 255, 0};
    auto halfMask = Texture::FromPixels(2, 1, halves);
    DrawCanvas([&](SpriteBatch& batch) {
        // What is drawn between BeginMask and EndMask only marks where later drawing may show. The
        // mask then holds until its PopMask.
        batch.BeginMask();
        batch.DrawRect({0, 0, 540, 1920}, Color::White());  // left half
        batch.EndMask();
        batch.BeginMask();
        batch.DrawTexture(halfMask.get(), {0, 960, 1080, 960});  // top, left half of the screen
        batch.DrawRect({0, 960, 1080, 100}, Color::White());     // and a strip across the top
        batch.EndMask();
        batch.DrawRect(kScreen, kRed);  // inside both: the top of the left half
        batch.PopMask();
        batch.DrawRect({0, 0, 1080, 500}, kGreen);  // inside the first only
        batch.PopMask();
        batch.DrawRect({900, 0, 180, 200}, kBlue);  // unmasked
    });
    EXPECT_TRUE(ColorNear(rig.At({270, 1500}), kRed));
    EXPECT_TRUE(ColorNear(rig.At({810, 1500}), Color::Black())) << "clear texels mark nothing";
    // This point lies in the strip from y 960 to 1060 that the inner mask marks, but right of x
    // 540, so an inner mask cannot reach outside the outer one.
    EXPECT_TRUE(ColorNear(rig.At({810, 1000}), Color::Black())) << "outside the outer mask";
    EXPECT_TRUE(ColorNear(rig.At({270, 700}), Color::Black())) << "outside the inner mask";
    EXPECT_TRUE(ColorNear(rig.At({270, 250}), kGreen)) << "back to the outer mask";
    EXPECT_TRUE(ColorNear(rig.At({700, 250}), Color::Black()));
    EXPECT_TRUE(ColorNear(rig.At({990, 100}), kBlue));
}

// Begins the batch by hand, outside a frame, so that End can be called with a clip still pushed.
// The three calls before that are refused because nothing has been opened for them to close.
TEST_F(SpriteBatchTest, UnbalancedClippingIsAContractError) {
    SpriteBatch& batch = rig.graphics().Batch();
    const ScreenMapping& mapping = rig.window().Mapping();
    batch.Begin(mapping);
    EXPECT_THROW(batch.PopClipRect(), InvalidOperationException);
    EXPECT_THROW(batch.PopMask(), InvalidOperationException);
    EXPECT_THROW(batch.EndMask(), InvalidOperationException);
    batch.PushClipRect(kScreen);
    EXPECT_THROW(batch.End(), InvalidOperationException);
    EXPECT_FALSE(batch.IsDrawing()) << "what was collected is drawn and the batch ends anyway";
    // The failed End still left the batch closed, so drawing is refused until the next Begin.
    EXPECT_THROW(batch.DrawRect(kScreen, kRed), InvalidOperationException);
}

TEST_F(SpriteBatchTest, CanvasesDrawWithTheirCameraAndOverlaysLast) {
    auto& base = SceneObject::Create("Base").AddComponent<Camera>();
    base.SetClearFlags(CameraClearFlags::SolidColor);
    base.SetBackgroundColor(kBlue);
    auto& late = SceneObject::Create("Late").AddComponent<Camera>();
    // The later camera has to leave the picture alone, or clearing would wipe the red and blue
    // that the first one left.
    late.SetClearFlags(CameraClearFlags::Nothing);
    late.SetDepth(1);
    std::vector<std::string> calls;
    rig.graphics().SetCanvasHook([&](Camera* camera, SpriteBatch& batch) {
        calls.push_back(camera ? camera->Name() : "screen");
        if (camera == &base) batch.DrawRect({0, 0, 540, 1920}, kRed);
        if (!camera) batch.DrawRect({0, 0, 1080, 200}, kGreen);
    });
    rig.Draw();
    // The lower depth comes first and the screen pass after both cameras.
    EXPECT_EQ(calls, (std::vector<std::string>{"Base", "Late", "screen"}));
    EXPECT_TRUE(ColorNear(rig.At({270, 960}), kRed));
    EXPECT_TRUE(ColorNear(rig.At({810, 960}), kBlue));
    EXPECT_TRUE(ColorNear(rig.At({810, 100}), kGreen));
}

TEST(SpriteBatchShapeTest, AWindowOfAnotherShapeShowsTheScreenCentredBetweenBars) {
    Testing::RenderRig rig;
    // At a height of 192 the 1080 by 1920 screen is 108 wide, which leaves (216 - 108) / 2 = 54
    // for each bar.
    rig.window().SetSize(216, 192);  // twice as wide as the shape it opened with
    EXPECT_EQ(rig.window().Mapping().ScreenSize(), glm::vec2(1080, 1920)) << "the screen stays";
    rig.graphics().SetCanvasHook([](Camera* camera, SpriteBatch& batch) {
        if (!camera) batch.DrawRect(kScreen, kRed);
    });
    // The bars lie outside the screen, so the whole picture is read here in window pixels and not
    // in screen coordinates.
    const Image& picture = rig.Draw();
    EXPECT_TRUE(ColorNear(picture.ColorAt(10, 96), Color::Black())) << "left bar";
    EXPECT_TRUE(ColorNear(picture.ColorAt(108, 96), kRed));
    EXPECT_TRUE(ColorNear(picture.ColorAt(205, 96), Color::Black())) << "right bar";
    EXPECT_TRUE(ColorNear(picture.ColorAt(56, 96), kRed)) << "the screen starts at x 54";
    EXPECT_TRUE(ColorNear(picture.ColorAt(52, 96), Color::Black()));
}

}  // namespace
