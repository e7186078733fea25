#include "engine/render/MeshRenderer.h"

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

void MeshRenderer::OnEnable() {
    RenderWorld::Current().Add(*this);
}
void MeshRenderer::OnDisable() {
    RenderWorld::Current().Remove(*this);
}

}  // namespace Engine
