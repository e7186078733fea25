#pragma once

#include <vector>

#include "engine/core/Signal.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class ToggleGroup;

// An on/off control; a click flips it. Its check graphic fades in while on. In a group, turning
// one on turns the others off.
class Toggle : public Selectable, public PointerClickHandler {
public:
    bool isOn = false;
    // Shown while on (the check mark).
    Handle<Graphic> graphic;
    Handle<ToggleGroup> group;

    bool IsOn() const { return isOn; }
    // Raises OnValueChanged when the value changes. Turning off the one toggle that is on in a
    // group that does not allow switching off does nothing.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    void SetGroup(ToggleGroup* value);
    Signal<bool>& OnValueChanged() { return onValueChanged_; }

    void OnPointerClick(PointerEventData& data) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void DescribeFields(FieldVisitor& fields) override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowGraphic(bool instant);

    Signal<bool> onValueChanged_;
    ToggleGroup* registeredIn_ = nullptr;
};

// Toggles of which at most one is on; and, unless switching off is allowed, exactly one.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    // The toggles on now, in the order they joined.
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);
    const std::vector<Handle<Toggle>>& Toggles() const { return toggles_; }

    void Start() override;
    void DescribeFields(FieldVisitor& fields) override;

private:
    friend class Toggle;
    void Add(Toggle& toggle);
    void Remove(Toggle& toggle);
    void TurnedOn(Toggle& toggle);
    // With switching off not allowed, keeps one toggle on.
    void EnsureValidState();

    std::vector<Handle<Toggle>> toggles_;
};

}  // namespace Engine
