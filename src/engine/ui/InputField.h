#pragma once

#include <functional>
#include <string>

#include "engine/core/Signal.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Graphic;
class UiImage;
class Text;

// A one-line text entry. A tap focuses it; while focused it takes the device's typed text and
// Backspace, shows a blinking caret at the end of the text, and ends editing on Enter or on a
// press anywhere outside it. Typed characters the content type does not allow, and those past the
// character limit (in code points; 0 for none), are dropped.
class InputField : public Selectable, public PointerClickHandler {
public:
    enum class ContentType {
        Standard,
        IntegerNumber,
        DecimalNumber,
        Alphanumeric,
        EmailAddress,
        Password
    };

    Handle<Text> textComponent;
    // Shown while the text is empty.
    Handle<Graphic> placeholder;
    std::string text;
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    // Blinks a second; 0 keeps the caret on.
    float caretBlinkRate = 0.85f;
    float caretWidth = 4;
    Color caretColor{0.2f, 0.2f, 0.2f, 1};
    // Asked about each typed character the content type allows, with the text and the code point
    // position it would go at; 0 drops the character, anything else is inserted in its place.
    std::function<char32_t(const std::u32string& text, std::size_t position, char32_t c)>
        onValidateInput;

    const std::string& GetText() const { return text; }
    // Filtered by the content type and limit; raises OnValueChanged when it changes.
    void SetText(std::string value);
    bool IsFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // Where the caret is, in bytes into `text`; typing inserts there.
    std::size_t CaretPosition() const { return caret_; }
    bool IsCaretVisible() const;
    // What the text component shows: the text, or a dot a character for passwords.
    std::string ShownText() const;

    Signal<const std::string&>& OnValueChanged() { return onValueChanged_; }
    // Raised with the text when editing ends.
    Signal<const std::string&>& OnEndEdit() { return onEndEdit_; }

    void OnPointerClick(PointerEventData& data) override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void DescribeFields(FieldVisitor& fields) override;

    // Whether `c` may go at `position` (in code points) of `current` under the content type.
    static bool Accepts(ContentType type, const std::u32string& current, std::size_t position,
                        char32_t c);

private:
    void Insert(std::string_view typed);
    void Backspace();
    void Set(std::string value, bool notify);
    void Refresh();
    void PlaceCaret();

    bool focused_ = false;
    std::size_t caret_ = 0;
    double focusTime_ = 0;
    Handle<UiImage> caretImage_;
    Signal<const std::string&> onValueChanged_;
    Signal<const std::string&> onEndEdit_;
};

}  // namespace Engine
