#pragma once

#include <memory>

#include "engine/assets/AssetReference.h"
#include "engine/core/Color.h"
#include "engine/input/EventHandlers.h"
#include "engine/scene/Component.h"
#include "engine/ui/Sprite.h"

namespace Engine {

class Graphic;

// The tints of a control's states; each multiplied by `colorMultiplier`, faded to over
// `fadeDuration` seconds of unscaled time.
struct ColorBlock : FieldList {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
    void DescribeFields(FieldVisitor& fields) override;
};

// The sprites an image target shows in each state; the normal state shows the image's own.
struct SpriteState : FieldList {
    AssetReference<Sprite> highlightedSprite;
    AssetReference<Sprite> pressedSprite;
    AssetReference<Sprite> disabledSprite;
    void DescribeFields(FieldVisitor& fields) override;
};

// The base of controls: whether it takes input (its own switch and every CanvasGroup above it),
// and how its target graphic shows the state it is in: normal, highlighted (a pointer over it),
// pressed (a finger down on it) or disabled.
class Selectable : public Component,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler {
public:
    enum class Transition { None, ColorTint, SpriteSwap };
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    SpriteState spriteState;
    // The graphic that shows the state; the first graphic on this object when not set.
    Handle<Graphic> targetGraphic;

    // Its own switch and the groups above it both allow input.
    bool IsInteractable() const;
    void SetInteractable(bool value);
    State CurrentState() const;
    bool IsPressed() const { return pressed_ && IsInteractable(); }

    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Follows changes of the groups above, which announce nothing.
    void Update() override;
    void DescribeFields(FieldVisitor& fields) override;

protected:
    // Shows `state`, at once or over the fade.
    virtual void DoStateTransition(State state, bool instant);
    void Refresh(bool instant);

private:
    bool pressed_ = false;
    bool hovered_ = false;
    State shown_ = State::Normal;
    bool shownOnce_ = false;
};

}  // namespace Engine
