/*
 * Derives a UI rectangle's size and local position from its parent's rectangle, its anchors, pivot
 * and offsets. The setters store their value and call Recalculate, which writes the transform,
 * recurses into the children, then reports a new size and asks for layout. A direct move of the
 * transform comes in the other way, through OnLocalPoseChanged, which turns the pose back into an
 * anchored position. The updating_ flag keeps these two paths from calling each other in a loop.
 */
#include "engine/ui/LayoutRect.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutSystem.h"

namespace Engine {

// Null without an owner, without a parent, or when the parent has a plain Transform, because a
// dynamic_cast of null gives null.
LayoutRect* LayoutRect::ParentRect() const {
    return dynamic_cast<LayoutRect*>(HasOwner() ? Parent() : nullptr);
}

glm::vec2 LayoutRect::WorldToLocalPoint(glm::vec2 point) const {
    const glm::vec4 local = glm::inverse(LocalToWorld()) * glm::vec4(point, 0, 1);
    return {local.x, local.y};
}

LocalRect LayoutRect::ParentLocalRect() const {
    const LayoutRect* parent = ParentRect();
    // With an empty parent rectangle the anchors have no effect: the reference point is the origin
    // and the size is just sizeDelta_.
    return parent ? parent->Rect() : LocalRect{};
}

void LayoutRect::SetAnchorMin(glm::vec2 anchor) {
    anchorMin_ = anchor;
    Recalculate();
}
void LayoutRect::SetAnchorMax(glm::vec2 anchor) {
    anchorMax_ = anchor;
    Recalculate();
}
void LayoutRect::SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
    Recalculate();
}
void LayoutRect::SetAnchoredPosition(glm::vec2 position) {
    anchoredPosition_ = position;
    Recalculate();
}
void LayoutRect::SetSizeDelta(glm::vec2 size) {
    sizeDelta_ = size;
    Recalculate();
}
void LayoutRect::SetPivot(glm::vec2 pivot) {
    pivot_ = pivot;
    Recalculate();
}

void LayoutRect::Stretch() {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {0, 0};
    anchoredPosition_ = {0, 0};
    Recalculate();
}

void LayoutRect::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    const LocalRect parent = ParentLocalRect();
    // The anchors already give part of the size, so only the rest is stored. With a parent 400
    // wide and anchors at 0.25 and 0.75 the span is 200, and a wanted size of 300 stores 100.
    const float span = parent.Size()[i] * (anchorMax_[i] - anchorMin_[i]);
    sizeDelta_[i] = size - span;
    Recalculate();
}

void LayoutRect::Recalculate() {
    const LocalRect parent = ParentLocalRect();
    const glm::vec2 minCorner = parent.Min() + parent.Size() * anchorMin_;
    const glm::vec2 maxCorner = parent.Min() + parent.Size() * anchorMax_;
    // For a parent from -200 to 200 with anchors 0.25 and 0.75, the corners are -100 and 100. A
    // size delta of 100 gives a width of 300, and a pivot of 0.5 puts the reference at 0 and the
    // rectangle's x at -150.
    const glm::vec2 size = maxCorner - minCorner + sizeDelta_;
    const glm::vec2 reference = minCorner + (maxCorner - minCorner) * pivot_;
    const glm::vec2 position = reference + anchoredPosition_;

    const LocalRect before = rect_;
    rect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};

    // Setting the local position can call back into OnLocalPoseChanged, which must not derive the
    // offsets again from a position that was just computed from them. The z value is left as it
    // was.
    updating_ = true;
    const glm::vec3 local = LocalPosition();
    if (local.x != position.x || local.y != position.y) SetLocalPosition({position, local.z});
    updating_ = false;

    const bool resized = before.Size() != rect_.Size();
    // Recursion stops where a rectangle comes out unchanged. A new pivot alone also gets here,
    // since it shifts the corner the children are anchored to, but it does not count as a resize
    // below.
    if (!(before == rect_) && HasOwner()) {
        for (const auto& child : Owner().Children()) {
            if (auto* rect = dynamic_cast<LayoutRect*>(&child->GetTransform())) rect->Recalculate();
        }
    }
    // Comes after the recursion, so listeners find the children already up to date. During a
    // rebuild the request is ignored by MarkForRebuild.
    if (resized) {
        dimensionsChanged_.Emit();
        if (HasOwner() && !Owner().IsDestroyed()) LayoutSystem::Current().MarkForRebuild(*this);
    }
}

void LayoutRect::OnEnable() {
    MarkParentLayout();
}
void LayoutRect::OnDisable() {
    MarkParentLayout();
}

void LayoutRect::MarkOwnLayout() {
    if (!Owner().IsDestroyed()) LayoutSystem::Current().MarkForRebuild(*this);
}

void LayoutRect::MarkParentLayout() {
    // Turning this object on or off changes what the parent's group has to place, so the parent is
    // marked and not this rectangle.
    if (LayoutRect* parent = ParentRect(); parent && !parent->Owner().IsDestroyed()) {
        LayoutSystem::Current().MarkForRebuild(*parent);
    }
}

void LayoutRect::OnLocalPoseChanged() {
    if (updating_) return;
    // Moved directly: keep the anchors and derive the anchored position from where it now is.
    const LocalRect parent = ParentLocalRect();
    const glm::vec2 minCorner = parent.Min() + parent.Size() * anchorMin_;
    const glm::vec2 maxCorner = parent.Min() + parent.Size() * anchorMax_;
    const glm::vec2 reference = minCorner + (maxCorner - minCorner) * pivot_;
    anchoredPosition_ = glm::vec2(LocalPosition()) - reference;
    Recalculate();
}

void LayoutRect::OnParentChanged(bool worldPositionStays) {
    if (worldPositionStays) {
        // Only the position is derived anew. The size still follows the new parent when the
        // anchors span part of it.
        OnLocalPoseChanged();
    } else {
        Recalculate();
    }
}

void LayoutRect::Awake() {
    Recalculate();
}

void LayoutRect::GetWorldCorners(glm::vec3 corners[4]) const {
    const glm::vec2 lo = rect_.Min();
    const glm::vec2 hi = rect_.Max();
    corners[0] = TransformPoint({lo.x, lo.y, 0});
    corners[1] = TransformPoint({lo.x, hi.y, 0});
    corners[2] = TransformPoint({hi.x, hi.y, 0});
    corners[3] = TransformPoint({hi.x, lo.y, 0});
}

ScreenRect LayoutRect::WorldRect() const {
    glm::vec3 c[4];
    GetWorldCorners(c);
    // Takes the extremes of all four corners, because under rotation the first and third need not
    // be the outermost. The result is then larger than the rectangle itself.
    float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        y0 = std::min(y0, c[i].y);
        x1 = std::max(x1, c[i].x);
        y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool LayoutRect::ContainsWorldPoint(glm::vec3 point) const {
    const glm::vec3 local = InverseTransformPoint(point);
    return rect_.Contains({local.x, local.y});
}

void LayoutRect::DescribeFields(FieldVisitor& fields) {
    Transform::DescribeFields(fields);
    fields.Field("anchorMin", anchorMin_);
    fields.Field("anchorMax", anchorMax_);
    fields.Field("anchoredPosition", anchoredPosition_);
    fields.Field("sizeDelta", sizeDelta_);
    fields.Field("pivot", pivot_);
    // The visitor may have changed the values above, so the derived rectangle is refreshed.
    // Without an owner this waits until Awake.
    if (HasOwner()) Recalculate();
}

}  // namespace Engine
