// Loaders for sprites (a picture plus optional side data) and sprite atlases (a data file naming
// its picture and the sprites cut from it).

#include <fmt/format.h>

#include "engine/assets/AssetStore.h"
#include "engine/assets/JsonFieldReader.h"
#include "engine/core/Exception.h"
#include "engine/render/Texture.h"
#include "engine/ui/SpriteAtlas.h"

namespace Engine {
namespace {

struct SpriteData : FieldList {
    std::string name;
    glm::vec4 rect{0};    // x, y, width, height in pixels from the lower left; 0 size: all
    glm::vec4 border{0};  // left, bottom, right, top
    glm::vec2 pivot{0.5f};
    void DescribeFields(FieldVisitor& fields) override {
        fields.Field("name", name);
        fields.Field("rect", rect);
        fields.Field("border", border);
        fields.Field("pivot", pivot);
    }
};

struct AtlasData : FieldList {
    std::string tag;
    std::string picture;  // relative to the data file's folder
    std::vector<SpriteData> sprites;
    void DescribeFields(FieldVisitor& fields) override {
        fields.Field("tag", tag);
        fields.Field("picture", picture);
        fields.Field("sprites", sprites);
    }
};

std::shared_ptr<Texture> Picture(const std::filesystem::path& path) {
    return Texture::FromFile(path.string());
}

// An atlas is loaded ahead for all the screens that may show it, and one that never shows (the
// flags of the country picker, in a race) should neither hold nor even decode its picture: it is
// measured now and decoded when an image first draws one of its sprites.
std::shared_ptr<Texture> PictureWhenUsed(const std::filesystem::path& path) {
    return Texture::FromFileWhenUsed(path.string());
}

glm::vec2 SizeOf(const Texture& texture) {
    return {static_cast<float>(texture.Width()), static_cast<float>(texture.Height())};
}

// Checks a sprite's rectangle and border against its picture; `where` names the file and field.
void Check(const Sprite& sprite, const std::string& where) {
    const glm::vec4 r = sprite.rect;
    if (r.x < 0 || r.y < 0 || r.z <= 0 || r.w <= 0 || r.x + r.z > sprite.textureSize.x ||
        r.y + r.w > sprite.textureSize.y) {
        throw LoadException(
            fmt::format("{}rect: [{}, {}, {}, {}] is not inside the {} x {} picture", where, r.x,
                        r.y, r.z, r.w, sprite.textureSize.x, sprite.textureSize.y));
    }
    const glm::vec4 b = sprite.border;
    if (b.x < 0 || b.y < 0 || b.z < 0 || b.w < 0 || b.x + b.z > r.z || b.y + b.w > r.w)
        throw LoadException(fmt::format("{}border: the borders overlap or are negative", where));
}

Sprite MakeSprite(const SpriteData& data, glm::vec2 pictureSize,
                  const std::shared_ptr<Texture>& texture) {
    Sprite sprite;
    sprite.name = data.name;
    sprite.texture = texture;
    sprite.textureSize = pictureSize;
    sprite.rect = data.rect.z > 0 || data.rect.w > 0
                      ? data.rect
                      : glm::vec4(0, 0, pictureSize.x, pictureSize.y);
    sprite.border = data.border;
    sprite.pivot = data.pivot;
    return sprite;
}

std::shared_ptr<Sprite> LoadSprite(const AssetFile& file) {
    const std::shared_ptr<Texture> texture = Picture(file.path);
    SpriteData data;
    auto side = file.path;
    side.replace_extension(".sprite.json");
    const std::string sideName = file.address + ".sprite.json";
    // A picture made by the build lies in another root than its hand-written side data.
    if (!std::filesystem::is_regular_file(side)) {
        for (const auto& root : AssetStore::Current().Roots()) {
            if (std::filesystem::is_regular_file(root / sideName)) {
                side = root / sideName;
                break;
            }
        }
    }
    if (std::filesystem::is_regular_file(side)) {
        AssetFile sideFile{file.address, sideName, side};
        ReadJsonFields(sideFile.ReadAll(), data, sideName);
    }
    if (data.name.empty()) data.name = file.path.stem().string();
    auto sprite = std::make_shared<Sprite>(MakeSprite(data, SizeOf(*texture), texture));
    Check(*sprite, sideName + ": ");
    return sprite;
}

std::shared_ptr<SpriteAtlas> LoadAtlas(const AssetFile& file) {
    AtlasData data;
    ReadJsonFields(file.ReadAll(), data, file.name);
    if (data.picture.empty()) throw LoadException(fmt::format("{}: picture: missing", file.name));
    auto picture = file.path.parent_path() / data.picture;
    // A picture made by the build lies in another root than the hand-written atlas data.
    const auto folder = std::filesystem::path(file.address).parent_path();
    for (const auto& root : AssetStore::Current().Roots()) {
        if (std::filesystem::is_regular_file(picture)) break;
        picture = root / folder / data.picture;
    }
    if (!std::filesystem::is_regular_file(picture)) {
        throw LoadException(
            fmt::format("{}: picture: no file '{}' beside the atlas", file.name, data.picture));
    }
    const std::shared_ptr<Texture> texture = PictureWhenUsed(picture);
    const glm::vec2 size = SizeOf(*texture);
    std::vector<std::shared_ptr<const Sprite>> sprites;
    for (std::size_t i = 0; i < data.sprites.size(); ++i) {
        const std::string where = fmt::format("{}: sprites/{}/", file.name, i);
        if (data.sprites[i].name.empty()) throw LoadException(where + "name: missing");
        for (const auto& other : sprites) {
            if (other->name == data.sprites[i].name)
                throw LoadException(fmt::format("{}name: '{}' twice", where, other->name));
        }
        auto sprite = std::make_shared<Sprite>(MakeSprite(data.sprites[i], size, texture));
        Check(*sprite, where);
        sprites.push_back(std::move(sprite));
    }
    std::string tag = data.tag;
    if (tag.empty()) {
        const auto slash = file.address.rfind('/');
        tag = slash == std::string::npos ? file.address : file.address.substr(slash + 1);
    }
    return std::make_shared<SpriteAtlas>(std::move(tag), std::move(sprites));
}

}  // namespace
}  // namespace Engine

ENGINE_REGISTER_ASSET_LOADER(Engine::Sprite, Engine::LoadSprite, ".png", ".jpg");
ENGINE_REGISTER_ASSET_LOADER(Engine::SpriteAtlas, Engine::LoadAtlas, ".atlas.json");
