/*
 * Asks for the privacy address and checks that the answer or the error comes through its callback
 * on a later frame, that being offline gives an error, and that a cancelled request gives neither.
 * Both callbacks store into optionals, so a callback that never ran differs from one that brought
 * an empty text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "engine/net/Reachability.h"
#include "platform/DataPrivacy.h"
#include "platform/ServiceLog.h"
#include "support/engine/TemporaryFolder.h"
#include "support/engine/TestRuntime.h"

using namespace Platform;
using ::testing::HasSubstr;
using Testing::TemporaryFolder;

namespace {

class DataPrivacyTest : public ::testing::Test {
protected:
    void Fetch(Engine::CancellationToken token = {}) {
        privacy.FetchPrivacyUrl([this](std::string url) { answer = std::move(url); },
                                [this](std::string error) { failure = std::move(error); }, token);
    }
    Testing::TestRuntime rig;
    TemporaryFolder temp;
    // The log needs the folder and the service needs the log, so these members must stay in this
    // order.
    ServiceLog log{temp / "services.jsonl"};
    DataPrivacy privacy{log};
    std::optional<std::string> answer;
    std::optional<std::string> failure;
};

TEST_F(DataPrivacyTest, AnswersOnALaterFrameWithAReservedAddress) {
    Fetch();
    EXPECT_FALSE(answer) << "never inside the call";
    rig.Frame();
    ASSERT_TRUE(answer);
    EXPECT_THAT(*answer, HasSubstr(".example/"));
    EXPECT_FALSE(failure);
    EXPECT_EQ(TemporaryFolder::ReadFile(log.Path()),
              "{\"sdk\":\"dataPrivacy\",\"call\":\"FetchPrivacyUrl\",\"args\":[]}\n");

    // Asked during a frame's Update, it still waits for the next frame.
    answer.reset();
    rig.runtime().Scheduler().AddStep(Engine::Phase::Update, [this] {
        Fetch();
        return false;
    });
    rig.Frame();
    EXPECT_FALSE(answer);
    rig.Frame();
    EXPECT_TRUE(answer);
}

TEST_F(DataPrivacyTest, FailsOfflineAndStaysQuietWhenCancelled) {
    Engine::Reachability::Current().SetOnline(false);
    Fetch();
    rig.Frame();
    EXPECT_FALSE(answer);
    ASSERT_TRUE(failure);
    EXPECT_THAT(*failure, HasSubstr("offline"));

    // Back online, so the silence below can only come from the cancellation.
    Engine::Reachability::Current().SetOnline(true);
    // Cleared, or the offline error would be taken for a new one.
    failure.reset();
    Engine::CancellationTokenSource source;
    Fetch(source.Token());
    source.Cancel();
    // An answer needs one frame; three leave room for a late one to show up.
    rig.Frames(3);
    EXPECT_FALSE(answer);
    EXPECT_FALSE(failure);
}

}  // namespace
