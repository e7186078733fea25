/*
 * Assembles the page menu, the message box and the input box from the smaller debug elements. The
 * menu joins a page selector to a scrolling list: choosing a page clears the list and rebuilds it
 * from the service's items for that index, each row passing its clicks or changes to its item. The
 * two boxes are filled once by their builders, which leave pointers to the parts on the box for
 * callers to use.
 */
#include "orvenna/base/debug-menu/UIDebugMenu.h"

#include <memory>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/base/debug-menu/DebugMenuService.h"
#include "orvenna/base/debug-menu/UIDebugStyles.h"

namespace Orvenna::Base::DebugMenu {

namespace {

void PreferredSize(Engine::SceneObject& object) {
    auto& fitter = object.AddComponent<Engine::ContentSizeFitter>();
    fitter.horizontalFit = Engine::FitMode::PreferredSize;
    fitter.verticalFit = Engine::FitMode::PreferredSize;
}

template <class Group>
Group& FreeChildren(Engine::SceneObject& object) {
    auto& group = object.AddComponent<Group>();
    // Children keep the sizes set by their own styles; the group only arranges them.
    group.childControlWidth = group.childControlHeight = false;
    group.childForceExpandWidth = group.childForceExpandHeight = false;
    return group;
}

template <class Row>
void StyleRow(Row& row, const std::string& name) {
    row.Owner().SetName(name);
    // Needs the row's label, so the row must come from its builder, not straight from AddUI.
    UIDebugTextStyleExtensions::ApplyMenuItemButtonStyle(row.Text->Text());
    row.Text->SetText(name);
}

}  // namespace

void UIDebugMenu::Awake() {
    UIDebugElement::Awake();
    RectStyleExtensions::ApplyMenuStyle(Rt());
    Owner().AddComponent<Engine::UiImage>().color = Engine::Color::White();
    FreeChildren<Engine::VerticalLayoutGroup>(Owner()).childAlignment =
        Engine::TextAnchor::UpperCenter;
    PreferredSize(Owner());
}

UIDebugMenu& UIDebugMenuBuilder::Build(Engine::Component* parent) {
    auto& menu = AddUI<UIDebugMenu>("DebugMenu", parent);
    auto& selector = UIDebugDropdownBuilder().Build(&menu);
    // Over the list, as wide as its rows' column; stretched, it would overhang the screen.
    selector.Rt().SetAnchors({0.5f, 1}, {0.5f, 1});
    selector.Rt().SetSizeDelta({RectStyleExtensions::DebugMenuScrollRectSize, 100});
    auto& scrollView = UIDebugScrollViewBuilder().Build(&menu);
    menu.Selector = &selector;
    menu.ScrollView = &scrollView;
    // The callback holds a handle, not a reference, so a selection made after the list is
    // destroyed finds null and does nothing.
    Engine::Handle<UIDebugScrollView> view(&scrollView);
    // Fills the first page directly, since the subscription below covers only later changes.
    RefreshScrollView(scrollView, selector.Dropdown().Value());
    selector.Dropdown().OnValueChanged().Subscribe([view](int index) {
        if (UIDebugScrollView* target = view.Get()) RefreshScrollView(*target, index);
    });
    ResetPosition(scrollView);
    return menu;
}

void UIDebugMenuBuilder::RefreshScrollView(UIDebugScrollView& scrollView, int menuIndex) {
    Engine::SceneObject& content = scrollView.Content->Owner();
    for (const auto& child : content.Children()) {
        // Destroyed children stay listed until the frame ends, so a second refresh in the same
        // frame meets the first one's rows again and skips them.
        if (child->IsDestroyed()) continue;
        // Off at once, so that this frame's layout no longer counts it; gone at the frame's end.
        child->SetActive(false);
        Engine::SceneObject::Destroy(*child);
    }
    auto& service = *Service::ServiceLocator::Get<DebugMenuService>();
    // A negative index means no page is selected. That, or a null result from the service, leaves
    // the list empty.
    const auto* items = menuIndex < 0 ? nullptr : service.GetDebugMenuItems(menuIndex);
    if (items) {
        for (const std::shared_ptr<DebugMenu::IItem>& item : *items) {
            if (std::dynamic_pointer_cast<DebugMenu::Item>(item)) {
                auto& row = UIDebugButtonBuilder().Build(scrollView.Content);
                StyleRow(row, item->Name());
                // Capturing the shared pointer keeps the item alive as long as the row can be
                // clicked. A plain item has no on or off state, so the argument is fixed.
                row.RegisterClickCallback([item] { item->Activate(false); });
            } else if (auto toggle = std::dynamic_pointer_cast<DebugMenu::ToggleItem>(item)) {
                auto& row = UIDebugToggleButtonBuilder().Build(scrollView.Content);
                StyleRow(row, item->Name());
                // The order of these three steps matters. ShowState colours the label, which did
                // not exist yet in the row's Awake; SetIsOn then takes over the item's state,
                // repainting through the row's own listener if it changes. The callback is
                // registered last, so that setting the initial state does not activate the item.
                row.ShowState(row.Toggle().IsOn());
                row.Toggle().SetIsOn(toggle->IsOn());
                row.RegisterClickCallback([toggle](bool isOn) { toggle->Activate(isOn); });
            }
        }
    }
    ResetPosition(scrollView);
}

void UIDebugMenuBuilder::ResetPosition(UIDebugScrollView& scrollView) {
    // The content hangs from its pivot at its top edge: put that on the viewport's top edge.
    Engine::LayoutRect& content = scrollView.Content->Rt();
    const Engine::LayoutRect* viewport = content.ParentRect();
    // Measured in the viewport's own coordinates: if it is 900 high with a centred pivot, top is
    // 450. Without a parent rectangle 0 is used. The position does not depend on the content's
    // height, so it holds before new rows are laid out.
    const float top = viewport ? viewport->Rect().Max().y : 0;
    content.SetLocalPosition({0, top, 0});
    // Ends any scrolling still under way, which would otherwise carry the list off the top again.
    scrollView.ScrollRect().StopMovement();
}

void UIDebugMessageBox::Awake() {
    UIDebugElement::Awake();
    auto& group = Owner().AddComponent<Engine::VerticalLayoutGroup>();
    auto& image = Owner().AddComponent<Engine::UiImage>();
    image.SetType(Engine::UiImage::Type::Sliced);
    // The background takes no touches itself; the widgets inside the box still receive theirs.
    image.raycastTarget = false;
    RectStyleExtensions::ApplyMessageBox(Rt());
    group.childControlHeight = false;
    group.childAlignment = Engine::TextAnchor::UpperCenter;
}

UIDebugMessageBox& UIDebugMessageBoxBuilder::Build(Engine::Component* parent) {
    auto& box = AddUI<UIDebugMessageBox>("MessageBox", parent);
    box.TitleText = &AddUI<UIDebugText>("Text", &box);
    UIDebugTextStyleExtensions::ApplyMessageBoxTitleStyle(box.TitleText->Text());
    box.TitleText->SetText(title_);
    box.ScrollView = &UIDebugScrollViewBuilder().Build(&box);
    // The message goes into the scroll view's content, so a long text scrolls while the title
    // stays in place.
    box.MessageText = &AddUI<UIDebugText>("Message", box.ScrollView->Content);
    UIDebugTextStyleExtensions::ApplyMessageBoxMessageStyle(box.MessageText->Text());
    box.MessageText->SetText(message_);
    PreferredSize(box.MessageText->Owner());
    auto& element = box.MessageText->Owner().AddComponent<Engine::LayoutElement>();
    // Equal minimum and preferred widths pin the text to 90% of the box, leaving the height to
    // follow the text: a box 1000 wide gives 900. The box's size is already set here, because its
    // Awake ran inside AddUI.
    element.minWidth = element.preferredWidth = box.Rt().SizeDelta().x * 0.9f;
    return box;
}

UIDebugInputFieldBox& UIDebugInputFieldBoxBuilderBase::Build(Engine::Component* parent) {
    auto& box = AddUI<UIDebugInputFieldBox>("InputFieldBox", parent);
    auto& contents = FreeChildren<Engine::VerticalLayoutGroup>(box.Owner());
    contents.padding.left = contents.padding.right = 50;
    contents.padding.top = contents.padding.bottom = 50;
    contents.spacing = 50;
    contents.childAlignment = Engine::TextAnchor::MiddleCenter;
    box.Contents = &contents;
    PreferredSize(box.Owner());
    auto& image = box.Owner().AddComponent<Engine::UiImage>();
    image.SetType(Engine::UiImage::Type::Sliced);
    image.raycastTarget = false;

    box.InputField = &UIDebugInputFieldBuilderBase(kind_).Build(&box);

    auto& bar = Engine::SceneObject::CreateWith<Engine::LayoutRect>("Buttons");
    // The bar is a bare object without a debug element, so it is placed by hand instead of through
    // AddUI.
    Service::ServiceLocator::Get<DebugMenuService>()->AddToHierarchy(bar, &box.Owner());
    // Done after placing, so that the bar ends with unit scale and zero depth under its new
    // parent; x and y are kept.
    bar.GetTransform().SetLocalScale({1, 1, 1});
    glm::vec3 position = bar.GetTransform().LocalPosition();
    bar.GetTransform().SetLocalPosition({position.x, position.y, 0});
    auto& buttons = FreeChildren<Engine::HorizontalLayoutGroup>(bar);
    buttons.childAlignment = Engine::TextAnchor::MiddleCenter;
    buttons.spacing = 80;
    box.Buttons = &buttons;
    PreferredSize(bar);

    const auto button = [&](const char* text) {
        // The layout group serves as the parent component, which puts the buttons on the bar, side
        // by side in the order they are made.
        auto& made = UIDebugButtonBuilder().Build(&buttons);
        // Replaces the 900 x 100 default before the label is stretched over the button. The bar
        // then fits two button widths plus the spacing of 80.
        made.Rt().SetSizeDelta({ButtonWidth, ButtonHeight});
        made.Text->SetText(text);
        RectStyleExtensions::Stretch(made.Text->Rt());
        return &made;
    };
    // No click action is attached here; callers register theirs through the two pointers stored on
    // the box.
    box.SubmitButton = button("Submit");
    box.CloseButton = button("Close");
    return box;
}

}  // namespace Orvenna::Base::DebugMenu
