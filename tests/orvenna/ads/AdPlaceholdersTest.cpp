#include <gtest/gtest.h>

#include "engine/core/Color.h"
#include "engine/render/Graphics.h"
#include "engine/ui/CanvasRenderer.h"
#include "platform/AdPlaceholders.h"
#include "support/engine/RenderRig.h"

namespace {

// Whether two colours agree to within a few steps of 255.
bool Near(Engine::Color a, Engine::Color b) {
    return std::abs(a.r - b.r) < 0.03f && std::abs(a.g - b.g) < 0.03f &&
           std::abs(a.b - b.b) < 0.03f;
}

}  // namespace

TEST(AdPlaceholdersTest, TheBannerAndTheFullScreenPanelAreDrawnAboveTheScene) {
    Testing::RenderRig render(270, 480);
    render.graphics().SetCanvasHook(Engine::DrawCanvases);
    Platform::AdPlaceholders placeholders;
    render.Draw();
    const Engine::Color empty = render.At({540, 40});

    placeholders.ShowBanner("b0");
    render.Draw();
    const Engine::Color banner = render.At({20, 40});  // a corner of the strip, clear of its text
    EXPECT_FALSE(Near(banner, empty));
    EXPECT_TRUE(Near(banner, {0.16f, 0.16f, 0.2f, 1}));
    EXPECT_TRUE(Near(render.At({20, 400}), empty));  // only the bottom strip

    bool closed = false;
    placeholders.ShowFullScreen("TEST AD\ninterstitial placeholder", [&closed] { closed = true; });
    render.Draw();
    EXPECT_FALSE(Near(render.At({20, 1600}), empty));  // covers the whole screen
    placeholders.CloseFullScreen();
    EXPECT_TRUE(closed);
    render.Draw();
    render.Draw();
    EXPECT_TRUE(Near(render.At({20, 1600}), empty));
}
