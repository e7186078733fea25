/*
 * Arranges child rectangles in rows, columns or grids, one axis at a time. The horizontal input
 * pass gathers the children and must come first, since the later steps work from that list. Each
 * group then sums up its minimum, preferred and flexible sizes through SetLayoutInput, and
 * afterwards places its children from those totals and the size its own rectangle was really
 * given. Axis 0 is horizontal and 1 vertical throughout, and positions are distances from the left
 * or top edge, which SetChildAlongAxis turns into anchored positions.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/LayoutSystem.h"

namespace Engine {
namespace {
constexpr std::string_view kCorners[] = {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"};
constexpr std::string_view kAxes[] = {"Horizontal", "Vertical"};
constexpr std::string_view kConstraints[] = {"Flexible", "FixedColumnCount", "FixedRowCount"};
}  // namespace

void Padding::DescribeFields(FieldVisitor& fields) {
    fields.Field("left", left);
    fields.Field("right", right);
    fields.Field("top", top);
    fields.Field("bottom", bottom);
}

// The reference cast throws std::bad_cast when the transform is not a LayoutRect, so layout code
// may only run on such objects; SetDirty uses the pointer form and tolerates others.
LayoutRect& LayoutGroup::Self() const {
    return dynamic_cast<LayoutRect&>(GetTransform());
}

void LayoutGroup::SetDirty() {
    if (auto* rect = dynamic_cast<LayoutRect*>(&GetTransform()); rect && !Owner().IsDestroyed()) {
        LayoutSystem::Current().MarkForRebuild(*rect);
    }
}

// Rebuilds the list from scratch in child order, leaving out inactive children, those without a
// LayoutRect and those that ask to be ignored. The pointers are not owned, so they are good only
// as long as the children live.
void LayoutGroup::CalculateLayoutInputHorizontal() {
    children_.clear();
    for (const auto& child : Owner().Children()) {
        if (!child->ActiveInHierarchy()) continue;
        auto* rect = dynamic_cast<LayoutRect*>(&child->GetTransform());
        if (rect && !LayoutUtility::IgnoresLayout(*rect)) children_.push_back(rect);
    }
}

void LayoutGroup::SetLayoutInput(float min, float preferred, float flexible, int axis) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    return axis == 0 ? ColumnFraction(childAlignment) : RowFraction(childAlignment);
}

// Gives the distance from the left or top edge at which content of this size begins. Leftover
// space is split by the alignment fraction: in a 200 wide group with 10 padding on each side,
// content of 100 leaves 80, and a fraction of 0.5 starts it at 10 + 40 = 50. Content that is too
// large makes the surplus negative, so with a fraction above 0 it starts before the padding.
float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required =
        requiredSpaceWithoutPadding + (axis == 0 ? padding.Horizontal() : padding.Vertical());
    const float surplus = Self().Size()[axis] - required;
    return static_cast<float>(axis == 0 ? padding.left : padding.top) +
           surplus * AlignmentOnAxis(axis);
}

// Sets position and size on one axis and leaves the other as it was. Both anchors are joined on
// this axis, which makes the size delta the actual size.
void LayoutGroup::SetChildAlongAxis(LayoutRect& child, int axis, float position, float size) const {
    glm::vec2 anchorMin = child.AnchorMin(), anchorMax = child.AnchorMax();
    glm::vec2 sizeDelta = child.SizeDelta(), anchored = child.AnchoredPosition();
    // Anchored to the left, or to the top, of the group.
    anchorMin[axis] = anchorMax[axis] = axis == 0 ? 0.0f : 1.0f;
    sizeDelta[axis] = size;
    // The anchored position refers to the pivot, and y grows upwards while the position counts
    // down from the top. At position 10 with size 40 and a pivot of 0.5, x becomes 30 and y
    // becomes -30.
    anchored[axis] = axis == 0 ? position + size * child.Pivot()[axis]
                               : -position - size * (1 - child.Pivot()[axis]);
    child.SetAnchors(anchorMin, anchorMax);
    child.SetSizeDelta(sizeDelta);
    child.SetAnchoredPosition(anchored);
}

void LayoutGroup::SetChildAlongAxis(LayoutRect& child, int axis, float position) const {
    // The current size is read before the anchors are joined, so a child that was stretched keeps
    // its extent.
    SetChildAlongAxis(child, axis, position, child.Size()[axis]);
}

void LayoutGroup::DescribeFields(FieldVisitor& fields) {
    fields.Field("padding", padding);
    fields.Field("childAlignment", childAlignment, kTextAnchorNames);
}

void HorizontalOrVerticalLayoutGroup::DescribeFields(FieldVisitor& fields) {
    LayoutGroup::DescribeFields(fields);
    fields.Field("spacing", spacing);
    fields.Field("childControlWidth", childControlWidth);
    fields.Field("childControlHeight", childControlHeight);
    fields.Field("childForceExpandWidth", childForceExpandWidth);
    fields.Field("childForceExpandHeight", childForceExpandHeight);
}

// Gives the sizes the group reckons with for one child. A child whose size is not controlled
// counts with its own size delta as both minimum and preferred. Forced expansion raises the
// flexible share to at least 1 in either case, so an uncontrolled child can still get a wider
// slot.
void HorizontalOrVerticalLayoutGroup::ChildSizes(const LayoutRect& child, int axis, bool control,
                                                 bool expand, float& min, float& preferred,
                                                 float& flexible) const {
    if (!control) {
        min = preferred = child.SizeDelta()[axis];
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (expand) flexible = std::max(flexible, 1.0f);
}

// Totals the children on one axis: added up along the group's direction, the largest one across
// it.
void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding =
        static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when the axis runs across the group's direction: a vertical group on axis 0, or a
    // horizontal group on axis 1.
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    for (LayoutRect* child : Children()) {
        float min, preferred, flexible;
        ChildSizes(*child, axis, control, expand, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    if (!alongOtherAxis && !Children().empty()) {
        // The loop added a spacing after every child, so the last one is taken off again: three
        // children of 50 with spacing 10 come to 180, then 170. An empty group has none to take
        // off.
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    // The preferred total is kept from falling below the minimum, which the interpolation during
    // placement depends on.
    SetLayoutInput(totalMin, std::max(totalMin, totalPreferred), totalFlexible, axis);
}

// Places the children on one axis using the totals from the input pass. Across the direction each
// child is handled alone; along it they share the room in order.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = Self().Size()[axis];
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float alignment = AlignmentOnAxis(axis);
    const float paddingOnAxis =
        static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    const bool alongOtherAxis = isVertical ^ (axis == 1);

    if (alongOtherAxis) {
        // A child with a flexible share may fill the room inside the padding, others stop at their
        // preferred size. With 180 inside, a preferred size of 100 and a smaller minimum, the
        // child gets 100, or 180 if flexible. The upper bound is raised to the minimum because
        // std::clamp needs ordered bounds.
        const float inner = size - paddingOnAxis;
        for (LayoutRect* child : Children()) {
            float min, preferred, flexible;
            ChildSizes(*child, axis, control, expand, min, preferred, flexible);
            // A child whose minimum exceeds the room (or its preferred size) keeps its minimum.
            const float required =
                std::clamp(inner, min, std::max(min, flexible > 0 ? size : preferred));
            const float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                // An uncontrolled child keeps its size and is aligned within the slot it would
                // have filled.
                SetChildAlongAxis(*child, axis,
                                  start + (required - child->Size()[axis]) * alignment);
            }
        }
        return;
    }

    float position = static_cast<float>(axis == 0 ? padding.left : padding.top);
    const float totalPreferred = axis == 0 ? PreferredWidth() : PreferredHeight();
    const float totalMin = axis == 0 ? MinWidth() : MinHeight();
    const float totalFlexible = axis == 0 ? FlexibleWidth() : FlexibleHeight();
    float flexibleMultiplier = 0;
    const float surplus = size - totalPreferred;
    // Spare room goes to the flexible children in proportion to their shares; if there are none,
    // the whole run is shifted by the alignment instead. With a surplus of 100 and a flexible
    // total of 2, each unit of flexibility adds 50.
    if (surplus > 0) {
        if (totalFlexible == 0) {
            position = StartOffset(axis, totalPreferred - paddingOnAxis);
        } else {
            flexibleMultiplier = surplus / totalFlexible;
        }
    }
    // Says how far every child moves from its minimum towards its preferred size. With totals of
    // 100 and 200 and a size of 150 it is 0.5; a smaller group than the minimum gives 0, so the
    // children overflow. Equal totals are skipped to avoid dividing by zero.
    float lerp = 0;
    if (totalMin != totalPreferred)
        lerp = std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);
    for (LayoutRect* child : Children()) {
        float min, preferred, flexible;
        ChildSizes(*child, axis, control, expand, min, preferred, flexible);
        float childSize = min + (preferred - min) * lerp + flexible * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(*child, axis, position, childSize);
        } else {
            SetChildAlongAxis(*child, axis,
                              position + (childSize - child->Size()[axis]) * alignment);
        }
        // Advances by the slot, not by the child's own size, so uncontrolled children do not shift
        // their neighbours.
        position += childSize + spacing;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // Must run before the totals, as it refreshes the list they are taken from.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}

void GridLayoutGroup::DescribeFields(FieldVisitor& fields) {
    LayoutGroup::DescribeFields(fields);
    fields.Field("startCorner", startCorner, kCorners);
    fields.Field("startAxis", startAxis, kAxes);
    fields.Field("cellSize", cellSize);
    fields.Field("spacing", spacing);
    fields.Field("constraint", constraint, kConstraints);
    fields.Field("constraintCount", constraintCount);
}

// Works out column counts before the width is known. In the flexible case one column is the
// minimum, and the preferred count makes the grid roughly square in cells: 10 children give
// ceil(3.16) = 4 columns. With cells of 100 and spacing 10 that asks for 4 * 110 - 10 = 430 plus
// padding.
void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = static_cast<int>(Children().size());
    int minColumns = 0, preferredColumns = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount;
    } else if (constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns =
            (count + constraintCount - 1) / std::max(1, constraintCount);
    } else {
        minColumns = 1;
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    const float pad = static_cast<float>(padding.Horizontal());
    SetLayoutInput(pad + (cellSize.x + spacing.x) * minColumns - spacing.x,
                   pad + (cellSize.x + spacing.x) * preferredColumns - spacing.x, -1, 0);
}

// In the flexible case the rows depend on the rectangle's actual width, so the horizontal pass
// must have set it by now.
void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int count = static_cast<int>(Children().size());
    int minRows = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = (count + constraintCount - 1) / std::max(1, constraintCount);
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = constraintCount;
    } else {
        const float width = Self().Size().x;
        // One spacing is added because the last column has none after it, and the 0.001 keeps
        // rounding from losing a column that just fits. A width of 320 without padding, cells of
        // 100 and spacing 10 give 330 / 110 = 3 columns, and 10 children then need (10 + 2) / 3 =
        // 4 rows.
        const int columns = std::max(
            1, static_cast<int>(std::floor((width - padding.Horizontal() + spacing.x + 0.001f) /
                                           (cellSize.x + spacing.x))));
        minRows = (count + columns - 1) / columns;
    }
    const float space =
        static_cast<float>(padding.Vertical()) + (cellSize.y + spacing.y) * minRows - spacing.y;
    SetLayoutInput(space, space, -1, 1);
}

void GridLayoutGroup::SetCells(int axis) {
    // Cells are placed once both axes are known, in the vertical pass; the horizontal pass only
    // sizes.
    const int count = static_cast<int>(Children().size());
    if (axis == 0) {
        for (LayoutRect* child : Children()) {
            child->SetAnchors({0, 1}, {0, 1});
            child->SetSizeDelta(cellSize);
        }
        return;
    }
    const glm::vec2 size = Self().Size();
    int cellsX = 1, cellsY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = constraintCount;
        cellsY = count > 0 ? (count + cellsX - 1) / cellsX : 1;
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = constraintCount;
        cellsX = count > 0 ? (count + cellsY - 1) / cellsY : 1;
    } else {
        // A cell step of 0 or less cannot be divided by, so a very large count stands in for no
        // limit; it is clamped to what the children need further down.
        cellsX = cellSize.x + spacing.x <= 0
                     ? 1 << 20
                     : std::max(1, static_cast<int>(std::floor(
                                       (size.x - padding.Horizontal() + spacing.x + 0.001f) /
                                       (cellSize.x + spacing.x))));
        cellsY = cellSize.y + spacing.y <= 0
                     ? 1 << 20
                     : std::max(1, static_cast<int>(std::floor(
                                       (size.y - padding.Vertical() + spacing.y + 0.001f) /
                                       (cellSize.y + spacing.y))));
    }
    // An odd corner value mirrors the columns and a value of 2 or more mirrors the rows, so 3 does
    // both.
    const int cornerX = static_cast<int>(startCorner) % 2;
    const int cornerY = static_cast<int>(startCorner) / 2;
    // perMainAxis is how many cells fit before wrapping, while actualX and actualY are how many
    // are really used. Two children in a row with room for five give actualX 2, so the block is
    // aligned and mirrored by its true extent rather than by the empty cells.
    int perMainAxis, actualX, actualY;
    if (startAxis == StartAxis::Horizontal) {
        perMainAxis = cellsX;
        actualX = std::clamp(cellsX, 1, std::max(1, count));
        actualY = std::clamp(cellsY, 1, std::max(1, (count + perMainAxis - 1) / perMainAxis));
    } else {
        perMainAxis = cellsY;
        actualY = std::clamp(cellsY, 1, std::max(1, count));
        actualX = std::clamp(cellsX, 1, std::max(1, (count + perMainAxis - 1) / perMainAxis));
    }
    const glm::vec2 required{actualX * cellSize.x + (actualX - 1) * spacing.x,
                             actualY * cellSize.y + (actualY - 1) * spacing.y};
    const glm::vec2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
    for (int i = 0; i < count; ++i) {
        int x, y;
        // With three cells per line, child 5 lands at column 2, row 1 when filling rows first, and
        // at column 1, row 2 when filling columns first.
        if (startAxis == StartAxis::Horizontal) {
            x = i % perMainAxis;
            y = i / perMainAxis;
        } else {
            x = i / perMainAxis;
            y = i % perMainAxis;
        }
        // Mirrors within the used cells: of three columns, 0 becomes 2 and 1 stays.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        LayoutRect& child = *Children()[static_cast<std::size_t>(i)];
        SetChildAlongAxis(child, 0, start.x + (cellSize.x + spacing.x) * x, cellSize.x);
        SetChildAlongAxis(child, 1, start.y + (cellSize.y + spacing.y) * y, cellSize.y);
    }
}

}  // namespace Engine
