#include "engine/ui/SpriteAtlas.h"

#include <gmock/gmock.h>

#include <array>
#include <cstdint>

#include "WidgetFixture.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/Instantiate.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "support/engine/LoadError.h"
#include "support/engine/TemporaryFolder.h"

using namespace Engine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// A valid RGBA PNG of that size, all pixels opaque grey, stored without compression.
std::string Png(std::uint32_t width, std::uint32_t height) {
    auto put32 = [](std::string& out, std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(v >> shift));
    };
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    auto chunk = [&](std::string& out, const char* type, const std::string& data) {
        put32(out, static_cast<std::uint32_t>(data.size()));
        const std::string body = std::string(type, 4) + data;
        std::uint32_t crc = 0xFFFFFFFFu;
        for (unsigned char byte : body) crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
        out += body;
        put32(out, crc ^ 0xFFFFFFFFu);
    };
    std::string raw;
    for (std::uint32_t y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        for (std::uint32_t x = 0; x < width; ++x) raw += std::string("\x80\x80\x80\xFF", 4);
    }
    std::string zlib = "\x78\x01";
    std::uint32_t a = 1, b = 0;
    for (unsigned char byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    for (std::size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        const std::size_t length = std::min<std::size_t>(65535, raw.size() - at);
        zlib.push_back(at + length >= raw.size() ? 1 : 0);
        zlib.push_back(static_cast<char>(length & 0xFF));
        zlib.push_back(static_cast<char>(length >> 8));
        zlib.push_back(static_cast<char>(~length & 0xFF));
        zlib.push_back(static_cast<char>((~length >> 8) & 0xFF));
        zlib += raw.substr(at, length);
        if (raw.empty()) break;
    }
    put32(zlib, (b << 16) | a);
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    put32(header, width);
    put32(header, height);
    header += std::string("\x08\x06\x00\x00\x00", 5);
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", zlib);
    chunk(png, "IEND", "");
    return png;
}

class SpriteAtlasTest : public Testing::WidgetFixture {
protected:
    SpriteAtlasTest() { store.SetRoots({content.Path()}); }

    Testing::TemporaryFolder content;
    AssetStore& store = AssetStore::Current();
};

TEST_F(SpriteAtlasTest, ASpriteIsAPictureWithOptionalSideDataAndBadSideDataNamesTheField) {
    content.Write("Kit/Panel.png", Png(48, 32));
    content.Write("Kit/Panel.sprite.json", R"({"border": [8, 4, 8, 4], "pivot": [0.5, 0]})");
    content.Write("Kit/Dot.png", Png(3, 5));
    const Sprite& panel = store.LoadNow<Sprite>("Kit/Panel").Result();
    EXPECT_EQ(panel.textureSize, glm::vec2(48, 32));
    EXPECT_EQ(panel.rect, glm::vec4(0, 0, 48, 32));
    EXPECT_EQ(panel.border, glm::vec4(8, 4, 8, 4));
    EXPECT_EQ(panel.pivot, glm::vec2(0.5f, 0));
    ASSERT_NE(panel.texture, nullptr);
    EXPECT_EQ(panel.texture->Width(), 48);
    const Sprite& dot = store.LoadNow<Sprite>("Kit/Dot").Result();
    EXPECT_EQ(dot.Size(), glm::vec2(3, 5));
    EXPECT_FALSE(dot.HasBorder());

    content.Write("Kit/Wide.png", Png(10, 10));
    content.Write("Kit/Wide.sprite.json", R"({"border": [6, 0, 6, 0]})");
    content.Write("Kit/Typo.png", Png(10, 10));
    content.Write("Kit/Typo.sprite.json", R"({"boder": [1, 1, 1, 1]})");
    content.Write("Kit/Fake.png", "plain text, not a picture");
    EXPECT_THAT(Testing::LoadError([&] { store.LoadNow<Sprite>("Kit/Wide"); }),
                HasSubstr("Kit/Wide.sprite.json: border"));
    EXPECT_THAT(Testing::LoadError([&] { store.LoadNow<Sprite>("Kit/Typo"); }),
                HasSubstr("Kit/Typo.sprite.json"));
    EXPECT_THAT(Testing::LoadError([&] { store.LoadNow<Sprite>("Kit/Typo"); }), HasSubstr("boder"));
    EXPECT_THAT(Testing::LoadError([&] { store.LoadNow<Sprite>("Kit/Fake"); }),
                HasSubstr("Kit/Fake.png: not a PNG or JPEG picture"));
}

TEST_F(SpriteAtlasTest, AnAtlasCutsNamedSpritesFromItsPicture) {
    content.Write("Atlases/Dialog.png", Png(64, 32));
    content.Write("Atlases/Dialog.atlas.json", R"({"picture": "Dialog.png", "sprites": [
        {"name": "Button", "rect": [0, 0, 32, 16], "border": [4, 4, 4, 4]},
        {"name": "Close", "rect": [32, 16, 16, 16], "pivot": [1, 1]}]})");
    const SpriteAtlas& atlas = store.LoadNow<SpriteAtlas>("Atlases/Dialog").Result();
    EXPECT_EQ(atlas.Tag(), "Dialog") << "the tag defaults to the file's name";
    ASSERT_NE(atlas.GetSprite("Close"), nullptr);
    EXPECT_EQ(atlas.GetSprite("Close")->Uv({16, 16}), glm::vec2(0.75f, 1));
    EXPECT_EQ(atlas.GetSprite("Button")->border, glm::vec4(4));
    EXPECT_EQ(atlas.GetSprite("Missing"), nullptr);
    // Its picture is decoded only when first used: an atlas loaded ahead may never show.
    const Texture& picture = *atlas.GetSprite("Close")->texture;
    EXPECT_EQ(picture.HeldBytes(), 0u);
    EXPECT_EQ(picture.Pixels().ColorAt(63, 31),
              Color(0x80 / 255.0f, 0x80 / 255.0f, 0x80 / 255.0f, 1));

    content.Write("Atlases/Out.png", Png(16, 16));
    content.Write("Atlases/Out.atlas.json", R"({"tag": "X", "picture": "Out.png", "sprites": [
        {"name": "A", "rect": [0, 0, 8, 8]}, {"name": "B", "rect": [10, 10, 8, 8]}]})");
    content.Write("Atlases/Twice.atlas.json", R"({"picture": "Out.png", "sprites": [
        {"name": "A"}, {"name": "A"}]})");
    content.Write("Atlases/Lost.atlas.json", R"({"picture": "Nowhere.png"})");
    content.Write("Atlases/Fake.png", "plain text, not a picture");
    content.Write("Atlases/Fake.atlas.json", R"({"picture": "Fake.png", "sprites": []})");
    EXPECT_THAT(Testing::LoadError([&] { store.LoadNow<SpriteAtlas>("Atlases/Out"); }),
                HasSubstr("Atlases/Out.atlas.json: sprites/1/rect"));
    EXPECT_THAT(Testing::LoadError([&] { store.LoadNow<SpriteAtlas>("Atlases/Twice"); }),
                HasSubstr("sprites/1/name: 'A' twice"));
    EXPECT_THAT(Testing::LoadError([&] { store.LoadNow<SpriteAtlas>("Atlases/Lost"); }),
                HasSubstr("Atlases/Lost.atlas.json: picture"));
    EXPECT_THAT(Testing::LoadError([&] { store.LoadNow<SpriteAtlas>("Atlases/Fake"); }),
                HasSubstr("Fake.png: not a PNG or JPEG picture"))
        << "a picture decoded later is still measured at the load";
}

TEST_F(SpriteAtlasTest, AnImageOfAnAtlasNotLoadedAsksForItOnceAndTakesItWhenItComes) {
    std::vector<std::string> requests;
    SpriteAtlasManager::Provide answer;
    SpriteAtlasManager& atlases = SpriteAtlasManager::Current();
    atlases.AtlasRequested().Subscribe(
        [&](const std::string& tag, const SpriteAtlasManager::Provide& provide) {
            requests.push_back(tag);
            answer = provide;
        });
    UiImage& first = Panel("First", 0, 0, 10, 10);
    UiImage& second = Panel("Second", 0, 0, 10, 10);
    UiImage& gone = Panel("Gone", 0, 0, 10, 10);
    first.SetAtlasSprite("Dialog", "Button");
    second.SetAtlasSprite("Dialog", "Close");
    gone.SetAtlasSprite("Dialog", "Button");
    SceneObject::DestroyImmediate(gone.Owner());
    EXPECT_THAT(requests, ElementsAre("Dialog"));
    EXPECT_EQ(first.ActiveSprite(), nullptr);

    content.Write("Atlases/Dialog.png", Png(64, 32));
    content.Write("Atlases/Dialog.atlas.json", R"({"picture": "Dialog.png", "sprites": [
        {"name": "Button", "rect": [0, 0, 32, 16]}, {"name": "Close", "rect": [32, 0, 8, 8]}]})");
    answer(store.LoadNow<SpriteAtlas>("Atlases/Dialog").Result());
    ASSERT_NE(first.ActiveSprite(), nullptr);
    EXPECT_EQ(first.ActiveSprite()->name, "Button");
    EXPECT_EQ(second.ActiveSprite()->name, "Close");
    EXPECT_EQ(first.PreferredWidth(), 32) << "the layout hears of the new sprite";

    UiImage& later = Panel("Later", 0, 0, 10, 10);
    later.SetAtlasSprite("Dialog", "Close");
    EXPECT_EQ(later.ActiveSprite()->name, "Close") << "registered now: no second request";
    EXPECT_THAT(requests, ElementsAre("Dialog"));
}

TEST_F(SpriteAtlasTest, ASpriteSwapButtonShowsTheSpriteOfEachState) {
    for (const char* name : {"Kit/Up", "Kit/Down", "Kit/Off"})
        content.Write(name + std::string(".png"), Png(4, 4));
    UiImage& face = Panel("Face", 100, 100, 200, 100);
    face.SetSpriteAddress("Kit/Up");
    Button& button = face.Owner().AddComponent<Button>();
    button.transition = Selectable::Transition::SpriteSwap;
    button.spriteState.pressedSprite.SetAddress("Kit/Down");
    button.spriteState.disabledSprite.SetAddress("Kit/Off");
    rig.Frame();
    EXPECT_EQ(face.ActiveSprite()->name, "Up");
    Press({150, 150});
    EXPECT_EQ(face.ActiveSprite()->name, "Down");
    Release({150, 150});
    EXPECT_EQ(face.ActiveSprite()->name, "Up") << "no highlighted sprite: its own";
    button.SetInteractable(false);
    EXPECT_EQ(face.ActiveSprite()->name, "Off");
}

TEST_F(SpriteAtlasTest, WidgetsLoadFromTemplatesByTheirShortNames) {
    content.Write("Kit/Panel.png", Png(48, 32));
    content.Write("Kit/Panel.sprite.json", R"({"border": [8, 8, 8, 8]})");
    content.Write("Dialogs/Ok.json", R"({
        "transform": {"type": "LayoutRect", "sizeDelta": [300, 120], "anchorMin": [0, 0],
                      "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [100, 100]},
        "components": [
            {"type": "UiImage", "sprite": "Kit/Panel", "imageType": "Sliced"},
            {"type": "Button", "colors": {"pressedColor": "#808080", "fadeDuration": 0}}
        ],
        "children": [{"name": "Label",
                      "transform": {"type": "LayoutRect", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                    "sizeDelta": [0, 0]},
                      "components": [{"type": "Text", "text": "OK", "alignment": "MiddleCenter",
                                      "fontSize": 48, "raycastTarget": false}]}]
    })");
    SceneObject& ok = Instantiate("Dialogs/Ok", &canvasObject->GetTransform());
    auto* image = ok.GetComponent<UiImage>();
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->ActiveSprite(), nullptr);
    EXPECT_EQ(image->ActiveSprite()->border, glm::vec4(8));
    UiMesh mesh;
    image->PopulateMesh(mesh);
    EXPECT_EQ(mesh.QuadCount(), 9u);
    int clicks = 0;
    ok.GetComponent<Button>()->OnClick().Subscribe([&] { ++clicks; });
    Tap({150, 150});
    EXPECT_EQ(clicks, 1) << "the label takes no touches; the button under it does";
    EXPECT_EQ(ok.GetComponent<Button>()->colors.pressedColor,
              (Color{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}));
}

}  // namespace
