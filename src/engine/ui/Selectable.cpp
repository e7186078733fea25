/*
 * Derives one visible state from the interactable switch, the groups above and the pointer flags,
 * and shows it on the target graphic. Pointer events and SetInteractable change their flag and
 * call Refresh, which passes real changes on to DoStateTransition. Update catches changes that
 * come with no call.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiImage.h"

namespace Engine {
namespace {
constexpr std::string_view kTransitions[] = {"None", "ColorTint", "SpriteSwap"};

// Alpha is scaled along with the colour channels.
Color Scaled(Color c, float by) {
    return {c.r * by, c.g * by, c.b * by, c.a * by};
}
}  // namespace

void ColorBlock::DescribeFields(FieldVisitor& fields) {
    fields.Field("normalColor", normalColor);
    fields.Field("highlightedColor", highlightedColor);
    fields.Field("pressedColor", pressedColor);
    fields.Field("disabledColor", disabledColor);
    fields.Field("colorMultiplier", colorMultiplier);
    fields.Field("fadeDuration", fadeDuration);
}

void SpriteState::DescribeFields(FieldVisitor& fields) {
    fields.Field("highlightedSprite", highlightedSprite);
    fields.Field("pressedSprite", pressedSprite);
    fields.Field("disabledSprite", disabledSprite);
}

bool Selectable::IsInteractable() const {
    // HasOwner is tested before Owner is used for the group lookup.
    return interactable && HasOwner() && CanvasGroup::InteractableAbove(Owner());
}

void Selectable::SetInteractable(bool value) {
    if (interactable == value) return;
    interactable = value;
    Refresh(false);
}

// The order sets the priority: disabled hides a press, and a press hides hovering. The flags stay
// set while disabled, so a control enabled again under a held finger shows Pressed.
Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (pressed_) return State::Pressed;
    if (hovered_) return State::Highlighted;
    return State::Normal;
}

void Selectable::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
    Refresh(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    hovered_ = false;
    Refresh(false);
}

void Selectable::OnPointerDown(PointerEventData&) {
    pressed_ = true;
    Refresh(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    Refresh(false);
}

void Selectable::Awake() {
    // A graphic that was already assigned is kept.
    if (!targetGraphic) targetGraphic = Handle<Graphic>(GetComponent<Graphic>());
}

void Selectable::OnEnable() {
    // Instant, so the state is applied even if it equals the last one shown, and without a fade.
    Refresh(true);
}

void Selectable::OnDisable() {
    // Clears both flags so that an old press or hover does not show when the component is enabled
    // again.
    pressed_ = hovered_ = false;
    // Calls the transition directly because Refresh could pick Disabled; the graphic is left in
    // its normal look.
    DoStateTransition(State::Normal, true);
    shownOnce_ = false;
}

void Selectable::Update() {
    if (CurrentState() != shown_) Refresh(false);
}

void Selectable::Refresh(bool instant) {
    const State state = CurrentState();
    // Skipping an unchanged state keeps a running fade from being started again. The first showing
    // and instant requests always pass.
    if (shownOnce_ && state == shown_ && !instant) return;
    shown_ = state;
    shownOnce_ = true;
    DoStateTransition(state, instant);
}

void Selectable::DoStateTransition(State state, bool instant) {
    Graphic* target = targetGraphic.Get();
    if (!target) return;
    switch (transition) {
        case Transition::None: return;
        case Transition::ColorTint: {
            // Indexed by the state's number, so the order must match the State enumerators.
            const Color tints[] = {colors.normalColor, colors.highlightedColor, colors.pressedColor,
                                   colors.disabledColor};
            const Color tint = Scaled(tints[static_cast<int>(state)], colors.colorMultiplier);
            target->CrossFadeColor(tint, instant ? 0 : colors.fadeDuration, true, true);
            return;
        }
        case Transition::SpriteSwap: {
            auto* image = dynamic_cast<UiImage*>(target);
            // Sprite swapping needs an image; other graphics are left as they are.
            if (!image) return;
            // Normal has no swap sprite and yields null, which clears the override below and
            // brings back the image's own sprite.
            AssetReference<Sprite>* swap = state == State::Highlighted
                                               ? &spriteState.highlightedSprite
                                           : state == State::Pressed  ? &spriteState.pressedSprite
                                           : state == State::Disabled ? &spriteState.disabledSprite
                                                                      : nullptr;
            // A state whose sprite has no address falls back to the image's own sprite too.
            if (swap && swap->HasAddress()) {
                Sprite& sprite = swap->Get();
                // The reference keeps the sprite loaded; the image only borrows it.
                image->SetOverrideSprite(
                    std::shared_ptr<const Sprite>(&sprite, [](const Sprite*) {}));
            } else {
                image->SetOverrideSprite(nullptr);
            }
            return;
        }
    }
}

void Selectable::DescribeFields(FieldVisitor& fields) {
    fields.Field("interactable", interactable);
    fields.Field("transition", transition, kTransitions);
    fields.Field("colors", colors);
    fields.Field("spriteState", spriteState);
    fields.Field("targetGraphic", targetGraphic);
}

}  // namespace Engine
