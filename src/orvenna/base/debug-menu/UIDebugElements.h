#pragma once

#include <functional>
#include <string>

#include "engine/core/Color.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "orvenna/base/debug-menu/UIDebugElement.h"

namespace Orvenna::Base::DebugMenu {

// A label in the default text style.
class UIDebugText : public UIDebugElement {
public:
    Engine::Text& Text() const { return *text_; }
    void SetText(std::string message);
    void Awake() override;

private:
    Engine::Handle<Engine::Text> text_;
};

// A flat-coloured rectangle (there are no sprites in the debug interface).
class UIDebugImage : public UIDebugElement {
public:
    Engine::UiImage& Image() const { return *image_; }
    void Awake() override;

private:
    Engine::Handle<Engine::UiImage> image_;
};

// Nothing but a rectangle.
class UIDebugEmpty : public UIDebugElement {};

// A 900 x 100 button whose image shows the press tint.
class UIDebugButton : public UIDebugElement {
public:
    static constexpr Engine::Color DefaultButtonColor{76 / 255.0f, 190 / 255.0f, 230 / 255.0f, 1};

    UIDebugText* Text = nullptr;  // set by the builder
    Engine::Button& button() const { return *button_; }
    // Runs `action` on each click.
    void RegisterClickCallback(std::function<void()> action);
    void Awake() override;

private:
    Engine::Handle<Engine::Button> button_;
};

// A 900 x 100 switch whose colour tells its state: OnColor while on, OffColor while off.
class UIDebugToggleButton : public UIDebugElement {
public:
    static constexpr Engine::Color OnColor{76 / 255.0f, 190 / 255.0f, 230 / 255.0f, 1};
    static constexpr Engine::Color OffColor{237 / 255.0f, 232 / 255.0f, 230 / 255.0f, 1};
    static constexpr Engine::Color OffTextColor{70 / 255.0f, 70 / 255.0f, 70 / 255.0f, 1};

    UIDebugText* Text = nullptr;  // set by the builder
    Engine::Toggle& Toggle() const { return *toggle_; }
    // The label's colour follows the state too, once the label is set.
    void ShowState(bool isOn);
    // Runs on each change of state, whatever the new state.
    void RegisterClickCallback(std::function<void()> action);
    void RegisterClickCallback(std::function<void(bool)> listener);
    void Awake() override;

private:
    Engine::Handle<Engine::Toggle> toggle_;
    Engine::Handle<Engine::UiImage> image_;
};

// The page selector's widget: a dropdown over a light image, 1000 x 100 at the top of its parent.
class UIDebugDropdown : public UIDebugElement {
public:
    Engine::Dropdown& Dropdown() const { return *dropdown_; }
    void Awake() override;

private:
    Engine::Handle<Engine::Dropdown> dropdown_;
};

// One choice in the page selector's open list.
class UIDebugDropdownItem : public UIDebugElement {
public:
    Engine::Toggle& Toggle() const { return *toggle_; }
    Engine::Text* ItemLabel = nullptr;
    Engine::Graphic* ItemBackground() const;
    Engine::Graphic* ItemCehckmark() const;
    void Awake() override;

private:
    Engine::Handle<Engine::Toggle> toggle_;
};

// A vertical scroll area, clamped at its ends.
class UIDebugScrollRect : public UIDebugElement {
public:
    Engine::ScrollRect& ScrollRect() const { return *scrollRect_; }
    void Awake() override;

private:
    Engine::Handle<Engine::ScrollRect> scrollRect_;
};

class UIDebugScrollContent;
class UIDebugScrollbar;

// A 900 x 900 list that scrolls vertically and springs back at its ends.
class UIDebugScrollView : public UIDebugScrollRect {
public:
    UIDebugScrollContent* Content = nullptr;
    // Attaches the vertical scrollbar, hidden (and the viewport widened) while nothing scrolls.
    void SetScrollbar(UIDebugScrollbar& scrollbar);
    void Awake() override;
};

// A scroll area that fills its place in a layout.
class UIDebugMenuContent : public UIDebugScrollRect {
public:
    void Awake() override;
};

// The column of a scroll view's rows: 50 above the first and below the last, 20 between.
class UIDebugScrollContent : public UIDebugElement {
public:
    void Awake() override;
};

// The clipping window of a scroll view, stretched over it.
class UIDebugViewport : public UIDebugElement {
public:
    void Awake() override;
};

// A 20-wide grey bar at the right edge, its value growing upwards.
class UIDebugScrollbar : public UIDebugElement {
public:
    Engine::Scrollbar& Scrollbar() const { return *scrollbar_; }
    void Awake() override;

private:
    Engine::Handle<Engine::Scrollbar> scrollbar_;
};

// A text entry; the builder adds the widgets. Values are read from the text now.
class UIDebugInputField : public UIDebugElement {
public:
    Engine::InputField* InputField = nullptr;
    UIDebugText* Label = nullptr;
    UIDebugImage* Bg = nullptr;

    // A whole number with an optional sign and white space around it; 0 when it is none.
    int IntValue() const;
    // A decimal number; 0 when it is none.
    float FloatValue() const;
    // "true" or "false" in any case, white space around; false otherwise.
    bool BoolValue() const;
    // The text without white space at either end.
    std::string StringValue() const;
    int InputValue() const { return IntValue(); }

    static int ParseInt(const std::string& text);
    static float ParseFloat(const std::string& text);
    static bool ParseBool(const std::string& text);
    static std::string Trim(const std::string& text);
    // The characters the debug entry lets through: ASCII letters and digits, point, comma,
    // white space and square brackets.
    static bool IsAllowedCharacter(char32_t c);
};

// The debug interface's root: a screen canvas scaled to a portrait (1080 x 1980, matched by
// width) or landscape (1980 x 1080, matched by height) reference, with touches.
class UIDebugMenuRootCanvas : public UIDebugElement {
public:
    Engine::Canvas* Canvas() const override { return rootCanvas_.Get(); }
    void Awake() override;

private:
    Engine::Handle<Engine::Canvas> rootCanvas_;
};

}  // namespace Orvenna::Base::DebugMenu
