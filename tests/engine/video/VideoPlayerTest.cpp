/*
 * A video player fetches clips from a loopback HTTP server while the test steps the engine frame
 * by frame. Its prepare and error events are counted in the fixture, and the tests wait on their
 * sum before looking at the result. Frames are told apart by the red value of one pixel.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/video/VideoPlayer.h"
#include "support/engine/ClipWriter.h"
#include "support/engine/LoopbackServer.h"
#include "support/engine/TestRuntime.h"

using ::testing::HasSubstr;

namespace {

class VideoPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clip is 32 by 16 pixels with 4 frames at 10 per second. Their red values are 20, 60,
        // 100 and 140, far enough apart for the tolerances below.
        clip = Testing::WriteClip(32, 16, 4, 10);
        server.Routes().Get("/clip.avi", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(clip.begin(), clip.end()), "video/x-msvideo");
        });
        // The reply claims to be a video but its body is not one, so the content type alone must
        // not get it accepted.
        server.Routes().Get("/junk.mp4", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(5000, 'x'), "video/mp4");
        });
        server.Start();
        player = &Engine::SceneObject::Create("Player").AddComponent<Engine::VideoPlayer>();
        player->PrepareCompleted().Subscribe([this] { ++prepared; });
        player->ErrorReceived().Subscribe([this](const std::string& e) { errors.push_back(e); });
    }
    // The argument is the total of events since set-up, not the number of new ones. The wait gives
    // up silently after 5000 rounds, at least ten seconds, so callers must check the counts
    // themselves.
    void WaitFor(int expectedEvents) {
        for (int i = 0; i < 5000 && prepared + static_cast<int>(errors.size()) < expectedEvents;
             ++i) {
            rig.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // The red channel of the texture's first pixel: which frame is shown.
    int Red() const { return player->GetTexture()->Pixels().pixels[0]; }

    // The server outlives the runtime, whose client closes its connections first.
    Testing::LoopbackServer server;
    Testing::TestRuntime rig;
    std::vector<std::uint8_t> clip;
    Engine::VideoPlayer* player = nullptr;
    int prepared = 0;
    std::vector<std::string> errors;
};

}  // namespace

TEST_F(VideoPlayerTest, PlaysRealFramesOnTheClipsTimesAndLoops) {
    ASSERT_LT(clip.size(), 20000u);
    player->url = server.Url("/clip.avi");
    player->isLooping = true;
    player->Prepare();
    WaitFor(1);
    ASSERT_EQ(prepared, 1) << (errors.empty() ? "" : errors[0]);
    // Red() dereferences the texture, so the test has to end here if there is none.
    ASSERT_NE(player->GetTexture(), nullptr);
    EXPECT_EQ(player->GetTexture()->Width(), 32);
    EXPECT_EQ(player->GetTexture()->Height(), 16);
    EXPECT_NEAR(Red(), 20, 6);
    player->Play();
    std::vector<int> reds;
    for (int i = 0; i < 60;
         ++i) {  // one second at 60 frames: ten clip frames, two and a half loops
        rig.Frame();
        // A clip frame lasts about six engine frames, and a run of equal values is stored once.
        if (reds.empty() || reds.back() != Red()) reds.push_back(Red());
    }
    ASSERT_GE(reds.size(), 8u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(reds[i], 20 + 40 * (i % 4), 8) << i;
    EXPECT_GE(player->FramesShown(), 9);
}

// One player serves all cases, so errors add up: the third case waits for a total of three. Each
// refusal must raise exactly one error and leave the player unprepared.
TEST_F(VideoPlayerTest, RefusesOtherSchemesJunkAndMissingClips) {
    struct Case {
        std::string url;
        const char* error;
    };
    const Case cases[] = {
        {"file:///etc/passwd", "is not http or https"},
        {"ftp://127.0.0.1/clip.avi", "is not http or https"},
        {server.Url("/junk.mp4"), "is not a clip of a known kind"},
        {server.Url("/missing.mp4"), "status 404"},
    };
    int expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        player->url = c.url;
        player->Prepare();
        WaitFor(++expected);
        ASSERT_EQ(static_cast<int>(errors.size()), expected);
        EXPECT_THAT(errors.back(), HasSubstr(c.error));
        EXPECT_FALSE(player->IsPrepared());
    }
    EXPECT_EQ(prepared, 0);
}
