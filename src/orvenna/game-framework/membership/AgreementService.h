#pragma once

#include <memory>
#include <string>

#include "engine/async/Task.h"
#include "engine/reactive/Subject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "orvenna/base/Service.h"
#include "orvenna/game-framework/IconTextureLoader.h"
#include "orvenna/game-framework/membership/AgreementSettings.h"
#include "orvenna/privacy/IConfirmer.h"
#include "orvenna/privacy/IConsenter.h"
#include "orvenna/view/ui/Dialog.h"

namespace Orvenna::GameFramework {

// The player's acceptance of the terms of use, asked once and kept in the settings store; and
// the terms and privacy pages.
class AgreementService : public Base::Service::Service<AgreementService>,
                         public Privacy::IConsenter<bool> {
public:
    AgreementService();

    const std::string& AppIconTextureAddress() const { return appIconTextureAddress_; }
    void SetAppIconTextureAddress(std::string address) {
        appIconTextureAddress_ = std::move(address);
    }
    const TermsOfUseSettings& GetTermsOfUseSettings() const { return termsOfUseSettings_; }
    const std::string& PaymentServicesActUrl() const { return paymentServicesActUrl_; }
    const std::string& SpecifiedCommercialTransactionActUrl() const {
        return specifiedCommercialTransactionActUrl_;
    }

    // Whether the agreement is stored.
    bool GetState();
    bool Canceled() const override { return canceled_; }
    void SetCanceled(bool canceled) override { canceled_ = canceled; }
    bool Needed() override { return !GetState(); }
    bool Truthy() override { return GetState(); }
    void Consent() override;
    bool Consented() override { return GetState(); }

    // Asks through the confirmer when no agreement is stored; a yes stores it, anything else
    // leaves Canceled set. Throws ArgumentNullException for a null confirmer.
    virtual Engine::Task<> ConfirmAsync(std::shared_ptr<Privacy::IAgreementConfirmer> confirmer);

    void OpenTermsOfServicePage();
    void OpenPrivacyPolicyPage();

private:
    std::string appIconTextureAddress_;
    bool canceled_ = false;
    TermsOfUseSettings termsOfUseSettings_;
    std::string paymentServicesActUrl_;
    std::string specifiedCommercialTransactionActUrl_;
};

// Loads the application's icon from an address given later.
class AppIconTextureLoader : public IconTextureLoader<> {};
class AgreementAssetsLoader final : public AppIconTextureLoader {};

// Shows AgreementDialog with the application's icon, when the title asks for the agreement.
class AgreementConfirmer final : public Privacy::IAgreementConfirmer {
public:
    AgreementConfirmer();

    void SetAppIconTextureAddress(std::string address) override;
    // True only when the player pressed the accept button. False at once, showing nothing,
    // while AgreementSettings is off or when no dialog can be loaded; false when the dialog
    // closes or goes away otherwise.
    Engine::Task<bool> ConfirmAsync() override;

    const std::shared_ptr<View::IIconTextureLoader>& IconTextureLoader() const {
        return iconTextureLoader_;
    }

private:
    std::shared_ptr<View::IIconTextureLoader> iconTextureLoader_;
};

// The terms of use to accept: the application's icon, an accept button and optional links.
// Neither the back key nor a touch outside closes it.
class AgreementDialog : public View::UI::Dialog, public View::IAppIconTextureApplier {
public:
    // Nothing changes without a texture.
    void ApplyTexture(std::shared_ptr<Engine::Texture> texture) override;
    Engine::Observable<Engine::Unit> OnConsentClickedAsObservable() const {
        return onConsentClicked_.AsObservable();
    }
    // The clicks of a link button; null when the template has no such button.
    Engine::Signal<>* OnTermsOfServiceClickedAsObservable() const;
    Engine::Signal<>* OnPrivacyPolicyClickedAsObservable() const;
    Engine::Signal<>* OnPaymentServicesActClickedAsObservable() const;
    Engine::Signal<>* OnSpecifiedCommercialTransactionActClickedAsObservable() const;

    Engine::RawImage* IconImage() const { return iconImage.Get(); }

    void DescribeFields(Engine::FieldVisitor& fields) override;

protected:
    void Awake() override;
    // Tells of the consent, then closes: the consent arrives first.
    void OnConsent();

    Engine::Handle<Engine::RawImage> iconImage;
    Engine::Handle<Engine::Button> consentButton;
    Engine::Handle<Engine::Button> termsOfServiceButton;
    Engine::Handle<Engine::Button> privacyPolicyButton;
    Engine::Handle<Engine::Button> paymentServicesActButton;
    Engine::Handle<Engine::Button> specifiedCommercialTransactionActButton;

private:
    Engine::Subject<Engine::Unit> onConsentClicked_;
};

}  // namespace Orvenna::GameFramework
