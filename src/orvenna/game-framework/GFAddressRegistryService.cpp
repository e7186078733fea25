/*
 * Hands the application icon's address to the services whose dialogs show it, and the atlas
 * addresses to the sprite atlas service. The icon services are optional, but the sprite atlas
 * service must be present and initialised before Initialize runs.
 */
#include "orvenna/game-framework/GFAddressRegistryService.h"

#include <fmt/format.h>

#include "orvenna/base/ServiceLocator.h"
#include "orvenna/game-framework/AppUpdateService.h"
#include "orvenna/game-framework/GFSpriteAtlasService.h"
#include "orvenna/game-framework/membership/AgreementService.h"
#include "orvenna/game-framework/review/ReviewService.h"
#include "orvenna/view/ui/SpriteAtlasService.h"

namespace Orvenna::GameFramework {

// The format is a member, so fmt can check it only at run time and throws if it is malformed. A
// format "x/{}" with the key "y" gives "x/y".
std::string GFAddressRegistryService::AtlasAddress(const char* key) const {
    return fmt::format(fmt::runtime(atlasAddressFormat_), key);
}

void GFAddressRegistryService::Initialize() {
    if (isInitialized_) return;
    // The dialogs that show the application's icon load it from here: the update dialog, the
    // terms dialog and the review prompt.
    const std::string icon = AppIconTextureAddress();
    // A service that is not found is skipped; it does not receive the address later, as a
    // completed Initialize does not run again.
    if (auto* updates = Base::Service::ServiceLocator::Get<AppUpdateService>())
        updates->AssetsLoader()->SetIconTextureAddress(icon);
    if (auto* agreement = Base::Service::ServiceLocator::Get<AgreementService>())
        agreement->SetAppIconTextureAddress(icon);
    if (auto* review = Base::Service::ServiceLocator::Get<Review::ReviewService>())
        review->SetAppIconTextureAddress(icon);
    auto* atlases = Base::Service::ServiceLocator::Get<View::UI::SpriteAtlasService>();
    // On this exception isInitialized_ stays false, so a later call starts over and sets the icon
    // addresses again.
    if (!atlases || !atlases->IsInitalized()) {
        throw Engine::InvalidOperationException(
            "The address registry needs an initialised sprite atlas service.");
    }
    atlases->SetAddressFormat(atlasAddressFormat_);
    // The overrides are keyed by the full address, built from the same format the service was just
    // given; the two must stay in step.
    atlases->OverrideWithAddress(AtlasAddress(GFSpriteAtlasService::DialogAtlasKey),
                                 DialogAtlasAddress);
    atlases->OverrideWithAddress(AtlasAddress(GFSpriteAtlasService::LocaleAtlasKey),
                                 LocaleAtlasAddress);
    atlases->OverrideWithAddress(AtlasAddress(GFSpriteAtlasService::GameListAtlasKey),
                                 GameListAtlasAddress);
    isInitialized_ = true;
}

}  // namespace Orvenna::GameFramework
