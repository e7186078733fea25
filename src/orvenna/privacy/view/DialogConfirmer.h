#pragma once

#include <functional>

#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/reactive/Lifetime.h"
#include "engine/scene/Handle.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/view/ui/DialogService.h"

namespace Orvenna::Privacy::View {

// The one pattern of every confirmer: load the dialog of class D; no dialog answers false.
// Closing (when it starts) answers `closingAnswer`, the dialog's destruction false; the first
// answer wins. `wire` connects the dialog's own controls and texts before it is shown, and may
// answer through the source it is given.
class DialogConfirmer {
public:
    template <class D>
    using Wiring = std::function<void(D& dialog, Engine::TaskCompletionSource<bool> answer)>;

    template <class D>
    static Engine::Task<bool> ConfirmAsync(bool closingAnswer, Wiring<D> wire) {
        auto* dialogs = Base::Service::ServiceLocator::Get<Orvenna::View::UI::DialogService>();
        Engine::Handle<D> dialog = co_await dialogs->template LoadDialogAsync<D>();
        if (!dialog) co_return false;
        Engine::TaskCompletionSource<bool> answer;
        dialog->OnClosedAsObservable()
            .Subscribe(
                [answer, closingAnswer](auto) mutable { answer.TrySetResult(closingAnswer); })
            .AddTo(*dialog);
        // Ends with the destruction's own report, so it outlives the dialog's subscriptions.
        Engine::OnDestroyAsObservable(*dialog)
            .Subscribe([answer](Engine::Unit) mutable { answer.TrySetResult(false); })
            .Detach();
        if (wire) wire(*dialog, answer);
        dialog->Show();
        co_return co_await answer.GetTask();
    }
};

}  // namespace Orvenna::Privacy::View
