#include "orvenna/game-framework/GFAddressRegistryService.h"

#include <fmt/format.h>

#include "orvenna/base/ServiceLocator.h"
#include "orvenna/game-framework/GFSpriteAtlasService.h"
#include "orvenna/view/ui/SpriteAtlasService.h"

namespace Orvenna::GameFramework {

std::string GFAddressRegistryService::AtlasAddress(const char* key) const {
    return fmt::format(fmt::runtime(atlasAddressFormat_), key);
}

void GFAddressRegistryService::Initialize() {
    if (isInitialized_) return;
    auto* atlases = Base::Service::ServiceLocator::Get<View::UI::SpriteAtlasService>();
    if (!atlases || !atlases->IsInitalized()) {
        throw Engine::InvalidOperationException(
            "The address registry needs an initialised sprite atlas service.");
    }
    atlases->SetAddressFormat(atlasAddressFormat_);
    atlases->OverrideWithAddress(AtlasAddress(GFSpriteAtlasService::DialogAtlasKey),
                                 DialogAtlasAddress);
    atlases->OverrideWithAddress(AtlasAddress(GFSpriteAtlasService::LocaleAtlasKey),
                                 LocaleAtlasAddress);
    atlases->OverrideWithAddress(AtlasAddress(GFSpriteAtlasService::GameListAtlasKey),
                                 GameListAtlasAddress);
    isInitialized_ = true;
}

}  // namespace Orvenna::GameFramework
