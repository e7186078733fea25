/*
 * Drives text and layout components through whole frames on a real canvas and compares the
 * resulting rectangles, glyph quads and batches with values worked out by hand. The tests build
 * objects with the fixture's Box and Panel, set component fields and, where sizes or quads are
 * read, run a frame first, because layout and drawing happen there. Expected text sizes are asked
 * of the shared TextLayouter with the label's own settings, so those checks do not depend on
 * particular font metrics.
 */
#include <gmock/gmock.h>

#include "WidgetFixture.h"
#include "engine/scene/Screen.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/text/GlyphAtlas.h"
#include "engine/ui/text/TextLayouter.h"

using namespace Engine;

namespace {

class TextLayoutTest : public Testing::WidgetFixture {
protected:
    // Works only for objects created with a LayoutRect: the cast is to a reference, so another
    // transform type throws std::bad_cast instead of giving a null.
    static ScreenRect RectOf(const SceneObject& object) {
        return dynamic_cast<const LayoutRect&>(object.GetTransform()).WorldRect();
    }
};

TEST_F(TextLayoutTest, ATextDrawsFromGlyphPagesAndSizesItsBoxThroughAFitter) {
    Text& label = Box("Label", 100, 100, 10, 10).AddComponent<Text>();
    label.SetText("Rovlet");
    auto& fitter = label.Owner().AddComponent<ContentSizeFitter>();
    // Both directions must be fitted, since the box starts at 10 x 10 and the checks below expect
    // the text's width and its height.
    fitter.horizontalFit = fitter.verticalFit = FitMode::PreferredSize;
    rig.Frame();
    const TextSettings settings = label.Settings();
    const float width = TextLayouter::Shared().PreferredWidth("Rovlet", settings);
    EXPECT_GT(width, 40);
    EXPECT_FLOAT_EQ(label.Rect().Size().x, width);
    EXPECT_FLOAT_EQ(label.Rect().Size().y,
                    TextLayouter::Shared().PreferredHeight("Rovlet", settings));

    const CanvasDrawList& list = canvas->DrawList();
    // The ASSERT stops the test here if the list is empty, because the next lines index batch 0.
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(list.batches[0].glyphPage, 0);
    EXPECT_EQ(list.batches[0].texture, nullptr);
    // Six letters, one quad each, four vertices to a quad: 24.
    EXPECT_EQ(list.batches[0].vertexCount, 6u * 4);
    for (const UiVertex& v : list.vertices) {
        // One unit of slack on each side, as glyph quads need not end exactly at the text's
        // measured edges.
        EXPECT_GE(v.position.x, 100 - 1);
        EXPECT_LE(v.position.x, 100 + width + 1);
    }
}

TEST_F(TextLayoutTest, GlyphsAreRenderedForTheWindowsPixelsAtTheSameCanvasSize) {
    Text& label = Box("Label", 0, 0, 600, 100).AddComponent<Text>();
    label.SetText("W");
    label.raycastTarget = false;
    // Runs a frame, then returns the glyph's width twice: in canvas units, and in atlas texels
    // (the uv width is a fraction of the page, so it is multiplied by the page size).
    auto glyph = [&] {
        rig.Frame();
        const auto& quads = label.Layout().quads;
        const TextQuad& q = quads.back();
        const float page = static_cast<float>(TextLayouter::Shared().Atlas().PageSize());
        return std::pair{q.rect.Width(), q.uv.Width() * page};
    };
    Screen& screen = Screen::Current();
    const auto [smallWidth, smallTexels] = glyph();
    // Size, safe area and dpi are passed back unchanged, so only the pixel scale doubles and a
    // difference in the second measurement comes from it alone.
    screen.Set(screen.Width(), screen.Height(), screen.SafeArea(), 2 * screen.PixelScale(),
               screen.Dpi());
    const auto [largeWidth, largeTexels] = glyph();
    // Snapped to window pixels: one of them is 2 canvas units at the smaller scale.
    EXPECT_NEAR(largeWidth, smallWidth, 2.01f) << "the same size on the canvas";
    // Bitmaps have whole-texel widths, so the ratio is only near 2.
    EXPECT_NEAR(largeTexels / smallTexels, 2, 0.25f) << "twice the window pixels to draw it";
}

TEST_F(TextLayoutTest, TextsFollowTheRunsLanguageUnlessTheyHaveTheirOwn) {
    Text& plain = Box("Plain", 0, 0, 600, 100).AddComponent<Text>();
    Text& korean = Box("Korean", 0, 200, 600, 100).AddComponent<Text>();
    korean.language = "ko";
    EXPECT_EQ(plain.Settings().language, "en");
    Text::SetRunLanguage("ja");
    // No frame runs in between: Settings() reads the run's language at the time of the call.
    EXPECT_EQ(plain.Settings().language, "ja");
    EXPECT_EQ(korean.Settings().language, "ko");
}

TEST_F(TextLayoutTest, GroupsPlaceTheirChildrenInHandComputedRectangles) {
    // A list column: padding 50 top and bottom, 20 between rows, rows not resized, centred,
    // and a fitter that makes the column as tall as its rows.
    SceneObject& column = Box("Column", 0, 0, 900, 10);
    auto& vertical = column.AddComponent<VerticalLayoutGroup>();
    vertical.padding.top = vertical.padding.bottom = 50;
    vertical.spacing = 20;
    vertical.childAlignment = TextAnchor::UpperCenter;
    // With control off the rows keep the 800 x 100 they were created with, and the group only
    // positions them.
    vertical.childControlWidth = vertical.childControlHeight = false;
    vertical.childForceExpandWidth = vertical.childForceExpandHeight = false;
    column.AddComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
    for (int i = 0; i < 3; ++i) Panel("Row" + std::to_string(i), 0, 0, 800, 100, &column);

    // A grid of three columns of 100 x 100 cells, 10 apart.
    SceneObject& grid = Box("Grid", 0, 1000, 400, 400);
    auto& cells = grid.AddComponent<GridLayoutGroup>();
    cells.spacing = {10, 10};
    cells.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    cells.constraintCount = 3;
    for (int i = 0; i < 5; ++i) Panel("Cell" + std::to_string(i), 0, 0, 1, 1, &grid);

    // A row whose children share the space by their flexible widths, after their minimums.
    SceneObject& row = Box("Row", 0, 1600, 600, 100);
    auto& horizontal = row.AddComponent<HorizontalLayoutGroup>();
    horizontal.childForceExpandWidth = false;
    auto& fixed = Box("Fixed", 0, 0, 1, 1, &row).AddComponent<LayoutElement>();
    fixed.minWidth = 100;
    auto& wide = Box("Wide", 0, 0, 1, 1, &row).AddComponent<LayoutElement>();
    wide.flexibleWidth = 3;
    auto& narrow = Box("Narrow", 0, 0, 1, 1, &row).AddComponent<LayoutElement>();
    narrow.flexibleWidth = 1;
    rig.Frame();

    // 50 + 3 x 100 + 2 x 20 + 50 = 440. The pivot is the lower left corner, so the column grows
    // upwards from y = 0.
    EXPECT_EQ(RectOf(column), (ScreenRect{0, 0, 900, 440}));
    for (int i = 0; i < 3; ++i) {
        // Rows go down from the top in steps of 120 (100 high plus 20 spacing): row 0 has its top
        // at 390 and its bottom at 290. The x of 50 is (900 - 800) / 2.
        const float top = 440 - 50 - 120.0f * static_cast<float>(i);
        EXPECT_EQ(RectOf(*column.Children()[static_cast<std::size_t>(i)]),
                  (ScreenRect{50, top - 100, 800, 100}))
            << "row " << i;
    }
    // Child 4 is the second cell of the second row: x = 100 + 10, and its bottom is 100 + 10 + 100
    // below the grid's top edge at 1400.
    EXPECT_EQ(RectOf(*grid.Children()[4]), (ScreenRect{110, 1400 - 210, 100, 100}));
    EXPECT_EQ(RectOf(*grid.Children()[2]), (ScreenRect{220, 1300, 100, 100}));
    EXPECT_EQ(RectOf(fixed.Owner()), (ScreenRect{0, 1600, 100, 100}));
    // After the fixed 100, 500 units remain and are split 3 to 1 into 375 and 125. The children
    // were made 1 x 1, so their height of 100 comes from the row.
    EXPECT_EQ(RectOf(wide.Owner()), (ScreenRect{100, 1600, 375, 100}));
    EXPECT_EQ(RectOf(narrow.Owner()), (ScreenRect{475, 1600, 125, 100}));

    // Read after the frame that settled the layout, so the three idle frames have to leave it
    // unchanged.
    const int passes = LayoutSystem::Current().RebuildCount();
    rig.Frames(3);
    EXPECT_EQ(LayoutSystem::Current().RebuildCount(), passes) << "nothing changed, nothing ran";
}

}  // namespace
