/*
 * Downloads pictures from a server on this machine and checks that a good one becomes a texture,
 * while a body that is no picture, an unknown path and an unreachable host each end in a
 * LoadException. All four requests run at once, and the test draws frames until their callbacks
 * have run or it gives up.
 */
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Exception.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureDownload.h"
#include "support/engine/LoopbackServer.h"
#include "support/engine/RenderRig.h"
#include "support/engine/TemporaryFolder.h"

using namespace Engine;

namespace {

TEST(TextureDownloadTest, APictureArrivesAsATextureAndBadAnswersAsLoadErrors) {
    // The server outlives the run, whose connections it would otherwise wait out.
    Testing::LoopbackServer server;
    Testing::RenderRig rig;
    Testing::TemporaryFolder folder;
    Image(3, 2).SavePng((folder / "dot.png").string());
    const std::string png = Testing::TemporaryFolder::ReadFile(folder / "dot.png");
    server.Routes().Get("/dot.png",
                        [&](const auto&, auto& res) { res.set_content(png, "image/png"); });
    server.Routes().Get(
        "/junk.png", [](const auto&, auto& res) { res.set_content("not a picture", "image/png"); });
    server.Start();

    struct Outcome {
        std::shared_ptr<Texture> texture;
        std::exception_ptr error;
        bool done = false;
    };
    // The callback shares ownership of the outcome, so an answer that comes after the test has
    // given up still writes to live memory.
    auto fetch = [&](const std::string& url) {
        auto outcome = std::make_shared<Outcome>();
        DownloadTexture(url, [outcome](std::shared_ptr<Texture> t, std::exception_ptr e) {
            *outcome = {std::move(t), e, true};
        });
        return outcome;
    };
    auto good = fetch(server.Url("/dot.png"));
    auto junk = fetch(server.Url("/junk.png"));
    auto missing = fetch(server.Url("/missing.png"));
    // Names under .example are reserved and belong to no real host, so this stands for a server
    // that cannot be reached.
    auto reserved = fetch("https://cdn.example/dot.png");
    EXPECT_FALSE(good->done) << "never inside the call";
    // The server answers in real time; frames go on meanwhile.
    for (int i = 0; i < 600 && !(good->done && junk->done && missing->done && reserved->done);
         ++i) {
        // At 5 ms of sleep for each of at most 600 frames, the wait ends after about three seconds
        // plus the time of the frames.
        rig.rig().Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(good->texture);
    EXPECT_EQ(good->texture->Width(), 3);
    for (const auto& failed : {junk, missing, reserved}) {
        ASSERT_TRUE(failed->done);
        EXPECT_FALSE(failed->texture);
        EXPECT_THROW(std::rethrow_exception(failed->error), LoadException);
    }
}

}  // namespace
