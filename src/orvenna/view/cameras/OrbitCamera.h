#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace Engine {
class Camera;
}

namespace Orvenna::View::Cameras {

// Keeps its object on a sphere around Origin, looking at it, and moves it by three commands:
// translate (pans the origin along the camera's right and up), dolly (the distance) and orbit
// (elevation x and bearing y, degrees). A large enough command leaves inertia that decays by
// dampingRatio each frame (frame-rate dependent) until it falls under a threshold; each command
// first clears every pending force, so only the latest one's inertia runs. The stored origin,
// distance and angles take effect at the first property write or command.
class OrbitCamera : public Engine::Component {
public:
    bool inertia = true;
    float minDistance = 1;
    float maxDistance = 1000;
    float minDegreesX = -89.9f;
    float maxDegreesX = 89.9f;
    float dampingRatio = 0.92f;

    Engine::Camera* Camera() const { return srcCamera_.Get(); }
    glm::vec3 Origin() const { return origin_; }
    void SetOrigin(glm::vec3 origin);
    float Distance() const { return distance_; }
    // Clamped to [minDistance, maxDistance].
    void SetDistance(float distance);
    glm::vec2 Degrees() const { return degrees_; }
    // x clamped to [minDegreesX, maxDegreesX]; y as given.
    void SetDegrees(glm::vec2 degrees);

    void ClearForces();
    // Applies a pending placement.
    void UpdatePosition();
    void TranslateBy(glm::vec2 delta);
    void DollyBy(float delta);
    void OrbitBy(glm::vec2 delta);

    glm::vec3 MoveForce() const { return moveForce_; }
    float DollyForce() const { return dollyForce_; }
    glm::vec2 OrbitForce() const { return orbitForce_; }

    void Start() override;
    void LateUpdate() override;
    void DescribeFields(Engine::FieldVisitor& fields) override;

private:
    // Rotation and scale of the object, in world space, applied to a local direction.
    glm::vec3 LocalToWorldDirection(glm::vec3 local) const;

    Engine::Handle<Engine::Camera> srcCamera_;
    glm::vec3 origin_{0};
    float distance_ = 10;
    glm::vec2 degrees_{10, 0};
    glm::vec3 moveForce_{0};
    float dollyForce_ = 0;
    glm::vec2 orbitForce_{0};
    bool dirty_ = false;
};

}  // namespace Orvenna::View::Cameras
