#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/LayoutInterfaces.h"

namespace Engine {

// Sizes for the parent's layout group, set by hand; -1 leaves a size to the other sources.
class LayoutElement : public Component, public LayoutElementSource {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    int layoutPriority = 1;

    float MinWidth() const override { return minWidth; }
    float PreferredWidth() const override { return preferredWidth; }
    float FlexibleWidth() const override { return flexibleWidth; }
    float MinHeight() const override { return minHeight; }
    float PreferredHeight() const override { return preferredHeight; }
    float FlexibleHeight() const override { return flexibleHeight; }
    int LayoutPriority() const override { return layoutPriority; }
    bool IgnoreLayout() const override { return ignoreLayout; }

    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
    void DescribeFields(FieldVisitor& fields) override;
    // Asks the parent's layout for a new pass; call after changing a size.
    void SetDirty();
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };

// Sizes its own rectangle to its content's minimum or preferred size, on either axis.
class ContentSizeFitter : public Component, public LayoutController {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    bool DrivesChildren() const override { return false; }
    void OnEnable() override;
    void DescribeFields(FieldVisitor& fields) override;

private:
    void Fit(int axis);
};

enum class AspectMode {
    None,
    WidthControlsHeight,
    HeightControlsWidth,
    FitInParent,
    EnvelopeParent
};

// Keeps its rectangle at an aspect ratio (width / height), fitted to the parent when asked.
class AspectRatioFitter : public Component, public LayoutController {
public:
    AspectMode aspectMode = AspectMode::None;
    float aspectRatio = 1;

    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override {}
    bool DrivesChildren() const override { return false; }
    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }
    void DescribeFields(FieldVisitor& fields) override;
    void Apply();
};

}  // namespace Engine
