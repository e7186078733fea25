/*
 * Puts the engine widgets on each debug element's object as it is added, and reads typed values
 * out of entered text. Each Awake runs its base step first, since that supplies the layout
 * rectangle the later styling writes to. The widgets are then kept in handles that the accessors
 * dereference, so an element is usable only after its Awake. Links to child elements, such as
 * labels, are still null at that point and are filled in by whoever builds the element.
 */
#include "orvenna/base/debug-menu/UIDebugElements.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

#include "engine/scene/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "orvenna/base/debug-menu/UIDebugStyles.h"

namespace Orvenna::Base::DebugMenu {

namespace {

Engine::UiImage& SlicedImage(Engine::SceneObject& object) {
    auto& image = object.AddComponent<Engine::UiImage>();
    image.SetType(Engine::UiImage::Type::Sliced);
    return image;
}

// A control of `colour` on `object`, its image its target, 900 x 100.
template <class Control>
std::pair<Control*, Engine::UiImage*> ColouredControl(Engine::SceneObject& object,
                                                      Engine::Color colour) {
    auto& control = object.AddComponent<Control>();
    auto& image = SlicedImage(object);
    image.color = colour;
    control.targetGraphic = Engine::Handle<Engine::Graphic>(&image);
    // The reference cast throws std::bad_cast on a plain transform, so UIDebugElement::Awake has
    // to come before this helper.
    RectStyleExtensions::ApplyButtonStyleDefault(
        dynamic_cast<Engine::LayoutRect&>(object.GetTransform()));
    return {&control, &image};
}

}  // namespace

void UIDebugText::SetText(std::string message) {
    text_->SetText(std::move(message));
}

void UIDebugText::Awake() {
    UIDebugElement::Awake();
    auto& text = Owner().AddComponent<Engine::Text>();
    text_ = Engine::Handle<Engine::Text>(&text);
    UIDebugTextStyleExtensions::ApplyDefaultStyle(text);
}

void UIDebugImage::Awake() {
    UIDebugElement::Awake();
    image_ = Engine::Handle<Engine::UiImage>(&SlicedImage(Owner()));
}

void UIDebugButton::RegisterClickCallback(std::function<void()> action) {
    button_->OnClick().Subscribe(std::move(action));
}

void UIDebugButton::Awake() {
    UIDebugElement::Awake();
    button_ = ColouredControl<Engine::Button>(Owner(), DefaultButtonColor).first;
}

void UIDebugToggleButton::RegisterClickCallback(std::function<void()> action) {
    // Wraps the action to drop the new state. The overloads are told apart by the callable: one
    // taking no argument lands here, one taking a bool in the overload below.
    toggle_->OnValueChanged().Subscribe([action = std::move(action)](bool) { action(); });
}

void UIDebugToggleButton::RegisterClickCallback(std::function<void(bool)> listener) {
    toggle_->OnValueChanged().Subscribe(std::move(listener));
}

void UIDebugToggleButton::Awake() {
    UIDebugElement::Awake();
    const auto [toggle, image] = ColouredControl<Engine::Toggle>(Owner(), OnColor);
    toggle_ = toggle;
    image_ = image;
    // Paints the starting state by hand, because the subscription below reports only changes. Text
    // is still null during Awake, so this call colours the image alone; whoever sets the label has
    // to call ShowState again to colour it.
    ShowState(toggle->IsOn());
    // The listener holds a bare this; the toggle it is attached to sits on the same object as this
    // element.
    toggle->OnValueChanged().Subscribe([this](bool isOn) { ShowState(isOn); });
}

void UIDebugToggleButton::ShowState(bool isOn) {
    if (auto* image = image_.Get()) image->SetColor(isOn ? OnColor : OffColor);
    // White reads on the blue of a switch that is on; on the pale grey of one off, dark grey.
    if (Text) Text->Text().SetColor(isOn ? Engine::Color::White() : OffTextColor);
}

void UIDebugDropdown::Awake() {
    UIDebugElement::Awake();
    auto& dropdown = Owner().AddComponent<Engine::Dropdown>();
    dropdown_ = Engine::Handle<Engine::Dropdown>(&dropdown);
    auto& image = SlicedImage(Owner());
    dropdown.targetGraphic = Engine::Handle<Engine::Graphic>(&image);
    auto& element = Owner().AddComponent<Engine::LayoutElement>();
    element.flexibleWidth = 1;
    element.minHeight = 60;
    RectStyleExtensions::ApplyDropdownStyle(Rt());
    SelectableColorsExtensions::ApplyDropdownColors(dropdown);
}

Engine::Graphic* UIDebugDropdownItem::ItemBackground() const {
    // Read from the toggle itself, with no copy kept here, so the result is whatever graphic was
    // last assigned to the toggle. Awake assigns none.
    return toggle_->targetGraphic.Get();
}

Engine::Graphic* UIDebugDropdownItem::ItemCehckmark() const {
    return toggle_->graphic.Get();
}

void UIDebugDropdownItem::Awake() {
    UIDebugElement::Awake();
    toggle_ = Engine::Handle<Engine::Toggle>(&Owner().AddComponent<Engine::Toggle>());
    RectStyleExtensions::ApplyDropdownItemStyleDefault(Rt());
}

void UIDebugScrollRect::Awake() {
    UIDebugElement::Awake();
    auto& scroll = Owner().AddComponent<Engine::ScrollRect>();
    scroll.horizontal = false;
    // Clamped is the setting for a bare scroll area; UIDebugScrollView and UIDebugMenuContent
    // replace it with Elastic after this base step.
    scroll.movementType = Engine::ScrollRect::MovementType::Clamped;
    scrollRect_ = Engine::Handle<Engine::ScrollRect>(&scroll);
    SlicedImage(Owner());
}

void UIDebugScrollView::SetScrollbar(UIDebugScrollbar& scrollbar) {
    ScrollRect().verticalScrollbar = Engine::Handle<Engine::Scrollbar>(&scrollbar.Scrollbar());
    ScrollRect().verticalScrollbarVisibility =
        Engine::ScrollRect::ScrollbarVisibility::AutoHideAndExpandViewport;
    ScrollRect().verticalScrollbarSpacing = -3;
}

namespace {

void FillLayout(Engine::SceneObject& object) {
    auto& element = object.AddComponent<Engine::LayoutElement>();
    element.flexibleWidth = 1;
    element.flexibleHeight = 1;
}

}  // namespace

void UIDebugScrollView::Awake() {
    // Creates the ScrollRect that the lines below change; before it, ScrollRect() would
    // dereference an empty handle.
    UIDebugScrollRect::Awake();
    ScrollRect().horizontal = false;
    ScrollRect().movementType = Engine::ScrollRect::MovementType::Elastic;
    FillLayout(Owner());
    Rt().SetSizeDelta({RectStyleExtensions::DebugMenuScrollRectSize,
                       RectStyleExtensions::DebugMenuScrollRectSize});
}

void UIDebugMenuContent::Awake() {
    UIDebugScrollRect::Awake();
    Rt().SetAnchoredPosition({0, 0});
    ScrollRect().horizontal = false;
    ScrollRect().movementType = Engine::ScrollRect::MovementType::Elastic;
    FillLayout(Owner());
}

void UIDebugScrollContent::Awake() {
    UIDebugElement::Awake();
    RectStyleExtensions::ApplyScrollContentDefault(Rt());
    // The fitter sizes the column from the group's preferred size, so it grows with its rows.
    // Three rows 100 high give 50 + 3 * 100 + 2 * 20 + 50 = 440.
    auto& fitter = Owner().AddComponent<Engine::ContentSizeFitter>();
    fitter.horizontalFit = Engine::FitMode::PreferredSize;
    fitter.verticalFit = Engine::FitMode::PreferredSize;
    auto& group = Owner().AddComponent<Engine::VerticalLayoutGroup>();
    group.padding.top = 50;
    group.padding.bottom = 50;
    group.spacing = 20;
    group.childAlignment = Engine::TextAnchor::UpperCenter;
    // The group only positions the rows and leaves their sizes alone, so a 900 x 100 button keeps
    // the size its own style gave it.
    group.childControlWidth = group.childControlHeight = false;
    group.childForceExpandWidth = group.childForceExpandHeight = false;
}

void UIDebugViewport::Awake() {
    UIDebugElement::Awake();
    // The mask clips to the shape of the image added next, so the image is required even though it
    // is not drawn itself.
    Owner().AddComponent<Engine::Mask>().showMaskGraphic = false;
    SlicedImage(Owner());
    RectStyleExtensions::ApplyViewportStyleDefault(Rt());
}

void UIDebugScrollbar::Awake() {
    UIDebugElement::Awake();
    RectStyleExtensions::ApplyScrollbarStyle(Rt());
    auto& bar = Owner().AddComponent<Engine::Scrollbar>();
    scrollbar_ = Engine::Handle<Engine::Scrollbar>(&bar);
    SlicedImage(Owner()).color = {0.5f, 0.5f, 0.5f, 1};
    bar.direction = Engine::Scrollbar::Direction::BottomToTop;
    SelectableColorsExtensions::ApplyScrollbarColors(bar);
}

std::string UIDebugInputField::Trim(const std::string& text) {
    // The cast matters: std::isspace is undefined for negative values, which a plain char can hold
    // for bytes above 127.
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    std::size_t begin = 0, end = text.size();
    while (begin < end && space(text[begin])) ++begin;
    while (end > begin && space(text[end - 1])) --end;
    // Text of nothing but white space brings begin up to end, which gives an empty string.
    return text.substr(begin, end - begin);
}

int UIDebugInputField::ParseInt(const std::string& text) {
    std::string trimmed = Trim(text);
    // std::from_chars accepts a minus sign but no plus sign, so a leading plus is removed first:
    // "+12" is read as "12".
    if (!trimmed.empty() && trimmed[0] == '+') trimmed.erase(0, 1);
    int value = 0;
    const char* last = trimmed.data() + trimmed.size();
    const auto [end, error] = std::from_chars(trimmed.data(), last, value);
    // The number has to use up the whole text and fit an int. "12a" stops early and "2147483648"
    // is out of range, so both give 0, which a caller cannot tell from an entered 0.
    return error == std::errc() && end == last && !trimmed.empty() ? value : 0;
}

float UIDebugInputField::ParseFloat(const std::string& text) {
    const std::string trimmed = Trim(text);
    if (trimmed.empty()) return 0;
    char* end = nullptr;
    const float value = std::strtof(trimmed.c_str(), &end);
    // As in ParseInt, left-over characters void the result: "1.5" gives 1.5 but "1.5x" gives 0.
    // Trimming first matters here, since strtof skips leading white space but would stop at
    // trailing white space. The decimal separator it expects follows the C locale.
    return end == trimmed.c_str() + trimmed.size() ? value : 0;
}

bool UIDebugInputField::ParseBool(const std::string& text) {
    std::string trimmed = Trim(text);
    // Lowering the case makes "TRUE" and "True" match. Any other word, "1" or an empty text reads
    // as false.
    for (char& c : trimmed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return trimmed == "true";
}

bool UIDebugInputField::IsAllowedCharacter(char32_t c) {
    // Explicit ranges instead of std::isalnum keep the test to ASCII and independent of the
    // locale, so accented letters are turned away.
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
        case '.':
        case ',':
        case '[':
        case ']':
        case ' ':
        case '\t':
        case '\n':
        case '\r':
        case '\v':
        case '\f':
        case 0x85:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000: return true;
        // The run of Unicode spaces from U+2000 to U+200A is tested as a range; the separate white
        // space characters are cases above.
        default: return c >= 0x2000 && c <= 0x200A;
    }
}

int UIDebugInputField::IntValue() const {
    // The text is parsed anew on each call, so the value follows the entry. Until InputField is
    // set, this and the three readers below return their type's zero, false or empty value.
    return InputField ? ParseInt(InputField->GetText()) : 0;
}

float UIDebugInputField::FloatValue() const {
    return InputField ? ParseFloat(InputField->GetText()) : 0;
}

bool UIDebugInputField::BoolValue() const {
    return InputField && ParseBool(InputField->GetText());
}

std::string UIDebugInputField::StringValue() const {
    return InputField ? Trim(InputField->GetText()) : std::string();
}

void UIDebugMenuRootCanvas::Awake() {
    UIDebugElement::Awake();
    const float root = RectStyleExtensions::DefaultRootSize();
    Rt().SetAnchoredPosition({0, 0});
    Rt().SetSizeDelta({root, root});
    auto& canvas = Owner().AddComponent<Engine::Canvas>();
    rootCanvas_ = Engine::Handle<Engine::Canvas>(&canvas);
    auto& scaler = Owner().AddComponent<Engine::CanvasScaler>();
    scaler.uiScaleMode = Engine::ScaleMode::ScaleWithScreenSize;
    const Engine::Screen& screen = Engine::Screen::Current();
    // The orientation is read once, in Awake. A square screen takes the landscape branch. A 720 x
    // 1440 screen is portrait and matched by width, which gives a scale of 720 / 1080, about 0.67.
    if (screen.Width() < screen.Height()) {
        scaler.referenceResolution = {1080, 1980};
        scaler.matchWidthOrHeight = 0;
    } else {
        scaler.referenceResolution = {1980, 1080};
        scaler.matchWidthOrHeight = 1;
    }
    // Comes after the mode, reference and match are set, so that it works from the final values.
    scaler.Apply();
    Owner().AddComponent<Engine::GraphicRaycaster>();
}

}  // namespace Orvenna::Base::DebugMenu
