#pragma once

#include <memory>
#include <string>

#include "engine/async/Task.h"
#include "engine/core/CancellationToken.h"
#include "orvenna/view/ui/IAssetsLoader.h"

namespace Engine {
class Texture;
}

namespace Orvenna::View {

// A dialog's loader of one icon picture, by address.
class IIconTextureLoader : public IAssetsLoader {
public:
    virtual std::string IconTextureAddress() const = 0;
    virtual void SetIconTextureAddress(std::string address) = 0;
    // None before loading.
    virtual std::shared_ptr<Engine::Texture> IconTexture() const = 0;
};

// A view that shows a texture handed to it.
class ITextureApplier {
public:
    virtual ~ITextureApplier() = default;
    virtual void ApplyTexture(std::shared_ptr<Engine::Texture> texture) = 0;
};
// Marks a view whose texture is an icon.
class IIconTextureApplier : public ITextureApplier {};
// Marks a view whose icon is the application's own.
class IAppIconTextureApplier : public IIconTextureApplier {};

// Loading one texture for a dialog's asset loader. An address is an asset address, or an http or
// https web address, which is downloaded. The texture counts as used while the pointer (or a
// copy) lives; UnlaodSingleTexture lets go of it.
class TextureLoaderExtensions {
public:
    // An empty address completes at once with none and loads nothing. A cancelled wait calls
    // the loader's UnlaodAssets before the cancellation goes on; a failed load fails the task.
    // The loader must outlive the task: it is meant to be awaited from the loader's own load.
    static Engine::Task<std::shared_ptr<Engine::Texture>> LoadSingleTexture(
        IAssetsLoader& loader, std::string address, Engine::CancellationToken ct);
    static void UnlaodSingleTexture(IAssetsLoader& loader,
                                    std::shared_ptr<Engine::Texture>& texture);
};

}  // namespace Orvenna::View
