/*
 * Loads one texture from the web or from the asset store, depending on the form of the address,
 * and gives both results as a shared pointer. Callback-style downloads and asset handles are each
 * turned into an awaitable task, and a cancelled load makes the owning loader unload before the
 * error goes on.
 */
#include "orvenna/view/ui/TextureLoaderExtensions.h"

#include "engine/assets/AssetStore.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureDownload.h"
#include "orvenna/base/AssetLoadTaskExtensions.h"

namespace Orvenna::View {
namespace {

// The match is case-sensitive; an address without either prefix goes to the asset store.
bool IsWebAddress(const std::string& address) {
    return address.starts_with("http://") || address.starts_with("https://");
}

// The registration lives in the coroutine until the wait ends, so a cancellation can still
// complete it. The callbacks use the Try forms because either may come first, and the later one
// must change nothing.
Engine::Task<std::shared_ptr<Engine::Texture>> Download(std::string url,
                                                        Engine::CancellationToken ct) {
    Engine::TaskCompletionSource<std::shared_ptr<Engine::Texture>> done;
    // A cancelled download calls nothing: the token's own callback ends the wait.
    auto registration = ct.Register([done]() mutable { done.TrySetCanceled(); });
    Engine::DownloadTexture(
        std::move(url),
        [done](std::shared_ptr<Engine::Texture> texture, std::exception_ptr error) mutable {
            if (error) {
                done.TrySetException(error);
            } else {
                done.TrySetResult(std::move(texture));
            }
        },
        ct);
    co_return co_await done.GetTask();
}

Engine::Task<std::shared_ptr<Engine::Texture>> LoadAsset(std::string address,
                                                         Engine::CancellationToken ct) {
    // Shared so that the returned pointer can own the handle while pointing at the texture. When
    // the wait throws, the handle goes with the coroutine.
    auto handle = std::make_shared<Engine::AssetHandle<Engine::Texture>>(
        Engine::AssetStore::Current().Load<Engine::Texture>(address));
    Engine::Texture* texture = co_await AssetLoadTaskExtensions::ToTask(*handle, ct);
    // The pointer holds the load's handle, and with it the asset's use.
    co_return std::shared_ptr<Engine::Texture>(handle, texture);
}

}  // namespace

Engine::Task<std::shared_ptr<Engine::Texture>> TextureLoaderExtensions::LoadSingleTexture(
    // Safe: the loader awaits this at once from its own load, so it outlives the wait.
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
    IAssetsLoader& loader, std::string address, Engine::CancellationToken ct) {
    if (address.empty()) co_return nullptr;
    std::exception_ptr failure;
    std::shared_ptr<Engine::Texture> texture;
    try {
        texture = IsWebAddress(address) ? co_await Download(address, ct)
                                        : co_await LoadAsset(address, ct);
    } catch (...) {
        failure = std::current_exception();
    }
    // Cancellation unloads the loader's assets, other failures do not; both are thrown on to the
    // caller unchanged.
    if (failure) {
        if (Engine::IsCancellation(failure)) loader.UnlaodAssets();
        std::rethrow_exception(failure);
    }
    co_return texture;
}

// Empties just the caller's pointer; other copies keep the texture in use.
void TextureLoaderExtensions::UnlaodSingleTexture(IAssetsLoader&,
                                                  std::shared_ptr<Engine::Texture>& texture) {
    texture.reset();
}

}  // namespace Orvenna::View
