#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Signal.h"
#include "engine/input/EventHandlers.h"
#include "engine/scene/Component.h"

namespace Engine {

class LayoutRect;
class Scrollbar;

// Moves its content inside a viewport by dragging and the mouse wheel. Past the edges the
// content is free (Unrestricted), pulled back by a spring that takes about `elasticity` seconds
// (Elastic; a drag past the edge meets growing resistance), or stopped (Clamped). Let go with
// speed, it glides on and slows by `decelerationRate` (the fraction of speed kept after one
// second). Lengths are the viewport's units; runs on unscaled time, in LateUpdate.
//
// The content is a child of the viewport (the viewport is this object's rect when not set), and
// is moved by its anchored position. Content smaller than the viewport counts as the viewport's
// size, aligned by its pivot.
class ScrollRect : public Component,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };
    enum class ScrollbarVisibility { Permanent, AutoHide, AutoHideAndExpandViewport };

    Handle<LayoutRect> content;
    Handle<LayoutRect> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    // Viewport units per notch of the wheel.
    float scrollSensitivity = 40;
    Handle<Scrollbar> horizontalScrollbar;
    Handle<Scrollbar> verticalScrollbar;
    ScrollbarVisibility horizontalScrollbarVisibility = ScrollbarVisibility::Permanent;
    ScrollbarVisibility verticalScrollbarVisibility = ScrollbarVisibility::Permanent;
    // Gap between the viewport and a scrollbar that AutoHideAndExpandViewport makes room for.
    float horizontalScrollbarSpacing = 0;
    float verticalScrollbarSpacing = 0;

    // 0 at the left or bottom edge of the content, 1 at the right or top.
    glm::vec2 NormalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 position);
    void SetNormalizedPosition(float value, int axis);
    glm::vec2 Velocity() const { return velocity_; }
    void SetVelocity(glm::vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {0, 0}; }
    bool IsDragging() const { return dragging_; }
    // Raised with the normalized position whenever the content moved or the sizes changed.
    Signal<glm::vec2>& OnValueChanged() { return onValueChanged_; }

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void DescribeFields(FieldVisitor& fields) override;

private:
    struct Bounds {
        glm::vec2 min{0}, max{0};
        glm::vec2 Size() const { return max - min; }
    };
    LayoutRect* View() const;
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;
    // How far the content must move to be back inside, if it moved by `delta` first.
    glm::vec2 Offset(glm::vec2 delta) const;
    void SetContentPosition(glm::vec2 position);
    void UpdateScrollbars(glm::vec2 offset);
    void UpdateScrollbarVisibility();
    void Listen(bool on);

    glm::vec2 velocity_{0};
    bool dragging_ = false;
    glm::vec2 pointerStart_{0};
    glm::vec2 contentStart_{0};
    glm::vec2 previousPosition_{0};
    Bounds previousView_, previousContent_;
    bool settingScrollbars_ = false;
    int horizontalListener_ = 0, verticalListener_ = 0;
    Handle<Scrollbar> listenedHorizontal_;
    Handle<Scrollbar> listenedVertical_;
    Signal<glm::vec2> onValueChanged_;
};

}  // namespace Engine
