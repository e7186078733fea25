/*
 * Edits a UTF-8 string from typed input and mirrors it into a text component, a placeholder and a
 * caret image. Text arrives either whole through Set or piece by piece through Insert and
 * Backspace; all three update the string and the caret offset first, then call Refresh, then raise
 * the change signal, so listeners see finished state. Filtering works on code points while the
 * caret is kept in bytes, so the editing methods convert between the two. Update drives editing
 * while the field is focused, and focus ends through DeactivateInputField.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/text/Utf8.h"

namespace Engine {
namespace {

// Listed in the order of the ContentType values; keep the two in step.
constexpr std::string_view kContentTypes[] = {"Standard",     "IntegerNumber", "DecimalNumber",
                                              "Alphanumeric", "EmailAddress",  "Password"};

bool IsDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}
bool IsAsciiLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}
bool Contains(const std::u32string& s, char32_t c) {
    return s.find(c) != std::u32string::npos;
}

}  // namespace

// Judges one character against the text as it stands, so callers must pass the text including what
// they have already accepted. With IntegerNumber, '-' is taken at position 0 of "12" but refused
// at position 2.
bool InputField::Accepts(ContentType type, const std::u32string& current, std::size_t position,
                         char32_t c) {
    switch (type) {
        case ContentType::Standard:
        // Refusing everything below 0x20 keeps out newlines and tabs.
        case ContentType::Password: return c >= 0x20 && c != 0x7f && c != kReplacementCharacter;
        case ContentType::IntegerNumber:
            return IsDigit(c) || (c == U'-' && position == 0 && !Contains(current, U'-'));
        case ContentType::DecimalNumber:
            return IsDigit(c) || (c == U'-' && position == 0 && !Contains(current, U'-')) ||
                   (c == U'.' && !Contains(current, U'.'));
        case ContentType::Alphanumeric: return IsDigit(c) || IsAsciiLetter(c);
        case ContentType::EmailAddress:
            if (c == U'@') return !Contains(current, U'@');
            return IsDigit(c) || IsAsciiLetter(c) ||
                   std::u32string_view(U"!#$%&'*+-/=?^_`{|}~.").find(c) !=
                       std::u32string_view::npos;
    }
    return false;
}

void InputField::SetText(std::string value) {
    Set(std::move(value), true);
}

// Rebuilds the value one character at a time, testing each against what was kept so far: "1-2" as
// an IntegerNumber becomes "12". Dropped characters do not count towards the limit.
// onValidateInput is not asked here, only in Insert.
void InputField::Set(std::string value, bool notify) {
    const std::u32string typed = DecodeUtf8(value);
    std::u32string kept;
    for (char32_t c : typed) {
        if (characterLimit > 0 && kept.size() >= static_cast<std::size_t>(characterLimit)) break;
        if (Accepts(contentType, kept, kept.size(), c)) kept.push_back(c);
    }
    std::string filtered = EncodeUtf8(kept);
    caret_ = filtered.size();
    // The text component and placeholder are refreshed even when the text is unchanged, which
    // Start relies on to show the initial text.
    if (filtered == text) {
        Refresh();
        return;
    }
    text = std::move(filtered);
    Refresh();
    if (notify) onValueChanged_.Emit(text);
}

// Adds a batch of characters at the caret and raises the change signal at most once for the whole
// batch.
void InputField::Insert(std::string_view typed) {
    if (typed.empty()) return;
    std::u32string current = DecodeUtf8(text);
    // Turns the byte offset into a code point index: in "éa" a caret at byte 3 is position 2. The
    // caret must not lie beyond the end of the text, as substr throws there.
    std::size_t position = DecodeUtf8(std::string_view(text).substr(0, caret_)).size();
    bool changed = false;
    for (char32_t c : DecodeUtf8(typed)) {
        if (characterLimit > 0 && current.size() >= static_cast<std::size_t>(characterLimit)) break;
        if (!Accepts(contentType, current, position, c)) continue;
        if (onValidateInput) {
            // The replacement goes in as returned, without another pass through Accepts.
            c = onValidateInput(current, position, c);
            if (c == 0) continue;
        }
        current.insert(position++, 1, c);
        changed = true;
    }
    if (!changed) return;
    text = EncodeUtf8(current);
    caret_ = EncodeUtf8(std::u32string_view(current).substr(0, position)).size();
    Refresh();
    onValueChanged_.Emit(text);
}

// Removes the whole code point before the caret, not one byte: "aé" with the caret at 3 becomes
// "a" with the caret at 1. The bytes after the caret are kept as they are.
void InputField::Backspace() {
    if (caret_ == 0) return;
    std::u32string before = DecodeUtf8(std::string_view(text).substr(0, caret_));
    before.pop_back();
    const std::string head = EncodeUtf8(before);
    text = head + text.substr(caret_);
    caret_ = head.size();
    Refresh();
    onValueChanged_.Emit(text);
}

std::string InputField::ShownText() const {
    if (contentType != ContentType::Password) return text;
    // Counts code points, so a two-byte "é" is masked by one character.
    return std::string(DecodeUtf8(text).size(), '*');
}

// The caret goes last because its place is measured from the text just shown.
void InputField::Refresh() {
    if (Text* shown = textComponent.Get()) shown->SetText(ShownText());
    if (Graphic* hint = placeholder.Get()) hint->SetEnabled(text.empty());
    PlaceCaret();
}

// Visible in the first half of each blink period, counted from the moment of focus so that the
// caret shows at once. At a rate of 2 the period is 0.5 s; 0.6 s after focus the remainder is 0.1,
// below 0.25, so it is on.
bool InputField::IsCaretVisible() const {
    if (!focused_) return false;
    if (caretBlinkRate <= 0) return true;
    const double period = 1.0 / caretBlinkRate;
    const double since = Runtime::Current().GetTime().unscaledTime - focusTime_;
    return std::fmod(since, period) < period / 2;
}

void InputField::PlaceCaret() {
    Text* shown = textComponent.Get();
    if (!focused_ || !shown) {
        if (UiImage* caret = caretImage_.Get()) caret->SetEnabled(false);
        return;
    }
    // The caret object is made on first need, as a child of the text, and takes no raycasts.
    if (!caretImage_) {
        SceneObject& object = SceneObject::CreateWith<LayoutRect>("Caret", &shown->GetTransform());
        UiImage& image = object.AddComponent<UiImage>();
        image.raycastTarget = false;
        caretImage_ = Handle<UiImage>(image);
    }
    UiImage& caret = *caretImage_;
    caret.SetColor(caretColor);
    caret.SetEnabled(IsCaretVisible());
    // At the end of the shown text, on the line's middle.
    const LocalRect box = shown->Rect().Rect();
    const float width = shown->GetText().empty() ? 0 : shown->Layout().width;
    const float lineHeight = shown->style.fontSize * 1.2f;
    const float column = ColumnFraction(shown->style.anchor),
                row = RowFraction(shown->style.anchor);
    // The free width is shared out by the anchor, then the text width is added to reach its right
    // end. In a box from 0 to 200 with text 60 wide and a column fraction of 0.5, x is 70 + 60 =
    // 130.
    const glm::vec2 at{box.x + (box.width - width) * column + width,
                       box.y + box.height - (box.height - lineHeight) * row - lineHeight / 2};
    LayoutRect& rect = caret.Rect();
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta({caretWidth, lineHeight});
    // The anchors sit at the parent's centre, so the position is given relative to it: 130 becomes
    // 30 in that box.
    rect.SetAnchoredPosition(at - box.Center());
}

void InputField::ActivateInputField() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    // Activating an already focused field moves the caret to the end but does not restart the
    // blink.
    if (!focused_) focusTime_ = Runtime::Current().GetTime().unscaledTime;
    focused_ = true;
    caret_ = text.size();
    PlaceCaret();
}

void InputField::DeactivateInputField() {
    // This check makes the end signal come once per edit, even if a listener calls back in, since
    // the flag is cleared before the signal is raised.
    if (!focused_) return;
    focused_ = false;
    PlaceCaret();
    onEndEdit_.Emit(text);
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::Start() {
    Set(text, false);
}

void InputField::Update() {
    Selectable::Update();
    if (!focused_) return;
    Input& input = Input::Current();
    for (const PointerEvent& event : input.PointerEvents()) {
        if (event.action != PointerAction::Down) continue;
        // A press anywhere but on this field ends editing.
        SceneObject* hit = EventSystem::Current().ObjectAt(event.position);
        bool inside = false;
        // The hit may be a child such as the text, so its ancestors are searched for this field; a
        // press that hits nothing counts as outside.
        for (SceneObject* o = hit; o && !inside; o = o->Parent()) inside = o == &Owner();
        if (!inside) {
            DeactivateInputField();
            return;
        }
    }
    // Typed text goes in before the keys are handled, so Backspace can remove a character typed in
    // the same frame and Enter ends editing with that text included.
    Insert(input.TextTyped());
    if (input.GetKeyDown(Key::Backspace)) Backspace();
    if (input.GetKeyDown(Key::Enter)) {
        DeactivateInputField();
        return;
    }
    if (UiImage* caret = caretImage_.Get(); caret && caret->IsEnabled() != IsCaretVisible())
        caret->SetEnabled(IsCaretVisible());
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::DescribeFields(FieldVisitor& fields) {
    Selectable::DescribeFields(fields);
    fields.Field("textComponent", textComponent);
    fields.Field("placeholder", placeholder);
    fields.Field("text", text);
    fields.Field("characterLimit", characterLimit);
    fields.Field("contentType", contentType, kContentTypes);
    fields.Field("caretBlinkRate", caretBlinkRate);
    fields.Field("caretWidth", caretWidth);
    fields.Field("caretColor", caretColor);
}

}  // namespace Engine
