#pragma once

#include <memory>
#include <vector>

#include "engine/reactive/Subject.h"
#include "orvenna/support/SupportMessage.h"
#include "orvenna/view/ui/Dialog.h"

namespace Engine {
class Button;
class Text;
class Transform;
}  // namespace Engine

namespace Orvenna::Support::View {

// One row of the category list: its button and the category's name.
class SelectListCell : public Engine::Component {
public:
    Engine::Button* Button() const { return button.Get(); }
    Engine::Text* Text() const { return text.Get(); }
    const std::shared_ptr<SupportMessage>& GetSupportMessage() const { return supportMessage_; }
    // Shows the name in that language, else the English one, else nothing.
    void SetSupportMessage(std::shared_ptr<SupportMessage> message,
                           Localize::LanguageType languageType);
    void DescribeFields(Engine::FieldVisitor& fields) override;

protected:
    Engine::Handle<Engine::Button> button;
    Engine::Handle<Engine::Text> text;

private:
    std::shared_ptr<SupportMessage> supportMessage_;
};

// The categories between a header and a footer; a tap emits the row's message.
class SelectListDialog : public Orvenna::View::UI::Dialog {
public:
    // Makes one row per message, in order, under `content`, then puts the header first and the
    // footer after the last row.
    void SetSupportMessages(const std::vector<std::shared_ptr<SupportMessage>>& messages);
    Engine::Observable<std::shared_ptr<SupportMessage>> OnSelectedCell() const {
        return onSelectedCellSubject_.AsObservable();
    }
    const std::vector<Engine::Handle<SelectListCell>>& Cells() const { return cells_; }
    void DescribeFields(Engine::FieldVisitor& fields) override;

protected:
    Engine::Handle<Engine::Transform> content;
    Engine::Handle<Engine::Transform> header;
    Engine::Handle<Engine::Transform> footer;
    Engine::Handle<SelectListCell> selectListCellPrefab;

private:
    std::vector<Engine::Handle<SelectListCell>> cells_;
    Engine::Subject<std::shared_ptr<SupportMessage>> onSelectedCellSubject_;
};

// The last word before the mail application opens.
class MailConfirmDialog : public Orvenna::View::UI::Dialog {
public:
    Engine::Button* ConfirmButton() const { return confirmButton.Get(); }
    void DescribeFields(Engine::FieldVisitor& fields) override;

protected:
    void Awake() override;
    Engine::Handle<Engine::Button> confirmButton;
    Engine::Handle<Engine::Button> cancelButton;
};

// Choose a category, then write the mail. Send stays disabled until a category is chosen; the
// dialog stays open after the mail was handed over.
class SupportDialog : public Orvenna::View::UI::Dialog {
public:
    void OnSelectedListButton();
    Engine::Task<> ShowSelectListDialog();
    void OnSelectedSendSupportButton();
    Engine::Task<> ShowMailConfirmDialog();

    const std::shared_ptr<SupportMessage>& ChosenMessage() const { return supportMessage_; }
    // Merged into the chosen message's footer when the mail is sent.
    Support::Footer Footer;

    void DescribeFields(Engine::FieldVisitor& fields) override;

protected:
    void Awake() override;

    Engine::Handle<Engine::Button> listButton;
    Engine::Handle<Engine::Text> listButtonText;
    Engine::Handle<Engine::Button> sendButton;
    Engine::Handle<Engine::Button> closeButton;

private:
    std::shared_ptr<SupportMessage> supportMessage_;
};

}  // namespace Orvenna::Support::View
