/*
 * Tests a dialog that holds the user while the network is unreachable, by switching a shared
 * reachability state and letting time pass with RunFor. ShowWhileOffline returns a task: a close
 * while offline brings the dialog up again, and the task's result is the reachability at the
 * moment it ends. Whether the dialog was destroyed or kept is read from its handle, which turns
 * false on destruction.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/net/Reachability.h"
#include "orvenna/game-framework/NetworkErrorDialog.h"
#include "support/orvenna/LocalizedDialogFixture.h"

using Orvenna::GameFramework::NetworkErrorDialog;
using ::testing::IsEmpty;

namespace {

class NetworkErrorTest : public Testing::LocalizedDialogFixture {
protected:
    NetworkErrorTest() { UseLanguage("en"); }
    // The reachability object outlives the fixture, so a test that ends offline would otherwise
    // leave the next one starting offline.
    ~NetworkErrorTest() override { SetOnline(true); }
    static void SetOnline(bool online) { Engine::Reachability::Current().SetOnline(online); }
    // Counts each time the dialog starts to show.
    Engine::Handle<NetworkErrorDialog> LoadCounted() {
        auto dialog = Load<NetworkErrorDialog>();
        // A failed load is handed back as an empty handle, for the test to assert on.
        if (dialog) {
            dialog->OnShownAsObservable()
                .Subscribe([this](const auto&) { ++shows; })
                .AddTo(*dialog);
        }
        return dialog;
    }
    // Adds up over all dialogs a test loads through LoadCounted, so a later check has to compare
    // with a saved value.
    int shows = 0;
};

TEST_F(NetworkErrorTest, OnlineOnEntryTheDialogGoesUnseen) {
    auto dialog = LoadCounted();
    ASSERT_TRUE(dialog);
    auto block = dialog->ShowWhileOffline();
    RunFor(1);
    ASSERT_TRUE(block.IsCompletedSuccessfully());
    EXPECT_TRUE(block.Result());
    EXPECT_EQ(shows, 0);
    EXPECT_FALSE(dialog);
}

TEST_F(NetworkErrorTest, EveryCloseWhileOfflineShowsItAgainUntilTheConnectionIsBack) {
    SetOnline(false);
    auto dialog = LoadCounted();
    ASSERT_TRUE(dialog);
    auto block = dialog->ShowWhileOffline();
    RunFor(1);
    EXPECT_THAT(ClippedTexts(dialog->Owner(), *dialog->Body()), IsEmpty());
    std::printf("shot %s\n", Shot("NetworkErrorDialog-en").c_str());
    for (int i = 0; i < 3; ++i) {
        Tap(*dialog, "Body/Buttons/OkButton");
        RunFor(1);
    }
    Back();
    RunFor(1);
    // The first showing counts too: 1 + 3 after OK + 1 after the back key = 5.
    EXPECT_EQ(shows, 5) << "OK three times and the back key: shown again each time";
    EXPECT_FALSE(block.IsCompleted());

    SetOnline(true);
    RunFor(1);
    EXPECT_FALSE(block.IsCompleted()) << "reachability is read only after a close";
    EXPECT_TRUE(dialog->IsShowing());
    Tap(*dialog, "Body/Buttons/OkButton");
    RunFor(1);
    ASSERT_TRUE(block.IsCompletedSuccessfully());
    EXPECT_TRUE(block.Result());
    EXPECT_FALSE(dialog) << "the close destroys it once online";
}

TEST_F(NetworkErrorTest, ADestroyedOrCancelledBlockEndsWithTheReachabilityThen) {
    SetOnline(false);
    auto dialog = LoadCounted();
    auto block = dialog->ShowWhileOffline();
    RunFor(1);
    dialog->DestroySelf();
    RunFor(1);
    ASSERT_TRUE(block.IsCompletedSuccessfully());
    EXPECT_FALSE(block.Result());

    Engine::CancellationTokenSource stop;
    auto again = LoadCounted();
    ASSERT_TRUE(again);
    auto cancelled = again->ShowWhileOffline(stop.Token());
    RunFor(1);
    // Going online before the cancel makes the expected result true, so the test can tell that
    // reachability decides it and not the cancellation.
    SetOnline(true);
    stop.Cancel();
    RunFor(1);
    ASSERT_TRUE(cancelled.IsCompletedSuccessfully());
    EXPECT_TRUE(cancelled.Result());
    // Kept for a later block, parked below the screen rather than frozen on it.
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->IsShowing());
    EXPECT_LT(again->Body()->WorldRect().Max().y, 1.0f);
    EXPECT_EQ(Open<NetworkErrorDialog>(), again.Get());

    // A token cancelled before the block shows nothing and ends it at once.
    SetOnline(false);
    const int before = shows;
    // The source stays cancelled from above, so its token is already spent here. Being offline,
    // the block would otherwise show the dialog.
    auto early = again->ShowWhileOffline(stop.Token());
    RunFor(1);
    ASSERT_TRUE(early.IsCompletedSuccessfully());
    EXPECT_FALSE(early.Result());
    EXPECT_EQ(shows, before);
}

}  // namespace
