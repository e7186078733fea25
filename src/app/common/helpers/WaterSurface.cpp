/*
 * Builds the mesh and the material once, on waking, from the two described fields. Setting either
 * field afterwards leaves the drawn water as it is until Awake runs again.
 */
#include "app/common/helpers/WaterSurface.h"

#include <memory>

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/SceneObject.h"

namespace Assets::Scripts::Water {

void WaterSurface::Awake() {
    auto* renderer = Owner().GetComponent<Engine::MeshRenderer>();
    if (!renderer) renderer = &Owner().AddComponent<Engine::MeshRenderer>();
    auto mesh = Engine::Mesh::Plane(1);
    std::vector<glm::vec3> positions = mesh->Positions();
    // The factor for y is 1, so only the extent changes: with size (10, 4) a corner at (0.5, 0,
    // 0.5) goes to (5, 0, 2).
    for (glm::vec3& p : positions) p *= glm::vec3(size.x, 1, size.y);
    mesh->SetPositions(std::move(positions));
    renderer->SetMesh(std::move(mesh));
    auto material = std::make_shared<Engine::Material>(Engine::Shader::Find("Water"));
    const bool floor = floorColor.a > 0;
    material->SetTransparent(!floor);
    // A blended surface leaves this property unset.
    if (floor) material->Properties().SetColor("_FloorColor", floorColor);
    renderer->SetMaterial(std::move(material));
}

void WaterSurface::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("size", size);
    fields.Field("floorColor", floorColor);
}

}  // namespace Assets::Scripts::Water

ENGINE_REGISTER_COMPONENT(Assets::Scripts::Water::WaterSurface);
