#pragma once

#include "engine/reactive/Subject.h"
#include "engine/reactive/Unit.h"
#include "orvenna/privacy/IConfirmer.h"
#include "orvenna/view/ui/Dialog.h"

namespace Engine {
class Button;
}

namespace Orvenna::Privacy::View {

// The consent question: Allow and Don't Allow, side by side and alike, and the privacy policy.
// Neither a touch outside nor the back key leaves it; each answer closes it.
class GDPRDialog : public Orvenna::View::UI::Dialog {
public:
    Engine::Subject<bool>& OnConsentClicked() { return onConsentClicked_; }
    Engine::Observable<bool> OnConsentClickedAsObservable() const {
        return onConsentClicked_.AsObservable();
    }
    Engine::Observable<Engine::Unit> OnPrivacyPolicyClickedAsObservable() const {
        return onPrivacyPolicyClicked_.AsObservable();
    }
    void DescribeFields(Engine::FieldVisitor& fields) override;

protected:
    void Awake() override;
    void OnConsent();
    void OnDontConsent();

    Engine::Handle<Engine::Button> consentButton;
    Engine::Handle<Engine::Button> dontConsentButton;
    Engine::Handle<Engine::Button> privacyPolicyButton;

private:
    Engine::Subject<bool> onConsentClicked_;
    Engine::Subject<Engine::Unit> onPrivacyPolicyClicked_;
};

class GDPRConfirmer : public IGDPRConfirmer {
public:
    // Consent gives true, Don't Allow false; the privacy-policy button opens the maker's page and
    // leaves the question open.
    Engine::Task<bool> ConfirmAsync() override;
};

}  // namespace Orvenna::Privacy::View
