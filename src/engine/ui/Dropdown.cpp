/*
 * Keeps a chosen index in step with a caption and opens a temporary list from which another can be
 * picked. Setters and taps on an item all go through Set, which clamps, stores, refreshes the
 * caption and then notifies. Show clones the template, fills it with one item per option and keeps
 * handles to the clone and to the blocker behind it; Hide destroys both, and a live list handle is
 * what counts as expanded. Callbacks hold a handle to the dropdown, so they do nothing once it is
 * gone.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/assets/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"

namespace Engine {
namespace {

// The names from `top` (exclusive) down to `object`, joined by '/'; empty when they are one.
std::string PathBelow(const SceneObject& top, const SceneObject& object) {
    // Climbs from `object`, putting each name in front: "B", then "/B", then "A/B". The result is
    // relative to `top`, so it can be looked up again in a clone.
    std::string path;
    for (const SceneObject* o = &object; o && o != &top; o = o->Parent()) {
        if (!path.empty()) path.insert(0, 1, '/');
        path.insert(0, o->Name());
    }
    return path;
}

// An object counts as below itself, so a part on the item's own object is accepted.
bool IsBelow(const SceneObject& top, const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        if (o == &top) return true;
    }
    return false;
}

template <class T>
T* FindBelow(SceneObject& root, const std::string& path) {
    Transform* found = root.GetTransform().Find(path);
    return found ? found->Owner().GetComponent<T>() : nullptr;
}

// Something drawn on its own canvas above the rest, that takes touches.
void RaiseOverEverything(SceneObject& object, int order) {
    auto& canvas = object.AddComponent<Canvas>();
    // Without this flag a nested canvas ignores its own order.
    canvas.overrideSorting = true;
    canvas.SetSortingOrder(order);
    object.AddComponent<GraphicRaycaster>();
}

}  // namespace

void DropdownOption::DescribeFields(FieldVisitor& fields) {
    fields.Field("text", text);
    fields.Field("image", image);
}

void Dropdown::SetValue(int index) {
    Set(index, true);
}

void Dropdown::SetValueWithoutNotify(int index) {
    Set(index, false);
}

void Dropdown::Set(int index, bool notify) {
    // With three options, 7 becomes 2 and -1 becomes 0. The empty case comes first because
    // std::clamp needs its upper bound, here -1, not to lie below the lower one.
    index = options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1);
    const bool changed = index != value;
    // Stored and shown before the signal, so handlers already read the new value.
    value = index;
    RefreshShownValue();
    if (changed && notify) onValueChanged_.Emit(value);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& text : texts) {
        DropdownOption option;
        option.text = text;
        options.push_back(std::move(option));
    }
    // Options are appended, so `value` still names the same one; the refresh matters when the list
    // was empty and option 0 has just appeared.
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    // Reset directly rather than through Set, so no change is signalled.
    value = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // `options` and `value` are public and can be changed without clamping, hence the range check;
    // an index outside it gives an empty caption and no image.
    DropdownOption* shown =
        value >= 0 && value < static_cast<int>(options.size()) ? &options[value] : nullptr;
    if (Text* caption = captionText.Get()) caption->SetText(shown ? shown->text : std::string());
    if (UiImage* image = captionImage.Get()) {
        const bool hasImage = shown && shown->image.HasAddress();
        image->SetSpriteAddress(hasImage ? shown->image.Address() : std::string());
        image->SetEnabled(hasImage);
    }
}

void Dropdown::Show() {
    // A second list would overwrite both handles, leaving the first pair with nothing to close it.
    if (IsExpanded() || !IsActiveAndEnabled() || !IsInteractable()) return;
    LayoutRect* templateRect = listTemplate.Get();
    Canvas* canvas = Owner().GetComponentInParent<Canvas>();
    if (!templateRect || !canvas) {
        Log::Warning("{}: a dropdown needs a list template and a canvas above it.", Name());
        return;
    }
    SceneObject& original = templateRect->Owner();
    Toggle* originalItem = nullptr;
    if (Text* text = itemText.Get(); text && IsBelow(original, text->Owner()))
        originalItem = text->Owner().GetComponentInParent<Toggle>();
    if (!originalItem) originalItem = original.GetComponentInChildren<Toggle>(true);
    // The search upwards from the item text can pass the template and find a toggle above it,
    // which a clone of the template would not contain.
    if (!originalItem || !IsBelow(original, originalItem->Owner())) {
        Log::Warning("{}: the dropdown's list template holds no item with a Toggle.", Name());
        return;
    }
    const std::string itemPath = PathBelow(original, originalItem->Owner());
    // The newline stands for "no such part". An empty path could not, since PathBelow returns that
    // when the text sits on the item's own object.
    const std::string textPath = itemText && IsBelow(originalItem->Owner(), itemText->Owner())
                                     ? PathBelow(originalItem->Owner(), itemText->Owner())
                                     : std::string("\n");
    const std::string imagePath = itemImage && IsBelow(originalItem->Owner(), itemImage->Owner())
                                      ? PathBelow(originalItem->Owner(), itemImage->Owner())
                                      : std::string("\n");

    // Behind the list, over everything else: a tap on it closes the list.
    Canvas* root = canvas->RootCanvas();
    SceneObject& blocker = SceneObject::CreateWith<LayoutRect>("Blocker", &root->GetTransform());
    dynamic_cast<LayoutRect&>(blocker.GetTransform()).Stretch();
    RaiseOverEverything(blocker, kListSortingOrder - 1);
    blocker.AddComponent<UiImage>().SetColor(Color::Clear());
    blocker.AddComponent<Button>().OnClick().Subscribe([self = Handle<Dropdown>(this)] {
        if (Dropdown* d = self.Get()) d->Hide();
    });
    blocker_ = Handle<SceneObject>(blocker);

    SceneObject& list = Instantiate(original, original.GetTransform().Parent());
    list.SetName("Dropdown List");
    RaiseOverEverything(list, kListSortingOrder);
    list_ = Handle<SceneObject>(list);

    Transform* itemTransform = list.GetTransform().Find(itemPath);
    auto* itemRect = itemTransform ? dynamic_cast<LayoutRect*>(itemTransform) : nullptr;
    LayoutRect* contentRect = itemRect ? itemRect->ParentRect() : nullptr;
    if (!itemRect || !contentRect) return;
    SceneObject& item = itemRect->Owner();
    // Row height and first position come from the pattern item: with height 40 and a first y of
    // -20, the rows land at -20, -60 and -100.
    const float height = itemRect->Size().y;
    const glm::vec2 first = itemRect->AnchoredPosition();
    for (std::size_t i = 0; i < options.size(); ++i) {
        SceneObject& copy = Instantiate(item, &contentRect->GetTransform());
        copy.SetName(fmt::format("Item {}: {}", i, options[i].text));
        copy.SetActive(true);
        auto& rect = dynamic_cast<LayoutRect&>(copy.GetTransform());
        rect.SetAnchoredPosition({first.x, first.y - static_cast<float>(i) * height});
        if (Text* label = FindBelow<Text>(copy, textPath)) label->SetText(options[i].text);
        if (UiImage* image = FindBelow<UiImage>(copy, imagePath)) {
            const bool hasImage = options[i].image.HasAddress();
            image->SetSpriteAddress(hasImage ? options[i].image.Address() : std::string());
            image->SetEnabled(hasImage);
        }
        if (Toggle* toggle = copy.GetComponent<Toggle>()) {
            // Set silently and before subscribing, so marking the current choice is not taken for
            // a new one.
            toggle->SetIsOnWithoutNotify(static_cast<int>(i) == value);
            // The toggle's new state is ignored: switching off the item that is already on also
            // chooses it and closes the list.
            toggle->OnValueChanged().Subscribe(
                [self = Handle<Dropdown>(this), index = static_cast<int>(i)](bool) {
                    if (Dropdown* d = self.Get()) d->Chose(index);
                });
        }
    }
    item.SetActive(false);
    // The content's size already has room for one row, so five options of height 40 add 160. The
    // max keeps the unsigned subtraction from wrapping when there are no options.
    const float extra = static_cast<float>(std::max<std::size_t>(options.size(), 1) - 1) * height;
    contentRect->SetSizeWithCurrentAnchors(Axis::Vertical, contentRect->Size().y + extra);
    list.SetActive(true);
}

void Dropdown::Hide() {
    if (SceneObject* list = list_.Get()) SceneObject::Destroy(*list);
    if (SceneObject* blocker = blocker_.Get()) SceneObject::Destroy(*blocker);
    // Handles are cleared here, so a second call finds nothing to destroy.
    list_.Reset();
    blocker_.Reset();
}

void Dropdown::Chose(int index) {
    // Handlers of the value change run while the list is still open; choosing the current option
    // signals nothing but still closes it.
    Set(index, true);
    Hide();
}

void Dropdown::OnPointerClick(PointerEventData&) {
    Show();
}

void Dropdown::Start() {
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    // The blocker hangs under the root canvas, not under this object, so it would stay behind,
    // covering the screen, if it were not removed here.
    Hide();
    Selectable::OnDisable();
}

void Dropdown::DescribeFields(FieldVisitor& fields) {
    Selectable::DescribeFields(fields);
    fields.Field("template", listTemplate);
    fields.Field("captionText", captionText);
    fields.Field("captionImage", captionImage);
    fields.Field("itemText", itemText);
    fields.Field("itemImage", itemImage);
    fields.Field("options", options);
    fields.Field("value", value);
}

}  // namespace Engine
