/*
 * Checks which widget gets a touch when blockers, dialogs, second fingers or invisible targets are
 * involved. Taps are made at screen positions and travel through the event system, and click
 * counters show where they ended. The touch block service makes its blockers on demand: a local
 * one that lives in the active scene, and a global one in the persistent scene. The sound tests
 * need the audio service initialised and its sounds preloaded before the first tap, which their
 * fixture does by running frames.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ShippedContent.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Preferences.h"
#include "engine/scene/RunPreferences.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/WidgetFixture.h"
#include "orvenna/av/AudioLoader.h"
#include "orvenna/av/AudioService.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/view/input/TouchBlockService.h"
#include "orvenna/view/ui/InvisibleRaycastTarget.h"
#include "orvenna/view/ui/SingleClickableButton.h"
#include "support/engine/TemporaryFolder.h"

using Orvenna::Base::Service::ServiceLocator;
using Orvenna::View::Input::TouchBlockService;
using Orvenna::View::UI::SingleClickableButton;

namespace {

// A button at the screen's lower left, and one on a dialog-like canvas sorted at 10000 at the
// upper right; each counts its clicks.
class TouchBlockTest : public Testing::WidgetFixture {
protected:
    TouchBlockTest() {
        // Covers 100 to 400 both ways, so a tap at (250, 250) hits its middle. The dialog's button
        // covers 600 to 900 by 1400 to 1700, with its middle at (750, 1550), and the two never
        // overlap.
        Panel("Button", 100, 100, 300, 300)
            .Owner()
            .AddComponent<Engine::Button>()
            .OnClick()
            .Subscribe([this] { ++clicks; });
        auto& dialog = Engine::SceneObject::CreateWith<Engine::LayoutRect>("Dialog");
        // The dialog stays usable only while it sorts above the blockers; a blocker sorted higher
        // would swallow its touches as well.
        dialog.AddComponent<Engine::Canvas>().SetSortingOrder(10000);
        dialog.AddComponent<Engine::GraphicRaycaster>();
        Panel("DialogButton", 600, 1400, 300, 300, &dialog)
            .Owner()
            .AddComponent<Engine::Button>()
            .OnClick()
            .Subscribe([this] { ++dialogClicks; });
        blocks = ServiceLocator::Get<TouchBlockService>();
    }
    // Taps the lower button; true when the click got through.
    bool ButtonTakes() {
        const int before = clicks;
        Tap({250, 250});
        return clicks > before;
    }

    TouchBlockService* blocks = nullptr;
    int clicks = 0;
    int dialogClicks = 0;
};

TEST_F(TouchBlockTest, BlocksAreCountedAndDialogsStayAboveThem) {
    EXPECT_TRUE(ButtonTakes());
    blocks->BlockLocal();
    blocks->BlockLocal();
    EXPECT_FALSE(ButtonTakes());
    Tap({750, 1550});
    EXPECT_EQ(dialogClicks, 1) << "the dialog keeps its touches";
    blocks->UnblockLocal();
    // Two blocks were made and one taken back, so the count is 1 and touches are still held. Each
    // caller can therefore block and unblock without knowing of the others.
    EXPECT_TRUE(blocks->IsLocalBlocking());
    EXPECT_FALSE(ButtonTakes());
    blocks->UnblockLocal();
    blocks->UnblockLocal();  // one too many stays at 0
    EXPECT_EQ(blocks->LocalBlocker()->Count(), 0);
    EXPECT_TRUE(ButtonTakes());

    blocks->UnblockGlobal();
    EXPECT_EQ(blocks->GlobalBlocker(), nullptr) << "no blocker is made to unblock";
    blocks->BlockGlobal();
    EXPECT_FALSE(ButtonTakes());
    // The global blocker has to outlast scene changes, where the local one goes with its scene.
    EXPECT_TRUE(blocks->GlobalBlocker()->Owner().GetScene().IsPersistent());
    blocks->UnblockGlobal();
    EXPECT_TRUE(ButtonTakes());
}

TEST_F(TouchBlockTest, TheLocalBlockerGoesWithItsScene) {
    auto& scenes = rig.runtime().Scenes();
    Engine::Scene& level = scenes.CreateScene("Level");
    // The local blocker is made in the active scene, so the new scene must be active before the
    // block for its unloading to take the blocker along.
    scenes.SetActiveScene(level);
    blocks->BlockLocal();
    EXPECT_FALSE(ButtonTakes());
    // Unloaded with the block still in place: the count disappears with the blocker, and touches
    // get through without an unblock.
    scenes.UnloadScene(level);
    EXPECT_FALSE(blocks->IsLocalBlocking());
    // A caller may still take back its block after the scene has gone. That must not leave a debt:
    // the next block counts 1, not 0.
    blocks->UnblockLocal();
    EXPECT_TRUE(ButtonTakes());
    blocks->BlockLocal();
    EXPECT_EQ(blocks->LocalBlocker()->Count(), 1) << "a fresh blocker";
}

// A single-clickable button over the title's sounds (played into no device).
class SingleClickableButtonTest : public Testing::WidgetFixture {
protected:
    SingleClickableButtonTest() {
        Testing::UseShippedContent();
        // Preferences are kept in the test's temporary folder, so settings from other runs can't
        // change what is heard.
        Engine::InstallRunPreferences(std::make_unique<Engine::Preferences>(data.Path()));
        Engine::AudioDevice::Open(Engine::AudioOutput::None);
        auto* audio = ServiceLocator::Get<Orvenna::AV::AudioService>();
        auto ready = audio->InitializeAsync(
            std::make_shared<Orvenna::AV::DefaultAudioLoader>("Audio/AudioMaster"));
        // The task moves on only as frames run. Asking for the result afterwards brings out a
        // failed start here and not later as a missing sound.
        for (int i = 0; i < 30 && !ready.IsCompleted(); ++i) rig.Frame();
        ready.Result();
        // The tests look at the source right after a tap, with no time for a sound to load first.
        auto preload = audio->PreloadAllAudiosAsync();
        for (int i = 0; i < 30 && !preload.IsCompleted(); ++i) rig.Frame();
        preload.Result();
        effects = audio->SESource();
        button = &Panel("Button", 100, 100, 300, 300).Owner().AddComponent<SingleClickableButton>();
        button->OnClick().Subscribe([this] { ++clicks; });
    }

    Testing::TemporaryFolder data;
    SingleClickableButton* button = nullptr;
    Engine::AudioSource* effects = nullptr;
    int clicks = 0;
};

TEST_F(SingleClickableButtonTest, TwoFingersDownIgnoreTheClickAndAnUntakenClickStillSounds) {
    ASSERT_NE(effects, nullptr);
    // Well outside the button, yet it counts: what matters is that a second finger is down
    // anywhere on the screen.
    Press({900, 1700}, 1);  // another finger somewhere
    Press({250, 250}, 0);
    Release({250, 250}, 0);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(effects->IsPlaying()) << "no sound either";
    // Lifted again, or the taps below would be ignored as well.
    Release({900, 1700}, 1);

    button->SetInteractable(false);
    Tap({250, 250});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(effects->IsPlaying()) << "the click sound follows whether or not it was taken";

    // Lets the click sound run out; otherwise the last check would hear the earlier tap and not
    // the effect of the switched-off sound.
    rig.RunFor(2);
    button->SetInteractable(true);
    button->enabledSe = false;
    Tap({250, 250});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(effects->IsPlaying());
}

TEST(InvisibleRaycastTarget, DrawsNothingButTakesTouches) {
    Testing::TestRuntime rig;
    auto& canvas = Engine::SceneObject::CreateWith<Engine::LayoutRect>("Canvas");
    canvas.AddComponent<Engine::Canvas>();
    canvas.AddComponent<Engine::GraphicRaycaster>();
    auto& target =
        Engine::SceneObject::CreateWith<Engine::LayoutRect>("Catcher", &canvas.GetTransform());
    target.AddComponent<Orvenna::View::UI::InvisibleRaycastTarget>();
    rig.Frame();
    EXPECT_TRUE(canvas.GetComponent<Engine::Canvas>()->DrawList().vertices.empty());
    // The hit test finds the target at the screen's centre although it added no vertices, so
    // taking touches doesn't depend on drawing anything.
    EXPECT_EQ(Engine::EventSystem::Current().ObjectAt({540, 960}), &target);
}

}  // namespace
