#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/input/PointerRaySource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Screen.h"

namespace Engine {

// What a camera does to its viewport before it draws.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
// A base camera draws on its own; an overlay camera only in a base camera's stack, over it.
enum class CameraRenderType { Base, Overlay };

struct Ray {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, 1};  // unit length
};

// Looks along its transform's forward (+z) axis. Base cameras draw in order of depth, lowest
// first; after each, the overlays of its stack draw in order, over its picture, clearing depth
// only (unless their flags say Nothing).
class Camera : public Component, public PointerRaySource {
public:
    bool IsOrthographic() const { return orthographic_; }
    void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
    // Vertical, in degrees.
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    // Half the view's height in world units, for an orthographic camera.
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    float NearClipPlane() const { return near_; }
    float FarClipPlane() const { return far_; }
    void SetClipPlanes(float nearPlane, float farPlane);

    float Depth() const override { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    CameraClearFlags ClearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
    Color BackgroundColor() const { return background_; }
    void SetBackgroundColor(Color color) { background_ = color; }
    // Bit n draws objects of layer n.
    LayerMask CullingMask() const override { return cullingMask_; }
    void SetCullingMask(std::uint32_t mask) { cullingMask_ = mask; }
    // In 0..1 of the screen, from its lower left.
    const ScreenRect& ViewportRect() const { return viewport_; }
    void SetViewportRect(ScreenRect rect) { viewport_ = rect; }

    CameraRenderType RenderType() const { return renderType_; }
    void SetRenderType(CameraRenderType type) { renderType_ = type; }
    // Overlays drawn over a base camera, in order; cameras that are not overlays are skipped.
    std::vector<Handle<Camera>>& Stack() { return stack_; }
    const std::vector<Handle<Camera>>& Stack() const { return stack_; }

    // The viewport in screen pixels, and its width over its height.
    ScreenRect PixelRect() const;
    float Aspect() const;
    // World to the camera's space: x right, y up, z forward.
    glm::mat4 ViewMatrix() const;
    // The camera's space to GL's clip space, for this camera's aspect.
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    // A world point to screen pixels (origin bottom left) and its distance ahead in z.
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    // The ray from the eye through a point in screen pixels.
    Ray ScreenPointToRay(glm::vec2 screen) const;
    // The same, for pointer rays into the physics world; false outside the viewport.
    bool ScreenPointToRay(glm::vec2 point, glm::vec3& origin, glm::vec3& direction) const override;
    float FarDistance() const override { return far_; }

    void OnEnable() override;
    void OnDisable() override;
    void DescribeFields(FieldVisitor& fields) override;

private:
    bool orthographic_ = false;
    float fieldOfView_ = 60;
    float orthographicSize_ = 5;
    float near_ = 0.3f;
    float far_ = 1000;
    float depth_ = 0;
    CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
    Color background_{0.19f, 0.3f, 0.47f, 1};
    std::uint32_t cullingMask_ = ~0u;
    ScreenRect viewport_{0, 0, 1, 1};
    CameraRenderType renderType_ = CameraRenderType::Base;
    std::vector<Handle<Camera>> stack_;
};

}  // namespace Engine
