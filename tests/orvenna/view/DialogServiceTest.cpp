/*
 * Tests the dialog service from the master list to the finished dialog: what a load yields when
 * something is missing, broken, cancelled or refused, and how the handler orders dialogs and moves
 * the shared background. Loads run as tasks that advance with the frames, so the tests step the
 * rig until a task completes and then look at its outcome. Test content is written to a folder
 * searched before the build's assets, which lets a test replace the master or add templates of its
 * own. The later tests cover the dialogs themselves and the atlas their pictures come from.
 */
#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "engine/core/Exception.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "orvenna/view/ui/DefaultDialogHandler.h"
#include "orvenna/view/ui/MessageDialog.h"
#include "orvenna/view/ui/ScrollableMessageDialog.h"

using namespace Orvenna::View::UI;
using Testing::Dialogs;
using Testing::Find;

namespace {

class DialogServiceTest : public Testing::DialogFixture {
protected:
    // Loads and returns the task's outcome after it has completed.
    template <class T>
    Engine::Task<Engine::Handle<T>> Started(Engine::CancellationToken token = {}) {
        // The task is returned, not its dialog, so that a caller can tell a fault or a
        // cancellation from a load that succeeded with an empty handle.
        auto task = Dialogs().LoadDialogAsync<T>(nullptr, token);
        Await(task);
        EXPECT_TRUE(task.IsCompleted());
        return task;
    }
    // Counts the canvas's direct children of whatever kind, so a background left behind shows up
    // as well as a dialog.
    std::size_t ObjectsUnderCanvas() const { return rootCanvas->Owner().Children().size(); }
    // `DialogLoaderAsDefault` is null once a custom loader is installed, so this must not be
    // called after that.
    DefaultDialogLoader& Loader() { return *Dialogs().DialogLoaderAsDefault(); }
};

TEST_F(DialogServiceTest, WhenNoDialogCanBeMadeTheLoadYieldsNoneAndLeavesNothing) {
    // This master takes the place of the build's. Its entries fail in different ways: a template
    // that cannot be built, one that holds another class than its name says, and one without the
    // parts a dialog needs. `DecisionDialog` is left out on purpose to test an unlisted name.
    content.Write("Dialog/DialogMaster.json", R"({"dialogs": [
        {"dialogName": "MessageDialog", "Asset": "Dialog/Broken"},
        {"dialogName": "OkCancelDialog", "Asset": "Dialog/MessageDialog"},
        {"dialogName": "ScrollableMessageDialog", "Asset": "Dialog/NoCanvas"}]})");
    content.Write("Dialog/Broken.json", R"({"components": [{"type": "NoSuchThing"}]})");
    content.Write("Dialog/NoCanvas.json",
                  R"({"components": [{"type": "Orvenna::View::UI::ScrollableMessageDialog"}]})");
    // A class the master does not list.
    EXPECT_FALSE(Started<DecisionDialog>().Result());
    // An unlisted class is an ordinary empty result and logs nothing, unlike the bad templates
    // that follow.
    EXPECT_TRUE(Rig().Errors().empty());
    // A dialog whose template lacks its canvas and body.
    EXPECT_FALSE(Started<ScrollableMessageDialog>().Result());
    ASSERT_FALSE(Rig().Errors().empty());
    EXPECT_NE(Rig().Errors().back().find("Dialog/NoCanvas"), std::string::npos);
    // Taken after the first bad template, so the count below covers the next two loads alone.
    const std::size_t logged = Rig().Errors().size();
    // A listed template whose content is bad: logged, nothing instantiated.
    EXPECT_FALSE(Started<MessageDialog>().Result());
    // A template whose root holds another class than the one asked for.
    EXPECT_FALSE(Started<OkCancelDialog>().Result());
    // Each bad template is logged.
    EXPECT_EQ(Rig().Errors().size(), logged + 2);
    EXPECT_TRUE(Loader().Loaded().empty());
    // Gives objects that are being destroyed a frame to go before the canvas is searched for
    // leftovers.
    Frame();
    std::vector<DialogBase*> dialogs;
    rootCanvas->Owner().GetComponentsInChildren(dialogs);
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(DialogServiceTest, AMissingMasterFailsTheLoadAndTheNextLoadTriesAgain) {
    // A missing master faults the task, whereas a missing entry in a master gives an empty handle.
    Loader().SetMasterAddress("Dialog/Absent");
    auto failed = Started<MessageDialog>();
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_EQ(Loader().Master(), nullptr);
    EXPECT_TRUE(Loader().Loaded().empty());
    // Written at the address that just failed. The loader kept no master from the failure, so the
    // next load reads the file without being reset.
    content.Write("Dialog/Absent.json", R"({"dialogs": [
        {"dialogName": "MessageDialog", "Asset": "Dialog/MessageDialog"}]})");
    EXPECT_TRUE(Started<MessageDialog>().Result());
    ASSERT_NE(Loader().Master(), nullptr);
}

TEST_F(DialogServiceTest, AMasterThatListsANameTwiceIsAnErrorNamingTheFileAndEntry) {
    content.Write("Dialog/Twice.json", R"({"dialogs": [
        {"dialogName": "MessageDialog", "Asset": "Dialog/MessageDialog"},
        {"dialogName": "MessageDialog", "Asset": "Dialog/OkCancelDialog"}]})");
    Loader().SetMasterAddress("Dialog/Twice");
    auto failed = Started<MessageDialog>();
    ASSERT_TRUE(failed.IsFaulted());
    try {
        // Rethrowing is how the exception's type and message are reached; an exception of another
        // type leaves the test and fails it.
        std::rethrow_exception(failed.Exception());
    } catch (const Engine::LoadException& e) {
        // Entries count from zero, so the repeated name is in entry 1, the second of the two.
        EXPECT_NE(e.Message().find("Dialog/Twice.json: dialogs/1/dialogName"), std::string::npos)
            << e.Message();
    }
}

TEST_F(DialogServiceTest, ACancelledLoadFailsAndReleasesWhatItMade) {
    // Cancelling after a different number of frames meets the load at different stages, from
    // before its first frame onwards. How many frames a load needs is left open, which is why both
    // a finished and a cancelled task are accepted below.
    for (int cancelAfter : {0, 1, 2, 3}) {
        SCOPED_TRACE(cancelAfter);
        Engine::CancellationTokenSource cancel;
        const std::size_t before = ObjectsUnderCanvas();
        auto task = Dialogs().LoadDialogAsync<MessageDialog>(nullptr, cancel.Token());
        for (int i = 0; i < cancelAfter; ++i) Frame();
        cancel.Cancel();
        Await(task);
        if (task.IsCompletedSuccessfully()) {
            // Done before the cancellation came.
            ASSERT_TRUE(task.Result());
            // A load that won the race hands over a live dialog, which the test has to remove
            // itself before it compares the counts.
            Engine::SceneObject::Destroy(task.Result()->Owner());
        } else {
            EXPECT_TRUE(task.IsCanceled());
        }
        // Leaves time for the background to fade out; until it is gone it would count as an extra
        // child.
        RunFor(0.6);
        EXPECT_EQ(ObjectsUnderCanvas(), before);
        EXPECT_TRUE(Loader().Loaded().empty());
    }
    // And the class loads again.
    EXPECT_TRUE(Started<MessageDialog>().Result());
}

TEST_F(DialogServiceTest, ScenesWithoutAUiRootGetNoDialogAndACustomLoaderStays) {
    // The UI root is found by its name, so renaming it is enough to make the scene look as if it
    // had none. The name is put back for the loads that follow.
    ui->SetName("NotUI");
    EXPECT_FALSE(Started<MessageDialog>().Result());
    ui->SetName("UI");

    // Answers with an empty handle and notes the name it was asked for, which proves that the
    // service went through it.
    struct Refusing : IDialogLoader {
        Engine::Task<Engine::Handle<DialogBase>> LoadDialogAsync(
            std::string name, Engine::Scene*, Engine::CancellationToken) override {
            asked.push_back(name);
            co_return Engine::Handle<DialogBase>();
        }
        void DestroyDialog(DialogBase&) override {}
        std::vector<std::string> asked;
    };
    auto custom = std::make_shared<Refusing>();
    Dialogs().Initialize(custom);
    // Passing null does not bring the default loader back: the custom one stays in place and
    // receives the load below.
    Dialogs().Initialize(nullptr);
    EXPECT_EQ(Dialogs().DialogLoaderAsDefault(), nullptr);
    EXPECT_FALSE(Started<OkCancelDialog>().Result());
    EXPECT_EQ(custom->asked, std::vector<std::string>{"OkCancelDialog"});
}

TEST_F(DialogServiceTest, ALoadWaitsForTheBackgroundFadeToEnd) {
    auto first = Started<MessageDialog>().Result();
    ASSERT_TRUE(first);
    auto& handler = *ui->GetComponent<DefaultDialogHandler>();
    // The first dialog's load has finished while its background is still fading in, which is the
    // state this test needs.
    ASSERT_TRUE(handler.IsAnimating());
    auto second = Dialogs().LoadDialogAsync<OkCancelDialog>();
    int frames = 0;
    while (!second.IsCompleted() && frames < 60) {
        // The loop watches the fade alone. Once it ends the second load may still need frames, and
        // `Await` supplies them.
        if (!handler.IsAnimating()) break;
        Frame();
        ++frames;
        // Checked after the frame: the second load must not be complete while the fade still runs.
        EXPECT_FALSE(second.IsCompleted() && handler.IsAnimating());
    }
    Await(second);
    ASSERT_TRUE(second.Result());
    // Shows that the load had something to wait for; with a fade of a frame or two the check in
    // the loop would prove little.
    EXPECT_GT(frames, 10);
}

// Levels, set up by hand: the loader makes Normal dialogs only.
TEST_F(DialogServiceTest, LevelsTakeTheirBandsAndTheBackgroundFollowsTheTop) {
    // Normal dialogs count up from 10000 in steps of two, so these take 10000 and 10002. The gap
    // leaves room for the background one below the top dialog.
    auto first = Started<MessageDialog>().Result();
    auto second = Started<OkCancelDialog>().Result();
    ASSERT_TRUE(first && second);
    auto& handler = *ui->GetComponent<DefaultDialogHandler>();
    Engine::SceneObject& warningObject =
        Engine::Instantiate("Dialog/ScrollableMessageDialog", &rootCanvas->GetTransform());
    auto* warning = warningObject.GetComponent<ScrollableMessageDialog>();
    // Has to come before `SetupDialog`, which chooses the sorting order from the level.
    warning->SetDialogLevel(DialogLevel::Warning);
    handler.SetupDialog(*warning);
    EXPECT_EQ(warning->SortingOrder(), 10100);
    auto* background = Background();
    ASSERT_NE(background, nullptr);
    // One below the Warning dialog's 10100, and so above both Normal dialogs.
    EXPECT_EQ(background->GetComponent<Engine::Canvas>()->SortingOrder(), 10099);
    // The background must also be the sibling directly before the dialog it belongs to.
    EXPECT_EQ(background->GetTransform().SiblingIndex() + 1,
              warning->GetTransform().SiblingIndex());
    // The back key goes to the Warning dialog, the highest band.
    warning->Show();
    // Lets the dialog finish opening before the key is pressed.
    RunFor(0.6);
    Back();
    EXPECT_FALSE(warning->IsShowing());
    // Takes the dialog out of the handler's order but leaves its object, which is destroyed
    // separately below. The background drops to 10001, just under the second dialog at 10002.
    handler.DestroyDialog(*warning);
    EXPECT_EQ(background->GetComponent<Engine::Canvas>()->SortingOrder(), 10001);
    Engine::SceneObject::Destroy(warningObject);
    Frame();
    // A Normal dialog set up while a Warning one is open takes the next Normal order.
    Engine::SceneObject& again =
        Engine::Instantiate("Dialog/ScrollableMessageDialog", &rootCanvas->GetTransform());
    auto* normal = again.GetComponent<ScrollableMessageDialog>();
    handler.SetupDialog(*normal);
    // Next after 10002 in the Normal band; the Warning dialog's 10100 has left no trace in the
    // count.
    EXPECT_EQ(normal->SortingOrder(), 10004);

    // With the automatic background off, the existing one goes and the next load makes none. Once
    // the open dialogs are gone, the orders start from 10000 again.
    handler.SetAutoBackground(false);
    Engine::SceneObject::Destroy(first->Owner());
    Engine::SceneObject::Destroy(second->Owner());
    Engine::SceneObject::Destroy(again);
    RunFor(0.6);
    EXPECT_EQ(Background(), nullptr);
    auto next = Started<MessageDialog>().Result();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->SortingOrder(), 10000);
    EXPECT_EQ(Background(), nullptr);
}

// The body grows with the message up to 0.6 of the screen's height (1152 of 1920), after which
// the message scrolls; a short one shrinks both.
TEST_F(DialogServiceTest, TheScrollableBodyGrowsWithItsMessageUpToItsShareOfTheScreen) {
    auto dialog = Started<ScrollableMessageDialog>().Result();
    ASSERT_TRUE(dialog);
    ScrollableMessage& area = *dialog->ScrollMessage();
    auto areaHeight = [&] {
        return dynamic_cast<Engine::LayoutRect&>(area.GetTransform()).SizeDelta().y;
    };
    // Measured from the loaded dialog, so the expectations follow the template's own sizes.
    const float areaStart = area.InitialHeight();
    // What the body's height was made for: the message area at its initial height.
    const float bodyStart = dialog->Body()->SizeDelta().y - (areaHeight() - areaStart);
    // With those numbers the area may reach 300 + 1152 - 650 = 802, and the body is then exactly
    // 1152 high.
    EXPECT_FLOAT_EQ(area.MaxHeight(), areaStart + 1152 - bodyStart);
    struct Case {
        int lines;
        bool scrolls;
    };
    // The same dialog goes from the longest message to the shortest, so it has to shrink as well
    // as stop at its limit.
    for (const Case c : {Case{30, true}, Case{4, false}, Case{1, false}}) {
        SCOPED_TRACE(c.lines);
        std::string message = "A line of the message";
        // The text starts with one line, so this adds `lines` - 1 more.
        for (int i = 1; i < c.lines; ++i) message += "\nA line of the message";
        dialog->SetRawMessage(message);
        // Text, message area and body depend on one another's size; the frames let the layout
        // settle before it is measured.
        Frames(4);
        const float wanted = area.Message()->PreferredHeight();
        const float expected = std::min(wanted, area.MaxHeight());
        EXPECT_NEAR(areaHeight(), expected, 0.5f);
        // The body changes by as much as the area does, until it meets the limit.
        EXPECT_NEAR(dialog->Body()->SizeDelta().y,
                    std::min(bodyStart + wanted - areaStart, 1152.0f), 0.5f);
        // A message that fits is clamped so that it cannot be dragged; a longer one scrolls with
        // an elastic edge.
        EXPECT_EQ(area.Scroll()->movementType, c.scrolls
                                                   ? Engine::ScrollRect::MovementType::Elastic
                                                   : Engine::ScrollRect::MovementType::Clamped);
        // A single line sits in the middle, while several lines start at the upper left.
        const auto anchor = area.Message()->style.anchor;
        EXPECT_EQ(anchor,
                  c.lines == 1 ? Engine::TextAnchor::MiddleCenter : Engine::TextAnchor::UpperLeft);
    }
}

TEST_F(DialogServiceTest, SettingATextAgainWritesNothingAndTitleAndMessageStayApart) {
    auto dialog = Started<MessageDialog>().Result();
    ASSERT_TRUE(dialog);
    auto* message = Find(dialog->Owner(), "Body/Message")->GetComponent<Engine::Text>();
    auto* title = Find(dialog->Owner(), "Body/Header/Title")->GetComponent<Engine::Text>();
    dialog->SetRawMessage("Hello");
    // Changes the component without the dialog knowing. The same message set again must leave this
    // text alone, which shows that the dialog compares with the text it was last given, not with
    // what is displayed.
    message->SetText("changed behind its back");
    dialog->SetRawMessage("Hello");
    EXPECT_EQ(message->GetText(), "changed behind its back");
    dialog->SetRawTitle("Title");
    EXPECT_EQ(title->GetText(), "Title");
    // Setting the title must not write the message again, so the two remembered texts have to be
    // kept separately.
    EXPECT_EQ(message->GetText(), "changed behind its back");
    EXPECT_EQ(dialog->RawTitle(), "Title");
    // Returns the text that was set, although the component now shows another.
    EXPECT_EQ(dialog->RawMessage(), "Hello");
}

}  // namespace

namespace {

// The kit's pictures also come as one atlas, "Dialog", for images bound by atlas and name: each
// sprite has its picture's size and borders.
TEST_F(DialogServiceTest, TheDialogAtlasHoldsTheKitWithItsBorders) {
    auto atlas = Engine::AssetStore::Current().LoadNow<Engine::SpriteAtlas>(
        "Packages/com.orvenna.view/Runtime/Atlases/AutoRegistered/Dialog");
    EXPECT_EQ(atlas->Tag(), "Dialog");
    for (const char* name : {"Panel", "ButtonPrimary", "ButtonPrimaryPressed", "ButtonSecondary",
                             "ButtonSecondaryPressed", "ButtonRound", "ButtonRoundPressed",
                             "IconClose", "Well", "Pill"}) {
        SCOPED_TRACE(name);
        // Looked up by bare picture name, without the folder that the separate sprite below needs.
        auto sprite = atlas->GetSprite(name);
        ASSERT_NE(sprite, nullptr);
        // The separately loaded picture is the reference, so size and borders are compared without
        // being written out here.
        auto alone = Engine::AssetStore::Current().LoadNow<Engine::Sprite>(
            std::string("pictures/Kit/") + name);
        EXPECT_EQ(sprite->Size(), alone->Size());
        EXPECT_EQ(sprite->border, alone->border);
    }
    // Sliced pictures have borders; the panel's leave its rounded corners whole.
    auto panel = atlas->GetSprite("Panel");
    EXPECT_EQ(panel->border, glm::vec4(64, 72, 64, 64));
}

}  // namespace
