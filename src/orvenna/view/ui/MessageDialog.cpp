/*
 * Turns button clicks into at most one reported decision and shows raw texts in the dialogs. Each
 * Start runs its base first and then wires its own button through OnClickWhileUndecided; the
 * handlers call OnDecided, Close or both. The close button's handler calls Close without deciding
 * anything itself.
 */
#include "orvenna/view/ui/MessageDialog.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/async/Tasks.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "orvenna/view/ui/DialogSignals.h"

namespace Orvenna::View::UI {

void DecisionDialog::DescribeFields(Engine::FieldVisitor& fields) {
    Dialog::DescribeFields(fields);
    fields.Field("closeButton", closeButton);
}

void DecisionDialog::OnClickWhileUndecided(Engine::Button* button, std::function<void()> onClick) {
    if (!button) return;
    ListenClick(*button, [this, onClick = std::move(onClick)] {
        // Asked at each click, not when the listener is added, so the answer follows the dialog's
        // state at that moment.
        if (AcceptsInput()) onClick();
    }).AddTo(*this);
}

void DecisionDialog::Start() {
    Dialog::Start();
    OnClickWhileUndecided(closeButton.Get(), [this] { OnCloseButtonClicked({}); });
}

void DecisionDialog::OnCloseButtonClicked(Engine::Unit) {
    Close();
}

void DecisionDialog::OnDecided(bool ok) {
    if (decided_) return;
    // Set before the listeners run: one that decides again from inside OnNext returns above. OK
    // followed by Cancel reports true only.
    decided_ = true;
    onDecided_.OnNext(ok);
    onDecided_.OnCompleted();
}

void MessageDialog::DescribeFields(Engine::FieldVisitor& fields) {
    DecisionDialog::DescribeFields(fields);
    fields.Field("layoutGroup", layoutGroup);
    fields.Field("titleText", titleText);
    fields.Field("messageText", messageText);
    fields.Field("okButton", okButton);
}

void MessageDialog::Start() {
    DecisionDialog::Start();
    // The handler is virtual, so this one listener also serves OkCancelDialog, which replaces what
    // OK does.
    OnClickWhileUndecided(okButton.Get(), [this] { OnOkButtonClicked({}); });
}

void MessageDialog::OnOkButtonClicked(Engine::Unit) {
    OnDecided(true);
    Close();
}

void MessageDialog::Show() {
    Dialog::Show();
    // The handle is a parameter, not a capture: the coroutine keeps its parameters across the
    // wait, while the lambda object is gone once this statement ends.
    [](Engine::Handle<MessageDialog> self) -> Engine::Task<> {
        co_await Engine::Tasks::NextFrame(Engine::Phase::EarlyUpdate, self->DestroyToken());
        if (!self || !self->layoutGroup) co_return;
        self->layoutGroup->SetEnabled(false);
        self->layoutGroup->SetEnabled(true);
    }(Engine::Handle<MessageDialog>(this))
                                                  .Forget();
}

void MessageDialog::SetRawTitle(std::string value) {
    // While the hook answers false, as it does here by default, each call asks it again; after the
    // first true the text is written directly.
    if (titleLocalizedTextDisabled_) {
        UpdateText(titleText.Get(), rawTitle_, std::move(value));
    } else {
        titleLocalizedTextDisabled_ =
            UpdateTextWithLocalizedTextDisabled(titleText.Get(), rawTitle_, std::move(value));
    }
}

void MessageDialog::SetRawMessage(std::string value) {
    if (messageLocalizedTextDisabled_) {
        UpdateText(messageText.Get(), rawMessage_, std::move(value));
    } else {
        messageLocalizedTextDisabled_ =
            UpdateTextWithLocalizedTextDisabled(messageText.Get(), rawMessage_, std::move(value));
    }
}

void MessageDialog::UpdateText(Engine::Text* text, std::string& stored, std::string value) {
    // Compares with the last value set here, not with what the component shows: setting the same
    // value again does not restore a text changed elsewhere.
    if (stored == value) return;
    if (text) text->SetText(value);
    stored = std::move(value);
}

bool MessageDialog::UpdateTextWithLocalizedTextDisabled(Engine::Text* text, std::string& stored,
                                                        std::string value) {
    const bool disabled = DisableLocalizedTextIfNeeded(text);
    UpdateText(text, stored, std::move(value));
    return disabled;
}

bool MessageDialog::DisableLocalizedTextIfNeeded(Engine::Text*) {
    return false;
}

void OkCancelDialog::DescribeFields(Engine::FieldVisitor& fields) {
    MessageDialog::DescribeFields(fields);
    fields.Field("cancelButton", cancelButton);
}

void OkCancelDialog::Start() {
    MessageDialog::Start();
    OnClickWhileUndecided(cancelButton.Get(), [this] { OnCancelButtonClicked({}); });
}

void OkCancelDialog::OnOkButtonClicked(Engine::Unit) {
    OnDecided(true);
}

void OkCancelDialog::OnCancelButtonClicked(Engine::Unit) {
    OnDecided(false);
    Close();
}

}  // namespace Orvenna::View::UI

ENGINE_REGISTER_COMPONENT(Orvenna::View::UI::MessageDialog);
ENGINE_REGISTER_COMPONENT(Orvenna::View::UI::OkCancelDialog);
