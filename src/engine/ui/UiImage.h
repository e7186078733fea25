#pragma once

#include <memory>
#include <string>

#include "engine/assets/AssetReference.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Sprite.h"

namespace Engine {

class SpriteAtlas;

// A sprite drawn in the rectangle, tinted by `color`. Without a sprite it is a plain rectangle of
// colour. The sprite comes, in order of precedence, from the override sprite, a sprite set in
// code, an atlas (by tag and sprite name, bound late through SpriteAtlasManager), or the address.
// Sizes are canvas units; a sprite pixel is one unit.
class UiImage : public Graphic, public LayoutElementSource {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // fillOrigin: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom,
    // 1 right, 2 top, 3 left.

    AssetReference<Sprite> sprite;
    std::string atlas;       // tag of the atlas that holds `spriteName`
    std::string spriteName;  // the sprite in `atlas`
    Type type = Type::Simple;
    // Sliced: draw the middle of the nine parts.
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1;  // 0 to 1
    bool fillClockwise = true;
    int fillOrigin = 0;
    // Simple and Filled: keep the sprite's shape, centred on the pivot's side, inside the rect.
    bool preserveAspect = false;

    // The sprite drawn now, or null.
    const Sprite* ActiveSprite() const;
    // A sprite from code; null goes back to the atlas or the address.
    void SetSprite(std::shared_ptr<const Sprite> value);
    void SetSpriteAddress(std::string address);
    // Binds to a sprite of an atlas; asks for the atlas when none of that tag is registered.
    void SetAtlasSprite(std::string atlasTag, std::string name);
    // Drawn in place of every other sprite while set (the sprite swap of a button, say).
    void SetOverrideSprite(std::shared_ptr<const Sprite> value);
    void SetType(Type value);
    void SetFillAmount(float amount);

    // Resizes the rectangle to the sprite's size.
    void SetNativeSize();

    void PopulateMesh(UiMesh& mesh) override;
    const Texture* MainTexture() const override;

    float MinWidth() const override { return 0; }
    float PreferredWidth() const override;
    float MinHeight() const override { return 0; }
    float PreferredHeight() const override;

    void OnEnable() override;
    void DescribeFields(FieldVisitor& fields) override;

private:
    void Changed();
    // Has the active sprite's picture decoded ahead when it was let go of (see Texture).
    void PrefetchPicture() const;
    void BindAtlas();
    void Simple(UiMesh& mesh, const LocalRect& rect, const Sprite* s) const;
    void Sliced(UiMesh& mesh, const LocalRect& rect, const Sprite& s, bool tiled) const;
    void Tiled(UiMesh& mesh, const LocalRect& rect, const Sprite& s) const;
    void Filled(UiMesh& mesh, const LocalRect& rect, const Sprite* s) const;
    LocalRect DrawingRect(const Sprite* s) const;

    std::shared_ptr<const Sprite> assigned_;
    std::shared_ptr<const Sprite> override_;
    std::shared_ptr<const Sprite> fromAtlas_;
    // Bumped on each atlas binding, so that a late answer for an older one is dropped.
    int atlasRequest_ = 0;
};

// A whole texture, or the part `uvRect` (x, y, width, height in 0..1) of it, drawn in the rect.
class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    glm::vec4 uvRect{0, 0, 1, 1};

    void SetTexture(std::shared_ptr<Texture> value);
    void SetUvRect(glm::vec4 value);
    void PopulateMesh(UiMesh& mesh) override;
    const Texture* MainTexture() const override { return texture.get(); }
    void DescribeFields(FieldVisitor& fields) override;
};

}  // namespace Engine
