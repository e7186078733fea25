/*
 * Runs the start-up as two sequential coroutines, in which each awaited step holds back those
 * below it. Crash reporting and the remote fetch are started without being awaited and overlap the
 * later steps. Nothing is undone on failure: services started before the failing step stay
 * started. The second coroutine relies on the first, whose services and exception handler it uses.
 */
#include "orvenna/game-framework/GFSetupService.h"

#include <memory>
#include <utility>

#include "engine/tween/TweenManager.h"
#include "orvenna/av/AudioLoader.h"
#include "orvenna/av/AudioService.h"
#include "orvenna/base/Debug.h"
#include "orvenna/base/DefaultOVExceptionHandler.h"
#include "orvenna/base/OVException.h"
#include "orvenna/base/ProtobufService.h"
#include "orvenna/game-framework/GFAddressRegistryService.h"
#include "orvenna/game-framework/GFAdsService.h"
#include "orvenna/game-framework/GFAnalyticsService.h"
#include "orvenna/game-framework/GFAppUpdateService.h"
#include "orvenna/game-framework/GFDebugService.h"
#include "orvenna/game-framework/GFDialogService.h"
#include "orvenna/game-framework/GFNotificationService.h"
#include "orvenna/game-framework/GFOVExceptionHandler.h"
#include "orvenna/game-framework/GFRemoteConfigService.h"
#include "orvenna/game-framework/GFSpriteAtlasService.h"
#include "orvenna/game-framework/RequireService.h"
#include "orvenna/house-ads/ClipVideoAdsService.h"
#include "orvenna/localize/LocalizationService.h"
#include "orvenna/sentry/SentryService.h"
#include "orvenna/view/scenes/SceneService.h"
#include "orvenna/view/ui/DialogService.h"

namespace Orvenna::GameFramework {

Engine::Task<> GFSetupService::SetupAppBootstrapAsync() {
    Base::OVException::SetIsHandlerAutoDisposed(true);
    // Installed before any service starts, so a failure in a later step or in a forgotten task
    // already finds a handler.
    Base::OVException::SetHandler(std::make_shared<Base::DefaultOVExceptionHandler>());
    // Forgotten so that start-up does not wait for crash reporting, and its failure does not end
    // the set-up.
    RequireService<Sentry::SentryService>().InitializeAsync({}, true).Forget();
    Engine::TweenManager::Current().Initialize(Engine::TweenSettings{
        .recycleAllByDefault = false,
        .useSafeMode = true,
        .logBehaviour = Engine::TweenLogBehaviour::Default,
    });
    RequireService<Protobuf::ProtobufService>().Initialize(
        std::make_shared<Protobuf::DefaultProtobufLoader>());
    auto& audio = RequireService<AV::AudioService>();
    // The loader has to be in place before the clips are preloaded through it.
    co_await audio.InitializeAsync(std::make_shared<AV::DefaultAudioLoader>());
    co_await audio.PreloadAllAudiosAsync();
    RequireService<View::Scenes::SceneService>().Initialize(nullptr);
    RequireService<View::UI::DialogService>().Initialize(nullptr);
    co_await RequireService<Localize::LocalizationService>().InitializeAsync();
    co_await RequireService<GFSpriteAtlasService>().InitializeAsync();
    RequireService<GFAddressRegistryService>().Initialize();
    auto& remoteConfig = RequireService<GFRemoteConfigService>();
    remoteConfig.Initialize();
    // Returns at once, so the debug pages below may be set up before the fetched values arrive.
    remoteConfig.Fetch();
    co_await RequireService<GFDebugService>().InitailzieAsync();
}

Engine::Task<bool> GFSetupService::SetupAppTitleAsync(std::string /*applicationIdentifier*/,
                                                      bool useGFOVExceptionHandler) {
    // Either condition is enough: a debug build gets the dialog-showing handler even when the
    // argument is false. Otherwise the default handler from the bootstrap stays.
    if (useGFOVExceptionHandler || Debug::isDebugBuild()) {
        Base::OVException::SetHandler(std::make_shared<GFOVExceptionHandler>());
    }
    // Loaded ahead of the first dialog flow below, as the dialog atlas is among them.
    co_await RequireService<GFSpriteAtlasService>().PreloadAtlasesAsync();
    RequireService<GFNotificationService>().Initialize();
    auto& dialogs = RequireService<GFDialogService>();
    // Analytics, house ads and ads are initialised below these two awaits, so none of them starts
    // until the consent and terms flows have completed. A new step that depends on the user's
    // answer belongs after them.
    co_await dialogs.ShowGDPRDialogIfNeededAsync();
    co_await dialogs.ShowTermOfUseDialogIfNeededAsync();
    RequireService<GFAnalyticsService>().Initialize();
    co_await RequireService<HouseAds::ClipVideoAdsService>().InitializeAsync();
    RequireService<GFAdsService>().Initialize();
    co_await RequireService<GFAppUpdateService>().InitializeAppUpdateAsync();
    co_return true;
}

}  // namespace Orvenna::GameFramework
