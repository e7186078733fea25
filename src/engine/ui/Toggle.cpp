/*
 * Keeps an on/off state, fades its check graphic to match, and enforces the one-on rule of a
 * group. Clicks and setters meet in Set, which asks the group whether turning off is allowed and
 * tells it when a toggle turns on. `group` is the chosen group, while `registeredIn_` is the one
 * actually joined, and the rules apply only to the latter. A toggle joins when enabled and leaves
 * when disabled or destroyed.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace Engine {

void Toggle::SetIsOn(bool value) {
    Set(value, true);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    Set(value, false);
}

void Toggle::Set(bool value, bool notify) {
    if (isOn == value) return;
    ToggleGroup* in = registeredIn_;
    if (!value && in && IsActiveAndEnabled() && !in->allowSwitchOff) {
        // The last one on stays on.
        bool other = false;
        // The list still includes this toggle, so if it is the only entry, `other` stays false and
        // the change is refused.
        for (Toggle* t : in->ActiveToggles()) other = other || t != this;
        if (!other) return;
    }
    isOn = value;
    // Comes before this toggle's own signal, so listeners hear the others go off before this one
    // goes on. Those signals are sent even when `notify` is false.
    if (value && in && IsActiveAndEnabled()) in->TurnedOn(*this);
    ShowGraphic(false);
    if (notify) onValueChanged_.Emit(isOn);
}

void Toggle::ShowGraphic(bool instant) {
    if (Graphic* check = graphic.Get())
        check->CrossFadeAlpha(isOn ? 1 : 0, instant ? 0 : colors.fadeDuration, true);
}

void Toggle::SetGroup(ToggleGroup* value) {
    // Leaves the old group before joining the new one. A disabled toggle only records the handle
    // here, and OnEnable does the joining.
    if (registeredIn_) registeredIn_->Remove(*this);
    group = Handle<ToggleGroup>(value);
    if (value && IsActiveAndEnabled()) {
        value->Add(*this);
        if (isOn) value->TurnedOn(*this);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group.Get()) {
        g->Add(*this);
        if (isOn) g->TurnedOn(*this);
    }
    // Instant, so an enabled toggle shows its state at once instead of fading into it.
    ShowGraphic(true);
}

void Toggle::OnDisable() {
    if (registeredIn_) registeredIn_->Remove(*this);
    Selectable::OnDisable();
}

void Toggle::OnDestroy() {
    if (registeredIn_) registeredIn_->Remove(*this);
}

void Toggle::DescribeFields(FieldVisitor& fields) {
    Selectable::DescribeFields(fields);
    fields.Field("isOn", isOn);
    fields.Field("graphic", graphic);
    fields.Field("group", group);
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

// Returns a fresh list, so callers can change `isOn` while walking it. Handles whose toggle is
// gone are passed over.
std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (const auto& handle : toggles_) {
        if (Toggle* t = handle.Get(); t && t->isOn) on.push_back(t);
    }
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool allowed = allowSwitchOff;
    // Lifted for the loop, since otherwise Set would refuse to turn off the last toggle that is
    // on. The caller's setting is put back afterwards.
    allowSwitchOff = true;
    for (Toggle* t : ActiveToggles()) t->Set(false, notify);
    allowSwitchOff = allowed;
}

void ToggleGroup::Add(Toggle& toggle) {
    toggle.registeredIn_ = this;
    // Joining twice keeps one entry and the original place in the order.
    for (const auto& handle : toggles_) {
        if (handle.Get() == &toggle) return;
    }
    toggles_.push_back(Handle<Toggle>(toggle));
}

void ToggleGroup::Remove(Toggle& toggle) {
    if (toggle.registeredIn_ == this) toggle.registeredIn_ = nullptr;
    // Also sweeps out handles whose toggle no longer exists.
    std::erase_if(toggles_, [&](const Handle<Toggle>& h) { return !h || h.Get() == &toggle; });
}

void ToggleGroup::TurnedOn(Toggle& toggle) {
    for (Toggle* t : ActiveToggles()) {
        if (t == &toggle) continue;
        // Another one is on, so this one may go off whatever the group allows.
        t->isOn = false;
        t->ShowGraphic(false);
        t->onValueChanged_.Emit(false);
    }
}

void ToggleGroup::EnsureValidState() {
    if (allowSwitchOff || AnyTogglesOn() || toggles_.empty()) return;
    // Goes through SetIsOn, so listeners are told of this initial choice; the earliest toggle to
    // join wins.
    if (Toggle* first = toggles_.front().Get()) first->SetIsOn(true);
}

void ToggleGroup::Start() {
    EnsureValidState();
}

void ToggleGroup::DescribeFields(FieldVisitor& fields) {
    fields.Field("allowSwitchOff", allowSwitchOff);
}

}  // namespace Engine
