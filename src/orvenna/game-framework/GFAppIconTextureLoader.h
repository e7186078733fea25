#pragma once

#include <memory>
#include <string>

#include "orvenna/view/ui/TextureLoaderExtensions.h"

namespace Orvenna::GameFramework {

// Loads the application's icon for a dialog that shows it.
class GFAppIconTextureLoader : public View::IIconTextureLoader {
public:
    static constexpr const char* IconTextureAddressDefault = "System/Textures/AppIcon";

    std::string IconTextureAddress() const override { return iconTextureAddress_; }
    void SetIconTextureAddress(std::string address) override {
        iconTextureAddress_ = std::move(address);
    }
    std::shared_ptr<Engine::Texture> IconTexture() const override { return iconTexture_; }

    // An empty address loads nothing and leaves no texture; a failed load fails the task.
    Engine::Task<> LoadAssetsAsync(Engine::CancellationToken ct) override;
    void UnlaodAssets() override;

private:
    std::string iconTextureAddress_ = IconTextureAddressDefault;
    std::shared_ptr<Engine::Texture> iconTexture_;
};

}  // namespace Orvenna::GameFramework
