#pragma once

#include <string>
#include <type_traits>

#include "orvenna/base/debug-menu/UIDebugElements.h"

namespace Orvenna::Base::DebugMenu {

// "Button" with its label "Text".
class UIDebugButtonBuilder final : public UIDebugBuilder<UIDebugButton> {
public:
    using UIDebugBuilder::Build;
    UIDebugButton& Build(Engine::Component* parent) override;
};

// "Button" (a switch) with its label "Text".
class UIDebugToggleButtonBuilder final : public UIDebugBuilder<UIDebugToggleButton> {
public:
    using UIDebugBuilder::Build;
    UIDebugToggleButton& Build(Engine::Component* parent) override;
};

// "Scrollbar" > "Sliding Area" > "Handle".
class UIDebugScrollbarBuilder final : public UIDebugBuilder<UIDebugScrollbar> {
public:
    using UIDebugBuilder::Build;
    UIDebugScrollbar& Build(Engine::Component* parent) override;
};

// "Scroll View" > "Viewport" > "Content", and "Scrollbar Vertical".
class UIDebugScrollViewBuilder final : public UIDebugBuilder<UIDebugScrollView> {
public:
    using UIDebugBuilder::Build;
    UIDebugScrollView& Build(Engine::Component* parent) override;
};

// "Item" with "Item Background", "Item Checkmark" and "Item Label".
class UIDebugDropdownItemBuilder final : public UIDebugBuilder<UIDebugDropdownItem> {
public:
    using UIDebugBuilder::Build;
    UIDebugDropdownItem& Build(Engine::Component* parent) override;
};

// Keeps the page selector's open list, and the blocker behind it, just above the debug canvas:
// each list the dropdown opens gets the canvas's order + 1000, the blocker one less.
class DropdownListRaiser final : public Engine::Component {
public:
    void LateUpdate() override;

private:
    Engine::Handle<Engine::SceneObject> raised_;
};

// The page selector, offering the names of the registered pages ("Option A" and "Option B"
// when there are none). Its open list and the blocker behind it sort just above the debug canvas.
class UIDebugDropdownBuilder final : public UIDebugBuilder<UIDebugDropdown> {
public:
    static constexpr int DropdownListSortingOrderOffset = 1000;
    using UIDebugBuilder::Build;
    UIDebugDropdown& Build(Engine::Component* parent) override;

private:
    static void SetupDropdownOptions(UIDebugDropdown& dropdown);
    static void FinishBuild(Engine::SceneObject& listTemplate);
};

// What an input field takes: whole numbers, decimal numbers or free text.
enum class InputKind { Integer, Decimal, Text };

template <class T>
constexpr InputKind InputKindOf() {
    if constexpr (std::is_same_v<T, int>) return InputKind::Integer;
    if constexpr (std::is_same_v<T, float>) return InputKind::Decimal;
    return InputKind::Text;
}

// "InputField" with "Label" and "PlaceHolder", 700 x 100, letting through only the characters of
// UIDebugInputField::IsAllowedCharacter.
class UIDebugInputFieldBuilderBase : public UIDebugBuilder<UIDebugInputField> {
public:
    explicit UIDebugInputFieldBuilderBase(InputKind kind) : kind_(kind) {}
    using UIDebugBuilder::Build;
    UIDebugInputField& Build(Engine::Component* parent) override;

private:
    InputKind kind_;
};

template <class T>
class UIDebugInputFieldBuilder final : public UIDebugInputFieldBuilderBase {
public:
    UIDebugInputFieldBuilder() : UIDebugInputFieldBuilderBase(InputKindOf<T>()) {}
};

// "DebugMenuCanvas", built without a parent.
class UIDebugMenuRootCanvasBuilder final : public UIDebugBuilder<UIDebugMenuRootCanvas> {
public:
    using UIDebugBuilder::Build;
    UIDebugMenuRootCanvas& Build(Engine::Component* parent) override;
};

}  // namespace Orvenna::Base::DebugMenu
