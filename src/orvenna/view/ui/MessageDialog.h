#pragma once

#include <string>

#include "orvenna/view/ui/DecisionDialog.h"

namespace Engine {
class Text;
class VerticalLayoutGroup;
}  // namespace Engine

namespace Orvenna::View::UI {

// A title, a message and an OK button. OK decides true and closes. The texts are shown as they
// are given (whoever sets them has localized them).
class MessageDialog : public DecisionDialog {
public:
    const std::string& RawTitle() const { return rawTitle_; }
    void SetRawTitle(std::string value);
    const std::string& RawMessage() const { return rawMessage_; }
    void SetRawMessage(std::string value);

    // Also rebuilds the body's layout at the next frame's early update, for the texts set before.
    void Show() override;

    void DescribeFields(Engine::FieldVisitor& fields) override;

protected:
    void Start() override;
    virtual void OnOkButtonClicked(Engine::Unit unit);
    // Writes a raw text; returns what DisableLocalizedTextIfNeeded said.
    virtual bool UpdateTextWithLocalizedTextDisabled(Engine::Text* text, std::string& stored,
                                                     std::string value);
    // Where a subclass switches off a localization component before a raw text is written;
    // true once it has.
    virtual bool DisableLocalizedTextIfNeeded(Engine::Text* text);

    Engine::Handle<Engine::VerticalLayoutGroup> layoutGroup;
    Engine::Handle<Engine::Text> titleText;
    Engine::Handle<Engine::Text> messageText;
    Engine::Handle<Engine::Button> okButton;

private:
    static void UpdateText(Engine::Text* text, std::string& stored, std::string value);

    std::string rawTitle_;
    std::string rawMessage_;
    bool titleLocalizedTextDisabled_ = false;
    bool messageLocalizedTextDisabled_ = false;
};

// OK decides true and leaves the dialog open; Cancel decides false and closes.
class OkCancelDialog : public MessageDialog {
public:
    void DescribeFields(Engine::FieldVisitor& fields) override;

protected:
    void Start() override;
    void OnOkButtonClicked(Engine::Unit unit) override;
    virtual void OnCancelButtonClicked(Engine::Unit unit);

    Engine::Handle<Engine::Button> cancelButton;
};

}  // namespace Orvenna::View::UI
