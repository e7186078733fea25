#include <gtest/gtest.h>

#include "engine/core/Exception.h"
#include "engine/render/ScreenMapping.h"

using namespace Engine;

namespace {

TEST(ScreenMappingTest, ScreenHeightComesFromTheFirstShape) {
    EXPECT_EQ(ScreenMapping::ScreenHeightFor({540, 960}), 1920);
    EXPECT_EQ(ScreenMapping::ScreenHeightFor({720, 1280}), 1920);
    EXPECT_EQ(ScreenMapping::ScreenHeightFor({600, 1300}), 2340);
}

struct MappingCase {
    const char* name;
    glm::ivec2 window, drawable;
    glm::vec2 windowPoint, screenPoint;
};

TEST(ScreenMappingTest, WindowPointsMapToScreenPixelsAndBack) {
    const MappingCase cases[] = {
        // Top left of the window is the top left of the screen; y turns over.
        {"same shape", {540, 960}, {540, 960}, {0, 0}, {0, 1920}},
        {"same shape, centre", {540, 960}, {540, 960}, {270, 480}, {540, 960}},
        // Twice the pixels per point: points still cover the same screen.
        {"high density", {540, 960}, {1080, 1920}, {135, 720}, {270, 480}},
        // Wider than the screen's shape: bars left and right, scale from the height.
        {"wide window", {1080, 960}, {1080, 960}, {270, 960}, {0, 0}},
        {"wide window, right edge of screen", {1080, 960}, {1080, 960}, {810, 0}, {1080, 1920}},
        // Taller: bars above and below.
        {"tall window", {540, 1160}, {540, 1160}, {0, 100}, {0, 1920}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScreenMapping mapping(1920, c.window, c.drawable);
        const glm::vec2 screen = mapping.WindowToScreen(c.windowPoint);
        EXPECT_NEAR(screen.x, c.screenPoint.x, 1e-3);
        EXPECT_NEAR(screen.y, c.screenPoint.y, 1e-3);
        const glm::vec2 back = mapping.ScreenToWindow(c.screenPoint);
        EXPECT_NEAR(back.x, c.windowPoint.x, 1e-3);
        EXPECT_NEAR(back.y, c.windowPoint.y, 1e-3);
    }
}

TEST(ScreenMappingTest, ScreenRectanglesScaleIntoTheCentredViewport) {
    const ScreenMapping mapping(1920, {1080, 960}, {2160, 1920});
    EXPECT_EQ(mapping.DrawableViewport(), (ScreenRect{540, 0, 1080, 1920}));
    EXPECT_FLOAT_EQ(mapping.Scale(), 1.0f);
    EXPECT_EQ(mapping.ScreenToDrawable(ScreenRect{100, 200, 300, 400}),
              (ScreenRect{640, 200, 300, 400}));
}

TEST(ScreenMappingTest, EmptySizesAreRefused) {
    EXPECT_THROW(ScreenMapping(1920, {0, 960}, {540, 960}), ArgumentOutOfRangeException);
    EXPECT_THROW(ScreenMapping(0, {540, 960}, {540, 960}), ArgumentOutOfRangeException);
}

}  // namespace
