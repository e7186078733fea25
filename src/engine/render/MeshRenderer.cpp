#include "engine/render/MeshRenderer.h"

#include <fmt/format.h>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Exception.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

Bounds MeshRenderer::WorldBounds() const {
    if (!mesh_) return {GetTransform().Position(), glm::vec3(0)};
    return mesh_->GetBounds().Transformed(GetTransform().LocalToWorld());
}

int MeshRenderer::Layer() const {
    return Owner().Layer();
}

// Only records the source; nothing is loaded here, and a mesh already set stays in use.
void MeshRenderer::SetSource(std::string modelAddress, std::string meshName, int part) {
    model_.SetAddress(std::move(modelAddress));
    meshName_ = std::move(meshName);
    part_ = part;
}

// Near and far models are both searched with the same meshName_ and part_, so a far model has to
// repeat the near one's mesh name and part numbering.
const Model::Part& MeshRenderer::FindPart(AssetReference<Model>& source) const {
    const Model& model = source.Get();
    const int index = model.FindMesh(meshName_);
    if (index < 0) {
        throw LoadException(
            fmt::format("MeshRenderer: model {} has no mesh \"{}\"", source.Address(), meshName_));
    }
    const auto& parts = model.Meshes()[static_cast<std::size_t>(index)].parts;
    if (part_ < 0 || part_ >= static_cast<int>(parts.size())) {
        throw LoadException(fmt::format("MeshRenderer: mesh \"{}\" of model {} has no part {}",
                                        meshName_, source.Address(), part_));
    }
    return parts[static_cast<std::size_t>(part_)];
}

void MeshRenderer::SetFar(std::shared_ptr<Mesh> mesh, float distance) {
    farMesh_ = std::move(mesh);
    farDistance_ = distance;
}

// Call it after SetSource, since the lookup uses the mesh name and part number set there.
void MeshRenderer::SetFarSource(std::string modelAddress, float distance) {
    farModel_.SetAddress(std::move(modelAddress));
    SetFar(FindPart(farModel_).mesh, distance);
}

const std::shared_ptr<Mesh>& MeshRenderer::MeshSeenFrom(glm::vec3 eye,
                                                        const Bounds& worldBounds) const {
    if (!farMesh_) return mesh_;
    const glm::vec3 away = worldBounds.center - eye;
    // Compares squares to avoid a root. The test is strict: at a distance of 50, an offset of (30,
    // 0, 40) gives 2500 > 2500, which is false, so the near mesh is still used.
    return glm::dot(away, away) > farDistance_ * farDistance_ ? farMesh_ : mesh_;
}

void MeshRenderer::Awake() {
    if (!farMesh_ && farModel_.HasAddress()) farMesh_ = FindPart(farModel_).mesh;
    if (mesh_ || !model_.HasAddress()) return;
    const Model::Part& part = FindPart(model_);
    mesh_ = part.mesh;
    // A material given beforehand wins over the one in the model.
    if (!material_) material_ = model_.Get().MaterialOf(part);
}

void MeshRenderer::DescribeFields(FieldVisitor& fields) {
    fields.Field("model", model_);
    fields.Field("mesh", meshName_);
    fields.Field("part", part_);
    fields.Field("farModel", farModel_);
    fields.Field("farDistance", farDistance_);
    fields.Field("ground", ground_);
    // The override lives in the property block; only a colour that is given changes it.
    const Color before = block_.GetColor("Color", Color::Clear());
    Color color = before;
    fields.Field("color", color);
    // Writing unconditionally would put clear into the block whenever no colour is given, and that
    // would then override the material's own.
    if (color != before) block_.SetColor("Color", color);
}

void MeshRenderer::OnEnable() {
    RenderWorld::Current().Add(*this);
}
void MeshRenderer::OnDisable() {
    RenderWorld::Current().Remove(*this);
}

}  // namespace Engine

ENGINE_REGISTER_COMPONENT(Engine::MeshRenderer);
