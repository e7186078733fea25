#pragma once

#include "engine/core/Signal.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class LayoutRect;

// A bar with a handle that shows and sets a position between 0 and 1. The handle's parent is the
// track it slides in; the handle spans `size` of it. Dragging the handle moves it with the finger;
// a press on the track beside it centres it there.
class Scrollbar : public Selectable,
                  public InitializePotentialDragHandler,
                  public BeginDragHandler,
                  public DragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Handle<LayoutRect> handleRect;
    Direction direction = Direction::LeftToRight;
    float value = 0;    // 0 to 1
    float size = 0.2f;  // 0 to 1, the part of the track the handle covers
    // More than 1 makes the value snap to that many evenly spaced steps.
    int numberOfSteps = 0;

    float Value() const { return value; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    void SetSize(float v);
    Signal<float>& OnValueChanged() { return onValueChanged_; }
    int AxisIndex() const { return static_cast<int>(direction) >= 2 ? 1 : 0; }
    bool ReverseValue() const {
        return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    }

    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEnable() override;
    void DescribeFields(FieldVisitor& fields) override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void FollowPointer(glm::vec2 screenPoint);
    LayoutRect* Track() const;

    Signal<float> onValueChanged_;
    float grabOffset_ =
        0;  // from the handle's centre to the finger, along the axis, in track units
};

}  // namespace Engine
