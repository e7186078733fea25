/*
 * Writes small pictures, some with a JSON file beside them, loads them by name through the asset
 * store and checks the sampling options that result. A last picture has a misspelled key, which
 * has to fail the load instead of being ignored.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetStore.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "support/engine/LoadError.h"
#include "support/engine/TemporaryFolder.h"
#include "support/engine/TestRuntime.h"

using namespace Engine;

namespace {

// A picture loaded by address takes its sampling from NAME.texture.json beside it, if any.
TEST(TextureSideFileTest, ASideFileAsksForRepeatAndMipmaps) {
    Testing::TestRuntime rig;
    Testing::TemporaryFolder folder;
    AssetStore& store = AssetStore::Current();
    store.SetRoots({folder.Path()});
    // Options that are not asked for stay off: with no side file both are false, and naming only
    // mipmaps leaves repeat false.
    const struct {
        const char* name;
        const char* side;  // nullptr: none
        bool mipmaps, repeat;
    } cases[] = {
        {"Plain", nullptr, false, false},
        {"Tiled", R"({"mipmaps": true, "repeat": true})", true, true},
        {"Clamped", R"({"mipmaps": true})", true, false},
    };
    for (const auto& c : cases) {
        Image(2, 2).SavePng((folder / (std::string(c.name) + ".png")).string());
        if (c.side) folder.Write(std::string(c.name) + ".texture.json", c.side);
        const TextureOptions& options = store.LoadNow<Texture>(c.name)->Options();
        EXPECT_EQ(options.mipmaps, c.mipmaps) << c.name;
        EXPECT_EQ(options.repeat, c.repeat) << c.name;
    }

    Image(2, 2).SavePng((folder / "Typo.png").string());
    folder.Write("Typo.texture.json", R"({"repeats": true})");
    const std::string error = Testing::LoadError([&] { store.LoadNow<Texture>("Typo"); });
    // The message has to name both the side file and the unknown key, so that the mistake can be
    // found from it.
    EXPECT_NE(error.find("Typo.texture.json"), std::string::npos) << error;
    EXPECT_NE(error.find("repeats"), std::string::npos) << error;
}

}  // namespace
