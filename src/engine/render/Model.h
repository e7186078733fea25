#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Bounds.h"

namespace Engine {

class Material;
class Mesh;
class SceneObject;
class Transform;

// A model read from a glTF 2.0 file (.glb or .gltf): a tree of named nodes, each with a pose and
// at most one mesh; a mesh of one or more parts, each drawn with one material. Positions are in
// the engine's space: glTF's right-handed axes (its -x is the model's right) are mirrored into
// ours as they are read, so a model's right side stays on its right.
//
// Meshes, materials and textures are shared by every instance; a renderer's property block
// recolours one instance alone.
class Model {
public:
    struct Part {
        std::shared_ptr<Mesh> mesh;
        int material = -1;  // into Materials(); -1 for the default white one
    };
    struct MeshEntry {
        std::string name;  // unique in the model; "Mesh N" for an unnamed mesh N
        std::vector<Part> parts;
    };
    struct MaterialEntry {
        std::string name;
        std::shared_ptr<Material> material;
    };
    struct Node {
        std::string name;  // "Node N" for an unnamed node N
        glm::vec3 position{0};
        glm::quat rotation{1, 0, 0, 0};
        glm::vec3 scale{1};
        int mesh = -1;  // into Meshes()
        std::vector<int> children;
    };

    // Reads a file; relative uris of buffers and pictures are resolved in its folder. Throws
    // LoadException naming the file for a missing, damaged or inconsistent one.
    static std::shared_ptr<Model> Load(const std::filesystem::path& path);
    // Reads the bytes of a .glb or .gltf (told apart by the binary header); `fileName` names it
    // in errors, `name` is the model's name, and relative uris are resolved in `folder` (never
    // above it).
    static std::shared_ptr<Model> Parse(std::span<const std::uint8_t> bytes, std::string fileName,
                                        std::string name, std::filesystem::path folder);

    Model();
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    const std::string& Name() const { return name_; }
    // The store's address it was loaded from ("Models/CarPlayer"), empty for a model read
    // directly. Renderers made by Instantiate() keep it so that a copy of them finds its mesh.
    const std::string& Address() const { return address_; }
    void SetAddress(std::string address) { address_ = std::move(address); }

    const std::vector<Node>& Nodes() const { return nodes_; }
    // The nodes of the model's scene that have no parent, in the file's order.
    const std::vector<int>& Roots() const { return roots_; }
    const std::vector<MeshEntry>& Meshes() const { return meshes_; }
    const std::vector<MaterialEntry>& Materials() const { return materials_; }
    // The material of a part; the default white one for a part without.
    const std::shared_ptr<Material>& MaterialOf(const Part& part) const;
    // nullptr / -1 when absent.
    const Node* FindNode(std::string_view name) const;
    int FindMesh(std::string_view name) const;
    // Materials named "Paint" carry the colour that ModelRenderer's paint replaces.
    bool IsPaint(const Material* material) const;

    // Around every mesh as its nodes place it, in the model's own space (the roots' parent).
    const Bounds& GetBounds() const { return bounds_; }
    // Triangles drawn for one instance: a mesh used by two nodes counts twice.
    int TriangleCount() const { return triangles_; }

    // Builds an object named after the model under `parent` (or in the scene that new objects
    // join) with one child object per root node, and so on down, each at its node's pose and
    // named after it, with one MeshRenderer per part of its mesh. The tree wakes once whole.
    SceneObject& Instantiate(Transform* parent = nullptr) const;

private:
    friend class ModelReader;
    // Computes bounds and triangle counts once nodes and meshes are in place.
    void Finish();

    std::string name_;
    std::string address_;
    std::vector<Node> nodes_;
    std::vector<int> roots_;
    std::vector<MeshEntry> meshes_;
    std::vector<MaterialEntry> materials_;
    std::shared_ptr<Material> defaultMaterial_;
    Bounds bounds_;
    int triangles_ = 0;
};

}  // namespace Engine
