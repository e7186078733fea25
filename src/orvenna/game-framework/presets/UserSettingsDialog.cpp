/*
 * Runs the settings dialog's close button and fits the dialog's body to its rows once after the
 * start. The rows themselves are the content component's work.
 */
#include "orvenna/game-framework/presets/UserSettingsDialog.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "orvenna/game-framework/presets/DialogBodyFitter.h"

ENGINE_REGISTER_COMPONENT(Orvenna::GameFramework::Presets::UserSettingsDialog);

namespace Orvenna::GameFramework::Presets {

void UserSettingsDialog::Start() {
    View::UI::Dialog::Start();
    if (Engine::Button* close = closeButton_.Get())
        closeListener_ = close->OnClick().Subscribe([this] { Close(); });
    // Update counts this down: the first call reaches 0 and fits the body, and later calls find 0
    // and do nothing.
    fitFrames_ = 1;
}

void UserSettingsDialog::Update() {
    View::UI::Dialog::Update();
    // One frame after the start, once the rows have their sizes.
    if (fitFrames_ > 0 && --fitFrames_ == 0) {
        if (DialogBodyFitter* fitter = bodyFitter_.Get()) fitter->Apply();
    }
}

void UserSettingsDialog::OnDestroy() {
    // The listener holds a pointer to this dialog, so it is taken off the button before the dialog
    // goes.
    if (Engine::Button* close = closeButton_.Get()) close->OnClick().Unsubscribe(closeListener_);
    View::UI::Dialog::OnDestroy();
}

void UserSettingsDialog::DescribeFields(Engine::FieldVisitor& fields) {
    View::UI::Dialog::DescribeFields(fields);
    fields.Field("closeButton", closeButton_);
    fields.Field("content", content_);
    fields.Field("bodyFitter", bodyFitter_);
}

}  // namespace Orvenna::GameFramework::Presets
