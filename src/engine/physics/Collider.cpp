/*
 * Ties colliders to the physics world and builds their Bullet shapes. Enabling adds a collider to
 * the world and disabling removes it; the setters store their value and call Rebuild(), which
 * removes and adds a registered collider again. Each MakeShape() turns the component's own fields
 * and the given scale into one shape. DescribeFields() hands the fields over without going through
 * the setters, so MakeShape() guards again against a bad direction or index.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Exception.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

using detail::ToBullet;

Collider::Collider() = default;

Collider::~Collider() {
    // The derived part is already destroyed here, so a virtual call made during Remove() would no
    // longer reach it. The null check covers a world that no longer exists.
    if (registered_) {
        if (PhysicsWorld* world = PhysicsWorld::Find()) world->Remove(*this);
    }
}

void Collider::SetCenter(glm::vec3 center) {
    center_ = center;
    Rebuild();
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    Rebuild();
}

void Collider::Bounds(glm::vec3& min, glm::vec3& max) const {
    if (!object_) {
        min = max = GetTransform().TransformPoint(center_);
        return;
    }
    btVector3 low, high;
    shape_->getAabb(object_->getWorldTransform(), low, high);
    min = detail::ToGlm(low);
    max = detail::ToGlm(high);
}

void Collider::OnEnable() {
    PhysicsWorld::Current().Add(*this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->Remove(*this);
}

void Collider::Rebuild() {
    // An unregistered collider needs nothing now: its shape is built from the current fields when
    // it is enabled.
    if (!registered_) return;
    PhysicsWorld& world = PhysicsWorld::Current();
    world.Remove(*this);
    world.Add(*this);
}

void Collider::DescribeFields(FieldVisitor& fields) {
    fields.Field("center", center_);
    fields.Field("isTrigger", isTrigger_);
}

// ---- shapes ----------------------------------------------------------------------------------

namespace {

float Largest(float a, float b) {
    return std::max(std::abs(a), std::abs(b));
}

}  // namespace

void BoxCollider::SetSize(glm::vec3 size) {
    size_ = size;
    Rebuild();
}

void BoxCollider::DescribeFields(FieldVisitor& fields) {
    Collider::DescribeFields(fields);
    fields.Field("size", size_);
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(glm::vec3 scale) const {
    // Bullet takes half extents. Size (2, 1, 1) with scale (1, -3, 1) gives (1, 1.5, 0.5); the
    // lower limit keeps a zero size or scale from making a box without thickness.
    const glm::vec3 half = glm::max(glm::abs(size_ * scale) * 0.5f, glm::vec3(1e-4f));
    return std::make_unique<btBoxShape>(ToBullet(half));
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    Rebuild();
}

void SphereCollider::DescribeFields(FieldVisitor& fields) {
    Collider::DescribeFields(fields);
    fields.Field("radius", radius_);
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(glm::vec3 scale) const {
    // A sphere cannot stretch, so the largest scale applies all round: radius 0.5 with scale (1,
    // -2, 1) becomes 1.
    const float largest = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    return std::make_unique<btSphereShape>(std::max(radius_ * largest, 1e-4f));
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    Rebuild();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    Rebuild();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        throw ArgumentException(fmt::format("A capsule's direction is 0, 1 or 2, not {}.", axis));
    }
    direction_ = axis;
    Rebuild();
}

void CapsuleCollider::DescribeFields(FieldVisitor& fields) {
    Collider::DescribeFields(fields);
    fields.Field("radius", radius_);
    fields.Field("height", height_);
    fields.Field("direction", direction_);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(glm::vec3 scale) const {
    const int axis = std::clamp(direction_, 0, 2);
    // Only the two scales across the axis affect the radius, and the larger one wins because the
    // cross-section stays round.
    const float across = axis == 0   ? Largest(scale.y, scale.z)
                         : axis == 1 ? Largest(scale.x, scale.z)
                                     : Largest(scale.x, scale.y);
    // With radius 0.5, height 2, direction 1 and scale (2, 1, 1), the radius becomes 1 and the
    // straight part 2 - 2 = 0, which leaves a sphere. A height below two radii ends the same way.
    const float radius = std::max(radius_ * across, 1e-4f);
    // Bullet's height is the straight part between the caps.
    const float straight = std::max(height_ * std::abs(scale[axis]) - 2 * radius, 0.0f);
    switch (axis) {
        case 0: return std::make_unique<btCapsuleShapeX>(radius, straight);
        case 2: return std::make_unique<btCapsuleShapeZ>(radius, straight);
        default: return std::make_unique<btCapsuleShape>(radius, straight);
    }
}

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::SetTriangles(std::vector<glm::vec3> vertices, std::vector<int> indices) {
    if (indices.size() % 3 != 0) {
        throw ArgumentException(
            fmt::format("A mesh collider needs three indices a triangle; {} is not a multiple "
                        "of 3.",
                        indices.size()));
    }
    for (int index : indices) {
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) {
            throw ArgumentException(fmt::format(
                "Mesh collider index {} is outside its {} vertices.", index, vertices.size()));
        }
    }
    // Reached only once every index has passed, so a throw above leaves the old mesh in place.
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    Rebuild();
}

void MeshCollider::DescribeFields(FieldVisitor& fields) {
    Collider::DescribeFields(fields);
    fields.Field("vertices", vertices_);
    fields.Field("indices", indices_);
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(glm::vec3 scale) const {
    // An earlier shape reads these buffers in place, so it must be out of use before they are
    // refilled. Rebuild() takes the collider out of the world first.
    packedVertices_.clear();
    for (const glm::vec3& v : vertices_) {
        packedVertices_.insert(packedVertices_.end(),
                               {v.x * scale.x, v.y * scale.y, v.z * scale.z});
    }
    packedIndices_.clear();
    for (int index : indices_) {
        if (index < 0 || static_cast<std::size_t>(index) >= vertices_.size()) {
            throw ArgumentException(
                fmt::format("Mesh collider \"{}\": index {} is outside its {} "
                            "vertices.",
                            Owner().Name(), index, vertices_.size()));
        }
        packedIndices_.push_back(index);
    }
    // Drops an unfinished last triangle: 7 indices become 6.
    packedIndices_.resize(packedIndices_.size() / 3 * 3);
    if (packedIndices_.empty()) {
        // An empty mesh still needs a shape: one degenerate triangle far below everything.
        packedVertices_ = {0, -1e6f, 0, 0, -1e6f, 0, 0, -1e6f, 0};
        packedIndices_ = {0, 1, 2};
    }
    arrays_ = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(packedIndices_.size() / 3), packedIndices_.data(), 3 * sizeof(int),
        static_cast<int>(packedVertices_.size() / 3), packedVertices_.data(), 3 * sizeof(float));
    // The shape points at arrays_, which points into the packed vectors. Nothing is copied, so the
    // vectors must not be changed or resized while the shape is in use.
    return std::make_unique<btBvhTriangleMeshShape>(arrays_.get(), true);
}

}  // namespace Engine

ENGINE_REGISTER_COMPONENT(Engine::BoxCollider);
ENGINE_REGISTER_COMPONENT(Engine::SphereCollider);
ENGINE_REGISTER_COMPONENT(Engine::CapsuleCollider);
ENGINE_REGISTER_COMPONENT(Engine::MeshCollider);
