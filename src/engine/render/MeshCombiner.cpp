/*
 * Merges the opaque, untextured renderers under a root into fewer vertex-coloured meshes.
 * Combinable filters the candidates, and GroupKey sorts them into buckets that can share one mesh.
 * MeshArrays then bakes each bucket of two or more into the root's space, giving a new child
 * object with its own renderer. A bucket's old renderers are switched off only after the
 * replacement is complete, because their bounds still decide its far distance.
 */
#include "engine/render/MeshCombiner.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/mat3x3.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

namespace {

// Values besides "Color" would need a uniform of their own.
bool OnlyColour(const MaterialProperties& properties) {
    return properties.IsEmpty() || (properties.Count() == 1 && properties.Has("Color"));
}

// Textured materials are refused because MeshArrays carries no uvs. The null tests on mesh and
// material come before the calls that dereference them, so keep that order.
bool Combinable(const MeshRenderer& renderer) {
    const Material* material = renderer.GetMaterial().get();
    return renderer.IsActiveAndEnabled() && renderer.GetMesh() && material &&
           !material->IsTransparent() && !material->MainTexture() && !renderer.IsGround() &&
           OnlyColour(material->Properties()) && OnlyColour(renderer.PropertyBlock());
}

// What renderers must share to be drawn as one.
struct GroupKey {
    const Shader* shader;
    int layer;
    // A mesh has either no normals or one per position, so meshes with and without them cannot
    // share the same arrays.
    bool normals;
    bool far;  // with far stand-ins, which must then have normals when the near meshes do
    float farDistance;
    long cellX, cellZ;
    // Ordering goes field by field through this tuple. A field added to the key must be added here
    // too, or renderers that differ in it would land in one group.
    auto Tie() const { return std::tie(shader, layer, normals, far, farDistance, cellX, cellZ); }
    bool operator<(const GroupKey& other) const { return Tie() < other.Tie(); }
};

// A combined mesh's arrays, filled renderer by renderer: each mesh moved by its matrix into the
// root's space and painted its renderer's colour.
struct MeshArrays {
    std::vector<glm::vec3> positions, normals;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;

    void Append(const Mesh& mesh, const glm::mat4& matrix, Color color) {
        // Taken before any vertex is added, as the offset for this mesh's indices: after a first
        // mesh of 24 vertices, index 0 of the second becomes 24.
        const auto first = static_cast<std::uint32_t>(positions.size());
        // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1,
        // 1), a normal along (1, 1, 0) turns to (0.5, 1, 0) before it is normalised.
        const glm::mat3 turn = glm::inverseTranspose(glm::mat3(matrix));
        for (std::size_t i = 0; i < mesh.Positions().size(); ++i) {
            positions.push_back(glm::vec3(matrix * glm::vec4(mesh.Positions()[i], 1)));
            if (!mesh.Normals().empty())
                normals.push_back(glm::normalize(turn * mesh.Normals()[i]));
            // White leaves the renderer's colour unchanged in the product, and gives every
            // position a colour even when only some of the group's meshes have their own.
            const Color own = mesh.Colors().empty() ? Color::White() : mesh.Colors()[i];
            colors.push_back({own.r * color.r, own.g * color.g, own.b * color.b, own.a * color.a});
        }
        for (std::uint32_t index : mesh.Indices()) indices.push_back(first + index);
    }
    // Moves the arrays out, so it is good for one call.
    std::shared_ptr<Mesh> Build() {
        auto mesh = std::make_shared<Mesh>();
        mesh->SetPositions(std::move(positions));
        mesh->SetNormals(std::move(normals));
        mesh->SetColors(std::move(colors));
        mesh->SetIndices(std::move(indices));
        return mesh;
    }
};

}  // namespace

std::size_t CombineStillMeshes(SceneObject& root, float cellSize) {
    std::vector<MeshRenderer*> renderers;
    root.GetComponentsInChildren<MeshRenderer>(renderers);
    std::map<GroupKey, std::vector<MeshRenderer*>> groups;
    for (MeshRenderer* renderer : renderers) {
        if (!Combinable(*renderer)) continue;
        const Mesh& mesh = *renderer->GetMesh();
        const bool normals = !mesh.Normals().empty();
        const Mesh* far = renderer->FarMesh().get();
        if (far && normals != !far->Normals().empty()) continue;
        const glm::vec3 centre = renderer->WorldBounds().center;
        // Floor rather than truncation keeps cells equally wide across zero: with a cell size of
        // 10, x = 3 falls in cell 0 and x = -3 in cell -1.
        groups[{renderer->GetMaterial()->GetShader().get(), renderer->Layer(), normals,
                far != nullptr, far ? renderer->FarDistance() : 0,
                std::lround(std::floor(centre.x / cellSize)),
                std::lround(std::floor(centre.z / cellSize))}]
            .push_back(renderer);
    }

    const glm::mat4 toRoot = root.GetTransform().WorldToLocal();
    // Colours are baked into the vertices, so groups with the same shader can share one material
    // even if their layers or cells differ.
    std::map<const Shader*, std::shared_ptr<Material>> materials;
    std::size_t combined = 0;
    for (const auto& [key, members] : groups) {
        // A lone renderer gains nothing from combining; it stays enabled and is not counted.
        if (members.size() < 2) continue;
        MeshArrays near, far;
        for (MeshRenderer* renderer : members) {
            const Material& material = *renderer->GetMaterial();
            const Color color = renderer->PropertyBlock().Has("Color")
                                    ? renderer->PropertyBlock().GetColor("Color")
                                    : material.GetColor();
            const glm::mat4 matrix = toRoot * renderer->GetTransform().LocalToWorld();
            near.Append(*renderer->GetMesh(), matrix, color);
            if (key.far) far.Append(*renderer->FarMesh(), matrix, color);
        }
        auto& material = materials[key.shader];
        if (!material)
            material = std::make_shared<Material>(members.front()->GetMaterial()->GetShader());

        SceneObject& object = SceneObject::Create("Combined", &root.GetTransform());
        object.SetLayer(key.layer);
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetMesh(near.Build());
        renderer.SetMaterial(material);
        if (key.far) {
            // Far only once every member would be: the farthest member's centre lies this much
            // beyond the combined centre at most.
            const glm::vec3 centre = renderer.WorldBounds().center;
            // Two equal members centred at x = 0 and x = 40 with a far distance of 100 give a
            // combined centre of 20, a reach of 20 and a threshold of 120. Seen from x = -101 the
            // combined centre is 121 away and the nearer member 101, so both are past their own
            // distance.
            float reach = 0;
            for (MeshRenderer* member : members) {
                reach = std::max(reach, glm::distance(centre, member->WorldBounds().center));
            }
            renderer.SetFar(far.Build(), key.farDistance + reach);
        }
        for (MeshRenderer* member : members) member->SetEnabled(false);
        combined += members.size();
    }
    return combined;
}

}  // namespace Engine
