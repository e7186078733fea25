#pragma once

#include <memory>

#include "engine/reactive/Subject.h"
#include "engine/reactive/Unit.h"
#include "orvenna/privacy/IConfirmer.h"
#include "orvenna/view/ui/Dialog.h"

namespace Engine {
class Button;
}  // namespace Engine

namespace Orvenna::View::UI {
class ToggleButton;
}  // namespace Orvenna::View::UI

namespace Orvenna::Privacy::View {

// Switches the use of personal data, opens the data-privacy page (once its address is known) and
// the engine vendor's privacy policy. It keeps the base's closing by an outside touch and the
// back key.
class PrivacySettingsDialog : public Orvenna::View::UI::Dialog {
public:
    Engine::Observable<Engine::Unit> OnOptOutPageRequestedAsObservable() const {
        return onOptOutPageRequested_.AsObservable();
    }
    Engine::Observable<Engine::Unit> OnPrivacyPolicyPageRequestedAsObservable() const {
        return onPrivacyPageRequested_.AsObservable();
    }
    // The toggle's new state, on every switch: a click or a new IsPersonalDataCollectable.
    Engine::Observable<bool> OnPolicyChangingRequestedAsObservable() const {
        return onPolicyChangingRequested_.AsObservable();
    }

    bool IsOptOutButtonEnabled() const;
    void SetIsOptOutButtonEnabled(bool value);
    bool IsPersonalDataCollectable() const;
    void SetIsPersonalDataCollectable(bool value);

    void DescribeFields(Engine::FieldVisitor& fields) override;

protected:
    void Awake() override;

    Engine::Handle<Engine::Button> closeButton;
    Engine::Handle<Engine::Button> optOutPageButton;
    Engine::Handle<Engine::Button> privacyPolicyButton;
    Engine::Handle<Orvenna::View::UI::ToggleButton> personalDataToggleButton;

private:
    Engine::Subject<Engine::Unit> onOptOutPageRequested_;
    Engine::Subject<Engine::Unit> onPrivacyPageRequested_;
    Engine::Subject<bool> onPolicyChangingRequested_;
};

// Runs one privacy-settings dialog against its handler. True when the dialog closed, false when
// none could be loaded, the handler is missing, or it was destroyed first.
class PrivacySettingsConfirmer : public IPrivacySettingsConfirmer {
public:
    explicit PrivacySettingsConfirmer(std::shared_ptr<IPrivacySettingsHandler> handler)
        : handler_(std::move(handler)) {}
    IPrivacySettingsHandler* PrivacySettingsHandler() const override { return handler_.get(); }
    Engine::Task<bool> ConfirmAsync() override;

private:
    std::shared_ptr<IPrivacySettingsHandler> handler_;
};

}  // namespace Orvenna::Privacy::View
