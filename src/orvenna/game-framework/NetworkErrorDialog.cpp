/*
 * Keeps a dialog coming back for as long as the device is offline. ShowWhileOfflineAsync loops
 * over showing and closing, while Close, which the OK button calls, runs the closing on its own
 * and destroys the dialog once the network is back. Both work on the same dialog object, so it has
 * to outlive a close made while still offline.
 */
#include "orvenna/game-framework/NetworkErrorDialog.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/net/Reachability.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(Orvenna::GameFramework::NetworkErrorDialog);

namespace Orvenna::GameFramework {

bool NetworkErrorDialog::IsConnected() {
    return Engine::Reachability::Current().IsOnline();
}

void NetworkErrorDialog::Awake() {
    Dialog::Awake();
    // Without this a close would destroy the dialog, and the loop could not show it again.
    SetAutoDestroyOnClosed(false);
    if (Engine::Button* ok = okButton.Get()) ok->OnClick().Subscribe([this] { Close(); });
}

void NetworkErrorDialog::DescribeFields(Engine::FieldVisitor& fields) {
    Dialog::DescribeFields(fields);
    fields.Field("okButton", okButton);
}

void NetworkErrorDialog::Close() {
    CloseAndDestroyIfOnline().Forget();
}

Engine::Task<> NetworkErrorDialog::CloseAndDestroyIfOnline() {
    co_await CloseAsync(View::UI::DialogCompletionTiming::ClosingFinished);
    if (IsConnected()) DestroySelf();
}

Engine::Task<bool> NetworkErrorDialog::ShowWhileOffline(Engine::CancellationToken ct) {
    co_return co_await ShowWhileOfflineAsync(ct);
}

Engine::Task<bool> NetworkErrorDialog::ShowWhileOfflineAsync(Engine::CancellationToken ct) {
    if (IsConnected()) {
        DestroySelf();
        co_return true;
    }
    while (!IsConnected()) {
        // Joins the caller's token with the dialog's own, so either of them ends the wait below.
        auto linked = Engine::CancellationTokenSource::CreateLinked({ct, DestroyToken()});
        bool shown = false;
        try {
            // The wait for the close also ends, with false, when the token is cancelled.
            shown = co_await ShowAsync(View::UI::DialogCompletionTiming::ClosingFinished,
                                       linked.Token());
        } catch (...) {
            shown = false;
        }
        // A showing that threw also lands here, so an error ends the loop instead of repeating it.
        if (linked.IsCancellationRequested() || !shown) co_return IsConnected();
    }
    co_return true;
}

}  // namespace Orvenna::GameFramework
