/*
 * Asks the player to accept the terms and remembers the answer. The service keeps the state in the
 * settings store and passes the icon's address to a confirmer; the confirmer loads the dialog,
 * turns its accept button into a yes and leaves showing and closing to ShowIconDialogAsync.
 * Several handlers may settle the same completion source, and the first one wins, so the order in
 * which the dialog raises its events decides the answer.
 */
#include "orvenna/game-framework/membership/AgreementService.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/scene/Fields.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/game-framework/IconDialogFlow.h"
#include "orvenna/game-framework/RequireService.h"
#include "orvenna/privacy/ConsenterExtensions.h"
#include "orvenna/privacy/PrivacySettingsService.h"
#include "orvenna/settings/SettingsService.h"
#include "orvenna/view/ui/DialogService.h"
#include "platform/RunPlatform.h"

ENGINE_REGISTER_COMPONENT(Orvenna::GameFramework::AgreementDialog);

namespace Orvenna::GameFramework {

// Both addresses are put together once, here, so the site is the one the title's settings give
// when the service is constructed.
AgreementService::AgreementService()
    : paymentServicesActUrl_(TermsOfUseSettings::SiteUrl() + "/terms/fund_settlement_method/"),
      specifiedCommercialTransactionActUrl_(TermsOfUseSettings::SiteUrl() +
                                            "/terms/act_on_specified_commercial_transactions/") {}

bool AgreementService::GetState() {
    // Read from the store on each call, with a missing entry counting as not agreed.
    return RequireService<Settings::SettingsService>().GetBool(Settings::SettingsKey::Agreement,
                                                               false);
}

void AgreementService::Consent() {
    RequireService<Settings::SettingsService>().SetBool(Settings::SettingsKey::Agreement, true);
}

Engine::Task<> AgreementService::ConfirmAsync(
    std::shared_ptr<Privacy::IAgreementConfirmer> confirmer) {
    if (!confirmer) throw Engine::ArgumentNullException("The agreement confirmer is missing.");
    // Handed over on each call and before the asking starts, so an address set on the service
    // since the last call is the one the dialog loads.
    confirmer->SetAppIconTextureAddress(appIconTextureAddress_);
    co_await Privacy::ConsenterExtensions::ConfirmDefaultAsync<bool>(this, confirmer);
}

void AgreementService::OpenTermsOfServicePage() {
    Platform::OpenRunUrl(termsOfUseSettings_.GetTermsOfUseUrl());
}

void AgreementService::OpenPrivacyPolicyPage() {
    RequireService<Privacy::PrivacySettingsService>().OpenPrivacyPolicyPage();
}

AgreementConfirmer::AgreementConfirmer()
    : iconTextureLoader_(std::make_shared<AgreementAssetsLoader>()) {}

void AgreementConfirmer::SetAppIconTextureAddress(std::string address) {
    iconTextureLoader_->SetIconTextureAddress(std::move(address));
}

Engine::Task<bool> AgreementConfirmer::ConfirmAsync() {
    // The switch is read before anything is loaded, so a title that does not ask pays nothing for
    // the dialog.
    if (!AgreementSettings::Enabled()) co_return false;
    auto* dialogs = Base::Service::ServiceLocator::Get<View::UI::DialogService>();
    if (!dialogs) co_return false;
    Engine::Handle<AgreementDialog> dialog = co_await dialogs->LoadDialogAsync<AgreementDialog>();
    // The handle is tested before its first use, since loading may give no dialog.
    if (!dialog) co_return false;

    Engine::TaskCompletionSource<bool> done;
    // Subscribed before the dialog is shown, so no press can be missed. This handler is the only
    // one that settles true; those added by ShowIconDialogAsync settle false.
    dialog->OnConsentClickedAsObservable()
        .Subscribe([done](Engine::Unit) mutable { done.TrySetResult(true); })
        .AddTo(*dialog);
    co_return co_await ShowIconDialogAsync(dialog, iconTextureLoader_, done);
}

void AgreementDialog::Awake() {
    SetIsOutsideTouchCloseEnabled(false);
    SetIsAndroidBackKeyEnabled(false);
    Dialog::Awake();
    // The button is optional in the template; without one nothing is subscribed and OnConsent is
    // not reached from here.
    if (Engine::Button* consent = consentButton.Get())
        consent->OnClick().Subscribe([this] { OnConsent(); });
}

void AgreementDialog::OnConsent() {
    // Must come before Close: the closed event settles the confirmer's answer as false, and
    // whichever settles first stands, so closing first could turn a yes into a no.
    onConsentClicked_.OnNext({});
    Close();
}

void AgreementDialog::ApplyTexture(std::shared_ptr<Engine::Texture> texture) {
    // Either one missing leaves the image as it was, for instance when the icon's address is empty
    // and no texture was loaded.
    if (texture && iconImage) iconImage->SetTexture(std::move(texture));
}

namespace {

// Gives the address of the button's signal, so callers subscribe to the button itself; they must
// test for null, as a link button may be absent.
Engine::Signal<>* ClicksOf(const Engine::Handle<Engine::Button>& button) {
    Engine::Button* b = button.Get();
    return b ? &b->OnClick() : nullptr;
}

}  // namespace

Engine::Signal<>* AgreementDialog::OnTermsOfServiceClickedAsObservable() const {
    return ClicksOf(termsOfServiceButton);
}

Engine::Signal<>* AgreementDialog::OnPrivacyPolicyClickedAsObservable() const {
    return ClicksOf(privacyPolicyButton);
}

Engine::Signal<>* AgreementDialog::OnPaymentServicesActClickedAsObservable() const {
    return ClicksOf(paymentServicesActButton);
}

Engine::Signal<>* AgreementDialog::OnSpecifiedCommercialTransactionActClickedAsObservable() const {
    return ClicksOf(specifiedCommercialTransactionActButton);
}

void AgreementDialog::DescribeFields(Engine::FieldVisitor& fields) {
    Dialog::DescribeFields(fields);
    fields.Field("iconImage", iconImage);
    fields.Field("consentButton", consentButton);
    fields.Field("termsOfServiceButton", termsOfServiceButton);
    fields.Field("privacyPolicyButton", privacyPolicyButton);
    fields.Field("paymentServicesActButton", paymentServicesActButton);
    fields.Field("specifiedCommercialTransactionActButton",
                 specifiedCommercialTransactionActButton);
}

}  // namespace Orvenna::GameFramework
