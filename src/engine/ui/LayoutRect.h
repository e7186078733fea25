#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Signal.h"
#include "engine/scene/Screen.h"
#include "engine/scene/Transform.h"

namespace Engine {

// A rectangle in the local space of a UI object, relative to its pivot: x and y are the lower left
// corner, so a pivot at the centre gives x = -width / 2.
struct LocalRect {
    float x = 0, y = 0, width = 0, height = 0;
    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Size() const { return {width, height}; }
    glm::vec2 Center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(glm::vec2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    bool operator==(const LocalRect&) const = default;
};

enum class Axis { Horizontal = 0, Vertical = 1 };

// The transform of a UI object: a rectangle placed in its parent's rectangle by anchors (fractions
// of the parent, 0 to 1 on each axis), a pivot (a fraction of its own rectangle), the position of
// the pivot relative to the anchors' reference point, and the size beyond what the anchors span.
// The position and size follow the parent at once whenever either changes.
class LayoutRect : public Transform {
public:
    glm::vec2 AnchorMin() const { return anchorMin_; }
    glm::vec2 AnchorMax() const { return anchorMax_; }
    glm::vec2 AnchoredPosition() const { return anchoredPosition_; }
    glm::vec2 SizeDelta() const { return sizeDelta_; }
    glm::vec2 Pivot() const { return pivot_; }
    void SetAnchorMin(glm::vec2 anchor);
    void SetAnchorMax(glm::vec2 anchor);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetAnchoredPosition(glm::vec2 position);
    void SetSizeDelta(glm::vec2 size);
    void SetPivot(glm::vec2 pivot);
    // Stretches over the whole parent (anchors 0 and 1, no size delta, centred).
    void Stretch();

    // This object's rectangle in its own space.
    const LocalRect& Rect() const { return rect_; }
    glm::vec2 Size() const { return rect_.Size(); }
    // Sets the size on one axis while keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // Corners in world space: lower left, upper left, upper right, lower right. For screen-space
    // canvases, world space is screen pixels.
    void GetWorldCorners(glm::vec3 corners[4]) const;
    // The rectangle's bounds in screen pixels, for a screen-space canvas.
    ScreenRect WorldRect() const;
    // A world point (screen pixels, for screen-space canvases) in this object's own space.
    glm::vec2 WorldToLocalPoint(glm::vec2 point) const;
    // Whether a world point, projected on this rectangle's plane, lies inside it.
    bool ContainsWorldPoint(glm::vec3 point) const;

    // Emitted when the size changes, from whatever cause.
    Signal<>& DimensionsChanged() { return dimensionsChanged_; }
    LayoutRect* ParentRect() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformChildrenChanged() override { MarkOwnLayout(); }
    void DescribeFields(FieldVisitor& fields) override;

    // Recomputes position and size from the parent, and the children's after them.
    void Recalculate();

protected:
    void OnLocalPoseChanged() override;
    // Keeping the world pose derives new offsets; otherwise anchors and offsets stay as they were.
    void OnParentChanged(bool worldPositionStays) override;

private:
    LocalRect ParentLocalRect() const;
    void MarkParentLayout();
    void MarkOwnLayout();

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 anchoredPosition_{0};
    glm::vec2 sizeDelta_{100};
    glm::vec2 pivot_{0.5f};
    LocalRect rect_{-50, -50, 100, 100};
    bool updating_ = false;
    Signal<> dimensionsChanged_;
};

}  // namespace Engine
