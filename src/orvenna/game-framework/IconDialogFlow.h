#pragma once

#include <memory>

#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/scene/Handle.h"
#include "orvenna/view/ui/TextureLoaderExtensions.h"

namespace Orvenna::GameFramework {

// Shows a dialog that carries the application's icon and waits for its answer: `done` settles
// false when the dialog closes or goes before whoever else holds `done` settles it. The icon is
// applied once the dialog has loaded the loader's assets; it unloads them when it ends.
template <class D>
Engine::Task<bool> ShowIconDialogAsync(Engine::Handle<D> dialog,
                                       std::shared_ptr<View::IIconTextureLoader> loader,
                                       Engine::TaskCompletionSource<bool> done) {
    dialog
        ->OnClosedAsObservable()
        // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): not a coroutine
        .Subscribe([done](const auto&) mutable { done.TrySetResult(false); })
        .AddTo(*dialog);
    auto destroyed =
        dialog->DestroyToken().Register([done]() mutable { done.TrySetResult(false); });
    dialog->OnAssetsLoadedAsObservable()
        .Subscribe([dialog, loader](Engine::Unit) {
            if (dialog) dialog->ApplyTexture(loader->IconTexture());
        })
        .AddTo(*dialog);
    dialog->SetAssetsLoader(loader);
    dialog->Show();
    co_return co_await done.GetTask();
}

}  // namespace Orvenna::GameFramework
