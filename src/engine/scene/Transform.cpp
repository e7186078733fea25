/*
 * Keeps each scene object's local pose and derives its world pose on demand. The local setters
 * store a value, mark the cached world matrices of the subtree stale and then call the hook for
 * derived transforms; the next world read rebuilds what it needs, parents first. World setters
 * turn their argument into the parent's space and end in the same steps. Parent and child links
 * live in the owning scene objects, so the hierarchy methods work through Owner().
 */
#include "engine/scene/Transform.h"

#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/Exception.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Engine {
namespace {

float Wrap360(float degrees) {
    // fmod keeps the sign, so -30 stays -30 here and becomes 330 below, while 750 becomes 30.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0) wrapped += 360.0f;
    // fmod of a value just below 0 can round up to 360 itself.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

glm::quat Transform::Euler(glm::vec3 degrees) {
    const glm::vec3 r = glm::radians(degrees);
    // An axis turned by nothing gives the identity, left out for the sine and cosine it costs:
    // a wheel's spin or a lean is a turn about one axis.
    glm::quat q(1, 0, 0, 0);
    if (r.y != 0) q = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    // Each later factor goes on the right, and the rightmost turn acts first.
    if (r.x != 0) q = q * glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    if (r.z != 0) q = q * glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return q;
}

glm::vec3 Transform::ToEuler(glm::quat rotation) {
    // R = Ry * Rx * Rz; glm's matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // Rounding can push the entry slightly past 1, where asin would return NaN.
    const float sinX = glm::clamp(-m[2][1], -1.0f, 1.0f);
    const float x = std::asin(sinX);
    float y, z;
    // Near x = 90 or 270 degrees both arguments of each atan2 shrink towards zero, and y and z
    // turn about the same axis: angles (90, 50, 20) come back as (90, 30, 0).
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put all of the turn about the vertical into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

void Transform::SetLocalPosition(glm::vec3 position) {
    localPosition_ = position;
    MarkWorldDirty();
    OnLocalPoseChanged();
}

void Transform::SetLocalRotation(glm::quat rotation) {
    localRotation_ = glm::normalize(rotation);
    MarkWorldDirty();
    OnLocalPoseChanged();
}

void Transform::SetLocalScale(glm::vec3 scale) {
    localScale_ = scale;
    MarkWorldDirty();
    OnLocalPoseChanged();
}

glm::vec3 Transform::LocalEulerAngles() const {
    return ToEuler(localRotation_);
}

void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
    SetLocalRotation(Euler(degrees));
}

// The count and the watcher come before the early return, so a change to an already dirty
// transform still reaches them; its children are not visited again while it stays dirty.
void Transform::MarkWorldDirty() {
    ++version_;
    if (watcher_) watcher_->OnWorldPoseChanged(*this);
    if (worldDirty_) return;  // a dirty node's subtree is dirty already
    worldDirty_ = true;
    if (!HasOwner()) return;
    for (const auto& child : Owner().Children()) child->GetTransform().MarkWorldDirty();
}

const glm::mat4& Transform::LocalToWorld() const {
    if (worldDirty_) {
        // Translation, rotation and scale written straight in: the same matrix as their
        // product, without two matrix products.
        glm::mat4 local = glm::mat4_cast(localRotation_);
        local[0] *= localScale_.x;
        local[1] *= localScale_.y;
        local[2] *= localScale_.z;
        local[3] = glm::vec4(localPosition_, 1);
        if (const Transform* parent = Parent()) {
            // The parent's LocalToWorld() must run first: it refreshes the worldRotation_ that the
            // next line reads directly.
            world_ = parent->LocalToWorld() * local;
            worldRotation_ = parent->worldRotation_ * localRotation_;
        } else {
            world_ = local;
            worldRotation_ = localRotation_;
        }
        worldDirty_ = false;
    }
    return world_;
}

glm::mat4 Transform::WorldToLocal() const {
    // A transform's matrix is always affine: its inverse needs only the 3x3 part inverted.
    return glm::affineInverse(LocalToWorld());
}

glm::vec3 Transform::Position() const {
    return glm::vec3(LocalToWorld()[3]);
}

glm::quat Transform::Rotation() const {
    LocalToWorld();
    return worldRotation_;
}

void Transform::SetPosition(glm::vec3 position) {
    const Transform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(glm::quat rotation) {
    const Transform* parent = Parent();
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(glm::vec3 position, glm::quat rotation) {
    // Both at once: one change of the world pose, for the watcher and the layout.
    const Transform* parent = Parent();
    localPosition_ = parent ? parent->InverseTransformPoint(position) : position;
    localRotation_ =
        glm::normalize(parent ? glm::inverse(parent->Rotation()) * rotation : rotation);
    MarkWorldDirty();
    OnLocalPoseChanged();
}

glm::vec3 Transform::EulerAngles() const {
    return ToEuler(Rotation());
}

void Transform::SetEulerAngles(glm::vec3 degrees) {
    SetRotation(Euler(degrees));
}

// Multiplies scales axis by axis up the chain and ignores rotation, so under a turned, unevenly
// scaled parent it is only an approximation. (2, 1, 1) above (3, 1, 1) gives (6, 1, 1).
glm::vec3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    return parent ? parent->LossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1));
}

glm::vec3 Transform::InverseTransformDirection(glm::vec3 world) const {
    return glm::inverse(Rotation()) * world;
}

Transform* Transform::Parent() const {
    SceneObject* parent = HasOwner() ? Owner().Parent() : nullptr;
    return parent ? &parent->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == Parent()) return;
    // Walks up from the new parent; meeting this transform means that parent lies in its own
    // subtree, and the move would close a loop. A null parent skips the walk.
    for (const Transform* t = parent; t; t = t->Parent()) {
        if (t == this)
            throw ArgumentException(
                "A transform cannot become a child of itself or of its own children.");
    }
    // The world pose is read before the move, while the old parent still defines it.
    const glm::vec3 position = Position();
    const glm::quat rotation = Rotation();
    const glm::vec3 scale = LossyScale();
    Owner().MoveUnder(parent ? &parent->Owner() : nullptr);
    if (worldPositionStays) {
        const Transform* newParent = Parent();
        localPosition_ = newParent ? newParent->InverseTransformPoint(position) : position;
        localRotation_ = newParent ? glm::inverse(newParent->Rotation()) * rotation : rotation;
        const glm::vec3 parentScale = newParent ? newParent->LossyScale() : glm::vec3(1);
        // A world scale of 6 under a parent scale of 2 becomes a local 3.
        localScale_ = scale / parentScale;
    }
    worldDirty_ = false;  // force the walk below to reach every child
    MarkWorldDirty();
    OnParentChanged(worldPositionStays);
    // Comes last because it can run OnEnable or OnDisable, which then find the new pose in place.
    Owner().RefreshActivation();
}

int Transform::ChildCount() const {
    return static_cast<int>(Owner().Children().size());
}

Transform& Transform::GetChild(int index) const {
    const auto& children = Owner().Children();
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= children.size()) {
        throw ArgumentOutOfRangeException("Transform child out of bounds.");
    }
    return children[static_cast<std::size_t>(index)]->GetTransform();
}

int Transform::SiblingIndex() const {
    const SceneObject& self = Owner();
    const auto& siblings =
        self.Parent() ? self.Parent()->Children() : self.GetScene().RootObjects();
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == &self) return static_cast<int>(i);
    }
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    SceneObject& self = Owner();
    auto& siblings = self.Parent() ? self.Parent()->children_ : self.GetScene().roots_;
    const int current = SiblingIndex();
    if (current < 0) return;
    const int last = static_cast<int>(siblings.size()) - 1;
    index = index < 0 ? 0 : index > last ? last : index;
    if (index == current) return;
    auto moved = std::move(siblings[static_cast<std::size_t>(current)]);
    // The target counts positions after the removal: moving A in A, B, C, D to index 2 leaves B,
    // C, D, then gives B, C, A, D.
    siblings.erase(siblings.begin() + current);
    siblings.insert(siblings.begin() + index, std::move(moved));
    // The pose is unchanged and no matrix goes stale; the hook lets a derived transform react to
    // the new order.
    OnLocalPoseChanged();
}

void Transform::SetAsLastSibling() {
    // An index past the end is clamped to the last place.
    SetSiblingIndex(1 << 30);
}

// Descends one name per pass and takes the first match without going back: with two children named
// a, the path a/b fails if only the second holds b. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& child : current->Owner().Children()) {
            if (!child->IsDestroyed() && child->Name() == name) {
                next = &child->GetTransform();
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

std::uint64_t Transform::Version() const {
    return version_;
}

void Transform::DescribeFields(FieldVisitor& fields) {
    fields.Field("localPosition", localPosition_);
    glm::vec3 euler = LocalEulerAngles();
    const glm::vec3 before = euler;
    fields.Field("localEulerAngles", euler);
    // Converted back only if the visitor changed the angles, so that a mere read does not disturb
    // the quaternion through rounding.
    if (euler != before) localRotation_ = Euler(euler);
    fields.Field("localScale", localScale_);
    MarkWorldDirty();
}

}  // namespace Engine
