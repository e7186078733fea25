#pragma once

#include <memory>
#include <string>

#include "engine/assets/AssetReference.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Model.h"
#include "engine/scene/Component.h"

namespace Engine {

class Mesh;

// Draws a mesh with a material at its object's transform, for the cameras whose culling mask
// holds its object's layer, when its world bounds meet their view.
//
// Template fields: "model" (an address) with "mesh" (a mesh's name in it) and "part" (0 by
// default) take that part's mesh and material on Awake, unless a mesh is set by then; "color"
// overrides the material's colour in the property block (clear, the default, overrides nothing);
// "farModel" and "farDistance" give a far stand-in, the part of the same mesh name and number in
// that model (see SetFar); "ground" marks it as ground (see SetGround).
class MeshRenderer : public Component {
public:
    const std::shared_ptr<Mesh>& GetMesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
    const std::shared_ptr<Material>& GetMaterial() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

    // Values for this renderer alone, over the material's; empty by default.
    MaterialPropertyBlock& PropertyBlock() { return block_; }
    const MaterialPropertyBlock& PropertyBlock() const { return block_; }

    // A cheaper stand-in for the mesh, drawn with the same material once the centre of the
    // renderer's bounds is farther than `distance` world units from the camera; none by default.
    void SetFar(std::shared_ptr<Mesh> mesh, float distance);
    // The stand-in from the part of this renderer's mesh name and number in another model, which
    // copies of this renderer take too; throws LoadException when the model has no such part.
    void SetFarSource(std::string modelAddress, float distance);
    const std::shared_ptr<Mesh>& FarMesh() const { return farMesh_; }
    float FarDistance() const { return farDistance_; }
    // The stand-in beyond its distance from `eye`, else the mesh.
    const std::shared_ptr<Mesh>& MeshSeenFrom(glm::vec3 eye, const Bounds& worldBounds) const;

    // Ground is a level surface whose mesh fills the top face of its bounds, such as a sea or a
    // floor of clouds: drawn opaque, it hides the sky below the horizon, which is then not drawn
    // there. False by default.
    void SetGround(bool ground) { ground_ = ground; }
    bool IsGround() const { return ground_; }

    // Where the mesh comes from, for a template or a copy of this renderer; see above.
    void SetSource(std::string modelAddress, std::string meshName, int part = 0);
    const std::string& ModelAddress() const { return model_.Address(); }
    const std::string& MeshName() const { return meshName_; }
    int Part() const { return part_; }

    // The mesh's bounds in world space; empty at the object's position when there is no mesh.
    Bounds WorldBounds() const;
    int Layer() const;

    // Takes the mesh from the source when none is set; throws LoadException for a source that
    // names no mesh.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void DescribeFields(FieldVisitor& fields) override;

private:
    // The part named by the mesh name and number in `model`; throws LoadException naming them.
    const Model::Part& FindPart(AssetReference<Model>& model) const;

    AssetReference<Model> model_;
    std::string meshName_;
    int part_ = 0;
    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<Material> material_;
    MaterialPropertyBlock block_;
    AssetReference<Model> farModel_;
    std::shared_ptr<Mesh> farMesh_;
    float farDistance_ = 0;
    bool ground_ = false;
};

}  // namespace Engine
