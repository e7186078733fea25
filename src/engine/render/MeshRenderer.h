#pragma once

#include <memory>

#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace Engine {

class Mesh;

// Draws a mesh with a material at its object's transform, for the cameras whose culling mask
// holds its object's layer, when its world bounds meet their view.
class MeshRenderer : public Component {
public:
    const std::shared_ptr<Mesh>& GetMesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
    const std::shared_ptr<Material>& GetMaterial() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

    // Values for this renderer alone, over the material's; empty by default.
    MaterialPropertyBlock& PropertyBlock() { return block_; }
    const MaterialPropertyBlock& PropertyBlock() const { return block_; }

    // The mesh's bounds in world space; empty at the object's position when there is no mesh.
    Bounds WorldBounds() const;
    int Layer() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<Material> material_;
    MaterialPropertyBlock block_;
};

}  // namespace Engine
