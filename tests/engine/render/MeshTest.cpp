/*
 * Checks the geometry that meshes and bounds work out for themselves: the box around a set of
 * positions, that box put through a matrix, and normals derived from winding. It needs no rig or
 * scene, and compares vectors through ExpectNear.
 */
#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Bounds.h"
#include "engine/render/Mesh.h"

using namespace Engine;

namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected, const char* what) {
    EXPECT_LT(glm::distance(actual, expected), 1e-5f)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

TEST(MeshTest, BoundsFollowThePositions) {
    auto cube = Mesh::Cube({2, 4, 6});
    ExpectNear(cube->GetBounds().center, {0, 0, 0}, "centre");
    ExpectNear(cube->GetBounds().extents, {1, 2, 3}, "extents");
    EXPECT_EQ(cube->TriangleCount(), 12);

    Mesh mesh;
    // Each corner mixes axes of several points: the minimum takes x from the second, y from the
    // third and z from the first two.
    mesh.SetPositions({{1, 2, 3}, {-1, 5, 3}, {0, 0, 7}});
    ExpectNear(mesh.GetBounds().Min(), {-1, 0, 3}, "min");
    ExpectNear(mesh.GetBounds().Max(), {1, 5, 7}, "max");
    // Emptying the mesh must reset its bounds and not leave the last box behind.
    mesh.SetPositions({});
    EXPECT_EQ(mesh.GetBounds(), Bounds{});
}

TEST(MeshTest, TransformedBoundsHoldTheTurnedBox) {
    const Bounds box{{1, 0, 0}, {1, 2, 3}};
    // Moved, then a quarter turn about y: x takes z's extent and z takes x's.
    const glm::mat4 matrix = glm::rotate(glm::translate(glm::mat4(1), {0, 10, 0}),
                                         glm::radians(90.0f), glm::vec3(0, 1, 0));
    // The matrix applies the turn to a point first: the centre (1, 0, 0) goes to (0, 0, -1) and is
    // then lifted by 10.
    const Bounds turned = box.Transformed(matrix);
    ExpectNear(turned.center, {0, 10, -1}, "centre");
    ExpectNear(turned.extents, {3, 2, 1}, "extents");
    // Scaled by two and turned 45 degrees: the box's corners reach further out.
    const Bounds square{{0, 0, 0}, {1, 1, 1}};
    // A half side of 1 becomes 2, and at 45 degrees reaches 2 cos 45 + 2 sin 45, about 2.83, along
    // x and y; z stays at 2.
    const glm::mat4 slant =
        glm::rotate(glm::scale(glm::mat4(1), glm::vec3(2)), glm::radians(45.0f), {0, 0, 1});
    ExpectNear(square.Transformed(slant).extents, {2 * std::sqrt(2.0f), 2 * std::sqrt(2.0f), 2},
               "slanted extents");
}

TEST(MeshTest, RecalculatedNormalsPointOutOfClockwiseFaces) {
    auto cube = Mesh::Cube();
    // A copy, because the recalculation overwrites the mesh's normals.
    const std::vector<glm::vec3> authored = cube->Normals();
    // Each face has its own four corners, so smooth normals equal the faces' own.
    cube->RecalculateNormals();
    ASSERT_EQ(cube->Normals().size(), authored.size());
    for (std::size_t i = 0; i < authored.size(); ++i) {
        ExpectNear(cube->Normals()[i], authored[i], "normal");
    }
    auto plane = Mesh::Plane(4);
    plane->RecalculateNormals();
    ExpectNear(plane->Normals()[0], {0, 1, 0}, "plane normal");
}

}  // namespace
