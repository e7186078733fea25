#pragma once

#include <string>

#include "orvenna/base/Service.h"
#include "orvenna/game-framework/GFAppIconTextureLoader.h"

namespace Orvenna::GameFramework {

// Hands the application icon's address to the dialogs that show it and tells the sprite atlas
// service where the framework's three atlases lie in the framework's packages. Works once a run;
// run it after the sprite atlas service is initialised, which its redirections need.
class GFAddressRegistryService : public Base::Service::Service<GFAddressRegistryService> {
public:
    static constexpr const char* DialogAtlasAddress =
        "Packages/com.orvenna.view/Runtime/Atlases/AutoRegistered/Dialog";
    static constexpr const char* LocaleAtlasAddress =
        "Packages/com.orvenna.localize.view/Runtime/Atlases/AutoRegistered/Locale";
    static constexpr const char* GameListAtlasAddress =
        "Packages/com.orvenna.house-ads.view/Runtime/Atlases/AutoRegistered/GameList";

    // Gives the update dialog's icon loader, the terms service and the review service
    // AppIconTextureAddress(), sets the atlas service's
    // address format to AtlasAddressFormat() and redirects the keys Dialog, Locale and GameList
    // to the addresses above. A second call does nothing. Throws InvalidOperationException while
    // the atlas service is not initialised.
    void Initialize();
    bool IsInitialized() const { return isInitialized_; }

    // The address of the application's icon that the icon dialogs load.
    std::string AppIconTextureAddress() const { return appIconTextureLoader_.IconTextureAddress(); }
    // "{0}": an atlas key is its own address.
    const std::string& AtlasAddressFormat() const { return atlasAddressFormat_; }

private:
    std::string AtlasAddress(const char* key) const;

    GFAppIconTextureLoader appIconTextureLoader_;
    std::string atlasAddressFormat_ = "{0}";
    bool isInitialized_ = false;
};

}  // namespace Orvenna::GameFramework
