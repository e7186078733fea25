#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/Exception.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/Texture.h"
#include "support/AllocationCounter.h"
#include "support/engine/RenderRig.h"
#include "support/engine/TemporaryFolder.h"

using namespace Engine;
using Testing::ColorNear;

namespace {

class TextureTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes) {
        folder_.Write(name, bytes);
        return (folder_ / name).string();
    }
    std::string Read(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }

    Testing::TemporaryFolder folder_;
};

TEST_F(TextureTest, APictureSurvivesWritingAndLoading) {
    Image image(3, 2);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        image.pixels[i] = static_cast<std::uint8_t>(i * 10);
    }
    const std::string path = (folder_ / "round.png").string();
    image.SavePng(path);
    const auto texture = Texture::FromFile(path);
    EXPECT_EQ(texture->Width(), 3);
    EXPECT_EQ(texture->Height(), 2);
    EXPECT_EQ(texture->Pixels().pixels, image.pixels);
}

// A picture from a file lets go of its pixels once the GPU has them and reads its file again when
// they are asked for; one that changed, or that never came from a file, keeps its own.
TEST_F(TextureTest, OnlyAnUnchangedPictureFromAFileLetsGoOfItsPixelsOnUpload) {
    Testing::RenderRig rig;
    Image before(2, 2), after(2, 2);
    std::fill(before.pixels.begin(), before.pixels.end(), std::uint8_t{40});
    std::fill(after.pixels.begin(), after.pixels.end(), std::uint8_t{200});
    const std::string path = (folder_ / "picture.png").string();
    before.SavePng(path);
    const auto fromFile = Texture::FromFile(path);
    const auto changed = Texture::FromFile(path);
    const std::uint8_t red[4] = {255, 0, 0, 255};
    changed->SetPixels(0, 0, 1, 1, red);
    const auto inMemory = Texture::FromImage(before);
    for (const auto& texture : {fromFile, changed, inMemory}) EXPECT_NE(texture->Name(), 0u);

    after.SavePng(path);  // what a read of the file gives from now on
    EXPECT_EQ(fromFile->Pixels().pixels, after.pixels) << "read again from its file";
    EXPECT_EQ(fromFile->Width(), 2);
    EXPECT_EQ(changed->Pixels().ColorAt(0, 0), (Color{1, 0, 0, 1})) << "the change stays";
    EXPECT_EQ(changed->Pixels().pixels[4], 40) << "and so do the pixels it was read with";
    EXPECT_EQ(inMemory->Pixels().pixels, before.pixels);

    // Once the file no longer holds the same picture, reading it again is a load error.
    const auto shrunk = Texture::FromFile(path);
    EXPECT_NE(shrunk->Name(), 0u);
    Image(1, 1).SavePng(path);
    EXPECT_THROW(shrunk->Pixels(), LoadException);
}

// Letting go of a picture's pixels gives their memory back, whether on upload or ahead of it; the
// pixels come back from the file on the next use, decoded ahead on another thread by Prefetch.
TEST_F(TextureTest, PixelsLetGoOfHoldNoMemoryAndComeBackFromTheFile) {
    Testing::RenderRig rig;
    Image first(64, 32), second(64, 32);
    std::fill(first.pixels.begin(), first.pixels.end(), std::uint8_t{40});
    std::fill(second.pixels.begin(), second.pixels.end(), std::uint8_t{200});
    const std::string path = (folder_ / "picture.png").string();
    first.SavePng(path);
    const std::size_t bytes = first.pixels.size();

    const auto uploaded = Texture::FromFile(path);
    EXPECT_EQ(uploaded->HeldBytes(), bytes);
    EXPECT_NE(uploaded->Name(), 0u);
    EXPECT_EQ(uploaded->HeldBytes(), 0u) << "the GPU holds it alone";

    const auto ahead = Texture::FromFile(path);
    const auto changed = Texture::FromFile(path);
    const std::uint8_t red[4] = {255, 0, 0, 255};
    changed->SetPixels(0, 0, 1, 1, red);
    const auto inMemory = Texture::FromImage(first);
    for (const auto& texture : {ahead, changed, inMemory}) texture->LetGoOfPixels();
    EXPECT_EQ(ahead->HeldBytes(), 0u);
    EXPECT_EQ(ahead->Width(), 64) << "its size stays known";
    EXPECT_EQ(changed->HeldBytes(), bytes) << "a change lives nowhere else";
    EXPECT_EQ(inMemory->HeldBytes(), bytes);

    second.SavePng(path);
    ahead->Prefetch();
    ahead->Prefetch();  // a second call while one decodes changes nothing
    EXPECT_NE(ahead->Name(), 0u);
    EXPECT_EQ(ahead->HeldBytes(), 0u);
    EXPECT_EQ(ahead->Pixels().pixels, second.pixels) << "read from the file as it is now";
    EXPECT_EQ(ahead->HeldBytes(), bytes);

    // A file gone by the time it is decoded ahead fails at the use, naming it.
    const auto lost = Texture::FromFile(path);
    lost->LetGoOfPixels();
    std::filesystem::remove(path);
    lost->Prefetch();
    try {
        lost->Pixels();
        ADD_FAILURE() << "a missing file gave pixels";
    } catch (const LoadException& error) {
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
    }
}

// A texture from a source asks for its pixels at the first use and after each Invalidate, and
// holds none between uploads.
TEST_F(TextureTest, ATextureFromASourceMakesItsPixelsOnlyWhenNeeded) {
    Testing::RenderRig rig;
    int made = 0;
    std::uint8_t shade = 10;
    const auto texture = Texture::FromSource(4, 2, [&] {
        ++made;
        Image image(4, 2);
        std::fill(image.pixels.begin(), image.pixels.end(), shade);
        return image;
    });
    EXPECT_EQ(made, 0);
    EXPECT_EQ(texture->Width(), 4);
    const std::uint32_t name = texture->Name();
    EXPECT_NE(name, 0u);
    EXPECT_EQ(texture->Name(), name);
    EXPECT_EQ(made, 1) << "made once for the upload";
    EXPECT_EQ(texture->HeldBytes(), 0u);

    shade = 90;
    texture->Invalidate();
    EXPECT_EQ(texture->Name(), name) << "the same GL texture, sent again";
    EXPECT_EQ(made, 2);
    EXPECT_EQ(texture->HeldBytes(), 0u);
    EXPECT_EQ(texture->Pixels().pixels[5], 90);

    EXPECT_THROW(Texture::FromSource(0, 2, [] { return Image(0, 2); }), ArgumentException);
    EXPECT_THROW(Texture::FromSource(4, 2, nullptr), ArgumentException);
    EXPECT_THROW(Texture::FromImage(Image(1, 1))->Invalidate(), InvalidOperationException);
    const auto wrong = Texture::FromSource(4, 2, [] { return Image(2, 2); });
    EXPECT_THROW(wrong->Pixels(), LoadException);
}

// Both ways of reading a file refuse a damaged picture with an error naming it: one decoded when
// used only later, when its header was sound and its body is not.
TEST_F(TextureTest, ADamagedOrMissingPictureIsALoadErrorNamingTheFile) {
    Image image(16, 16);
    const std::string good = (folder_ / "good.png").string();
    image.SavePng(good);
    const std::string whole = Read(good);
    struct Case {
        const char* name;
        std::string bytes;
        bool soundHeader;  // measured without complaint
    };
    const Case cases[] = {
        {"empty.png", "", false},
        {"text.png", "this is not a picture", false},
        {"truncated.png", whole.substr(0, whole.size() / 2), true},
        {"header-only.png", whole.substr(0, 8), false},
        {"scrambled.png", whole.substr(0, 16) + std::string(whole.size() - 16, '\x5a'), false},
        {"other-format.png", "GIF89a" + std::string(64, '\0'), false},
        // The header of a picture of 100000 x 100000 pixels: refused before anything is made.
        {"huge.png",
         whole.substr(0, 16) + std::string("\x00\x01\x86\xa0\x00\x01\x86\xa0", 8) +
             whole.substr(24),
         false},
    };
    const auto expectNamed = [](const std::string& path, const auto& read) {
        try {
            read();
            ADD_FAILURE() << path << " loaded";
        } catch (const LoadException& error) {
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(c.name, c.bytes);
        expectNamed(path, [&] { Texture::FromFile(path); });
        if (!c.soundHeader) {
            expectNamed(path, [&] { Texture::FromFileWhenUsed(path); });
            continue;
        }
        const auto later = Texture::FromFileWhenUsed(path);
        EXPECT_EQ(later->Width(), 16);
        expectNamed(path, [&] { later->Pixels(); });
    }
    EXPECT_THROW(Texture::FromFile((folder_ / "absent.png").string()), LoadException);
    EXPECT_THROW(Texture::FromFileWhenUsed((folder_ / "absent.png").string()), LoadException);
}

// A picture decoded when used holds nothing until then, and its first use reads the file as it is
// by then, drawn or asked for.
TEST_F(TextureTest, APictureDecodedWhenUsedIsReadAtItsFirstUse) {
    Testing::RenderRig rig;
    Image first(8, 4), second(8, 4);
    std::fill(first.pixels.begin(), first.pixels.end(), std::uint8_t{40});
    std::fill(second.pixels.begin(), second.pixels.end(), std::uint8_t{200});
    const std::string path = (folder_ / "later.png").string();
    first.SavePng(path);

    const auto asked = Texture::FromFileWhenUsed(path);
    const auto drawn = Texture::FromFileWhenUsed(path);
    const auto ahead = Texture::FromFileWhenUsed(path);
    for (const auto& texture : {asked, drawn, ahead}) {
        EXPECT_EQ(texture->Width(), 8);
        EXPECT_EQ(texture->Height(), 4);
        EXPECT_EQ(texture->HeldBytes(), 0u);
    }
    second.SavePng(path);
    EXPECT_EQ(asked->Pixels().pixels, second.pixels) << "read at the use, not when made";
    EXPECT_NE(drawn->Name(), 0u);
    EXPECT_EQ(drawn->HeldBytes(), 0u) << "the GPU holds it alone once uploaded";
    ahead->Prefetch();
    EXPECT_EQ(ahead->Pixels().pixels, second.pixels);
}

TEST_F(TextureTest, PixelsOfTheWrongSizeOrPlaceAreRefused) {
    const std::uint8_t four[16] = {};
    EXPECT_THROW(Texture::FromPixels(2, 3, four), ArgumentException);
    EXPECT_THROW(Texture::FromPixels(0, 0, {}), ArgumentException);
    auto texture = Texture::FromPixels(2, 2, four);
    EXPECT_THROW(texture->SetPixels(1, 1, 2, 1, std::span(four, 8)), ArgumentOutOfRangeException);
    EXPECT_THROW(texture->SetPixels(0, 0, 1, 1, std::span(four, 8)), ArgumentOutOfRangeException);
}

TEST_F(TextureTest, ChangedPixelsAreDrawnOnTheNextFrame) {
    Testing::RenderRig rig;
    std::uint8_t pixels[2 * 2 * 4];
    std::fill(std::begin(pixels), std::end(pixels), 255);
    auto texture = Texture::FromPixels(2, 2, pixels);
    rig.graphics().SetCanvasHook([&](Camera* camera, SpriteBatch& batch) {
        if (!camera) batch.DrawTexture(texture.get(), {0, 0, 1080, 1920});
    });
    rig.Draw();
    EXPECT_TRUE(ColorNear(rig.At({800, 500}), Color::White()));

    const std::uint8_t blue[4] = {0, 0, 255, 255};
    texture->SetPixels(1, 1, 1, 1, blue);  // bottom right
    rig.Draw();
    EXPECT_TRUE(ColorNear(rig.At({800, 500}), {0, 0, 1, 1}, 0.05f));
    EXPECT_TRUE(ColorNear(rig.At({300, 1500}), Color::White(), 0.05f)) << "the rest unchanged";
}

// A texture over pixels its owner keeps, as a glyph page is: coverage draws as white with that
// alpha and an RGBA view as it is, the top row on top; rows marked changed reach the screen with
// the next frame, sent straight from the owner's pixels with no copy made on the way.
TEST_F(TextureTest, ATextureFromAViewDrawsItsOwnersPixelsAndSendsChangedRowsWithoutACopy) {
    Testing::RenderRig rig;
    for (const TexelFormat format : {TexelFormat::Coverage8, TexelFormat::Rgba8}) {
        SCOPED_TRACE(format == TexelFormat::Coverage8 ? "coverage" : "RGBA");
        const std::size_t bytes = format == TexelFormat::Coverage8 ? 1 : 4;
        // 2x2: the top row opaque white, the bottom row clear.
        std::vector<std::uint8_t> pixels(4 * bytes, 0);
        const auto opaque = [&](std::size_t pixel) {
            std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(pixel * bytes), bytes, 255);
        };
        opaque(0);
        opaque(1);
        const auto texture =
            Texture::FromView(2, 2, format, [&] { return std::span<const std::uint8_t>(pixels); });
        rig.graphics().SetCanvasHook([&](Camera* camera, SpriteBatch& batch) {
            if (camera) return;
            batch.DrawTexture(nullptr, {0, 0, 1080, 1920}, Testing::kBlue);
            batch.DrawTexture(texture.get(), {0, 0, 1080, 1920}, Testing::kRed);
        });
        // Sampled at the texels' centres.
        rig.Draw();
        EXPECT_TRUE(ColorNear(rig.At({270, 1440}), Testing::kRed)) << rig.Save();
        EXPECT_TRUE(ColorNear(rig.At({270, 480}), Testing::kBlue)) << rig.Save();
        EXPECT_EQ(texture->HeldBytes(), 0u);

        opaque(2);  // bottom left
        texture->MarkRowsChanged(1, 2);
        EXPECT_EQ(Testing::AllocationsDuring([&] { texture->Name(); }), 0u);
        rig.Draw();
        EXPECT_TRUE(ColorNear(rig.At({270, 480}), Testing::kRed)) << rig.Save();
        EXPECT_TRUE(ColorNear(rig.At({810, 480}), Testing::kBlue)) << rig.Save();
        EXPECT_TRUE(ColorNear(rig.At({810, 1440}), Testing::kRed)) << "the rest unchanged";

        // Read back as RGBA, held only until the next upload.
        EXPECT_EQ(texture->Pixels().ColorAt(0, 1).a, 1);
        EXPECT_EQ(texture->Pixels().ColorAt(1, 1).a, 0);
        EXPECT_GT(texture->HeldBytes(), 0u);
        texture->Invalidate();
        texture->Name();
        EXPECT_EQ(texture->HeldBytes(), 0u);
        rig.graphics().SetCanvasHook(nullptr);
    }
}

TEST_F(TextureTest, AViewOfTheWrongSizeAndChangesOutsideItAreRefused) {
    std::vector<std::uint8_t> pixels(6, 0);
    const auto view = [&] { return std::span<const std::uint8_t>(pixels); };
    EXPECT_THROW(Texture::FromView(0, 2, TexelFormat::Coverage8, view), ArgumentException);
    EXPECT_THROW(Texture::FromView(2, 2, TexelFormat::Coverage8, nullptr), ArgumentException);
    const auto texture = Texture::FromView(2, 3, TexelFormat::Coverage8, view);
    EXPECT_THROW(texture->MarkRowsChanged(2, 4), ArgumentOutOfRangeException);
    EXPECT_THROW(texture->MarkRowsChanged(2, 1), ArgumentOutOfRangeException);
    const std::uint8_t four[4] = {};
    EXPECT_THROW(texture->SetPixels(0, 0, 1, 1, four), InvalidOperationException);
    EXPECT_THROW(Texture::FromPixels(1, 1, four)->MarkRowsChanged(0, 1), InvalidOperationException);
    EXPECT_THROW(Texture::FromView(2, 2, TexelFormat::Rgba8, view)->Pixels(), LoadException);
}

}  // namespace

#include "engine/assets/AssetStore.h"
#include "engine/assets/Template.h"
#include "engine/scene/SceneObject.h"

namespace {

// A picture with mipmaps drawn far smaller than it is shows the mean of its pixels, from levels
// made of two by two means down to one pixel, for any size and after a change; drawn large it
// shows its own pixels.
TEST_F(TextureTest, MipmapsAreTheMeansOfThePictureAtEverySizeAndFollowItsChanges) {
    Testing::RenderRig rig;
    // A checkerboard of red and blue: purple at every level below the first.
    const auto checkerboard = [](int width, int height) {
        Image image(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const bool red = (x + y) % 2 == 0;
                const std::uint8_t pixel[4] = {static_cast<std::uint8_t>(red ? 255 : 0), 0,
                                               static_cast<std::uint8_t>(red ? 0 : 255), 255};
                std::copy(pixel, pixel + 4, image.pixels.begin() + (y * width + x) * 4);
            }
        }
        return image;
    };
    const Color purple{0.5f, 0, 0.5f, 1};
    std::shared_ptr<Texture> texture;
    ScreenRect where;
    rig.graphics().SetCanvasHook([&](Camera* camera, SpriteBatch& batch) {
        if (!camera) batch.DrawTexture(texture.get(), where);
    });
    // Two pixels of the window square (ten screen pixels to one).
    for (const auto& [width, height] : {std::pair{64, 64}, {96, 40}, {63, 17}}) {
        SCOPED_TRACE(fmt::format("{}x{}", width, height));
        texture = Texture::FromImage(checkerboard(width, height), {.mipmaps = true});
        where = {500, 1000, 20, 20};
        rig.Draw();
        EXPECT_TRUE(ColorNear(rig.At({510, 1010}), purple, 0.05f));
    }
    texture = Texture::FromImage(checkerboard(8, 8), {.mipmaps = true});
    where = {0, 0, 1080, 1920};
    rig.Draw();
    const Color large = rig.At({67, 120});  // the middle of a corner square
    EXPECT_TRUE(ColorNear(large, Testing::kRed, 0.05f) || ColorNear(large, Testing::kBlue, 0.05f))
        << "the first level is the picture itself";

    texture = Texture::FromImage(checkerboard(64, 64), {.mipmaps = true});
    where = {500, 1000, 20, 20};
    rig.Draw();
    const auto another = Texture::FromImage(checkerboard(32, 32), {.mipmaps = true});
    EXPECT_EQ(Testing::AllocationsDuring([&] { another->Name(); }), 0u)
        << "a picture no larger than one before makes its levels in the kept room";
    Image green(64, 64);
    for (std::size_t i = 0; i < green.pixels.size(); i += 4)
        green.pixels[i + 1] = green.pixels[i + 3] = 255;
    texture->SetPixels(0, 0, 64, 64, green.pixels);
    rig.Draw();
    EXPECT_TRUE(ColorNear(rig.At({510, 1010}), Testing::kGreen, 0.05f))
        << "a change reaches every level";
}

TEST_F(TextureTest, PicturesAndCamerasComeThroughTheAssetStoreAndTemplates) {
    Testing::RenderRig rig;
    folder_.Write("Kit/.keep", "");
    Image(2, 2).SavePng((folder_ / "Kit/Dot.png").string());
    folder_.Write("Scenes/Sky.json", R"({"objects": [{"name": "Main Camera", "components": [
        {"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": "#2040FF"}]}]})");
    AssetStore& store = AssetStore::Current();
    store.SetRoots({folder_.Path()});
    auto texture = store.LoadNow<Texture>("Kit/Dot");
    EXPECT_EQ(texture->Width(), 2);
    store.LoadNow<Template>("Scenes/Sky")->InstantiateAll(nullptr);
    rig.Draw();
    EXPECT_TRUE(ColorNear(rig.At({540, 960}), {0x20 / 255.0f, 0x40 / 255.0f, 1, 1}));
}

}  // namespace
