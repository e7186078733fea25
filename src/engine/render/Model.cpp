/*
 * Turns model files into a shared, read-only tree of nodes, meshes and materials, and builds scene
 * objects from it. Both loading paths end in Parse, which leaves the decoding to ModelReader.
 * Finish and Instantiate walk the same tree from the roots down, one to measure it and the other
 * to create an object for each node it reaches, so both must apply a node's pose alike.
 */
#include "engine/render/Model.h"

#include <fstream>
#include <iterator>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/assets/AssetStore.h"
#include "engine/core/Exception.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelReader.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

namespace {

// Scale applies first, then rotation, then translation: with scale 2, no rotation and position (5,
// 0, 0), the point (1, 0, 0) goes to (7, 0, 0).
glm::mat4 PoseOf(const Model::Node& node) {
    return glm::scale(glm::translate(glm::mat4(1), node.position) * glm::mat4_cast(node.rotation),
                      node.scale);
}

std::shared_ptr<Model> LoadModel(const AssetFile& file) {
    const std::string bytes = file.ReadAll();
    auto model = Model::Parse({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                              file.name, file.path.stem().string(), file.path.parent_path());
    // Instantiate passes this address to its renderers, so it has to be set before the model is
    // handed out.
    model->SetAddress(file.address);
    return model;
}

}  // namespace

// Made up front so that MaterialOf has a material to return by reference for parts without one.
Model::Model() : defaultMaterial_(std::make_shared<Material>()) {}
Model::~Model() = default;

std::shared_ptr<Model> Model::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LoadException(fmt::format("{}: cannot be read", path.string()));
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    return Parse(bytes, path.string(), path.stem().string(), path.parent_path());
}

std::shared_ptr<Model> Model::Parse(std::span<const std::uint8_t> bytes, std::string fileName,
                                    std::string name, std::filesystem::path folder) {
    return ModelReader::Read(bytes, fileName, std::move(name), folder);
}

const std::shared_ptr<Material>& Model::MaterialOf(const Part& part) const {
    return part.material >= 0 ? materials_[static_cast<std::size_t>(part.material)].material
                              : defaultMaterial_;
}

// With duplicate names the first in node order wins. The pointer leads into nodes_, so it must not
// outlive the model.
const Model::Node* Model::FindNode(std::string_view name) const {
    for (const Node& node : nodes_) {
        if (node.name == name) return &node;
    }
    return nullptr;
}

int Model::FindMesh(std::string_view name) const {
    for (std::size_t i = 0; i < meshes_.size(); ++i) {
        if (meshes_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Identity and name must match in the same entry. The default material is not in the list, so it
// does not count as paint.
bool Model::IsPaint(const Material* material) const {
    for (const MaterialEntry& entry : materials_) {
        if (entry.material.get() == material && entry.name == "Paint") return true;
    }
    return false;
}

void Model::Finish() {
    // The box starts inside out, so the first vertex sets both corners.
    glm::vec3 min(std::numeric_limits<float>::max()), max(-std::numeric_limits<float>::max());
    triangles_ = 0;
    // A lambda cannot name itself, so it is passed to itself as `self` in order to recurse.
    const auto visit = [&](const auto& self, int index, const glm::mat4& parent) -> void {
        const Node& node = nodes_[static_cast<std::size_t>(index)];
        const glm::mat4 world = parent * PoseOf(node);
        if (node.mesh >= 0) {
            for (const Part& part : meshes_[static_cast<std::size_t>(node.mesh)].parts) {
                triangles_ += part.mesh->TriangleCount();
                // Moving each vertex, rather than the corners of the mesh's own box, keeps the
                // result tight when a node is rotated.
                for (const glm::vec3& p : part.mesh->Positions()) {
                    const glm::vec3 q(world * glm::vec4(p, 1));
                    min = glm::min(min, q);
                    max = glm::max(max, q);
                }
            }
        }
        for (int child : node.children) self(self, child, world);
    };
    for (int root : roots_) visit(visit, root, glm::mat4(1));
    // With no vertices min stays above max and the bounds are left at their default. Testing x is
    // enough, since each vertex updates all three axes together.
    bounds_ = min.x <= max.x ? Bounds::FromMinMax(min, max) : Bounds{};
}

SceneObject& Model::Instantiate(Transform* parent) const {
    // Held until the whole tree is built, so that components wake with their mesh, material and
    // source in place.
    SceneObject& root = SceneObject::CreateHeld(name_, parent);
    const auto build = [&](const auto& self, int index, Transform& under) -> void {
        const Node& node = nodes_[static_cast<std::size_t>(index)];
        SceneObject& object = SceneObject::Create(node.name, &under);
        Transform& transform = object.GetTransform();
        transform.SetLocalPosition(node.position);
        transform.SetLocalRotation(node.rotation);
        transform.SetLocalScale(node.scale);
        if (node.mesh >= 0) {
            const MeshEntry& mesh = meshes_[static_cast<std::size_t>(node.mesh)];
            for (std::size_t i = 0; i < mesh.parts.size(); ++i) {
                auto& renderer = object.AddComponent<MeshRenderer>();
                renderer.SetMesh(mesh.parts[i].mesh);
                renderer.SetMaterial(MaterialOf(mesh.parts[i]));
                // The part number must be the index within this mesh, because FindPart uses it to
                // look the part up again for a copy.
                renderer.SetSource(address_, mesh.name, static_cast<int>(i));
            }
        }
        for (int child : node.children) self(self, child, transform);
    };
    try {
        for (int index : roots_) build(build, index, root.GetTransform());
    } catch (...) {
        // A failure halfway would otherwise leave a held, partly built tree under the parent; the
        // caller gets the original exception.
        SceneObject::DestroyImmediate(root);
        throw;
    }
    root.Release();
    return root;
}

}  // namespace Engine

ENGINE_REGISTER_ASSET_LOADER(Engine::Model, Engine::LoadModel, ".glb", ".gltf");
