#include "engine/ui/UiImage.h"

#include <gmock/gmock.h>

#include "WidgetFixture.h"
#include "engine/ui/LayoutGroup.h"

using namespace Engine;

namespace {

std::shared_ptr<const Sprite> MakeSprite(glm::vec2 size, glm::vec4 border = {0, 0, 0, 0}) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "Test";
    sprite->textureSize = size;
    sprite->rect = {0, 0, size.x, size.y};
    sprite->border = border;
    return sprite;
}

struct Quad {
    glm::vec2 min, max, uvMin, uvMax;
};

// The axis-aligned quads of a mesh (lower left and upper right vertices).
std::vector<Quad> Quads(const UiMesh& mesh) {
    std::vector<Quad> quads;
    for (std::size_t i = 0; i + 3 < mesh.vertices.size(); i += 4)
        quads.push_back({mesh.vertices[i].position, mesh.vertices[i + 2].position,
                         mesh.vertices[i].uv, mesh.vertices[i + 2].uv});
    return quads;
}

bool Near(glm::vec2 a, glm::vec2 b) {
    return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f;
}

class ImageTest : public Testing::WidgetFixture {
protected:
    UiImage& image = Panel("UiImage", 0, 0, 200, 100);
    UiMesh Mesh() {
        UiMesh mesh;
        image.PopulateMesh(mesh);
        return mesh;
    }
};

TEST_F(ImageTest, SlicedKeepsTheBordersAndStretchesTheMiddle) {
    // left 10, bottom 5, right 20, top 15 of a 64 x 64 sprite
    image.SetSprite(MakeSprite({64, 64}, {10, 5, 20, 15}));
    image.SetType(UiImage::Type::Sliced);
    const std::vector<Quad> quads = Quads(Mesh());
    ASSERT_EQ(quads.size(), 9u);
    const float xs[4] = {0, 10, 180, 200}, ys[4] = {0, 5, 85, 100};
    const float us[4] = {0, 10, 44, 64}, vs[4] = {0, 5, 49, 64};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            const Quad& q = quads[static_cast<std::size_t>(j * 3 + i)];
            EXPECT_TRUE(Near(q.min, {xs[i], ys[j]}) && Near(q.max, {xs[i + 1], ys[j + 1]}))
                << "part " << i << ", " << j;
            EXPECT_TRUE(Near(q.uvMin * 64.0f, {us[i], vs[j]}) &&
                        Near(q.uvMax * 64.0f, {us[i + 1], vs[j + 1]}))
                << "uv of part " << i << ", " << j;
        }
    }

    image.fillCenter = false;
    const std::vector<Quad> hollow = Quads(Mesh());
    ASSERT_EQ(hollow.size(), 8u);
    for (const Quad& q : hollow) EXPECT_FALSE(Near(q.min, {10, 5})) << "no middle part";

    // Smaller than its borders: they shrink alike and the middle row and column vanish.
    Place(image.Owner(), 0, 0, 20, 10);
    const std::vector<Quad> small = Quads(Mesh());
    ASSERT_EQ(small.size(), 4u);
    EXPECT_TRUE(Near(small[0].max, {20.0f / 3, 2.5f}));
    EXPECT_TRUE(Near(small[3].min, {20.0f / 3, 2.5f}));
    EXPECT_TRUE(Near(small[3].max, {20, 10}));
}

TEST_F(ImageTest, TiledRepeatsTheSpriteAndCutsTheLastTile) {
    image.SetSprite(MakeSprite({80, 100}));
    image.SetType(UiImage::Type::Tiled);
    const std::vector<Quad> quads = Quads(Mesh());
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_TRUE(Near(quads[1].min, {80, 0}) && Near(quads[1].max, {160, 100}));
    EXPECT_TRUE(Near(quads[2].min, {160, 0}) && Near(quads[2].max, {200, 100}));
    EXPECT_TRUE(Near(quads[2].uvMax, {0.5f, 1}));
}

TEST_F(ImageTest, FilledCutsFromItsOrigin) {
    image.SetType(UiImage::Type::Filled);
    image.fillMethod = UiImage::FillMethod::Horizontal;
    image.fillOrigin = 1;  // from the right
    image.SetFillAmount(0.25f);
    std::vector<Quad> quads = Quads(Mesh());
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_TRUE(Near(quads[0].min, {150, 0}) && Near(quads[0].max, {200, 100}));
    EXPECT_TRUE(Near(quads[0].uvMin, {0.75f, 0}) && Near(quads[0].uvMax, {1, 1}));

    image.fillMethod = UiImage::FillMethod::Vertical;
    image.fillOrigin = 0;
    quads = Quads(Mesh());
    EXPECT_TRUE(Near(quads[0].min, {0, 0}) && Near(quads[0].max, {200, 25}));
    image.SetFillAmount(0);
    EXPECT_TRUE(Mesh().vertices.empty());
}

TEST_F(ImageTest, RadialFillSweepsAboutTheCentre) {
    image.SetType(UiImage::Type::Filled);
    image.fillMethod = UiImage::FillMethod::Radial360;
    auto corners = [&] {
        std::vector<glm::vec2> points;
        for (const UiVertex& v : Mesh().vertices) points.push_back(v.position);
        return points;
    };
    using ::testing::ElementsAre;
    // A quarter clockwise from the bottom is the lower left quarter, corner included.
    image.fillOrigin = 0;
    image.SetFillAmount(0.25f);
    std::vector<glm::vec2> points = corners();
    ASSERT_EQ(points.size(), 4u);
    const glm::vec2 lowerLeft[4] = {{100, 50}, {0, 50}, {0, 0}, {100, 0}};
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near(points[i], lowerLeft[i])) << i;
    // The same quarter counter-clockwise from the left.
    image.fillOrigin = 3;
    image.fillClockwise = false;
    points = corners();
    const glm::vec2 fromLeft[4] = {{100, 50}, {0, 50}, {0, 0}, {100, 0}};
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near(points[i], fromLeft[i])) << i;
    // An eighth stops at the corner: a triangle.
    image.SetFillAmount(0.125f);
    points = corners();
    ASSERT_EQ(points.size(), 4u);
    EXPECT_TRUE(Near(points[1], {0, 50}) && Near(points[2], {0, 0}) && Near(points[3], {0, 0}));
    image.SetFillAmount(1);
    EXPECT_EQ(corners().size(), 16u);
}

TEST_F(ImageTest, PreserveAspectNativeSizeAndPreferredSizeFollowTheSprite) {
    image.SetSprite(MakeSprite({100, 50}));
    image.Rect().SetSizeDelta({100, 100});
    image.Rect().SetPivot({0.5f, 0.5f});
    image.preserveAspect = true;
    std::vector<Quad> quads = Quads(Mesh());
    EXPECT_TRUE(Near(quads[0].min, {-50, -25}) && Near(quads[0].max, {50, 25}));

    image.SetNativeSize();
    EXPECT_EQ(image.Rect().Size(), glm::vec2(100, 50));

    // In a row that sizes its children, each image gets its sprite's width.
    SceneObject& row = Box("Row", 0, 500, 1000, 200);
    auto& group = row.AddComponent<HorizontalLayoutGroup>();
    group.padding.left = 10;
    group.spacing = 5;
    group.childForceExpandWidth = group.childForceExpandHeight = false;
    Panel("A", 0, 0, 1, 1, &row).SetSprite(MakeSprite({100, 40}));
    Panel("B", 0, 0, 1, 1, &row).SetSprite(MakeSprite({60, 30}));
    rig.Frame();
    const ScreenRect a = dynamic_cast<LayoutRect&>(row.Children()[0]->GetTransform()).WorldRect();
    const ScreenRect b = dynamic_cast<LayoutRect&>(row.Children()[1]->GetTransform()).WorldRect();
    EXPECT_EQ(a, (ScreenRect{10, 660, 100, 40}));
    EXPECT_EQ(b, (ScreenRect{115, 670, 60, 30}));
}

// A canvas where only an image moved redraws it in place; what it draws is what a full rebuild
// draws, and the image is where it went.
TEST_F(ImageTest, AMovedImageIsDrawnAsAFullRebuildDrawsIt) {
    image.SetColor({1, 0, 0, 1});
    UiImage& moving = Panel("Second", 300, 0, 10, 10);
    Panel("Third", 600, 0, 10, 10).SetSprite(MakeSprite({16, 16}));
    rig.Frame();
    const float before = canvas->DrawList().vertices[4].position.x;
    const int rebuilds = canvas->RebuildCount();
    dynamic_cast<LayoutRect&>(moving.GetTransform()).SetAnchoredPosition({340, 20});
    rig.Frame();
    EXPECT_EQ(canvas->RebuildCount(), rebuilds + 1);
    const CanvasDrawList moved = canvas->DrawList();
    EXPECT_FLOAT_EQ(moved.vertices[4].position.x, before + 40);

    canvas->SetDirty();
    rig.Frame();
    const CanvasDrawList& full = canvas->DrawList();
    ASSERT_EQ(full.vertices.size(), moved.vertices.size());
    for (std::size_t i = 0; i < full.vertices.size(); ++i) {
        EXPECT_EQ(full.vertices[i].position, moved.vertices[i].position) << i;
        EXPECT_EQ(full.vertices[i].uv, moved.vertices[i].uv) << i;
        EXPECT_EQ(full.vertices[i].color, moved.vertices[i].color) << i;
    }
    ASSERT_EQ(full.batches.size(), moved.batches.size());
    for (std::size_t i = 0; i < full.batches.size(); ++i) {
        EXPECT_EQ(full.batches[i].texture, moved.batches[i].texture);
        EXPECT_EQ(full.batches[i].firstVertex, moved.batches[i].firstVertex);
        EXPECT_EQ(full.batches[i].vertexCount, moved.batches[i].vertexCount);
    }
}

TEST_F(ImageTest, TheCanvasTintsFadesAndBatchesItsImages) {
    image.SetColor({1, 0, 0, 1});
    Panel("Second", 300, 0, 10, 10);
    rig.Frame();
    ASSERT_EQ(canvas->DrawList().batches.size(), 1u) << "no texture, no clip: one batch";
    EXPECT_EQ(canvas->DrawList().vertices[0].color, (Color{1, 0, 0, 1}));

    image.CrossFadeAlpha(0, 0.5f, true);
    rig.RunFor(0.25);
    EXPECT_NEAR(canvas->DrawList().vertices[0].color.a, 0.5f, 0.05f);
    rig.RunFor(0.5);
    EXPECT_EQ(canvas->DrawList().vertices[0].color.a, 0);
    EXPECT_EQ(canvas->DrawList().vertices[4].color.a, 1) << "the other image is not faded";
}

}  // namespace
