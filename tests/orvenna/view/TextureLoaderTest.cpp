/*
 * Loads icons by address through a small loader and checks what becomes of them when the address
 * is empty, shipped, missing, cancelled half way or on the web. The loader only keeps the address
 * and the texture, and leaves loading and unloading to the shared helpers. The asset store's use
 * count shows whether each load is matched by an unload. A load moves on as frames run, so the
 * tests wait for the task first and then ask for its result, which throws if the load failed.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ShippedContent.h"
#include "engine/render/Texture.h"
#include "orvenna/view/ui/TextureLoaderExtensions.h"
#include "support/engine/LoopbackServer.h"
#include "support/engine/TemporaryFolder.h"
#include "support/engine/TestRuntime.h"

using Orvenna::View::TextureLoaderExtensions;

namespace {

// An icon loader as the dialogs' loaders are written, counting its unloads.
class IconLoader : public Orvenna::View::IIconTextureLoader {
public:
    std::string address;
    std::shared_ptr<Engine::Texture> icon;
    int unloads = 0;

    std::string IconTextureAddress() const override { return address; }
    void SetIconTextureAddress(std::string a) override { address = std::move(a); }
    std::shared_ptr<Engine::Texture> IconTexture() const override { return icon; }
    // The icon is assigned only when the awaited load returns; a failure or cancellation skips the
    // assignment and leaves the old value. The token is taken by value, so the coroutine keeps its
    // own copy while it waits.
    Engine::Task<> LoadAssetsAsync(Engine::CancellationToken token) override {
        icon = co_await TextureLoaderExtensions::LoadSingleTexture(*this, address, token);
    }
    // A cancelled load calls this too, before any icon has been assigned, so it must cope with a
    // null icon.
    void UnlaodAssets() override {
        ++unloads;
        TextureLoaderExtensions::UnlaodSingleTexture(*this, icon);
    }
};

class TextureLoaderTest : public ::testing::Test {
protected:
    TextureLoaderTest() { Testing::UseShippedContent(); }
    template <class T>
    void Wait(const Engine::Task<T>& task) {
        // The first six frames run without a pause, for loads that need only frames. After that
        // each frame sleeps 5 ms to give background work time, which makes about three seconds
        // (594 * 5 ms) before the wait gives up.
        for (int i = 0; i < 600 && !task.IsCompleted(); ++i) {
            rig.Frame();
            if (i > 5) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(task.IsCompleted());
    }
    Testing::TestRuntime rig;
    IconLoader loader;
};

TEST_F(TextureLoaderTest, AnAddressLoadsAndHoldsTheTextureUntilItIsLetGo) {
    auto& store = Engine::AssetStore::Current();
    // No frame runs before the check, so the task must have finished inside the call.
    auto none = loader.LoadAssetsAsync({});
    EXPECT_TRUE(none.IsCompletedSuccessfully()) << "an empty address: at once, with none";
    EXPECT_EQ(loader.icon, nullptr);
    EXPECT_EQ(store.LoadedCount(), 0u);

    loader.address = "pictures/Kit/IconStar";
    auto load = loader.LoadAssetsAsync({});
    Wait(load);
    load.Result();
    ASSERT_NE(loader.icon, nullptr);
    EXPECT_GT(loader.icon->Width(), 0);
    EXPECT_EQ(store.UseCount<Engine::Texture>("pictures/Kit/IconStar"), 1);
    loader.UnlaodAssets();
    EXPECT_EQ(store.UseCount<Engine::Texture>("pictures/Kit/IconStar"), 0);
    std::shared_ptr<Engine::Texture> nothing;
    TextureLoaderExtensions::UnlaodSingleTexture(loader, nothing);  // does nothing

    loader.address = "pictures/Kit/NoSuchIcon";
    auto missing = loader.LoadAssetsAsync({});
    Wait(missing);
    EXPECT_THROW(missing.Result(), Engine::LoadException);
    // The one unload is the explicit call above: a load that fails does not unload its loader,
    // unlike one that is cancelled.
    EXPECT_EQ(loader.unloads, 1);
}

TEST_F(TextureLoaderTest, ACancelledWaitUnloadsTheLoaderOnceBeforeTheCancellationArrives) {
    loader.address = "pictures/Kit/IconStar";
    Engine::CancellationTokenSource cancel;
    auto load = loader.LoadAssetsAsync(cancel.Token());
    // Cancelled before any frame has run, while the load is still waiting.
    cancel.Cancel();
    Wait(load);
    EXPECT_TRUE(load.IsCanceled());
    EXPECT_EQ(loader.unloads, 1);
    EXPECT_EQ(loader.icon, nullptr);
    // Sweeps out textures that nobody uses; the star would survive this if the cancelled load
    // still held a use of it.
    Engine::AssetStore::Current().UnloadUnusedAssets();
    EXPECT_FALSE(Engine::AssetStore::Current().IsLoaded<Engine::Texture>("pictures/Kit/IconStar"));
}

TEST_F(TextureLoaderTest, AWebAddressIsDownloaded) {
    // Two levels up from the running test's own file, so the picture is found whatever the working
    // directory is.
    const auto build = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
    const std::string png =
        Testing::TemporaryFolder::ReadFile(build / "generated/pictures/Kit/IconStar.png");
    Testing::LoopbackServer server;
    // The handler refers to the picture's bytes without copying them, so they are declared before
    // the server and outlive it.
    server.Routes().Get("/icon.png", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(png, "image/png");
    });
    server.Start();

    loader.address = server.Url("/icon.png");
    auto load = loader.LoadAssetsAsync({});
    Wait(load);
    load.Result();
    ASSERT_NE(loader.icon, nullptr);
    EXPECT_GT(loader.icon->Width(), 0);

    // No route answers this path; the failure arrives as the same exception as a missing shipped
    // picture.
    loader.address = server.Url("/missing.png");
    auto missing = loader.LoadAssetsAsync({});
    Wait(missing);
    EXPECT_THROW(missing.Result(), Engine::LoadException);
}

}  // namespace
