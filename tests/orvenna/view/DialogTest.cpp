/*
 * Drives the game's dialogs through loading, sliding in, deciding, closing and destruction, and
 * checks what remains after each step. A test gets a dialog from Load or Shown, acts on it with
 * taps, the back key or the async calls, then lets time pass with RunFor or Frame, because slides,
 * fades and destruction need frames to finish. Dialogs are held by handles that turn false once
 * the dialog is gone, so a handle can still be tested after the close. The loader's table, the
 * shared background and the rig's error list serve as evidence that nothing was left behind.
 */
#include <gtest/gtest.h>

#include <optional>

#include "DialogFixture.h"
#include "engine/async/Tasks.h"
#include "engine/reactive/Lifetime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "orvenna/view/ui/DefaultDialogHandler.h"
#include "orvenna/view/ui/MessageDialog.h"
#include "orvenna/view/ui/ScrollableMessageDialog.h"

using namespace Orvenna::View::UI;

namespace {

using Testing::CenterOf;

// The message of a task's failure; empty when it has none.
std::string ErrorText(std::exception_ptr error) {
    // std::rethrow_exception must not be given a null pointer, so a task without a failure is
    // answered here.
    if (!error) return "";
    try {
        // An exception_ptr cannot be read directly; throwing it again is the way to reach the
        // message. Something not derived from std::exception would pass the handler and leave this
        // function.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return Engine::MessageOf(e);
    }
}

using Testing::Dialogs;
using Testing::Find;

class DialogTest : public Testing::DialogFixture {
protected:
    DefaultDialogHandler& Handler() { return *ui->GetComponent<DefaultDialogHandler>(); }
    // The loader's table is keyed by class name, as in Loaded().count("MessageDialog"), and a
    // dialog's entry disappears with the dialog.
    DefaultDialogLoader& Loader() { return *Dialogs().DialogLoaderAsDefault(); }
    // Decisions of a dialog as they come; `completed` once the stream has ended.
    struct Decisions {
        // One entry per decision, so a dialog that decided twice would show two values instead of
        // hiding the repeat.
        std::vector<bool> values;
        bool completed = false;
    };
    // Subscribe before the tap that decides. The callbacks share ownership of the record, so it
    // stays valid whichever ends first, the test's block or the dialog. An error on the stream is
    // swallowed and leaves `completed` false.
    std::shared_ptr<Decisions> Watch(DecisionDialog& dialog) {
        auto seen = std::make_shared<Decisions>();
        dialog.OnDecidedAsObservable()
            .Subscribe([seen](bool ok) { seen->values.push_back(ok); }, [](std::exception_ptr) {},
                       [seen] { seen->completed = true; })
            .Detach();
        return seen;
    }
    // Shows and lets the slide end.
    template <class T>
    Engine::Handle<T> Shown() {
        // A failed load comes back as an empty handle, which callers check with ASSERT_TRUE. The
        // check cannot sit here, since a fatal assertion needs a function that returns void.
        Engine::Handle<T> dialog = Load<T>();
        if (!dialog) return dialog;
        dialog->Show();
        // Half a second outlasts the slide, so the dialog accepts input when the caller gets it.
        RunFor(0.5);
        EXPECT_TRUE(dialog->IsShowing());
        return dialog;
    }
};

// The background and the loader's entry are checked before the tap as well, so that their absence
// afterwards proves a removal and not that they never existed.
TEST_F(DialogTest, OkOnAMessageDecidesTrueAndTheDialogGoesWithItsBackground) {
    Engine::Handle<MessageDialog> dialog = Shown<MessageDialog>();
    ASSERT_TRUE(dialog);
    auto seen = Watch(*dialog);
    ASSERT_NE(Background(), nullptr);
    EXPECT_EQ(Loader().Loaded().count("MessageDialog"), 1u);

    Tap(*dialog, "Body/Buttons/OkButton");
    EXPECT_EQ(seen->values, std::vector<bool>{true});
    EXPECT_TRUE(seen->completed);
    // One second covers two steps in a row: the dialog slides out first, and the background fades
    // after that.
    RunFor(1.0);
    EXPECT_FALSE(dialog);
    EXPECT_EQ(Background(), nullptr);
    EXPECT_TRUE(Loader().Loaded().empty());
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(Rig().Errors().empty()) << Rig().Errors().front();
}

// A finger on OK while the body still slides in must not decide a dialog that then cannot
// close: a notice with no other way out would stay on the screen for good.
TEST_F(DialogTest, ControlsTakeNoInputUntilTheDialogIsFullyShown) {
    Engine::Handle<MessageDialog> dialog = Load<MessageDialog>();
    ASSERT_TRUE(dialog);
    auto seen = Watch(*dialog);
    // With both other ways out switched off, OK is the one control left that can close this
    // dialog.
    dialog->SetIsOutsideTouchCloseEnabled(false);
    dialog->SetIsAndroidBackKeyEnabled(false);
    dialog->Show();
    Frame();
    Frame();
    ASSERT_TRUE(dialog->IsAnimating());
    // The centre is computed now, while the body is moving, so the finger lands where the button
    // is at this moment.
    TapAt(CenterOf(*Find(dialog->Owner(), "Body/Buttons/OkButton")));
    EXPECT_TRUE(seen->values.empty());
    RunFor(0.5);
    ASSERT_TRUE(dialog->IsShowing());
    Tap(*dialog, "Body/Buttons/OkButton");
    // A single value shows that the early tap was dropped and not kept for later.
    EXPECT_EQ(seen->values, std::vector<bool>{true});
    RunFor(0.5);
    EXPECT_FALSE(dialog);
    EXPECT_TRUE(Rig().Errors().empty());
}

// Each block loads a dialog of its own, because a decision or a close uses the dialog up.
TEST_F(DialogTest, OkCancelDecisions) {
    {  // OK decides and leaves the dialog open; then only the back key closes it.
        Engine::Handle<OkCancelDialog> dialog = Shown<OkCancelDialog>();
        ASSERT_TRUE(dialog);
        auto seen = Watch(*dialog);
        Tap(*dialog, "Body/Buttons/OkButton");
        EXPECT_EQ(seen->values, std::vector<bool>{true});
        EXPECT_TRUE(seen->completed);
        // The first decision is final: after OK, neither the cancel button nor the close button
        // adds a value or closes the dialog.
        Tap(*dialog, "Body/Buttons/CancelButton");
        Tap(*dialog, "Body/CloseButton");
        RunFor(0.5);
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->IsShowing());
        Back();
        RunFor(0.5);
        EXPECT_FALSE(dialog);
        // Closing with the back key adds no false to the true already given.
        EXPECT_EQ(seen->values, std::vector<bool>{true});
    }
    // The half second above went to the slide-out; this one lets the background fade, so that the
    // next block starts from an empty screen.
    RunFor(0.5);
    {  // Cancel decides false and closes.
        Engine::Handle<OkCancelDialog> dialog = Shown<OkCancelDialog>();
        ASSERT_TRUE(dialog);
        auto seen = Watch(*dialog);
        Tap(*dialog, "Body/Buttons/CancelButton");
        EXPECT_EQ(seen->values, std::vector<bool>{false});
        RunFor(0.5);
        EXPECT_FALSE(dialog);
    }
    RunFor(0.5);
    {  // The close button closes without a decision.
        Engine::Handle<OkCancelDialog> dialog = Shown<OkCancelDialog>();
        ASSERT_TRUE(dialog);
        auto seen = Watch(*dialog);
        Tap(*dialog, "Body/CloseButton");
        RunFor(0.5);
        EXPECT_FALSE(dialog);
        EXPECT_TRUE(seen->values.empty());
        // A dismissal does not complete the stream either, so code that waits for completion hears
        // nothing when the user closes the dialog this way.
        EXPECT_FALSE(seen->completed);
    }
    EXPECT_TRUE(Rig().Errors().empty());
}

TEST_F(DialogTest, OutsideTouchesAndTheBackKeyCloseOnlyAShownDialogWhoseSwitchIsOn) {
    Engine::Handle<MessageDialog> dialog = Load<MessageDialog>();
    ASSERT_TRUE(dialog);
    // A point that the body does not cover once it is fully shown.
    const glm::vec2 outside{540, 1800};
    // Hidden, then sliding in: nothing happens.
    TapAt(outside);
    Back();
    dialog->Show();
    // One frame puts the dialog into its slide, where the touch and the back key must still be
    // ignored.
    Frame();
    TapAt(outside);
    Back();
    RunFor(0.5);
    ASSERT_TRUE(dialog->IsShowing());
    // Inside the body is not outside.
    TapAt(CenterOf(*Find(dialog->Owner(), "Body/Message")));
    // Each switch is turned off right before its own kind of input, and the dialog must survive
    // both.
    dialog->SetIsOutsideTouchCloseEnabled(false);
    TapAt(outside);
    dialog->SetIsAndroidBackKeyEnabled(false);
    Back();
    RunFor(0.5);
    ASSERT_TRUE(dialog->IsShowing());
    // The back key stays off, so the close that follows can come from the touch alone.
    dialog->SetIsOutsideTouchCloseEnabled(true);
    TapAt(outside);
    // IsShowing turns false as soon as the close begins, while the object lives on until the slide
    // has ended. That is why the handle is tested only after more time has passed.
    EXPECT_FALSE(dialog->IsShowing());
    RunFor(0.5);
    EXPECT_FALSE(dialog);
    EXPECT_TRUE(Rig().Errors().empty());
}

// Dialogs take sorting orders in steps of two and the background sits one below the top dialog:
// 9999 under 10000, then 10001 under 10002. The free order between two dialogs is what lets one
// background cover the lower dialog but not the upper.
TEST_F(DialogTest, StackedDialogsTakeTheBandsOrderAndTheBackKeyClosesTheTopFirst) {
    Engine::Handle<MessageDialog> first = Shown<MessageDialog>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->SortingOrder(), 10000);
    Engine::SceneObject* background = Background();
    ASSERT_NE(background, nullptr);
    auto* backgroundCanvas = background->GetComponent<Engine::Canvas>();
    EXPECT_EQ(backgroundCanvas->SortingOrder(), 9999);
    EXPECT_NEAR(background->GetComponent<Engine::RawImage>()->color.a, 100.0f / 255.0f, 1e-3);

    Engine::Handle<OkCancelDialog> second = Shown<OkCancelDialog>();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->SortingOrder(), 10002);
    EXPECT_EQ(backgroundCanvas->SortingOrder(), 10001);
    // The sibling order has to agree with the sorting order: the background comes directly before
    // the top dialog.
    EXPECT_EQ(background->GetTransform().SiblingIndex() + 1, second->GetTransform().SiblingIndex());
    // The top dialog's body lies over the lower one and takes the finger.
    EXPECT_EQ(Engine::EventSystem::Current().ObjectAt(
                  CenterOf(*Find(second->Owner(), "Body/Buttons/OkButton"))),
              Find(second->Owner(), "Body/Buttons/OkButton"));

    Back();
    RunFor(0.5);
    EXPECT_FALSE(second);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->IsShowing());
    // The same object is moved back under the first dialog; it is not destroyed and made anew, so
    // pointers to it and its canvas remain usable here.
    EXPECT_EQ(Background(), background);
    EXPECT_EQ(backgroundCanvas->SortingOrder(), 9999);

    // The background fades once the last dialog has slid out and gone.
    Back();
    RunFor(0.5);
    EXPECT_FALSE(first);
    ASSERT_NE(Background(), nullptr);
    const float fading = background->GetComponent<Engine::RawImage>()->color.a;
    // Strictly between the bounds: the fade has begun but not ended. At 0.5 s the slide-out is
    // over and the fade is part of the way from 100/255, about 0.39, to nothing.
    EXPECT_GT(fading, 0.0f);
    EXPECT_LT(fading, 100.0f / 255.0f);
    RunFor(0.5);
    EXPECT_FALSE(first);
    EXPECT_EQ(Background(), nullptr);

    // Band bases start afresh once the level is empty.
    Engine::Handle<MessageDialog> again = Shown<MessageDialog>();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->SortingOrder(), 10000);
    EXPECT_TRUE(Rig().Errors().empty());
}

// A double tap asks twice for the same dialog before the first has come.
TEST_F(DialogTest, OverlappingLoadsOfOneClassOpenOneDialog) {
    // Both loads are started before either is awaited; awaiting the first here would remove the
    // overlap under test.
    auto a = Dialogs().LoadDialogAsync<MessageDialog>();
    auto b = Dialogs().LoadDialogAsync<MessageDialog>();
    Await(a);
    Await(b);
    ASSERT_TRUE(a.IsCompletedSuccessfully());
    ASSERT_TRUE(b.IsCompletedSuccessfully());
    EXPECT_TRUE(a.Result());
    // The losing load is not an error: its task succeeds and yields an empty handle, so callers
    // must test the result before using it.
    EXPECT_FALSE(b.Result());
    std::vector<MessageDialog*> open;
    // Counted in the scene and not by handles, so a second dialog that no handle knows of would be
    // found too.
    rootCanvas->Owner().GetComponentsInChildren(open);
    EXPECT_EQ(open.size(), 1u);
    // While it is open another load yields none; once it is gone, a new one comes.
    EXPECT_FALSE(Load<MessageDialog>());
    Engine::SceneObject::Destroy(a.Result()->Owner());
    // The frame lets the destruction take effect before the same class is asked for again.
    Frame();
    EXPECT_TRUE(Load<MessageDialog>());
}

// Misuse is reported through a faulted task and not thrown by the call itself, so a caller that
// drops the task does not see it. The refused calls leave the dialog's state alone: the slide, the
// close and a second show still work afterwards.
TEST_F(DialogTest, CompletionTimingsAndMisuse) {
    Engine::Handle<MessageDialog> dialog = Load<MessageDialog>();
    ASSERT_TRUE(dialog);
    // The dialog has to outlive its close, because it is shown again at the end.
    dialog->SetAutoDestroyOnClosed(false);
    // Without an assets loader the slide starts within the call, so this task is complete before a
    // frame has run.
    auto started = dialog->ShowAsync(DialogCompletionTiming::ShowingStarted);
    auto finished = dialog->ShowAsync(DialogCompletionTiming::ShowingFinished);
    ASSERT_TRUE(started.IsCompleted());
    EXPECT_TRUE(started.Result());
    // The second call came while the slide ran.
    ASSERT_TRUE(finished.IsFaulted());
    EXPECT_EQ(ErrorText(finished.Exception()), "ShowAsync was called while animating.");

    auto early = dialog->CloseAsync(DialogCompletionTiming::ClosingStarted);
    ASSERT_TRUE(early.IsFaulted());
    // The messages are compared word for word, so a change of wording has to be made here too.
    EXPECT_EQ(ErrorText(early.Exception()),
              "CloseAsync was called before ShowAsync had not been fnished.");
    RunFor(0.5);
    auto again = dialog->ShowAsync(DialogCompletionTiming::ShowingStarted);
    EXPECT_EQ(ErrorText(again.Exception()), "ShowAsync was called already.");
    for (auto timing :
         {DialogCompletionTiming::ShowingStarted, DialogCompletionTiming::ShowingFinished}) {
        // The timings of the showing half are refused by CloseAsync even though the dialog is
        // shown and could close.
        auto wrong = dialog->CloseAsync(timing);
        ASSERT_TRUE(wrong.IsFaulted());
        EXPECT_EQ(ErrorText(wrong.Exception()),
                  fmt::format("CloseAsync with {} is not allowed.", ToString(timing)));
    }

    auto closed = dialog->CloseAsync(DialogCompletionTiming::ClosingFinished);
    RunFor(0.2);
    // At 0.2 s the slide-out is still running; the 0.3 s further down bring it to 0.5 s and past
    // its end.
    EXPECT_FALSE(closed.IsCompleted());
    auto whileHiding = dialog->ShowAsync(DialogCompletionTiming::ShowingStarted);
    EXPECT_EQ(ErrorText(whileHiding.Exception()), "ShowAsync was called while animating.");
    RunFor(0.3);
    ASSERT_TRUE(closed.IsCompleted());
    EXPECT_TRUE(closed.Result());
    // Kept, parked below the screen, and shown again at will.
    ASSERT_TRUE(dialog);
    // World y grows upwards from the bottom of the screen, so a top edge below 1 means that no
    // part of the body is visible.
    EXPECT_LT(dialog->Body()->WorldRect().Max().y, 1.0f);
    auto shownAgain = dialog->ShowAsync(DialogCompletionTiming::ShowingFinished);
    RunFor(0.5);
    ASSERT_TRUE(shownAgain.IsCompleted());
    EXPECT_TRUE(shownAgain.Result());
    EXPECT_EQ(Loader().Loaded().count("MessageDialog"), 1u);
}

// Counts loads and releases of a dialog's assets; a load takes a few frames.
class CountingAssets : public Orvenna::View::IAssetsLoader {
public:
    Engine::Task<> LoadAssetsAsync(Engine::CancellationToken token) override {
        // The delay keeps the load open long enough for a test to cancel or destroy in the middle
        // of it.
        co_await Engine::Tasks::DelayFrame(3, Engine::Phase::Update, token);
        // `fail` is read after the delay and before the count, so a failed load leaves `loads`
        // unchanged.
        if (fail) throw Engine::IOException("The picture could not be read.");
        ++loads;
    }
    void UnlaodAssets() override { ++unloads; }
    int loads = 0;
    int unloads = 0;
    bool fail = false;
};

// Each stage of a dialog's life at which it may be destroyed or its wait cancelled.
enum class Stage { Loaded, LoadingAssets, SlidingIn, Shown, SlidingOut };
// How a dialog is ended: at `stage`, by cancelling the token when `byToken` is set, otherwise by
// destroying its object.
struct Ending {
    Stage stage;
    bool byToken;
};

class DialogEndingTest : public DialogTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(DialogEndingTest, AnEndAtAnyStageCompletesTheWaitWithFalseAndLeavesNothing) {
    const Ending ending = GetParam();
    Engine::Handle<MessageDialog> dialog = Load<MessageDialog>();
    ASSERT_TRUE(dialog);
    auto assets = std::make_shared<CountingAssets>();
    dialog->SetAssetsLoader(assets);
    Engine::CancellationTokenSource cancel;
    // Empty when no task is pending at the moment of the end, as at Stage::Loaded and
    // Stage::Shown; the checks at the bottom depend on this.
    std::optional<Engine::Task<bool>> wait;
    auto startShow = [&] {
        wait = dialog->ShowAsync(DialogCompletionTiming::ShowingFinished, cancel.Token());
    };
    switch (ending.stage) {
        case Stage::Loaded: break;
        // No frame is run after the start, so the three-frame load is still pending when the end
        // comes.
        case Stage::LoadingAssets: startShow(); break;
        case Stage::SlidingIn:
            startShow();
            // Long enough for the load's three frames and short enough to stop within the slide,
            // as the assertion confirms.
            RunFor(0.1);
            ASSERT_TRUE(dialog->IsAnimating());
            break;
        case Stage::Shown:
        case Stage::SlidingOut:
            startShow();
            RunFor(0.6);
            ASSERT_TRUE(wait->IsCompleted());
            ASSERT_TRUE(wait->Result());
            // The show's wait has already ended with true. Dropping it keeps the later check for
            // false from seeing a finished task.
            wait.reset();
            if (ending.stage == Stage::SlidingOut) {
                wait = dialog->CloseAsync(DialogCompletionTiming::ClosingFinished, cancel.Token());
                Frame();
                ASSERT_TRUE(dialog->IsAnimating());
            }
            break;
    }
    if (ending.byToken) {
        cancel.Cancel();
    } else {
        Engine::SceneObject::Destroy(dialog->Owner());
    }
    RunFor(1.0);
    if (wait) {
        ASSERT_TRUE(wait->IsCompleted());
        EXPECT_FALSE(wait->Result());
    }
    // Reached for Loaded and Shown with a token: cancelling has no wait to end, so the dialog must
    // still be there and is destroyed by hand.
    if (ending.byToken && !wait) {
        // Nothing was waiting on the token: the dialog stays, and goes with its object.
        ASSERT_TRUE(dialog);
        Engine::SceneObject::Destroy(dialog->Owner());
        Frame();
    }
    EXPECT_FALSE(dialog);
    // A release has to match a load: one after a load that finished, none after a load that never
    // ran or was cut short. At Stage::Loaded both counts are 0.
    EXPECT_EQ(assets->unloads, std::min(assets->loads, 1));
    EXPECT_LE(assets->loads, 1);
    EXPECT_TRUE(Loader().Loaded().empty());
    // In the branch above the dialog went only a frame ago, so its background needs this time to
    // fade.
    RunFor(0.5);
    EXPECT_EQ(Background(), nullptr);
    EXPECT_EQ(Engine::Tasks::LiveFrameCount(), 0);
    EXPECT_TRUE(Rig().Errors().empty()) << Rig().Errors().front();
}

// Five stages, each ended in two ways, make ten cases. They are listed by hand, so a new stage
// needs two entries here.
INSTANTIATE_TEST_SUITE_P(
    Stages, DialogEndingTest,
    ::testing::Values(Ending{Stage::Loaded, false}, Ending{Stage::LoadingAssets, false},
                      Ending{Stage::SlidingIn, false}, Ending{Stage::Shown, false},
                      Ending{Stage::SlidingOut, false}, Ending{Stage::Loaded, true},
                      Ending{Stage::LoadingAssets, true}, Ending{Stage::SlidingIn, true},
                      Ending{Stage::Shown, true}, Ending{Stage::SlidingOut, true}));

TEST_F(DialogTest, AssetsLoadOnceBeforeTheSlideAndAFailureKeepsTheDialogParked) {
    Engine::Handle<MessageDialog> dialog = Load<MessageDialog>();
    ASSERT_TRUE(dialog);
    auto assets = std::make_shared<CountingAssets>();
    assets->fail = true;
    dialog->SetAssetsLoader(assets);
    auto failed = dialog->ShowAsync(DialogCompletionTiming::ShowingStarted);
    // With an assets loader even ShowingStarted has to wait for the load, so frames must pass
    // before the failure arrives.
    RunFor(0.2);
    ASSERT_TRUE(failed.IsFaulted());
    EXPECT_EQ(ErrorText(failed.Exception()), "The picture could not be read.");
    EXPECT_FALSE(dialog->IsShowing());
    EXPECT_LT(dialog->Body()->WorldRect().Max().y, 1.0f);

    // The same loader is used again: a failed load does not count as done, and the next show tries
    // once more.
    assets->fail = false;
    std::vector<std::string> order;
    // Subscribed after the failed attempt, so `order` records the successful show and the later
    // one.
    dialog->OnAssetsLoadedAsObservable()
        .Subscribe([&] { order.push_back("assets"); })
        .AddTo(*dialog);
    dialog->OnShownAsObservable()
        .Subscribe([&](const Engine::Handle<Dialog>&) { order.push_back("shown"); })
        .AddTo(*dialog);
    dialog->SetAutoDestroyOnClosed(false);
    auto shown = dialog->ShowAsync(DialogCompletionTiming::ShowingFinished);
    RunFor(0.6);
    ASSERT_TRUE(shown.IsCompleted() && shown.Result());
    auto closed = dialog->CloseAsync(DialogCompletionTiming::ClosingFinished);
    RunFor(0.5);
    ASSERT_TRUE(closed.IsCompleted() && closed.Result());
    dialog->Show();
    RunFor(0.5);
    // Two shows share one load: the assets stay with the dialog while it is closed, which gives
    // "assets" once and "shown" twice.
    EXPECT_EQ(assets->loads, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"assets", "shown", "shown"}));
    Engine::SceneObject::Destroy(dialog->Owner());
    Frame();
    // One release for one load, counted after both a close and the destruction.
    EXPECT_EQ(assets->unloads, 1);
}

}  // namespace

// A wait for any timing ends with false when its token is cancelled: before the call, or while
// the dialog is on screen waiting for its close. The dialog then goes as after a cancelled show.
TEST_F(DialogTest, ACancelledTokenEndsEveryWaitOfShowAsync) {
    struct Case {
        DialogCompletionTiming timing;
        bool cancelledBefore;
    };
    // Cancelling later is paired with the closing timings alone. A wait for a showing timing would
    // already have ended with true after the 0.6 s below.
    const Case cases[] = {
        {DialogCompletionTiming::ShowingStarted, true},
        {DialogCompletionTiming::ShowingFinished, true},
        {DialogCompletionTiming::ClosingStarted, true},
        {DialogCompletionTiming::ClosingFinished, true},
        {DialogCompletionTiming::ClosingStarted, false},
        {DialogCompletionTiming::ClosingFinished, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} {}", ToString(c.timing), c.cancelledBefore));
        Engine::Handle<MessageDialog> dialog = Load<MessageDialog>();
        ASSERT_TRUE(dialog);
        Engine::CancellationTokenSource cancel;
        if (c.cancelledBefore) cancel.Cancel();
        auto wait = dialog->ShowAsync(c.timing, cancel.Token());
        RunFor(0.6);
        if (!c.cancelledBefore) {
            ASSERT_TRUE(dialog && dialog->IsShowing());
            EXPECT_FALSE(wait.IsCompleted()) << "waits for the close";
            cancel.Cancel();
            // The cancelled wait gets one frame to end; the dialog itself needs the longer run
            // below to slide out and go.
            Frame();
        }
        ASSERT_TRUE(wait.IsCompleted());
        EXPECT_FALSE(wait.Result());
        RunFor(1.0);
        EXPECT_FALSE(dialog);
        EXPECT_TRUE(Loader().Loaded().empty());
        EXPECT_EQ(Background(), nullptr);
    }
    EXPECT_TRUE(Rig().Errors().empty()) << Rig().Errors().front();
}
