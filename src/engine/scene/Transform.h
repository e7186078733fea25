#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace Engine {

class Transform;

// Told when a transform's world pose changes, its own or through a parent's. Once told, it may
// not be told again for that transform until something reads the transform's world pose
// (Position(), LocalToWorld() and the like), so a watcher reads it when it acts.
class TransformWatcher {
public:
    virtual void OnWorldPoseChanged(Transform& transform) = 0;

protected:
    ~TransformWatcher() = default;
};

// Position, rotation and scale of a scene object relative to its parent. Left-handed, y up, z
// forward; Euler angles are degrees, applied z, then x, then y. Every scene object has exactly one
// transform, its first component; a user-interface object's transform is a LayoutRect.
class Transform : public Component {
public:
    Transform() = default;

    glm::vec3 LocalPosition() const { return localPosition_; }
    glm::quat LocalRotation() const { return localRotation_; }
    glm::vec3 LocalScale() const { return localScale_; }
    void SetLocalPosition(glm::vec3 position);
    void SetLocalRotation(glm::quat rotation);
    void SetLocalScale(glm::vec3 scale);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    void SetPosition(glm::vec3 position);
    void SetRotation(glm::quat rotation);
    void SetPositionAndRotation(glm::vec3 position, glm::quat rotation);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    glm::vec3 LossyScale() const;

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    const glm::mat4& LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    glm::vec3 TransformDirection(glm::vec3 local) const { return Rotation() * local; }
    glm::vec3 InverseTransformDirection(glm::vec3 world) const;

    Transform* Parent() const;
    // Keeps the world pose by default, as a move in the editor would.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const;
    Transform& GetChild(int index) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    // A child by name, or a path of names joined by '/'; nullptr when absent.
    Transform* Find(std::string_view path) const;

    // Counts every change of this transform's world pose, its own or its parents'.
    std::uint64_t Version() const;
    // One watcher a transform, or null; the physics world uses it for static colliders.
    TransformWatcher* Watcher() const { return watcher_; }
    void SetWatcher(TransformWatcher* watcher) { watcher_ = watcher; }

    void DescribeFields(FieldVisitor& fields) override;

    // Euler angles in degrees (z, x, y order) to a rotation, and back into [0, 360).
    static glm::quat Euler(glm::vec3 degrees);
    static glm::vec3 ToEuler(glm::quat rotation);

protected:
    // Called after any change of the local pose; LayoutRect listens here.
    virtual void OnLocalPoseChanged() {}
    // Called after a move to another parent, in place of OnLocalPoseChanged.
    virtual void OnParentChanged(bool /*worldPositionStays*/) { OnLocalPoseChanged(); }
    void MarkWorldDirty();

private:
    friend class SceneObject;

    glm::vec3 localPosition_{0};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1};
    mutable glm::mat4 world_{1};
    mutable glm::quat worldRotation_{1, 0, 0, 0};  // kept with world_
    mutable bool worldDirty_ = true;
    std::uint64_t version_ = 0;
    TransformWatcher* watcher_ = nullptr;
};

}  // namespace Engine
