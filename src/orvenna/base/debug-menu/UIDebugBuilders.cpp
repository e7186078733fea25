/*
 * Assembles the debug widgets as trees of named child objects: the builders add elements with
 * AddUI, style them, and give the engine's widgets handles to the parts they drive. Larger
 * builders reuse smaller ones, as the scroll view does with the scrollbar and the dropdown with
 * its item row. The dropdown depends most on order, since its template is wired, sized to the page
 * names, then stripped of its debug elements and hidden. From then on DropdownListRaiser derives
 * the sorting order of each opened list from that of the debug canvas.
 */
#include "orvenna/base/debug-menu/UIDebugBuilders.h"

#include <algorithm>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/base/debug-menu/DebugMenuService.h"
#include "orvenna/base/debug-menu/UIDebugStyles.h"

namespace Orvenna::Base::DebugMenu {

namespace {

template <class H>
Engine::Handle<H> HandleTo(H& target) {
    return Engine::Handle<H>(&target);
}

// The service must be registered before a dropdown is built or updated, as the result is
// dereferenced directly. A name in front of :: is looked up among namespaces and types, so this
// function does not hide the namespace Service.
DebugMenuService& Service() {
    return *Service::ServiceLocator::Get<DebugMenuService>();
}

}  // namespace

// "Button" carrying B, labelled by its child "Text".
template <class B>
B& LabelledButton(Engine::Component* parent) {
    auto& button = AddUI<B>("Button", parent);
    button.Text = &AddUI<UIDebugText>("Text", &button);
    return button;
}

UIDebugButton& UIDebugButtonBuilder::Build(Engine::Component* parent) {
    return LabelledButton<UIDebugButton>(parent);
}

UIDebugToggleButton& UIDebugToggleButtonBuilder::Build(Engine::Component* parent) {
    return LabelledButton<UIDebugToggleButton>(parent);
}

UIDebugScrollbar& UIDebugScrollbarBuilder::Build(Engine::Component* parent) {
    auto& scrollbar = AddUI<UIDebugScrollbar>("Scrollbar", parent);
    // The handle is a child of this area and not of the scrollbar itself, so its rectangle is laid
    // out relative to the area.
    auto& area = AddUI<UIDebugEmpty>("Sliding Area", &scrollbar);
    RectStyleExtensions::ApplyScrollbarSlidingAreaStyle(area.Rt());
    auto& handle = AddUI<UIDebugImage>("Handle", &area);
    RectStyleExtensions::ApplyScrollbarHandleStyle(handle.Rt());
    scrollbar.Scrollbar().targetGraphic = Engine::Handle<Engine::Graphic>(&handle.Image());
    scrollbar.Scrollbar().handleRect = HandleTo(handle.Rt());
    return scrollbar;
}

UIDebugScrollView& UIDebugScrollViewBuilder::Build(Engine::Component* parent) {
    auto& view = AddUI<UIDebugScrollView>("Scroll View", parent);
    auto& viewport = AddUI<UIDebugViewport>("Viewport", &view);
    auto& content = AddUI<UIDebugScrollContent>("Content", &viewport);
    auto& scrollbar = UIDebugScrollbarBuilder().Build("Scrollbar Vertical", &view);
    view.ScrollRect().viewport = HandleTo(viewport.Rt());
    view.ScrollRect().content = HandleTo(content.Rt());
    view.Content = &content;
    view.SetScrollbar(scrollbar);
    return view;
}

UIDebugDropdownItem& UIDebugDropdownItemBuilder::Build(Engine::Component* parent) {
    auto& item = AddUI<UIDebugDropdownItem>("Item", parent);
    auto& background = AddUI<UIDebugImage>("Item Background", &item);
    RectStyleExtensions::ApplyDropdownItemBackgroundStyle(background.Rt());
    auto& checkmark = AddUI<UIDebugText>("Item Checkmark", &item);
    UIDebugTextStyleExtensions::ApplyDropdownItemCheckmarkStyle(checkmark.Text());
    checkmark.SetText(">");
    auto& label = AddUI<UIDebugText>("Item Label", &item);
    UIDebugTextStyleExtensions::ApplyDropdownItemLabelStyle(label.Text());
    label.SetText("item label");
    item.Toggle().targetGraphic = Engine::Handle<Engine::Graphic>(&background.Image());
    item.Toggle().graphic = Engine::Handle<Engine::Graphic>(&checkmark.Text());
    // Kept so that UIDebugDropdownBuilder can pass this text on as the widget's itemText.
    item.ItemLabel = &label.Text();
    return item;
}

UIDebugDropdown& UIDebugDropdownBuilder::Build(Engine::Component* parent) {
    auto& dropdown = AddUI<UIDebugDropdown>("Dropdown", parent);
    auto& label = AddUI<UIDebugText>("Label", &dropdown);
    UIDebugTextStyleExtensions::ApplyDropdownCaptionStyle(label.Text());
    label.SetText("Option A");
    auto& arrow = AddUI<UIDebugText>("Arrow", &dropdown);
    UIDebugTextStyleExtensions::ApplyDropdownArrowStyle(arrow.Text());
    arrow.SetText("v");

    auto& listTemplate = AddUI<UIDebugScrollRect>("Template", &dropdown);
    auto& viewport = AddUI<UIDebugViewport>("Viewport", &listTemplate);
    auto& content = AddUI<UIDebugEmpty>("Content", &viewport);
    auto& item = UIDebugDropdownItemBuilder().Build(&content);
    RectStyleExtensions::ApplyDropdownScrollRectStyle(listTemplate.Rt());
    RectStyleExtensions::ApplyDropdownContentStyle(content.Rt());
    listTemplate.ScrollRect().content = HandleTo(content.Rt());
    listTemplate.ScrollRect().viewport = HandleTo(viewport.Rt());

    Engine::Dropdown& widget = dropdown.Dropdown();
    // The handles point to the engine's own components, not to the debug elements around them,
    // because FinishBuild destroys those elements within the template.
    widget.listTemplate = HandleTo(listTemplate.Rt());
    widget.captionText = HandleTo(label.Text());
    widget.itemText = HandleTo(*item.ItemLabel);

    // Runs after listTemplate is set, since it resizes the list through that handle, and before
    // FinishBuild, which ends the life of the template's elements. The references listTemplate,
    // viewport, content and item must not be used after that.
    SetupDropdownOptions(dropdown);
    FinishBuild(listTemplate.Owner());
    return dropdown;
}

void UIDebugDropdownBuilder::SetupDropdownOptions(UIDebugDropdown& dropdown) {
    Engine::Dropdown& widget = dropdown.Dropdown();
    widget.ClearOptions();
    std::vector<std::string> names = Service().GetDebugMenuNames();
    if (names.empty()) names = {"Option A", "Option B"};
    widget.AddOptions(names);
    // The open list is as tall as its choices, up to the template's full height.
    if (Engine::LayoutRect* list = widget.listTemplate.Get()) {
        const float height =
            RectStyleExtensions::DropdownItemHeight * static_cast<float>(names.size());
        // The template's height serves as the upper limit. If it equals five rows, two pages
        // shrink the list to two rows, while eight pages leave it at five.
        list->SetSizeDelta({list->SizeDelta().x, std::min(list->SizeDelta().y, height)});
    }
    dropdown.Owner().AddComponent<DropdownListRaiser>();
}

void UIDebugDropdownBuilder::FinishBuild(Engine::SceneObject& listTemplate) {
    // The elements are gathered first and destroyed afterwards, so the search does not walk a tree
    // that is changing. The object itself remains and is then switched off, to serve as the
    // pattern for the list.
    std::vector<UIDebugElement*> elements;
    listTemplate.GetComponentsInChildren<UIDebugElement>(elements, true);
    for (UIDebugElement* element : elements) Engine::SceneObject::DestroyImmediate(*element);
    listTemplate.SetActive(false);
}

void DropdownListRaiser::LateUpdate() {
    auto* dropdown = GetComponent<Engine::Dropdown>();
    Engine::Canvas* debugCanvas = Service().DebugMenuCanvas();
    if (!dropdown || !debugCanvas || !dropdown->List()) return;
    // Each list is handled once, and later frames stop here. A newly opened list differs from the
    // remembered one and goes through again.
    if (raised_.Get() == dropdown->List()) return;
    raised_ = Engine::Handle<Engine::SceneObject>(*dropdown->List());
    const int order = debugCanvas->SortingOrder();
    const int offset = UIDebugDropdownBuilder::DropdownListSortingOrderOffset;
    if (Engine::SceneObject* list = dropdown->List()) {
        if (auto* canvas = list->GetComponent<Engine::Canvas>())
            canvas->SetSortingOrder(std::clamp(order + offset, 0, 32767));
    }
    for (const auto& child : debugCanvas->Owner().Children()) {
        if (child->IsDestroyed() || child->Name() != "Blocker") continue;
        // The blocker goes one step below the list, so that it does not cover the choices. Its
        // upper limit is also one lower, which keeps that gap at the top of the range: if order +
        // offset were 40000, the list would get 32767 and the blocker 32766.
        if (auto* canvas = child->GetComponent<Engine::Canvas>())
            canvas->SetSortingOrder(std::clamp(order + offset - 1, 0, 32766));
        break;
    }
}

UIDebugInputField& UIDebugInputFieldBuilderBase::Build(Engine::Component* parent) {
    auto& field = AddUI<UIDebugInputField>("InputField", parent);
    field.Rt().SetSizeDelta({700, 100});
    auto& input = field.Owner().AddComponent<Engine::InputField>();
    field.InputField = &input;
    // The validator already present is moved out and chained, not replaced. It runs first and may
    // swap the character or refuse it with 0; IsAllowedCharacter then judges whatever it returned,
    // so a swapped-in character is checked as well.
    auto previous = std::move(input.onValidateInput);
    input.onValidateInput = [previous](const std::u32string& text, std::size_t position,
                                       char32_t c) -> char32_t {
        if (previous) c = previous(text, position, c);
        if (c == 0) return 0;
        return UIDebugInputField::IsAllowedCharacter(c) ? c : 0;
    };
    switch (kind_) {
        case InputKind::Integer:
            input.contentType = Engine::InputField::ContentType::IntegerNumber;
            break;
        case InputKind::Decimal:
            input.contentType = Engine::InputField::ContentType::DecimalNumber;
            break;
        case InputKind::Text: input.contentType = Engine::InputField::ContentType::Standard; break;
    }
    auto& label = AddUI<UIDebugText>("Label", &field);
    RectStyleExtensions::Stretch(label.Rt());
    label.SetText("");
    auto& placeholder = AddUI<UIDebugText>("PlaceHolder", &field);
    placeholder.SetText("Input Here");
    RectStyleExtensions::Stretch(placeholder.Rt());
    // The widget draws the typed text through the label, which is why the label starts out empty,
    // and shows the placeholder while there is no input.
    input.textComponent = HandleTo(label.Text());
    input.placeholder = Engine::Handle<Engine::Graphic>(&placeholder.Text());
    auto& background = field.Owner().AddComponent<UIDebugImage>();
    background.Image().color = Rgba(220, 220, 220);
    input.targetGraphic = Engine::Handle<Engine::Graphic>(&background.Image());
    return field;
}

// Sets neither render mode nor sorting order; ApplyCanvasSettings does that right after the build,
// and it passes a null parent.
UIDebugMenuRootCanvas& UIDebugMenuRootCanvasBuilder::Build(Engine::Component* parent) {
    return AddUI<UIDebugMenuRootCanvas>("DebugMenuCanvas", parent);
}

}  // namespace Orvenna::Base::DebugMenu
