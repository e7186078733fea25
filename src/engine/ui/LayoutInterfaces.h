#pragma once

namespace Engine {

class LayoutRect;

// Something on a UI object that tells its parent's layout group how big it wants to be. Negative
// values mean "no opinion". Among the sources on one object, those with the highest priority that
// have an opinion win, and among them the largest value.
class LayoutElementSource {
public:
    virtual ~LayoutElementSource() = default;
    // Called bottom up before the sizes below are read: children first, then this object.
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() const { return -1; }
    virtual float PreferredWidth() const { return -1; }
    virtual float FlexibleWidth() const { return -1; }
    virtual float MinHeight() const { return -1; }
    virtual float PreferredHeight() const { return -1; }
    virtual float FlexibleHeight() const { return -1; }
    virtual int LayoutPriority() const { return 0; }
    // An element that takes no part in its parent's layout.
    virtual bool IgnoreLayout() const { return false; }
};

// Something that sets rectangles: a group sets its children's, a fitter its own. Called top down,
// width first for the whole tree, then height.
class LayoutController {
public:
    virtual ~LayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    // Groups drive their children; fitters drive themselves and run before groups on one object.
    virtual bool DrivesChildren() const = 0;
};

// Reads the layout sources of one object.
namespace LayoutUtility {
float GetMinSize(const LayoutRect& rect, int axis);
// At least the minimum.
float GetPreferredSize(const LayoutRect& rect, int axis);
float GetFlexibleSize(const LayoutRect& rect, int axis);
bool IgnoresLayout(const LayoutRect& rect);
}  // namespace LayoutUtility

}  // namespace Engine
