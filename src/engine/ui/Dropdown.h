#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetReference.h"
#include "engine/core/Signal.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"

namespace Engine {

class UiImage;
class LayoutRect;
class Text;
class Toggle;

// One choice of a dropdown.
struct DropdownOption : FieldList {
    std::string text;
    AssetReference<Sprite> image;
    void DescribeFields(FieldVisitor& fields) override;
};

// A control showing one choice of several. A tap opens a list over everything else, made from the
// template: an inactive child whose subtree holds one item (the object of `itemText` or
// `itemImage`'s nearest Toggle above). The list gets one copy of the item per option, stacked
// downwards, the chosen one on. Choosing an item, or tapping anywhere outside the list, closes it.
class Dropdown : public Selectable, public PointerClickHandler {
public:
    // Sorting order of the open list's canvas; the blocker behind it takes one less.
    static constexpr int kListSortingOrder = 30000;

    Handle<LayoutRect> listTemplate;
    Handle<Text> captionText;
    Handle<UiImage> captionImage;
    Handle<Text> itemText;
    Handle<UiImage> itemImage;
    std::vector<DropdownOption> options;
    int value = 0;

    int Value() const { return value; }
    // Clamped to the options; raises OnValueChanged when it changes.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    // Shows the chosen option on the caption; after changing `options` directly.
    void RefreshShownValue();
    Signal<int>& OnValueChanged() { return onValueChanged_; }

    void Show();
    void Hide();
    bool IsExpanded() const { return list_.IsAlive(); }
    // The open list's object, or null.
    SceneObject* List() const { return list_.Get(); }

    void OnPointerClick(PointerEventData& data) override;
    void Start() override;
    void OnDisable() override;
    void DescribeFields(FieldVisitor& fields) override;

private:
    void Set(int index, bool notify);
    void Chose(int index);

    Signal<int> onValueChanged_;
    Handle<SceneObject> list_;
    Handle<SceneObject> blocker_;
};

}  // namespace Engine
