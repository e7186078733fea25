/*
 * Drives buttons and toggles with simulated taps, presses and frames, and checks what they report,
 * how their tint fades and how an awaited click ends. The helpers build each widget on a panel and
 * subscribe a callback that appends to one shared log, so a test reads both which widget fired and
 * in what order. Effects that need time, such as fades or a group choosing its first toggle, are
 * checked only after the rig has run frames.
 */
#include <gmock/gmock.h>

#include "WidgetFixture.h"
#include "engine/async/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

using namespace Engine;
using ::testing::ElementsAre;

namespace {

class ButtonToggleTest : public Testing::WidgetFixture {
protected:
    Button& MakeButton(const std::string& name, float x, float y, SceneObject* parent = nullptr) {
        UiImage& image = Panel(name, x, y, 200, 100, parent);
        Button& button = image.Owner().AddComponent<Button>();
        // The name is captured by value, since the reference parameter may not outlive this call
        // while the callback does.
        button.OnClick().Subscribe([this, name] { clicks.push_back(name); });
        return button;
    }
    Toggle& MakeToggle(const std::string& name, float x, ToggleGroup* group) {
        UiImage& image = Panel(name, x, 0, 100, 100);
        Toggle& toggle = image.Owner().AddComponent<Toggle>();
        toggle.SetGroup(group);
        // Subscribed after SetGroup, so a change raised by joining the group would not be logged.
        toggle.OnValueChanged().Subscribe(
            [this, name](bool on) { clicks.push_back(name + (on ? ":on" : ":off")); });
        return toggle;
    }
    std::vector<std::string> clicks;
};

// The button covers x 100 to 300 and y 100 to 200. Of the five taps, one misses it, one meets the
// button switched off and one meets its group switched off, which leaves two entries.
TEST_F(ButtonToggleTest, AButtonClicksOnlyWhileInteractableAndUnderEveryGroupThatAllowsIt) {
    SceneObject& dialog = Box("Dialog", 0, 0, 1080, 1920);
    auto& group = dialog.AddComponent<CanvasGroup>();
    Button& ok = MakeButton("Ok", 100, 100, &dialog);
    Tap({150, 150});
    Tap({500, 500});  // beside it
    ok.SetInteractable(false);
    Tap({150, 150});
    ok.SetInteractable(true);
    group.interactable = false;
    Tap({150, 150});
    group.interactable = true;
    Tap({150, 150});
    EXPECT_THAT(clicks, ElementsAre("Ok", "Ok"));
}

TEST_F(ButtonToggleTest, TheTintFollowsTheStateOverTheFade) {
    Button& button = MakeButton("Tinted", 100, 100);
    button.colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    button.colors.disabledColor = {1, 1, 1, 0.25f};
    button.colors.fadeDuration = 0.2f;
    Graphic& target = *button.targetGraphic;
    rig.Frame();
    EXPECT_EQ(target.FadeColor(), Color::White());
    Press({150, 150});
    // Longer than the 0.2 s fade, so the tint has reached its end value.
    rig.RunFor(0.3);
    EXPECT_EQ(button.CurrentState(), Selectable::State::Pressed);
    EXPECT_NEAR(target.FadeColor().r, 0.5f, 1e-4f);
    Release({150, 150});
    rig.RunFor(0.3);
    // Released, the finger has left: back to normal.
    EXPECT_NEAR(target.FadeColor().r, 1, 1e-4f);

    button.Owner().AddComponent<CanvasGroup>().interactable = false;
    rig.Frame();
    // Half of the 0.2 s fade from alpha 1 to 0.25: a linear fade stands near 0.6 here, well above
    // the 0.3 checked.
    rig.RunFor(0.1);
    EXPECT_EQ(button.CurrentState(), Selectable::State::Disabled);
    EXPECT_GT(target.FadeColor().a, 0.3f) << "half way through the fade";
    rig.RunFor(0.2);
    EXPECT_NEAR(target.FadeColor().a, 0.25f, 1e-4f);
}

TEST_F(ButtonToggleTest, AClickCanBeAwaitedAndTheWaitEndsWithItsTokenOrTheButton) {
    Button& button = MakeButton("Wait", 100, 100);
    Task<> first = button.WaitForClick();
    CancellationTokenSource cancel;
    Task<> cancelled = button.WaitForClick(cancel.Token());
    EXPECT_FALSE(first.IsCompleted());
    // Ends only the wait holding this token; the first one stays pending until the tap below.
    cancel.Cancel();
    EXPECT_TRUE(cancelled.IsCanceled());
    Tap({150, 150});
    EXPECT_TRUE(first.IsCompletedSuccessfully());

    Task<> orphan = button.WaitForClick();
    SceneObject::Destroy(button.Owner());
    // The wait is checked a frame after Destroy, and the button reference must not be used from
    // here on.
    rig.Frame();
    EXPECT_TRUE(orphan.IsCanceled());
}

TEST_F(ButtonToggleTest, TogglesInAGroupTurnEachOtherOff) {
    auto& group = Box("Group", 0, 1000, 10, 10).AddComponent<ToggleGroup>();
    Toggle& a = MakeToggle("A", 0, &group);
    Toggle& b = MakeToggle("B", 200, &group);
    MakeToggle("Free", 400, nullptr);
    rig.Frame();
    EXPECT_TRUE(a.IsOn()) << "a group that cannot be all off starts with its first on";
    // Drops what the start-up choice of A logged, so the lists below begin with the first tap.
    clicks.clear();

    Tap({250, 50});  // B
    EXPECT_THAT(clicks, ElementsAre("A:off", "B:on"));
    Tap({250, 50});  // B again: the last one on stays on
    Tap({450, 50});  // the free toggle flips
    Tap({450, 50});
    EXPECT_THAT(clicks, ElementsAre("A:off", "B:on", "Free:on", "Free:off"));
    EXPECT_FALSE(a.IsOn());
    EXPECT_TRUE(b.IsOn());

    group.allowSwitchOff = true;
    Tap({250, 50});
    EXPECT_FALSE(group.AnyTogglesOn());
    // Changes the group's state but logs nothing, which is why the last entry is still B's.
    a.SetIsOnWithoutNotify(true);
    EXPECT_THAT(group.ActiveToggles(), ElementsAre(&a));
    EXPECT_EQ(clicks.back(), "B:off");
}

TEST_F(ButtonToggleTest, TheCheckMarkFadesWithTheValue) {
    Toggle& toggle = MakeToggle("Check", 0, nullptr);
    UiImage& mark = Panel("Mark", 10, 10, 80, 80, &toggle.Owner());
    // The mark lies over the point tapped below; out of hit testing, it leaves the tap to the
    // toggle's own panel.
    mark.raycastTarget = false;
    toggle.graphic = Handle<Graphic>(mark);
    toggle.SetIsOn(true);
    rig.RunFor(0.5);
    EXPECT_EQ(mark.FadeColor().a, 1);
    Tap({50, 50});
    rig.RunFor(0.5);
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_EQ(mark.FadeColor().a, 0);
}

}  // namespace
