/*
 * Keeps a Bullet body and a scene transform in agreement, and turns the component's settings into
 * Bullet state. Setters change fields and mostly end in ApplySettings, which builds the body on
 * its first call after registration and later refreshes it. TakeUpTransform carries poses set by
 * code into the body before a step, WriteBack carries the simulated pose out after it, and Draw
 * shows a blend in between. The transform version and pose stored at each write tell physics' own
 * writes from moves made by code, so whatever writes the transform here must also refresh those
 * records.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

using detail::ToBullet;
using detail::ToGlm;

namespace {

// In the order of RigidbodyInterpolation's enumerators.
constexpr std::string_view kInterpolationNames[] = {"None", "Interpolate"};

// Gives 0 for a frozen axis and 1 for a free one, from three bits starting at firstBit. With
// constraints 5 and firstBit 1, bits 1 and 4 are set, so the result is (0, 1, 0).
btVector3 Factor(int constraints, int firstBit) {
    auto free = [&](int axis) { return (constraints & (firstBit << axis)) ? 0.0f : 1.0f; };
    return {free(0), free(1), free(2)};
}

}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (registered_) {
        if (PhysicsWorld* world = PhysicsWorld::Find()) world->Remove(*this);
    }
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Current().Add(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->Remove(*this);
}

void Rigidbody::DescribeFields(FieldVisitor& fields) {
    fields.Field("mass", mass_);
    fields.Field("isKinematic", isKinematic_);
    fields.Field("useGravity", useGravity_);
    fields.Field("drag", drag_);
    fields.Field("angularDrag", angularDrag_);
    fields.Field("constraints", constraints_);
    fields.Field("interpolation", interpolation_, kInterpolationNames);
    // Returns at once while the body is unregistered, so fields described before enabling are
    // first used when the world adds the body.
    ApplySettings();
}

void Rigidbody::SetMass(float mass) {
    // Kept above zero because Bullet reads a zero mass as a static body.
    mass_ = std::max(mass, 1e-7f);
    ApplySettings();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    // The broadphase group and mask are chosen only on insertion, so a change of kind has to take
    // the body out and put it back.
    needsReinsert_ = true;
    ApplySettings();
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    ApplySettings();
}

void Rigidbody::SetDrag(float drag) {
    // Needs no ApplySettings: TakeUpTransform reads the field at each step. Without negative drag
    // its divisor stays at 1 or more.
    drag_ = std::max(drag, 0.0f);
}

void Rigidbody::SetConstraints(int constraints) {
    constraints_ = constraints & RigidbodyConstraints::kFreezeAll;
    ApplySettings();
}

glm::vec3 Rigidbody::Velocity() const {
    return body_ ? ToGlm(body_->getLinearVelocity()) : glm::vec3(0);
}

void Rigidbody::SetVelocity(glm::vec3 velocity) {
    // Bullet stores a velocity as given, so frozen axes are zeroed here: with Y frozen, (3, 5, 0)
    // becomes (3, 0, 0).
    if (body_) body_->setLinearVelocity(ToBullet(velocity) * body_->getLinearFactor());
}

glm::vec3 Rigidbody::Position() const {
    return body_ ? ToGlm(body_->getWorldTransform().getOrigin()) : GetTransform().Position();
}

glm::quat Rigidbody::Rotation() const {
    return body_ ? ToGlm(body_->getWorldTransform().getRotation()) : GetTransform().Rotation();
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
    if (!body_ || isKinematic_) return;
    const btVector3 f = ToBullet(force);
    switch (mode) {
        case ForceMode::Force: body_->applyCentralForce(f); break;
        // Bullet divides a force by the mass; multiplying first cancels that, so an acceleration
        // of 10 on mass 2 goes in as force 20 and comes out as 10.
        case ForceMode::Acceleration: body_->applyCentralForce(f * mass_); break;
        case ForceMode::Impulse: body_->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange:
            // Applies the linear factor by hand, which the force and impulse calls above do
            // themselves.
            body_->setLinearVelocity(body_->getLinearVelocity() + f * body_->getLinearFactor());
            break;
    }
}

void Rigidbody::MovePosition(glm::vec3 position) {
    if (!body_) {
        GetTransform().SetPosition(position);
        return;
    }
    if (isKinematic_) {
        // A rotation already waiting as a target is kept; otherwise the present one is used, so
        // that an old target cannot turn the body.
        if (!hasTarget_) targetRotation_ = Rotation();
        targetPosition_ = position;
        hasTarget_ = true;
        return;
    }
    // SetPose must come first: EndSweep copies the poses it has just given the collider objects.
    SetPose(position, Rotation());
    EndSweep();
}

// A jump, not a move: trigger tests start afresh from here.
void Rigidbody::EndSweep() {
    for (Collider* collider : colliders_) {
        const btTransform& pose = collider->object_->getWorldTransform();
        collider->stepPosition_ = ToGlm(pose.getOrigin());
        collider->stepRotation_ = ToGlm(pose.getRotation());
    }
}

// Moves body and transform at once, with no blend across the jump.
void Rigidbody::SetPose(glm::vec3 position, glm::quat rotation) {
    body_->setWorldTransform(ToBullet(position, rotation));
    body_->setInterpolationWorldTransform(body_->getWorldTransform());
    Transform& t = GetTransform();
    t.SetPositionAndRotation(position, rotation);
    // Read back instead of copied from the arguments, since parents may round the pose and
    // TakeUpTransform compares exactly.
    writtenPosition_ = t.Position();
    writtenRotation_ = t.Rotation();
    previousLocalPosition_ = localPosition_ = drawnLocalPosition_ = t.LocalPosition();
    previousLocalRotation_ = localRotation_ = drawnLocalRotation_ = t.LocalRotation();
    writtenVersion_ = t.Version();
    // Rays see the new pose at once; trigger tests sweep from the last step's pose.
    if (PhysicsWorld* world = PhysicsWorld::Find(); world && bodyInWorld_) {
        for (Collider* collider : colliders_) {
            // A collider at local (1, 0, 0) on a body at (10, 0, 0) turned 90 degrees about Y
            // lands at (10, 0, -1).
            world->PlaceObject(*collider, position + rotation * collider->localPosition_,
                               rotation * collider->localRotation_);
        }
    }
}

void Rigidbody::RebuildShape() {
    solids_.clear();
    for (Collider* collider : colliders_) {
        if (!collider->IsTrigger()) solids_.push_back(collider);
    }
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(solids_.size()));
    for (std::size_t i = 0; i < solids_.size(); ++i) {
        Collider& collider = *solids_[i];
        collider.childIndex_ = static_cast<int>(i);
        compound->addChildShape(ToBullet(collider.localPosition_, collider.localRotation_),
                                collider.shape_.get());
    }
    if (body_) body_->setCollisionShape(compound.get());
    // The old compound dies here, after the body has been pointed at the new one; Bullet holds
    // only a raw pointer to it.
    compound_ = std::move(compound);
    shapeDirty_ = false;
    needsReinsert_ = true;
}

void Rigidbody::ApplySettings() {
    if (!registered_) return;
    PhysicsWorld& world = PhysicsWorld::Current();
    btDiscreteDynamicsWorld& dynamics = world.Dynamics();
    if (!body_) {
        const Transform& t = GetTransform();
        // Runs before the body exists because the construction info needs the compound. It also
        // clears shapeDirty_, so the check below does not build it twice.
        RebuildShape();
        btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, compound_.get());
        info.m_startWorldTransform = ToBullet(t.Position(), t.Rotation());
        info.m_friction = 0;
        info.m_rollingFriction = 0;
        info.m_restitution = 0;
        body_ = std::make_unique<btRigidBody>(info);
        body_->setUserPointer(this);
        body_->setUserIndex(detail::kBodyObject);
        body_->setActivationState(DISABLE_DEACTIVATION);
        body_->setSleepingThresholds(0, 0);
        previousLocalPosition_ = localPosition_ = drawnLocalPosition_ = t.LocalPosition();
        previousLocalRotation_ = localRotation_ = drawnLocalRotation_ = t.LocalRotation();
        writtenVersion_ = t.Version();
    }
    if (shapeDirty_) RebuildShape();
    if (needsReinsert_ && bodyInWorld_) {
        dynamics.removeRigidBody(body_.get());
        bodyInWorld_ = false;
    }

    btVector3 inertia(0, 0, 0);
    if (isKinematic_) {
        // A zero mass makes Bullet call the body static, which would keep it out of the
        // passes over moving bodies.
        body_->setMassProps(0, inertia);
        // Has to follow setMassProps, which sets the static flag again for a zero mass.
        body_->setCollisionFlags(
            (body_->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
            btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        body_->setCollisionFlags(body_->getCollisionFlags() &
                                 ~btCollisionObject::CF_KINEMATIC_OBJECT);
        if (compound_->getNumChildShapes() > 0) {
            compound_->calculateLocalInertia(mass_, inertia);
        } else {
            // No solid shape gives an inertia here, and Bullet takes zero inertia as unable to
            // turn, so the mass stands in on each axis: mass 2 gives (2, 2, 2).
            inertia = btVector3(mass_, mass_, mass_);
        }
        body_->setMassProps(mass_, inertia);
    }
    // Without this flag, adding the body to the world would overwrite the gravity chosen below,
    // even with useGravity_ off. setGravity scales by the mass, so it comes after setMassProps.
    body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(useGravity_ && !isKinematic_ ? ToBullet(world.Gravity())
                                                   : btVector3(0, 0, 0));
    // Drag is applied in TakeUpTransform; Bullet's damping on top would slow the body twice.
    body_->setDamping(0, 0);
    body_->setLinearFactor(Factor(constraints_, RigidbodyConstraints::kFreezePositionX));
    body_->setAngularFactor(Factor(constraints_, RigidbodyConstraints::kFreezeRotationX));
    body_->updateInertiaTensor();

    if (!bodyInWorld_) {
        int group = btBroadphaseProxy::DefaultFilter;
        int mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::SensorTrigger;
        if (isKinematic_) {
            group = btBroadphaseProxy::KinematicFilter;
            // Kinematic bodies pair with dynamic ones only, not with static colliders or each
            // other.
            mask = btBroadphaseProxy::DefaultFilter;
        }
        // Bullet needs both sides' masks to agree, so a body without solids makes no pairs but is
        // still simulated.
        if (solids_.empty()) mask = 0;
        dynamics.addRigidBody(body_.get(), group, mask);
        body_->forceActivationState(DISABLE_DEACTIVATION);
        bodyInWorld_ = true;
    }
    needsReinsert_ = false;
}

void Rigidbody::TakeUpTransform(float deltaTime) {
    Transform& t = GetTransform();
    if (t.Version() != writtenVersion_) {
        const glm::vec3 position = t.Position();
        const glm::quat rotation = t.Rotation();
        // Taking up the rounded pose of an unmoved transform would walk a resting body away by
        // a rounding step each time.
        if (position == writtenPosition_ && rotation == writtenRotation_) {
            // Accepts the new version, so the poses are not compared again until the next change.
            writtenVersion_ = t.Version();
        } else if (isKinematic_) {
            targetPosition_ = position;
            targetRotation_ = rotation;
            hasTarget_ = true;
        } else {
            // No EndSweep here, unlike MovePosition: a dynamic body moved through its transform
            // still sweeps triggers along the way.
            SetPose(position, rotation);
        }
    }
    if (isKinematic_) {
        if (!hasTarget_) {
            // Otherwise the speed of the last move would remain and go on pushing bodies it
            // touches.
            body_->setLinearVelocity(btVector3(0, 0, 0));
            body_->setAngularVelocity(btVector3(0, 0, 0));
            return;
        }
        // Moving at the speed that reaches the target in one step pushes what is in the way.
        const glm::vec3 from = Position();
        // From x = 1 to 1.5 in a step of 0.02 s gives 25 units a second.
        body_->setLinearVelocity(ToBullet((targetPosition_ - from) / deltaTime));
        const glm::quat turn = targetRotation_ * glm::inverse(Rotation());
        const float angle = glm::angle(turn);
        // A turn this small has no dependable axis; any unit axis will do, as the angle is almost
        // zero.
        const glm::vec3 axis = angle > 1e-6f ? glm::axis(turn) : glm::vec3(0, 1, 0);
        body_->setAngularVelocity(ToBullet(axis * (angle / deltaTime)));
        // Comes after both velocities, which are worked out from the pose this replaces.
        body_->setWorldTransform(ToBullet(targetPosition_, targetRotation_));
        hasTarget_ = false;
        return;
    }
    // With drag 5 and a step of 0.02 s the divisor is 1.1, so a speed of 11 drops to 10. Dividing
    // slows the body without ever reversing it.
    if (drag_ > 0) body_->setLinearVelocity(body_->getLinearVelocity() / (1 + drag_ * deltaTime));
    if (angularDrag_ > 0) {
        body_->setAngularVelocity(body_->getAngularVelocity() / (1 + angularDrag_ * deltaTime));
    }
}

void Rigidbody::WriteBack() {
    Transform& t = GetTransform();
    const btTransform& pose = body_->getWorldTransform();
    t.SetPositionAndRotation(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
    // The last step's pose moves to previous before it is overwritten; Draw blends between the
    // two.
    previousLocalPosition_ = localPosition_;
    previousLocalRotation_ = localRotation_;
    drawnLocalPosition_ = localPosition_ = t.LocalPosition();
    drawnLocalRotation_ = localRotation_ = t.LocalRotation();
    writtenVersion_ = t.Version();
    writtenPosition_ = t.Position();
    writtenRotation_ = t.Rotation();
}

void Rigidbody::Draw(bool restore, float blend) {
    if (interpolation_ == RigidbodyInterpolation::None) return;
    Transform& t = GetTransform();
    // Moved by code since physics or drawing wrote it: the next step takes that pose up.
    if (t.LocalPosition() != drawnLocalPosition_ || t.LocalRotation() != drawnLocalRotation_) {
        return;
    }
    // Read before the writes below, which change the version themselves.
    const bool parentMoved = t.Version() != writtenVersion_;
    // With x going from 2 to 4 over the last step, a blend of 0.25 draws 2.5. Restoring puts back
    // the step's own pose, not a blend.
    drawnLocalPosition_ =
        restore ? localPosition_ : glm::mix(previousLocalPosition_, localPosition_, blend);
    drawnLocalRotation_ =
        restore ? localRotation_ : glm::slerp(previousLocalRotation_, localRotation_, blend);
    t.SetLocalPosition(drawnLocalPosition_);
    t.SetLocalRotation(drawnLocalRotation_);
    drawnLocalPosition_ = t.LocalPosition();
    drawnLocalRotation_ = t.LocalRotation();  // as stored, normalised
    // A parent's move stays a move for the next step to take up.
    if (!parentMoved) writtenVersion_ = t.Version();
}

}  // namespace Engine

ENGINE_REGISTER_COMPONENT(Engine::Rigidbody);
