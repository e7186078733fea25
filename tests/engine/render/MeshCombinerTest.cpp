/*
 * Builds rows of boxes under a parent object, folds them with CombineStillMeshes and checks what
 * comes out through draw calls, pixels and the mesh a renderer picks for a given eye. The fixture
 * sets up the camera, the sun and a turned field, so combined vertices have to carry real
 * positions and rotations. The tests add pieces through Box, call the combiner, then draw again,
 * because the counts and the picture describe the last frame drawn.
 */
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshCombiner.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "support/engine/RenderRig.h"

using namespace Engine;
using Testing::kBlue;
using Testing::kGreen;
using Testing::kRed;

namespace {

// Away from the origin, where cells of any size meet.
class MeshCombinerTest : public ::testing::Test {
protected:
    MeshCombinerTest() {
        auto& camera = SceneObject::Create("Camera");
        camera.GetTransform().SetPosition({300, 6, 288});
        camera.GetTransform().SetEulerAngles({25, 0, 0});
        camera.AddComponent<Camera>().SetClearFlags(CameraClearFlags::SolidColor);
        SceneObject::Create("Sun").AddComponent<Light>().GetTransform().SetEulerAngles({50, 30, 0});
        field.GetTransform().SetPosition({301, 0, 302});
        field.GetTransform().SetEulerAngles({0, 20, 0});
    }
    // A box on the field, with a material of its own as course pieces have.
    MeshRenderer& Box(glm::vec3 at, Color color, bool blockColour = false) {
        SceneObject& object = SceneObject::Create("Box", &field.GetTransform());
        object.GetTransform().SetLocalPosition(at);
        // The turn depends on the column: a box at x = -5 is turned by -50 degrees, one at x = 5
        // by 50. A combined mesh that lost a box's own rotation would then show in the picture.
        object.GetTransform().SetLocalEulerAngles({0, at.x * 10, 0});
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetMesh(Mesh::Cube({1.5f, 0.5f, 1.5f}));
        // A new material for each box means that boxes of one kind never share a pointer, so they
        // can be grouped only by what their materials hold.
        auto material = std::make_shared<Material>();
        // The colour sits either in the renderer's property block or in the material. Boxes of
        // both sorts must end in the same combined mesh with their own colours.
        if (blockColour) {
            renderer.PropertyBlock().SetColor("Color", color);
        } else {
            material->SetColor(color);
        }
        renderer.SetMaterial(std::move(material));
        return renderer;
    }
    // Draws first, so the count belongs to the scene as it is now and not to a frame from before a
    // change.
    int DrawCalls() {
        rig.Draw();
        return rig.graphics().Stats().drawCalls;
    }

    // Declared before the field, so the rig is already built when the field object is created;
    // both exist before the constructor's body runs.
    Testing::RenderRig rig{216, 384};
    SceneObject& field = SceneObject::Create("Field");
};

TEST_F(MeshCombinerTest, AFieldOfBoxesIsDrawnAsOneMeshACellAndLooksTheSame) {
    const Color colours[] = {kRed, kGreen, kBlue};
    for (int i = 0; i < 24; ++i) {
        const int column = i % 6, row = i / 6;
        Box({static_cast<float>(column) * 2 - 5, 0, static_cast<float>(row) * 2}, colours[i % 3],
            i % 4 == 0);
    }
    EXPECT_GT(DrawCalls(), 12);
    // Copied, since the picture is drawn anew after the combining and the two are then compared.
    const std::vector<std::uint8_t> before = rig.Picture().pixels;

    EXPECT_EQ(CombineStillMeshes(field, 1000), 24u);
    EXPECT_EQ(DrawCalls(), 1);
    const std::vector<std::uint8_t>& after = rig.Picture().pixels;
    ASSERT_EQ(before.size(), after.size());
    int differing = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        // Counts channel values that moved by more than 2 of 255, which leaves room for rounding
        // in the combined vertices.
        differing += std::abs(before[i] - after[i]) > 2 ? 1 : 0;
    }
    EXPECT_LE(differing, 8) << "of " << before.size() << " channel values";

    // Cells of a size split the field.
    SceneObject& other = SceneObject::Create("Other");
    for (int i = 0; i < 4; ++i) {
        auto& object = SceneObject::Create("Box", &other.GetTransform());
        // The boxes stand at x = 295.5, 298.5, 301.5 and 304.5. In cells 6 wide the first two fall
        // in 294 to 300 and the others in 300 to 306.
        object.GetTransform().SetPosition({static_cast<float>(i) * 3 + 295.5f, 1, 306});
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetMesh(Mesh::Cube());
        renderer.SetMaterial(std::make_shared<Material>());
    }
    EXPECT_EQ(CombineStillMeshes(other, 6), 4u);
    EXPECT_EQ(DrawCalls(), 3);  // the field, and the row in two cells, either side of x = 300
}

TEST_F(MeshCombinerTest, WhatCannotBeDrawnAsOneIsLeftAlone) {
    Box({-4, 0, 0}, kRed);  // alone in its kind: the others below are each kept apart
    MeshRenderer& glass = Box({-2, 0, 0}, kRed);
    glass.GetMaterial()->SetTransparent(true);
    MeshRenderer& textured = Box({0, 0, 0}, kRed);
    textured.GetMaterial()->SetMainTexture(Texture::White());
    MeshRenderer& valued = Box({2, 0, 0}, kRed);
    valued.PropertyBlock().SetFloat("Glow", 1);
    MeshRenderer& ground = Box({4, 0, 0}, kRed);
    ground.SetGround(true);
    MeshRenderer& hidden = Box({4, 0, 2}, kRed);
    // Apart from being inactive this box is as plain as the first one, so counting it would give
    // the first a partner and the result below would not be 0.
    hidden.Owner().SetActive(false);
    MeshRenderer& unlit = Box({0, 0, 2}, kRed);
    unlit.GetMaterial()->SetShader(Shader::Find("Unlit"));
    EXPECT_EQ(CombineStillMeshes(field, 100), 0u);
    for (MeshRenderer* renderer : {&glass, &textured, &valued, &ground, &unlit}) {
        EXPECT_TRUE(renderer->IsEnabled());
    }
    // Seven boxes less the inactive one, each still drawn by itself.
    EXPECT_EQ(DrawCalls(), 6);
}

// A combined mesh takes its far stand-in only where every one of its meshes would have.
TEST_F(MeshCombinerTest, TheFarStandInComesOnlyOnceEveryMemberIsFar) {
    auto farMesh = Mesh::Cube({1, 0.2f, 1});
    std::vector<MeshRenderer*> members;
    for (int i = 0; i < 5; ++i) {
        members.push_back(&Box({0, 0, static_cast<float>(i) * 10}, kRed));
        members.back()->SetFar(farMesh, 30);
    }
    ASSERT_EQ(CombineStillMeshes(field, 1000), 5u);
    std::vector<MeshRenderer*> renderers;
    field.GetComponentsInChildren<MeshRenderer>(renderers);
    const MeshRenderer* combined = nullptr;
    // Takes the enabled renderer as the combined one, which relies on the combiner having disabled
    // the five it merged.
    for (const MeshRenderer* renderer : renderers) {
        if (renderer->IsEnabled()) combined = renderer;
    }
    ASSERT_NE(combined, nullptr);
    const Bounds bounds = combined->WorldBounds();
    // The end boxes are 20 from the middle and the field is turned by 20 degrees. An eye 40 from
    // the middle is thus about 22 from the nearest box, inside its far distance of 30, while at 60
    // that box is about 42 away and has switched.
    for (float distance : {0.0f, 20.0f, 40.0f, 60.0f, 80.0f}) {
        const glm::vec3 eye = bounds.center + glm::vec3(0, 0, -distance);
        bool anyNear = false;
        for (const MeshRenderer* member : members) {
            const Bounds own = member->WorldBounds();
            anyNear = anyNear || member->MeshSeenFrom(eye, own) == member->GetMesh();
        }
        const bool combinedNear = combined->MeshSeenFrom(eye, bounds) == combined->GetMesh();
        // Checked one way only: the combined mesh may stay detailed for longer than its members
        // would, but must not switch while one of them is still near.
        if (anyNear) EXPECT_TRUE(combinedNear) << "at " << distance;
    }
    EXPECT_NE(combined->MeshSeenFrom(bounds.center + glm::vec3(0, 0, -200), bounds),
              combined->GetMesh());
}

}  // namespace
