/*
 * Draws the debug menu, the message box and the input box into a real picture and reads single
 * pixels back. The fixture hooks canvas drawing into the render rig, then each test opens a box,
 * lets it settle and samples points worked out from the layout rectangles. A failed colour check
 * saves the picture under the name of the box.
 */
#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "engine/render/Graphics.h"
#include "engine/scene/RunPreferences.h"
#include "engine/ui/CanvasRenderer.h"
#include "orvenna/base/Debug.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/base/debug-menu/DebugMenuService.h"
#include "orvenna/base/debug-menu/UIDebugMenu.h"
#include "support/engine/RenderRig.h"
#include "support/engine/TemporaryFolder.h"

using namespace Orvenna::Base::DebugMenu;
using Orvenna::Base::Service::ServiceLocator;
using Testing::ColorNear;

namespace {

// The debug interface drawn in a phone-shaped window (half the screen's pixels), over a clear
// black screen: what the boxes look like, and that they stand out from the dimming.
class DebugMenuDrawingTest : public ::testing::Test {
protected:
    DebugMenuDrawingTest() {
        rig.graphics().SetCanvasHook(Engine::DrawCanvases);
        // The preferences have to be in place before the SetInt below, which writes into them.
        // They live in the temporary folder, so the machine's own settings stay out of the
        // picture.
        Engine::InstallRunPreferences(std::make_unique<Engine::Preferences>(folder.Path()));
        Orvenna::Debug::SetDebugBuild(true);
        // Without the frame-rate overlay over the pictures.
        Engine::RunPreferences().SetInt("orvenna_debug_show_fps", 0);
    }
    DebugMenuService& Service() { return *ServiceLocator::Get<DebugMenuService>(); }
    // The wait outlasts the slide of a popup, which takes about a sixth of a second. Drawing comes
    // last because the pixels are read from the finished picture, not from the live scene.
    void Settle() {
        rig.rig().RunFor(0.4);
        rig.Draw();
    }
    static glm::vec2 Centre(const Engine::Component& element) {
        return dynamic_cast<Engine::LayoutRect&>(element.GetTransform()).WorldRect().Center();
    }
    static float Height(const Engine::Component& element) {
        return dynamic_cast<Engine::LayoutRect&>(element.GetTransform()).WorldRect().height;
    }

    Testing::TemporaryFolder folder;
    Testing::RenderRig rig{540, 960};
};

}  // namespace

TEST_F(DebugMenuDrawingTest, TheMenuShowsItsRowsInTheirColoursOnAWhitePanel) {
    Service().AddDebugMenu(DebugMenu("Audio", {std::make_shared<DebugMenu::Item>("Play", [] {})}));
    Service().ShowDebugMenu();
    Settle();
    // The canvas is looked up only after something has been shown, since it is built on demand.
    auto* found = Service().DebugMenuCanvas()->Owner().GetComponentInChildren<UIDebugMenu>();
    ASSERT_NE(found, nullptr);
    auto& panel = *found;
    // "Audio" sorts before the built-in "Debug" page, so it is the page on show and its one entry,
    // "Play", is the first child of the content.
    auto& row =
        *panel.ScrollView->Content->Owner().Children().front()->GetComponent<UIDebugButton>();
    EXPECT_GE(Height(row), 100);
    EXPECT_GE(Height(*panel.Selector), 100);
    // The row's blue away from its label, the panel's white beside the row, the dimmed screen
    // outside the panel.
    const glm::vec2 rowCentre = Centre(row);
    // Positions are in screen units, not window pixels: on a screen 1080 wide, a centred row has
    // its middle at 540 and is sampled at 960, still inside the row.
    EXPECT_TRUE(ColorNear(rig.At(rowCentre + glm::vec2(420, 0)), UIDebugButton::DefaultButtonColor))
        << rig.Save("menu");
    // The page has a single row and y grows upwards, so 300 below the row's centre is bare panel.
    EXPECT_TRUE(ColorNear(rig.At({Centre(panel).x, rowCentre.y - 300}), {1, 1, 1, 1}))
        << rig.Save("menu");
    EXPECT_TRUE(ColorNear(rig.At({20, 20}), {0, 0, 0, 1})) << rig.Save("menu");
    rig.Save("menu");
}

TEST_F(DebugMenuDrawingTest, TheMessageBoxAndTheInputBoxStandOutFromTheDimming) {
    Service().ShowDebugMessage(
        "Remote configuration",
        "StageOrder = [1,2,3,4,5,6,7,8]\n<color=#FF0000>AdInterval</color> = "
        "<b>45</b>\nMinVersionAnd = 9");
    Settle();
    auto* box = Service().DebugMenuCanvas()->Owner().GetComponentInChildren<UIDebugMessageBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(ColorNear(rig.At(Centre(*box)), {1, 1, 1, 1})) << rig.Save("message");
    // The tags style the message rather than show in it: the coloured word is red.
    const Engine::ScreenRect text =
        dynamic_cast<Engine::LayoutRect&>(box->MessageText->GetTransform()).WorldRect();
    // Counts samples, not window pixels: the loop steps one screen unit at a time and the window
    // has half the resolution, so one window pixel can be counted about four times.
    int red = 0;
    for (float y = text.y; y < text.y + text.height; ++y) {
        for (float x = text.x; x < text.x + text.width; ++x) {
            const Engine::Color c = rig.At({x, y});
            // The loose limits let blended glyph edges count as red, while white (green and blue
            // at 1) and black (red at 0) both fail.
            if (c.r > 0.6f && c.g < 0.4f && c.b < 0.4f) ++red;
        }
    }
    EXPECT_GT(red, 20) << rig.Save("message");
    rig.Save("message");

    Service().ShowInputField<std::string>([](std::string) {});
    Settle();
    auto* input =
        Service().DebugMenuCanvas()->Owner().GetComponentInChildren<UIDebugInputFieldBox>();
    ASSERT_NE(input, nullptr);
    EXPECT_GE(Height(*input->SubmitButton), 100);
    EXPECT_TRUE(ColorNear(rig.At(Centre(*input->InputField) + glm::vec2(300, 0)),
                          {220 / 255.0f, 220 / 255.0f, 220 / 255.0f, 1}))
        << rig.Save("input");
    rig.Save("input");
}
