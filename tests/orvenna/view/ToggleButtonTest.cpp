#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ShippedContent.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/Instantiate.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/WidgetFixture.h"
#include "orvenna/view/ui/ToggleButton.h"
#include "orvenna/view/ui/ToggleButtonAnimation.h"
#include "support/engine/RenderRig.h"

using Orvenna::View::UI::ToggleButton;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The shipped toggle template in the middle of the screen, started on.
class ToggleButtonTest : public Testing::WidgetFixture {
protected:
    ToggleButtonTest() {
        Testing::UseShippedContent();
        Engine::SceneObject& object =
            Engine::Instantiate("Toggle/ToggleButton", &canvasObject->GetTransform());
        toggle = object.GetComponent<ToggleButton>();
        subscription =
            toggle->OnClickAsObservable().Subscribe([this](bool on) { heard.push_back(on); });
    }
    // Which of the three parts show: "on", "off" or "animation".
    std::string Showing() const {
        std::string parts;
        if (toggle->OnButton()->Owner().ActiveInHierarchy()) parts += "on ";
        if (toggle->OffButton()->Owner().ActiveInHierarchy()) parts += "off ";
        if (toggle->ButtonAnimation()->Owner().ActiveInHierarchy()) parts += "animation ";
        return parts;
    }

    ToggleButton* toggle = nullptr;
    std::vector<bool> heard;
    Engine::Subscription subscription;
};

TEST_F(ToggleButtonTest, ClicksSwitchAndTheButtonsReturnWhenTheChangeHasPlayed) {
    rig.Frame();
    EXPECT_EQ(Showing(), "on ");
    Tap({540, 960});
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(Showing(), "animation ") << "no second click can come while it plays";
    Tap({540, 960});
    EXPECT_THAT(heard, ElementsAre(false)) << "the tap on the playing change did nothing";
    rig.RunFor(0.3);
    EXPECT_EQ(Showing(), "off ");

    Tap({540, 960});
    rig.RunFor(0.3);
    Tap({540, 960});
    rig.RunFor(0.3);
    EXPECT_THAT(heard, ElementsAre(false, true, false));
    EXPECT_EQ(Showing(), "off ");
}

TEST_F(ToggleButtonTest, SettingTheStateSwitchesOnlyWhenItDiffers) {
    rig.Frame();
    toggle->SetIsOn(true);
    EXPECT_THAT(heard, IsEmpty());
    EXPECT_EQ(Showing(), "on ");
    toggle->SetIsOn(false);
    EXPECT_THAT(heard, ElementsAre(false));
    EXPECT_EQ(Showing(), "animation ");
    rig.RunFor(0.3);
    EXPECT_EQ(Showing(), "off ");
}

TEST_F(ToggleButtonTest, ASwitchBeforeTheStartLeavesTheButtonsToTheStart) {
    toggle->SetIsOn(false);
    rig.Frame();
    EXPECT_THAT(heard, ElementsAre(false));
    EXPECT_EQ(Showing(), "off ");
}

// A row out of sight may be set (its setting changed elsewhere): the switch ends at once, with
// no animation to play and nothing to warn of, and shows its new side when it comes back.
TEST_F(ToggleButtonTest, ASwitchWhileOutOfSightEndsAtOnceAndShowsWhenBack) {
    rig.Frame();
    toggle->Owner().SetActive(false);
    toggle->SetIsOn(false);
    rig.RunFor(0.5);
    toggle->Owner().SetActive(true);
    rig.Frame();
    EXPECT_EQ(Showing(), "off ");
    EXPECT_THAT(heard, ElementsAre(false));
    EXPECT_THAT(rig.Lines(), ::testing::Not(::testing::Contains(::testing::HasSubstr("no state"))));
    Tap({540, 960});
    rig.RunFor(0.3);
    EXPECT_EQ(Showing(), "on ") << "and it still answers a tap";
}

// A switch made under a hidden row and set before anything of it has started, as a table fills
// its rows: once shown, it stands on its side and plays its next switch to the end.
TEST_F(ToggleButtonTest, ASwitchSetBeforeItEverStartedPlaysItsNextSwitchToTheEnd) {
    auto& row =
        Engine::SceneObject::CreateWith<Engine::LayoutRect>("Row", &canvasObject->GetTransform());
    row.SetActive(false);
    auto* hidden = Engine::Instantiate("Toggle/ToggleButton", &row.GetTransform())
                       .GetComponent<ToggleButton>();
    hidden->SetIsOn(false);
    row.SetActive(true);
    toggle->Owner().SetActive(false);
    rig.Frame();
    EXPECT_TRUE(hidden->OffButton()->Owner().ActiveInHierarchy());
    Tap({540, 960});
    rig.RunFor(0.5);
    EXPECT_TRUE(hidden->IsOn());
    EXPECT_TRUE(hidden->OnButton()->Owner().ActiveInHierarchy()) << "the switch played to its end";
    EXPECT_FALSE(hidden->ButtonAnimation()->Owner().ActiveInHierarchy());
    EXPECT_THAT(rig.Lines(), ::testing::Not(::testing::Contains(::testing::HasSubstr("no state"))));
}

// How the switch looks on, half way, and off: the track's green, then its grey-blue, and the
// knob's white moving from the right to the left.
TEST(ToggleButtonLook, TheKnobSlidesAcrossAsTheTrackChangesColour) {
    Testing::RenderRig render(540, 960);
    Testing::UseShippedContent();
    render.graphics().SetCanvasHook(Engine::DrawCanvases);
    auto& canvasObject = Engine::SceneObject::CreateWith<Engine::LayoutRect>("Canvas");
    canvasObject.AddComponent<Engine::Canvas>();
    Engine::SceneObject& object =
        Engine::Instantiate("Toggle/ToggleButton", &canvasObject.GetTransform());
    object.GetTransform().SetLocalScale(glm::vec3(3));
    auto* toggle = object.GetComponent<ToggleButton>();
    render.Draw();
    render.Save("on");
    // The track spans 552 x 300 screen pixels around the middle; the knob sits 126 from it.
    const glm::vec2 middle{540, 960}, knobRight{540 + 126, 960}, knobLeft{540 - 126, 960};
    EXPECT_GT(render.At(knobRight).r, 0.85f) << "white knob at the right";
    EXPECT_GT(render.At(knobLeft).g, 0.5f);
    EXPECT_LT(render.At(knobLeft).r, 0.2f) << "green track under the left";

    toggle->SetIsOn(false);
    render.rig().RunFor(0.1);
    render.Draw();
    render.Save("moving");
    EXPECT_GT(render.At(middle).r, 0.85f) << "the knob half way";

    render.rig().RunFor(0.3);
    render.Draw();
    render.Save("off");
    EXPECT_GT(render.At(knobLeft).r, 0.85f) << "white knob at the left";
    EXPECT_GT(render.At(knobRight).b, 0.6f);
    EXPECT_LT(render.At(knobRight).g, 0.7f) << "grey-blue track under the right";
    EXPECT_TRUE(toggle->OffButton()->Owner().ActiveInHierarchy());
}

}  // namespace
