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

void MeshRenderer::SetSource(std::string modelAddress, std::string meshName, int part) {
    model_.SetAddress(std::move(modelAddress));
    meshName_ = std::move(meshName);
    part_ = part;
}

void MeshRenderer::Awake() {
    if (mesh_ || !model_.HasAddress()) return;
    const Model& model = model_.Get();
    const int index = model.FindMesh(meshName_);
    if (index < 0) {
        throw LoadException(
            fmt::format("MeshRenderer: model {} has no mesh \"{}\"", model_.Address(), meshName_));
    }
    const auto& parts = model.Meshes()[static_cast<std::size_t>(index)].parts;
    if (part_ < 0 || part_ >= static_cast<int>(parts.size())) {
        throw LoadException(fmt::format("MeshRenderer: mesh \"{}\" of model {} has no part {}",
                                        meshName_, model_.Address(), part_));
    }
    const Model::Part& part = parts[static_cast<std::size_t>(part_)];
    mesh_ = part.mesh;
    if (!material_) material_ = model.MaterialOf(part);
}

void MeshRenderer::DescribeFields(FieldVisitor& fields) {
    fields.Field("model", model_);
    fields.Field("mesh", meshName_);
    fields.Field("part", part_);
    // The override lives in the property block; only a colour that is given changes it.
    const Color before = block_.GetColor("Color", Color::Clear());
    Color color = before;
    fields.Field("color", color);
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
