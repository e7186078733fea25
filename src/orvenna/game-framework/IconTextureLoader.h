#pragma once

#include <memory>
#include <string>

#include "orvenna/view/ui/TextureLoaderExtensions.h"

namespace Orvenna::GameFramework {

// The one way the framework's dialogs load an icon: one texture from IconTextureAddress (an
// asset or web address; an empty one loads nothing and leaves no texture), kept until
// UnlaodAssets. `Interface` is the loader interface the dialog's owner asks for.
template <class Interface = View::IIconTextureLoader>
class IconTextureLoader : public Interface {
public:
    explicit IconTextureLoader(std::string address = {})
        : iconTextureAddress_(std::move(address)) {}

    std::string IconTextureAddress() const override { return iconTextureAddress_; }
    void SetIconTextureAddress(std::string address) override {
        iconTextureAddress_ = std::move(address);
    }
    std::shared_ptr<Engine::Texture> IconTexture() const override { return iconTexture_; }

    // A failed load fails the task and leaves no texture.
    Engine::Task<> LoadAssetsAsync(Engine::CancellationToken ct) override {
        iconTexture_ = co_await View::TextureLoaderExtensions::LoadSingleTexture(
            *this, iconTextureAddress_, ct);
    }
    void UnlaodAssets() override {
        View::TextureLoaderExtensions::UnlaodSingleTexture(*this, iconTexture_);
    }

private:
    std::string iconTextureAddress_;
    std::shared_ptr<Engine::Texture> iconTexture_;
};

}  // namespace Orvenna::GameFramework
