/*
 * Runs the support dialogs, from choosing a category to handing over the mail. SupportDialog loads
 * a SelectListDialog, whose cells publish the clicked message; it keeps that message and enables
 * its send button. Sending loads a MailConfirmDialog, and its confirm button passes the kept
 * message to SupportService. Loading is asynchronous, so the code holds handles and tests them
 * again after each wait.
 */
#include "orvenna/support/view/SupportDialogs.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/localize/LanguageService.h"
#include "orvenna/support/SupportService.h"
#include "orvenna/view/ui/DialogService.h"
#include "orvenna/view/ui/DialogSignals.h"

namespace Orvenna::Support::View {

using Base::Service::ServiceLocator;
using Orvenna::View::UI::DialogService;
using Orvenna::View::UI::ListenClick;

void SelectListCell::SetSupportMessage(std::shared_ptr<SupportMessage> message,
                                       Localize::LanguageType languageType) {
    // The name is looked up before the message is moved away below. A null message leaves an empty
    // label.
    const CategoryName* name = message ? message->GetCategoryName(languageType) : nullptr;
    if (text) text->SetText(name ? name->Name : "");
    supportMessage_ = std::move(message);
}

void SelectListCell::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("button", button);
    fields.Field("text", text);
}

void SelectListDialog::SetSupportMessages(
    const std::vector<std::shared_ptr<SupportMessage>>& messages) {
    // Without a parent or a row template no row is made, and header and footer keep their places.
    if (!content || !selectListCellPrefab) return;
    const Localize::LanguageType language =
        ServiceLocator::Get<Localize::LanguageService>()->GetLanguage();
    for (const auto& message : messages) {
        Engine::SceneObject& row =
            Engine::Instantiate(selectListCellPrefab->Owner(), content.Get());
        row.SetActive(true);
        auto* cell = row.GetComponent<SelectListCell>();
        cell->SetSupportMessage(message, language);
        // The handler holds the message by shared pointer, so it stays valid however long the row
        // lives. The subscription is tied to the dialog.
        if (Engine::Button* button = cell->Button())
            ListenClick(*button, [this, message] {
                onSelectedCellSubject_.OnNext(message);
            }).AddTo(*this);
        cells_.emplace_back(*cell);
    }
    // New rows are added under content, so header and footer are placed again afterwards: with
    // four rows the header takes 0, the rows 1 to 4 and the footer 5. cells_ also counts rows from
    // earlier calls.
    if (header) header->SetSiblingIndex(0);
    if (footer) footer->SetSiblingIndex(static_cast<int>(cells_.size()) + 1);
}

void SelectListDialog::DescribeFields(Engine::FieldVisitor& fields) {
    // The base class describes its own fields first; an override that left this out would drop
    // them.
    Dialog::DescribeFields(fields);
    fields.Field("content", content);
    fields.Field("header", header);
    fields.Field("footer", footer);
    fields.Field("selectListCellPrefab", selectListCellPrefab);
}

void MailConfirmDialog::Awake() {
    Dialog::Awake();
    // Only cancel is wired here. The dialog's opener attaches the confirm action through
    // ConfirmButton.
    if (cancelButton) ListenClick(*cancelButton, [this] { Close(); }).AddTo(*this);
}

void MailConfirmDialog::DescribeFields(Engine::FieldVisitor& fields) {
    Dialog::DescribeFields(fields);
    fields.Field("confirmButton", confirmButton);
    fields.Field("cancelButton", cancelButton);
}

void SupportDialog::Awake() {
    Dialog::Awake();
    // Nothing is chosen yet, so sending stays off until a category arrives from the list dialog.
    if (sendButton) sendButton->SetInteractable(false);
    if (listButton) ListenClick(*listButton, [this] { OnSelectedListButton(); }).AddTo(*this);
    if (sendButton)
        ListenClick(*sendButton, [this] { OnSelectedSendSupportButton(); }).AddTo(*this);
    if (closeButton) ListenClick(*closeButton, [this] { Close(); }).AddTo(*this);
}

void SupportDialog::OnSelectedListButton() {
    ShowSelectListDialog().Forget();
}

Engine::Task<> SupportDialog::ShowSelectListDialog() {
    // This dialog may be destroyed while the list loads, so after the wait it is reached only
    // through the handle, never through a bare this.
    Engine::Handle<SupportDialog> self(*this);
    Engine::Handle<SelectListDialog> list =
        co_await ServiceLocator::Get<DialogService>()->LoadDialogAsync<SelectListDialog>();
    if (!list || !self) co_return;
    list->SetSupportMessages(ServiceLocator::Get<SupportService>()->GetSupporMessages());
    // Subscribed before Show, so the handler is in place when the first row can be clicked. It is
    // tied to this dialog and tests both handles when it runs.
    list->OnSelectedCell()
        .Subscribe([self, list](std::shared_ptr<SupportMessage> message) {
            if (!self) return;
            self->supportMessage_ = message;
            const CategoryName* name = message->GetCategoryName(
                ServiceLocator::Get<Localize::LanguageService>()->GetLanguage());
            if (self->listButtonText) self->listButtonText->SetText(name ? name->Name : "");
            if (self->sendButton)
                self->sendButton->SetInteractable(self->supportMessage_ != nullptr);
            if (list) list->Close();
        })
        .AddTo(*self);
    list->Show();
}

void SupportDialog::OnSelectedSendSupportButton() {
    ShowMailConfirmDialog().Forget();
}

Engine::Task<> SupportDialog::ShowMailConfirmDialog() {
    Engine::Handle<SupportDialog> self(*this);
    Engine::Handle<MailConfirmDialog> confirm =
        co_await ServiceLocator::Get<DialogService>()->LoadDialogAsync<MailConfirmDialog>();
    // As with the list, either dialog may be gone after the wait; then nothing is shown or sent.
    if (!confirm || !self) co_return;
    if (Engine::Button* button = confirm->ConfirmButton()) {
        ListenClick(*button, [self, confirm] {
            if (confirm) confirm->Close();
            if (!self || !self->supportMessage_) return;
            // The common footer was merged when the list was filled, so for an equal key this
            // dialog's value wins. The message is shared across the run and keeps these pairs
            // after the mail is handed over.
            self->supportMessage_->Footer.Merge(self->Footer);
            ServiceLocator::Get<SupportService>()->SendMailByExternalApp(*self->supportMessage_);
        }).AddTo(*self);
    }
    confirm->Show();
}

void SupportDialog::DescribeFields(Engine::FieldVisitor& fields) {
    Dialog::DescribeFields(fields);
    fields.Field("listButton", listButton);
    fields.Field("listButtonText", listButtonText);
    fields.Field("sendButton", sendButton);
    fields.Field("closeButton", closeButton);
}

}  // namespace Orvenna::Support::View

ENGINE_REGISTER_COMPONENT(Orvenna::Support::View::SelectListCell);
ENGINE_REGISTER_COMPONENT(Orvenna::Support::View::SelectListDialog);
ENGINE_REGISTER_COMPONENT(Orvenna::Support::View::MailConfirmDialog);
ENGINE_REGISTER_COMPONENT(Orvenna::Support::View::SupportDialog);
