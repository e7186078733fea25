/*
 * Loads the one icon texture from the address set on the loader, keeps it in iconTexture_ and
 * later unloads that same texture.
 */
#include "orvenna/game-framework/GFAppIconTextureLoader.h"

namespace Orvenna::GameFramework {

Engine::Task<> GFAppIconTextureLoader::LoadAssetsAsync(Engine::CancellationToken ct) {
    iconTexture_ =
        co_await View::TextureLoaderExtensions::LoadSingleTexture(*this, iconTextureAddress_, ct);
}

void GFAppIconTextureLoader::UnlaodAssets() {
    View::TextureLoaderExtensions::UnlaodSingleTexture(*this, iconTexture_);
}

}  // namespace Orvenna::GameFramework
