#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/text/GlyphAtlas.h"
#include "support/AllocationCounter.h"
#include "support/engine/RenderRig.h"

using namespace Engine;
using Testing::ColorNear;

namespace {

// Canvases drawn through the 2D drawer into a small offscreen window (a tenth of the screen),
// read back.
class CanvasDrawingTest : public ::testing::Test {
protected:
    CanvasDrawingTest() {
        rig.graphics().SetCanvasHook(DrawCanvases);
        SceneObject& root = SceneObject::CreateWith<LayoutRect>("Canvas");
        canvas = &root.AddComponent<Canvas>();
    }
    SceneObject& Box(const char* name, float x, float y, float width, float height,
                     SceneObject* parent = nullptr) {
        SceneObject& object = SceneObject::CreateWith<LayoutRect>(
            name, &(parent ? *parent : canvas->Owner()).GetTransform());
        auto& rect = dynamic_cast<LayoutRect&>(object.GetTransform());
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetPivot({0, 0});
        rect.SetSizeDelta({width, height});
        rect.SetAnchoredPosition({x, y});
        return object;
    }

    Testing::RenderRig rig;
    Canvas* canvas = nullptr;
};

TEST_F(CanvasDrawingTest, ImagesSpritesMasksAndTextReachTheScreen) {
    Box("Back", 0, 0, 1080, 1920).AddComponent<UiImage>().SetColor({0, 0, 0.5f, 1});
    Box("Red", 100, 100, 400, 400).AddComponent<UiImage>().SetColor({1, 0, 0, 1});
    // A sprite: the right half of a picture that is green on the left, white on the right.
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            const std::uint8_t c = x < 2 ? 0 : 255;
            pixels.insert(pixels.end(), {c, 255, c, 255});
        }
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = Texture::FromPixels(4, 2, pixels);
    sprite->textureSize = {4, 2};
    sprite->rect = {2, 0, 2, 2};
    Box("Sprite", 600, 100, 400, 400).AddComponent<UiImage>().SetSprite(sprite);
    // A panel cut by a rectangular mask to its lower half.
    SceneObject& clip = Box("Clip", 100, 1000, 400, 200);
    clip.AddComponent<RectMask2D>();
    Box("Tall", 0, 0, 400, 400, &clip).AddComponent<UiImage>().SetColor({0, 1, 0, 1});
    Text& label = Box("Label", 600, 1000, 400, 300).AddComponent<Text>();
    label.style.fontSize = 250;
    label.SetText("O");

    rig.Draw();
    EXPECT_TRUE(ColorNear(rig.At({300, 300}), Testing::kRed));
    EXPECT_TRUE(ColorNear(rig.At({800, 300}), {1, 1, 1, 1})) << "only the sprite's white half";
    EXPECT_TRUE(ColorNear(rig.At({300, 1100}), Testing::kGreen));
    EXPECT_TRUE(ColorNear(rig.At({300, 1300}), {0, 0, 0.5f, 1})) << "cut off by the mask";
    EXPECT_TRUE(ColorNear(rig.At({50, 50}), {0, 0, 0.5f, 1}));
    // The glyph comes from its atlas page: white on its ring, the ground in its hole, which a
    // quad drawn without the page would cover too.
    ASSERT_FALSE(label.Layout().quads.empty());
    const auto whiteInGlyph = [&] {
        const TextRect& quad = label.Layout().quads.back().rect;
        int white = 0;
        for (float x = quad.xMin; x < quad.xMax; x += 10) {
            for (float y = quad.yMin; y < quad.yMax; y += 10)
                white += ColorNear(rig.At({600 + x, 1000 + y}), {1, 1, 1, 1});
        }
        return white;
    };
    const TextRect& quad = label.Layout().quads.back().rect;
    const glm::vec2 centre{600 + (quad.xMin + quad.xMax) / 2, 1000 + (quad.yMin + quad.yMax) / 2};
    EXPECT_GT(whiteInGlyph(), 10) << rig.Save();
    EXPECT_TRUE(ColorNear(rig.At(centre), {0, 0, 0.5f, 1})) << rig.Save();
    // A glyph new to the page once it is on the GPU reaches the screen with the next frame.
    label.SetText("H");
    rig.Draw();
    EXPECT_GT(whiteInGlyph(), 10) << rig.Save();
}

}  // namespace

namespace {

// A text that changes to a glyph the page lacks: the glyph is rendered into the page with its
// layout, and the frame's drawing sends the rows it changed straight from the page, allocating
// nothing (no RGBA copy of the page is made for the upload).
TEST_F(CanvasDrawingTest, AGlyphNewToItsPageIsSentWithTheNextFrameWithoutAllocating) {
    Box("Back", 0, 0, 1080, 1920).AddComponent<UiImage>().SetColor({0, 0, 0.5f, 1});
    Text& label = Box("Label", 300, 800, 600, 400).AddComponent<Text>();
    label.style.fontSize = 300;
    label.SetText("O");
    rig.Draw();
    label.SetText("H");
    rig.rig().Frame();
    const GlyphAtlasPage& page = GlyphAtlas::Shared().Pages().at(0);
    ASSERT_TRUE(page.dirty) << "the new glyph is on the page, not yet on the GPU";
    EXPECT_LT(page.dirtyBottom - page.dirtyTop, page.height / 2) << "only its rows";
    EXPECT_EQ(Testing::AllocationsDuring([&] { rig.graphics().Render(); }), 0u);
    EXPECT_FALSE(page.dirty);

    // The H's bar is white, the ground above and below it in its middle shows.
    rig.Draw();
    const TextRect& quad = label.Layout().quads.back().rect;
    const glm::vec2 centre{300 + (quad.xMin + quad.xMax) / 2, 800 + (quad.yMin + quad.yMax) / 2};
    EXPECT_TRUE(ColorNear(rig.At(centre), {1, 1, 1, 1})) << rig.Save();
    EXPECT_TRUE(ColorNear(rig.At(centre + glm::vec2(0, quad.Height() / 4)), {0, 0, 0.5f, 1}))
        << rig.Save();
}

TEST_F(CanvasDrawingTest, CanvasesDrawByTheirOrderAndStencilMasksClipToTheirShape) {
    Box("Under", 0, 0, 1080, 1920).AddComponent<UiImage>().SetColor(Testing::kBlue);
    SceneObject& root = SceneObject::CreateWith<LayoutRect>("Upper");
    Canvas& upper = root.AddComponent<Canvas>();
    upper.SetSortingOrder(5);
    SceneObject& cover = SceneObject::CreateWith<LayoutRect>("Cover", &root.GetTransform());
    auto& rect = dynamic_cast<LayoutRect&>(cover.GetTransform());
    rect.SetAnchors({0, 0}, {0.5f, 1});
    rect.SetSizeDelta({0, 0});
    cover.AddComponent<UiImage>().SetColor(Testing::kRed);

    // A stencil mask of the lower left quarter over a full-screen green.
    SceneObject& masked = Box("Masked", 540, 0, 540, 960);
    masked.AddComponent<UiImage>().SetColor({1, 1, 1, 1});
    masked.AddComponent<Mask>().showMaskGraphic = false;
    Box("Inner", -540, 0, 1080, 1920, &masked).AddComponent<UiImage>().SetColor(Testing::kGreen);

    rig.Draw();
    EXPECT_TRUE(ColorNear(rig.At({270, 960}), Testing::kRed)) << "order 5 draws over order 0";
    EXPECT_TRUE(ColorNear(rig.At({800, 400}), Testing::kGreen)) << "inside the mask";
    EXPECT_TRUE(ColorNear(rig.At({800, 1500}), Testing::kBlue))
        << "outside the mask, and no mask colour";

    upper.SetSortingOrder(-5);
    rig.Draw();
    EXPECT_TRUE(ColorNear(rig.At({270, 960}), Testing::kBlue)) << "order -5 draws under order 0";
}

}  // namespace
