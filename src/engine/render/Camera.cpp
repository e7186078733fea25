/*
 * Turns a camera's settings and its transform into matrices, and uses those to go between world
 * points and screen pixels. Nothing is cached: each call reads the screen size, viewport and pose
 * afresh, so results follow a resize or a move at once. The projections are left-handed with depth
 * from -1 to 1, and both directions of the conversion rely on that.
 */
#include "engine/render/Camera.h"

#include <array>
#include <string_view>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Exception.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Transform.h"

namespace Engine {

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    // Written as negated comparisons so that NaN, which fails every comparison, is refused too. A
    // throw leaves both old planes in place.
    if (!(nearPlane > 0) || !(farPlane > nearPlane)) {
        throw ArgumentOutOfRangeException(fmt::format(
            "Camera: clip planes {} and {} (need 0 < near < far)", nearPlane, farPlane));
    }
    near_ = nearPlane;
    far_ = farPlane;
}

ScreenRect Camera::PixelRect() const {
    const glm::vec2 screen = Screen::Current().Size();
    return {viewport_.x * screen.x, viewport_.y * screen.y, viewport_.width * screen.x,
            viewport_.height * screen.y};
}

float Camera::Aspect() const {
    const ScreenRect pixels = PixelRect();
    // A viewport without height gets 1 instead of a division by zero.
    return pixels.height > 0 ? pixels.width / pixels.height : 1;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& transform = GetTransform();
    // Only position and rotation go in: a scaled transform must not scale the view.
    const glm::mat4 pose =
        glm::translate(glm::mat4(1), transform.Position()) * glm::mat4_cast(transform.Rotation());
    return glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect();
    if (orthographic_) {
        return glm::orthoLH_NO(-orthographicSize_ * aspect, orthographicSize_ * aspect,
                               -orthographicSize_, orthographicSize_, near_, far_);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView_), aspect, near_, far_);
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1);
    const glm::vec4 clip = ProjectionMatrix() * view;
    // In perspective w is the distance ahead, so it is 0 for a point level with the eye; dividing
    // by 1 then keeps the result finite. For a point behind the eye w is negative and x and y come
    // out mirrored, which the caller can tell by the negative z returned.
    const glm::vec2 ndc = glm::vec2(clip) / (clip.w != 0 ? clip.w : 1.0f);
    const ScreenRect pixels = PixelRect();
    // From -1..1 to pixels: in a viewport at x 100 and 800 wide, ndc.x 0.5 gives 100 + 0.75 * 800
    // = 700.
    return {pixels.x + (ndc.x * 0.5f + 0.5f) * pixels.width,
            pixels.y + (ndc.y * 0.5f + 0.5f) * pixels.height, view.z};
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    const ScreenRect pixels = PixelRect();
    const glm::vec2 ndc{(screen.x - pixels.x) / pixels.width * 2 - 1,
                        (screen.y - pixels.y) / pixels.height * 2 - 1};
    const glm::mat4 inverse = glm::inverse(ViewProjectionMatrix());
    // Depth -1 is the near plane and 1 the far plane, so the ray starts on the near plane, not at
    // the eye. This also serves orthographic cameras, whose rays are parallel.
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1, 1);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1, 1);
    const glm::vec3 from = glm::vec3(nearPoint) / nearPoint.w;
    const glm::vec3 to = glm::vec3(farPoint) / farPoint.w;
    return {from, glm::normalize(to - from)};
}

bool Camera::ScreenPointToRay(glm::vec2 point, glm::vec3& origin, glm::vec3& direction) const {
    // The outputs are left untouched when this fails.
    if (!PixelRect().Contains(point)) return false;
    const Ray ray = ScreenPointToRay(point);
    origin = ray.origin;
    direction = ray.direction;
    return true;
}

void Camera::OnEnable() {
    RenderWorld::Current().Add(*this);
}
void Camera::OnDisable() {
    RenderWorld::Current().Remove(*this);
}

void Camera::DescribeFields(FieldVisitor& fields) {
    // In the order of the enumerators; a change to either enum has to be made here too.
    static constexpr std::array<std::string_view, 4> kClearNames = {"Skybox", "SolidColor", "Depth",
                                                                    "Nothing"};
    static constexpr std::array<std::string_view, 2> kTypeNames = {"Base", "Overlay"};
    fields.Field("orthographic", orthographic_);
    fields.Field("fieldOfView", fieldOfView_);
    fields.Field("orthographicSize", orthographicSize_);
    fields.Field("nearClipPlane", near_);
    fields.Field("farClipPlane", far_);
    fields.Field("depth", depth_);
    fields.Field("clearFlags", clearFlags_, kClearNames);
    fields.Field("backgroundColor", background_);
    // The mask passes through an int and is written back, so that a value set by the visitor takes
    // effect. All bits set goes out as -1 and comes back unchanged.
    int mask = static_cast<int>(cullingMask_);
    fields.Field("cullingMask", mask);
    cullingMask_ = static_cast<std::uint32_t>(mask);
    glm::vec4 viewport{viewport_.x, viewport_.y, viewport_.width, viewport_.height};
    fields.Field("viewportRect", viewport);
    viewport_ = {viewport.x, viewport.y, viewport.z, viewport.w};
    fields.Field("renderType", renderType_, kTypeNames);
    fields.Field("stack", stack_);
}

}  // namespace Engine
