#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/SceneObject.h"
#include "support/AllocationCounter.h"
#include "support/engine/RenderRig.h"

using namespace Engine;

namespace {

// A fan of `triangles` thin triangles in front of the camera, with normals, and colours when
// asked: the kind of mesh a course is made of, each of its own vertex count.
std::shared_ptr<Mesh> Fan(int triangles, bool colours) {
    auto mesh = std::make_shared<Mesh>();
    std::vector<glm::vec3> positions;
    std::vector<std::uint32_t> indices;
    for (int i = 0; i < triangles; ++i) {
        const float x = -0.5f + static_cast<float>(i) / static_cast<float>(triangles);
        positions.insert(positions.end(), {{x, -0.5f, 0}, {x, 0.5f, 0}, {x + 0.02f, -0.5f, 0}});
        const auto first = static_cast<std::uint32_t>(3 * i);
        // Both windings, so that one of them faces the camera.
        indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 1});
    }
    mesh->SetPositions(positions);
    mesh->SetNormals(std::vector<glm::vec3>(positions.size(), {0, 0, -1}));
    if (colours) mesh->SetColors(std::vector<Color>(positions.size(), Color::White()));
    mesh->SetIndices(indices);
    return mesh;
}

// The rasteriser builds its programs for a shader, its state and the meshes' set of attributes;
// once a mesh of each set has been drawn, meshes of other sizes draw without building more
// (its compiler allocates, so a build deep in a race shows as a frame that allocates).
TEST(DrawAllocationTest, MeshesOfNewSizesDrawWithoutNewProgramsOnceTheirKindHasBeenDrawn) {
    Testing::RenderRig rig;
    auto& camera = SceneObject::Create("Camera").AddComponent<Camera>();
    camera.GetTransform().SetPosition({0, 0, -2});
    auto material = std::make_shared<Material>(Shader::Find("Lit"));
    std::vector<MeshRenderer*> renderers;
    for (const bool colours : {false, true}) {
        for (const int triangles : {6, 8, 18, 26, 40, 100, 388}) {
            auto& renderer = SceneObject::Create("Fan").AddComponent<MeshRenderer>();
            renderer.SetMesh(Fan(triangles, colours));
            renderer.SetMaterial(material);
            renderer.GetMesh()->Bind();  // uploaded, as a stage's meshes are while it loads
            renderer.Owner().SetActive(false);
            renderers.push_back(&renderer);
        }
    }
    // The first of each kind, to build what that kind needs.
    for (const std::size_t first : {std::size_t{0}, renderers.size() / 2}) {
        renderers[first]->Owner().SetActive(true);
        rig.Draw();
        renderers[first]->Owner().SetActive(false);
    }
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        SCOPED_TRACE(testing::Message()
                     << "mesh " << i << " of " << renderers[i]->GetMesh()->Positions().size()
                     << " vertices");
        renderers[i]->Owner().SetActive(true);
        rig.rig().Frame();
        EXPECT_EQ(Testing::AllocationsDuring([&] { rig.graphics().Render(); }), 0u);
        rig.Draw();
        EXPECT_GT(rig.graphics().Stats().triangles, 0);
        renderers[i]->Owner().SetActive(false);
    }
}

}  // namespace
