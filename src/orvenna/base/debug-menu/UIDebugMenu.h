#pragma once

#include <string>

#include "orvenna/base/debug-menu/UIDebugBuilders.h"
#include "orvenna/base/debug-menu/UIDebugElements.h"

namespace Engine {
class HorizontalLayoutGroup;
class VerticalLayoutGroup;
}  // namespace Engine

namespace Orvenna::Base::DebugMenu {

// The menu screen's white panel; it takes the size of what it holds.
class UIDebugMenu : public UIDebugElement {
public:
    UIDebugDropdown* Selector = nullptr;
    UIDebugScrollView* ScrollView = nullptr;
    void Awake() override;
};

// The page selector over the list of the chosen page's rows (the first page at first).
class UIDebugMenuBuilder final : public UIDebugBuilder<UIDebugMenu> {
public:
    using UIDebugBuilder::Build;
    UIDebugMenu& Build(Engine::Component* parent) override;

    // Replaces the rows by those of the page at `menuIndex` (none when there is no such page),
    // and scrolls back to the top.
    static void RefreshScrollView(UIDebugScrollView& scrollView, int menuIndex);
    static void ResetPosition(UIDebugScrollView& scrollView);
};

// A title over a scrolling text. It has no button: the dimming closes it.
class UIDebugMessageBox : public UIDebugElement {
public:
    UIDebugText* TitleText = nullptr;
    UIDebugScrollView* ScrollView = nullptr;
    UIDebugText* MessageText = nullptr;
    void Awake() override;
};

class UIDebugMessageBoxBuilder final : public UIDebugBuilder<UIDebugMessageBox> {
public:
    UIDebugMessageBoxBuilder(std::string title, std::string message)
        : title_(std::move(title)), message_(std::move(message)) {}
    using UIDebugBuilder::Build;
    UIDebugMessageBox& Build(Engine::Component* parent) override;

private:
    std::string title_;
    std::string message_;
};

// A text field over Submit and Close; the service wires what the buttons do.
class UIDebugInputFieldBox : public UIDebugElement {
public:
    Engine::VerticalLayoutGroup* Contents = nullptr;
    UIDebugInputField* InputField = nullptr;
    Engine::HorizontalLayoutGroup* Buttons = nullptr;
    UIDebugButton* SubmitButton = nullptr;
    UIDebugButton* CloseButton = nullptr;
};

class UIDebugInputFieldBoxBuilderBase : public UIDebugBuilder<UIDebugInputFieldBox> {
public:
    // The buttons' size: a finger's width tall.
    static constexpr float ButtonWidth = 300;
    static constexpr float ButtonHeight = 100;

    explicit UIDebugInputFieldBoxBuilderBase(InputKind kind) : kind_(kind) {}
    using UIDebugBuilder::Build;
    UIDebugInputFieldBox& Build(Engine::Component* parent) override;

private:
    InputKind kind_;
};

template <class T>
class UIDebugInputFieldBoxBuilder final : public UIDebugInputFieldBoxBuilderBase {
public:
    UIDebugInputFieldBoxBuilder() : UIDebugInputFieldBoxBuilderBase(InputKindOf<T>()) {}
};

}  // namespace Orvenna::Base::DebugMenu
