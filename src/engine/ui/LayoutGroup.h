/*
 * Layout groups that are both a size source and a controller: the same object reports its own size
 * upwards and places its children downwards. LayoutSystem calls the overrides in a fixed order:
 * measure width, set width, measure height, set height. Row and column share one base and differ
 * in the isVertical flag they pass on, while the grid has its own cell placement. Axis 0 is x and
 * axis 1 is y throughout.
 */
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/Alignment.h"
#include "engine/ui/LayoutInterfaces.h"

namespace Engine {

class LayoutRect;

struct Padding : FieldList {
    int left = 0, right = 0, top = 0, bottom = 0;
    int Horizontal() const { return left + right; }
    int Vertical() const { return top + bottom; }
    void DescribeFields(FieldVisitor& fields) override;
};

// The base of the groups that place their active children. It measures itself from them.
class LayoutGroup : public Component, public LayoutElementSource, public LayoutController {
public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // The size getters return totals stored by the last measuring pass, so they are only as fresh
    // as that pass. A group that has not been measured yet reports 0, which counts as an opinion,
    // unlike the interface's default of -1.
    float MinWidth() const override { return totalMin_[0]; }
    float PreferredWidth() const override { return totalPreferred_[0]; }
    float FlexibleWidth() const override { return totalFlexible_[0]; }
    float MinHeight() const override { return totalMin_[1]; }
    float PreferredHeight() const override { return totalPreferred_[1]; }
    float FlexibleHeight() const override { return totalFlexible_[1]; }
    // Makes LayoutSystem treat this object as a group: requests from its children climb through
    // it, and it runs after the fitters on the same object.
    bool DrivesChildren() const override { return true; }
    void CalculateLayoutInputHorizontal() override;

    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
    void OnTransformChildrenChanged() override { SetDirty(); }
    void DescribeFields(FieldVisitor& fields) override;
    void SetDirty();

protected:
    LayoutRect& Self() const;
    const std::vector<LayoutRect*>& Children() const { return children_; }
    void SetLayoutInput(float min, float preferred, float flexible, int axis);
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float AlignmentOnAxis(int axis) const;
    // Places a child along one axis, measured from the left or the top.
    void SetChildAlongAxis(LayoutRect& child, int axis, float position, float size) const;
    void SetChildAlongAxis(LayoutRect& child, int axis, float position) const;

private:
    // Plain pointers without ownership. They stay in place between passes and do not notice when a
    // child is destroyed.
    std::vector<LayoutRect*> children_;
    // Element 0 holds the width and element 1 the height. They are filled at different times,
    // since widths are already applied when heights are measured.
    glm::vec2 totalMin_{0}, totalPreferred_{0}, totalFlexible_{0};
};

// Children in a row (horizontal) or a column (vertical).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = true, childControlHeight = true;
    bool childForceExpandWidth = true, childForceExpandHeight = true;
    void DescribeFields(FieldVisitor& fields) override;

protected:
    // The axis is the dimension being computed, and isVertical is the way the children are
    // stacked. In a column (true), axis 1 runs along the stack and axis 0 across it; in a row it
    // is the reverse.
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void ChildSizes(const LayoutRect& child, int axis, bool control, bool expand, float& min,
                    float& preferred, float& flexible) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

// Children in cells of one size, row by row or column by column.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class StartAxis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Corner startCorner = Corner::UpperLeft;
    StartAxis startAxis = StartAxis::Horizontal;
    glm::vec2 cellSize{100, 100};
    glm::vec2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    // Runs before the heights of the same rebuild are measured, so at this point only the widths
    // are new.
    void SetLayoutHorizontal() override { SetCells(0); }
    void SetLayoutVertical() override { SetCells(1); }
    void DescribeFields(FieldVisitor& fields) override;

private:
    void SetCells(int axis);
};

}  // namespace Engine
