#pragma once

#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/async/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/SpriteAtlas.h"

namespace Engine {
class UiImage;
}

namespace Orvenna::View::UI {

// A sprite inside an atlas: the atlas's address and the sprite's name in it.
struct AtlasedSpriteReference : Engine::FieldList {
    std::string atlas;
    std::string subObjectName;
    bool RuntimeKeyIsValid() const { return !atlas.empty(); }
    void DescribeFields(Engine::FieldVisitor& fields) override;
};

// Fills the image next to it with a sprite of an atlas when it is created, and fades the image
// in: through the sprite atlas service by default (shared, cached, redirected), or straight from
// the asset store when not `overridable`. An atlas the service holds already shows at once;
// otherwise the image fades in over AnimationDuration. Nothing loads when the component is
// disabled as its object first becomes active. A failed load leaves the image invisible and goes
// to the unobserved-task event; a component destroyed during its load leaves the image alone.
class AtlasedSpriteLoader : public Engine::Component {
public:
    static constexpr float AnimationDuration = 0.3f;

    Engine::Handle<Engine::UiImage> target;
    bool overridable = true;
    AtlasedSpriteReference assetReference;

    // The written name, else the reference's sprite name.
    std::string SpriteName() const;
    void SetSpriteName(std::string name);

    void Awake() override;
    void OnDestroy() override;
    void DescribeFields(Engine::FieldVisitor& fields) override;

private:
    Engine::Task<> LoadFromSpriteAtlasServiceAsync(Engine::CancellationToken token);
    Engine::Task<> LoadFromAssetReferenceAsync(Engine::CancellationToken token);
    void ReleaseHandleIfNeeded();

    Engine::AssetHandle<Engine::SpriteAtlas> handle_;
    std::string spriteName_;
};

}  // namespace Orvenna::View::UI
