#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Screen.h"
#include "engine/ui/UiMesh.h"

namespace Engine {

class Canvas;
class LayoutRect;
class Texture;

// Something a canvas draws: the base of images, raw images and text. It fills a mesh in its own
// rectangle's space; the canvas places, tints, clips and batches it.
class Graphic : public Component {
public:
    Color color = Color::White();
    // Whether touches stop here.
    bool raycastTarget = true;

    void SetColor(Color value);
    LayoutRect& Rect() const;
    // The nearest canvas at or above this object.
    Canvas* GetCanvas() const;
    // Place in its canvas's drawing order, as of the canvas's last rebuild; higher is on top.
    int Depth() const { return depth_; }
    // Whether a screen point is inside this graphic and not cut away by a mask above it.
    bool ContainsScreenPoint(glm::vec2 point) const;

    virtual void PopulateMesh(UiMesh& mesh);
    virtual const Texture* MainTexture() const { return nullptr; }

    // Something that changes the mesh: the canvas rebuilds at the end of the frame.
    void SetVerticesDirty();
    // Something that changes the preferred size: the parent's layout runs again.
    void SetLayoutDirty();
    std::uint64_t ContentVersion() const { return contentVersion_; }
    // Set by the canvas as it walks its tree: the drawing order, and the clipping from masks above.
    void SetDrawState(int depth, bool clipped, ScreenRect clipRect,
                      const std::vector<ScreenRect>& masks);

    void OnEnable() override;
    void OnDisable() override;
    void DescribeFields(FieldVisitor& fields) override;

private:
    int depth_ = -1;
    std::uint64_t contentVersion_ = 0;
    bool clipped_ = false;
    ScreenRect clipRect_;
    std::vector<ScreenRect> maskRects_;
};

// Clips everything below it to its rectangle (screen-space canvases), without a stencil.
class RectMask2D : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

// Clips everything below it to the shape of the graphic on its own object, through the stencil.
class Mask : public Component {
public:
    bool showMaskGraphic = true;
    void OnEnable() override;
    void OnDisable() override;
    void DescribeFields(FieldVisitor& fields) override;
};

}  // namespace Engine
