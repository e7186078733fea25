/*
 * Asks the consent question and turns a button press into one boolean. GDPRDialog publishes its
 * buttons as two observables, one for the answer and one for the policy page. GDPRConfirmer loads
 * the dialog through DialogConfirmer, feeds the answer into the shared completion source and sends
 * the policy button to PrivacySettingsService.
 */
#include "orvenna/privacy/view/GDPRDialog.h"

#include "engine/assets/ComponentRegistry.h"
#include "orvenna/privacy/PrivacySettingsService.h"
#include "orvenna/privacy/view/DialogConfirmer.h"
#include "orvenna/view/ui/DialogSignals.h"

namespace Orvenna::Privacy::View {

using Orvenna::View::UI::ListenClick;

void GDPRDialog::Awake() {
    Dialog::Awake();
    SetIsOutsideTouchCloseEnabled(false);
    SetIsAndroidBackKeyEnabled(false);
    if (consentButton) ListenClick(*consentButton, [this] { OnConsent(); }).AddTo(*this);
    if (dontConsentButton)
        ListenClick(*dontConsentButton, [this] { OnDontConsent(); }).AddTo(*this);
    if (privacyPolicyButton)
        ListenClick(*privacyPolicyButton, [this] {
            onPrivacyPolicyClicked_.OnNext({});
        }).AddTo(*this);
}

void GDPRDialog::OnConsent() {
    // Must come before Close(): closing answers false and the first answer wins, so with the two
    // swapped a consent could be recorded as a refusal.
    onConsentClicked_.OnNext(true);
    Close();
}

void GDPRDialog::OnDontConsent() {
    onConsentClicked_.OnNext(false);
    Close();
}

void GDPRDialog::DescribeFields(Engine::FieldVisitor& fields) {
    Dialog::DescribeFields(fields);
    fields.Field("consentButton", consentButton);
    fields.Field("dontConsentButton", dontConsentButton);
    fields.Field("privacyPolicyButton", privacyPolicyButton);
}

Engine::Task<bool> GDPRConfirmer::ConfirmAsync() {
    co_return co_await DialogConfirmer::ConfirmAsync<GDPRDialog>(
        // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): not a coroutine
        false, [](GDPRDialog& dialog, Engine::TaskCompletionSource<bool> answer) {
            // Holds only the answer source and no reference to the dialog, so it is detached
            // instead of being tied to the dialog's lifetime.
            dialog.OnConsentClickedAsObservable()
                .Subscribe([answer](bool yes) mutable { answer.TrySetResult(yes); })
                .Detach();
            dialog.OnPrivacyPolicyClickedAsObservable()
                .Subscribe([](Engine::Unit) {
                    Base::Service::ServiceLocator::Get<PrivacySettingsService>()
                        ->OpenPrivacyPolicyPage();
                })
                .AddTo(dialog);
        });
}

}  // namespace Orvenna::Privacy::View

ENGINE_REGISTER_COMPONENT(Orvenna::Privacy::View::GDPRDialog);
