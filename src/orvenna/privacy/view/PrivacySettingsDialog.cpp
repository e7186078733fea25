/*
 * Lets the user switch personal-data use and open two privacy pages, with the dialog itself
 * holding no policy logic. The dialog turns clicks into three observables, and
 * PrivacySettingsConfirmer subscribes the handler to them. In the other direction the handler
 * supplies the toggle's first state and the signal that unlocks the opt-out button. Closing by any
 * route answers true, since the confirmer passes true as its closing answer.
 */
#include "orvenna/privacy/view/PrivacySettingsDialog.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "orvenna/privacy/IPrivacySettingsHandler.h"
#include "orvenna/privacy/view/DialogConfirmer.h"
#include "orvenna/view/ui/DialogSignals.h"
#include "orvenna/view/ui/ToggleButton.h"

namespace Orvenna::Privacy::View {

using Orvenna::View::UI::ListenClick;

void PrivacySettingsDialog::Awake() {
    Dialog::Awake();
    // The opt-out page has no known address yet; the button stays disabled until the confirmer's
    // fetch subscription enables it.
    SetIsOptOutButtonEnabled(false);
    if (closeButton) ListenClick(*closeButton, [this] { Close(); }).AddTo(*this);
    if (optOutPageButton)
        ListenClick(*optOutPageButton, [this] { onOptOutPageRequested_.OnNext({}); }).AddTo(*this);
    if (privacyPolicyButton)
        ListenClick(*privacyPolicyButton, [this] {
            onPrivacyPageRequested_.OnNext({});
        }).AddTo(*this);
    if (personalDataToggleButton) {
        personalDataToggleButton->OnClickAsObservable()
            .Subscribe([this](bool isOn) { onPolicyChangingRequested_.OnNext(isOn); })
            .AddTo(*this);
    }
}

bool PrivacySettingsDialog::IsOptOutButtonEnabled() const {
    // A missing button reads as disabled, and the setter below ignores it.
    return optOutPageButton && optOutPageButton->interactable;
}

void PrivacySettingsDialog::SetIsOptOutButtonEnabled(bool value) {
    if (optOutPageButton) optOutPageButton->SetInteractable(value);
}

bool PrivacySettingsDialog::IsPersonalDataCollectable() const {
    // Without a toggle the answer is false, that is, not collectable.
    return personalDataToggleButton && personalDataToggleButton->IsOn();
}

void PrivacySettingsDialog::SetIsPersonalDataCollectable(bool value) {
    if (personalDataToggleButton) personalDataToggleButton->SetIsOn(value);
}

void PrivacySettingsDialog::DescribeFields(Engine::FieldVisitor& fields) {
    Dialog::DescribeFields(fields);
    fields.Field("closeButton", closeButton);
    fields.Field("optOutPageButton", optOutPageButton);
    fields.Field("privacyPolicyButton", privacyPolicyButton);
    fields.Field("personalDataToggleButton", personalDataToggleButton);
}

Engine::Task<bool> PrivacySettingsConfirmer::ConfirmAsync() {
    // The copy in the coroutine frame, and those in the lambdas, keep the handler alive while the
    // dialog is open, even if this confirmer is destroyed meanwhile.
    std::shared_ptr<IPrivacySettingsHandler> handler = handler_;
    if (!handler) co_return false;
    co_return co_await DialogConfirmer::ConfirmAsync<PrivacySettingsDialog>(
        // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): not a coroutine
        true, [handler](PrivacySettingsDialog& dialog, Engine::TaskCompletionSource<bool>) {
            dialog
                .OnOptOutPageRequestedAsObservable()
                // A callback, not a coroutine.
                // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
                .Subscribe([handler](Engine::Unit) { handler->HandleDataPrivacyPageURL(); })
                .AddTo(dialog);
            dialog
                .OnPrivacyPolicyPageRequestedAsObservable()
                // A callback, not a coroutine.
                // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
                .Subscribe([handler](Engine::Unit) { handler->HandleEnginePrivacyPolicyURL(); })
                .AddTo(dialog);
            dialog
                .OnPolicyChangingRequestedAsObservable()
                // A callback, not a coroutine.
                // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
                .Subscribe([handler](bool on) { handler->HandlePersoanlDataCollectionPolicy(on); })
                .AddTo(dialog);
            // The toggle shows the opposite of the opt-out: opted out gives off, not opted out
            // gives on. The subscription above already exists, so if this call makes the toggle
            // report a change, the handler gets back the state it has just given.
            dialog.SetIsPersonalDataCollectable(!handler->IsOptOutPersonalData());
            Engine::Handle<PrivacySettingsDialog> self(dialog);
            handler->OnDataPrivacyUrlFetchedAsObservable()
                .Subscribe([self](Engine::Unit) {
                    // The handler can outlive the dialog, so the handle is tested before the
                    // button is touched.
                    if (self) self->SetIsOptOutButtonEnabled(true);
                })
                .AddTo(dialog);
        });
}

}  // namespace Orvenna::Privacy::View

ENGINE_REGISTER_COMPONENT(Orvenna::Privacy::View::PrivacySettingsDialog);
