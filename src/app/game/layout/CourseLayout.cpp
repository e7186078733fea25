#include "app/game/layout/CourseLayout.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "app/game/layout/RaceLayers.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Exception.h"
#include "engine/physics/MeshCollider.h"
#include "engine/rail/SmoothPath.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace App::Game {

namespace {
constexpr std::string_view kPointTypeNames[] = {"WAYPOINT", "CHECK_POINT", "GOAL", "START"};

Engine::Transform& Child(Engine::Transform& unit, std::string_view name) {
    Engine::Transform* child = unit.Find(name);
    if (!child) {
        throw Engine::MissingReferenceException(
            fmt::format("course unit '{}' has no child '{}'", unit.Owner().Name(), name));
    }
    return *child;
}

// The rows of `edges` (a left and a right point a row) to keep so that every row left out lies
// within `tolerance` of the flat quad between the kept rows around it: both ends, and from each
// row kept the farthest whose quad holds the rows between.
std::vector<int> SolidRows(const std::vector<glm::vec3>& edges, float tolerance) {
    const auto rows = static_cast<int>(edges.size() / 2);
    const auto left = [&](int row) { return edges[2 * static_cast<std::size_t>(row)]; };
    const auto right = [&](int row) { return edges[2 * static_cast<std::size_t>(row) + 1]; };
    const auto flat = [&](int a, int b) {
        // The quad's fourth corner on the plane of the other three...
        const glm::vec3 normal = glm::cross(right(a) - left(a), left(b) - left(a));
        const float area = glm::length(normal);
        if (area == 0 || std::abs(glm::dot(right(b) - left(a), normal)) > tolerance * area)
            return false;
        // ...and each row between on the lines along its edges.
        for (int s = a + 1; s < b; ++s) {
            const float t = static_cast<float>(s - a) / static_cast<float>(b - a);
            if (glm::distance(glm::mix(left(a), left(b), t), left(s)) > tolerance ||
                glm::distance(glm::mix(right(a), right(b), t), right(s)) > tolerance)
                return false;
        }
        return true;
    };
    std::vector<int> kept{0};
    while (kept.back() < rows - 1) {
        int next = kept.back() + 1;
        while (next < rows - 1 && flat(kept.back(), next + 1)) ++next;
        kept.push_back(next);
    }
    return kept;
}
}  // namespace

void SmartWaypoint::Rename() {
    for (std::size_t i = 0; i < pointList_.size(); ++i) {
        if (auto* point = pointList_[i].Get())
            point->Owner().SetName(fmt::format("Point{}", i + 1));
    }
}

void SmartWaypoint::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("pointType", type_, kPointTypeNames);
    fields.Field("pointList", pointList_);
}

void StageAlignManager::Awake() {
    Align();
    if (auto* road = road_.Get()) road->Build();
}

void StageAlignManager::Align() {
    Engine::SmoothPath& path = *smoothPath_;
    path.SetWaypoints({});
    std::vector<Engine::Waypoint> points;
    const Engine::Transform* reference = &GetTransform();
    const Engine::Transform& self = GetTransform();
    for (int i = 0; i < self.ChildCount(); ++i) {
        Engine::Transform& unit = self.GetChild(i);
        auto* waypoint = unit.Owner().GetComponentInChildren<SmartWaypoint>(true);
        if (!waypoint) {
            throw Engine::MissingReferenceException(
                fmt::format("course unit '{}' has no SmartWaypoint", unit.Owner().Name()));
        }
        const bool start = waypoint->IsStart();
        if (!start) AlignUnit(unit, *reference);
        for (auto& point : waypoint->PointList()) {
            points.emplace_back(path.GetTransform().InverseTransformPoint(point->Position()), 0.0f);
        }
        reference = &Child(unit, "EndPoint");
    }
    path.SetWaypoints(std::move(points));
}

void StageAlignManager::AlignUnit(Engine::Transform& unit, const Engine::Transform& endPointRef) {
    Engine::Transform& origin = Child(unit, "OriginPoint");
    const glm::vec3 before = origin.Position();
    const glm::quat beforeRotation = origin.Rotation();
    origin.SetPositionAndRotation(endPointRef.Position(), endPointRef.Rotation());
    const glm::vec3 d = origin.Position() - before;
    const glm::quat qD = origin.Rotation() * glm::inverse(beforeRotation);
    unit.SetPosition(unit.Position() + d);
    unit.SetRotation(unit.Rotation() * qD);
    origin.SetLocalPosition({0, 0, 0});
    origin.SetLocalRotation({1, 0, 0, 0});
}

void StageAlignManager::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("Goal", goal_);
    fields.Field("smoothPath", smoothPath_);
    fields.Field("road", road_);
}

void RoadBuilder::Build() {
    const Engine::SmoothPath& path = *path_;
    float length = path.PathLength();
    if (auto* end = end_.Get()) length = std::min(length, path.NearestDistance(end->Position()));
    segments_ = std::max(1, static_cast<int>(std::ceil(length / kSegmentLength)));

    // Cross-section, left to right: outer curb, surface, lane line, surface, curb. Each column
    // is (x beside the path, height, colour).
    struct Column {
        float x, y;
        Engine::Color color;
    };
    const float laneLine = -1.5f;
    const Column columns[] = {
        {kLeftEdge - kCurbWidth, kCurbHeight, curb_},
        {kLeftEdge, kCurbHeight, curb_},
        {kLeftEdge, 0, surface_},
        {laneLine - 0.1f, 0, surface_},
        {laneLine - 0.1f, 0, lane_},
        {laneLine + 0.1f, 0, lane_},
        {laneLine + 0.1f, 0, surface_},
        {kRightEdge, 0, surface_},
        {kRightEdge, kCurbHeight, curb_},
        {kRightEdge + kCurbWidth, kCurbHeight, curb_},
    };
    constexpr int kColumns = static_cast<int>(std::size(columns));
    const Engine::Transform& self = GetTransform();
    const auto material = std::make_shared<Engine::Material>();

    std::vector<glm::vec3> positions, normals;
    std::vector<Engine::Color> colors;
    edges_.clear();
    for (int s = 0; s <= segments_; ++s) {
        const float d = length * static_cast<float>(s) / static_cast<float>(segments_);
        const glm::vec3 p = self.InverseTransformPoint(path.PositionAt(d));
        const glm::vec3 up = self.InverseTransformDirection(path.UpAt(d));
        const glm::vec3 right =
            glm::normalize(glm::cross(up, self.InverseTransformDirection(path.TangentAt(d))));
        for (const Column& c : columns) {
            positions.push_back(p + right * c.x + up * c.y);
            normals.push_back(up);
            colors.push_back(c.color);
        }
        edges_.push_back(p + right * kLeftEdge);
        edges_.push_back(p + right * kRightEdge);
    }

    // A quad between each pair of neighbouring columns; where two share an x, a wall (the lane
    // line's colour change shares both x and height, and takes no quad).
    std::vector<std::uint32_t> quads;
    for (int k = 0; k + 1 < kColumns; ++k) {
        if (columns[k].x != columns[k + 1].x || columns[k].y != columns[k + 1].y) {
            quads.push_back(static_cast<std::uint32_t>(k));
        }
    }
    // Whether every row strictly between rows a and b lies within `tolerance` of the straight
    // quads from a to b, column by column, with its normals as near to theirs as kNormalTolerance.
    const auto straight = [&](int a, int b, float tolerance) {
        for (int s = a + 1; s < b; ++s) {
            const float t = static_cast<float>(s - a) / static_cast<float>(b - a);
            for (int c = 0; c < kColumns; ++c) {
                const auto at = [&](int row) {
                    return static_cast<std::size_t>(row) * kColumns + static_cast<std::size_t>(c);
                };
                const glm::vec3 p = glm::mix(positions[at(a)], positions[at(b)], t);
                const glm::vec3 n = glm::mix(normals[at(a)], normals[at(b)], t);
                if (glm::distance(p, positions[at(s)]) > tolerance ||
                    glm::distance(n, normals[at(s)]) > kNormalTolerance) {
                    return false;
                }
            }
        }
        return true;
    };
    // The mesh of the rows first to last that it takes to keep each left-out row within
    // `tolerance` of it: from each row kept, the farthest one that keeps those between within it.
    const auto makeMesh = [&](int first, int last, float tolerance) {
        std::vector<int> rows{first};
        while (rows.back() < last) {
            int next = rows.back() + 1;
            while (next < last && straight(rows.back(), next + 1, tolerance)) ++next;
            rows.push_back(next);
        }
        std::vector<glm::vec3> meshPositions, meshNormals;
        std::vector<Engine::Color> meshColors;
        std::vector<std::uint32_t> indices;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const auto at = static_cast<std::ptrdiff_t>(rows[r]) * kColumns;
            meshPositions.insert(meshPositions.end(), positions.begin() + at,
                                 positions.begin() + at + kColumns);
            meshNormals.insert(meshNormals.end(), normals.begin() + at,
                               normals.begin() + at + kColumns);
            meshColors.insert(meshColors.end(), colors.begin() + at,
                              colors.begin() + at + kColumns);
            if (r == 0) continue;
            const auto row = static_cast<std::uint32_t>(r * kColumns), prev = row - kColumns;
            for (const std::uint32_t k : quads) {
                indices.insert(indices.end(), {prev + k, row + k, prev + k + 1, prev + k + 1,
                                               row + k, row + k + 1});
            }
        }
        auto mesh = std::make_shared<Engine::Mesh>();
        mesh->SetPositions(std::move(meshPositions));
        mesh->SetNormals(std::move(meshNormals));
        mesh->SetColors(std::move(meshColors));
        mesh->SetIndices(std::move(indices));
        return mesh;
    };

    // Drawn in pieces of kChunkSegments, so that the camera's view leaves out the road behind
    // and far ahead; neighbouring pieces share their boundary row of vertices.
    for (int first = 0; first < segments_; first += kChunkSegments) {
        const int last = std::min(segments_, first + kChunkSegments);
        Engine::SceneObject& piece = Engine::SceneObject::Create("RoadMesh", &GetTransform());
        piece.SetLayer(RaceLayers::kRoad);
        auto& renderer = piece.AddComponent<Engine::MeshRenderer>();
        renderer.SetMesh(makeMesh(first, last, kNearTolerance));
        renderer.SetFar(makeMesh(first, last, kFarTolerance), kFarDistance);
        renderer.SetMaterial(material);
    }

    // The solid road keeps the rows it takes to stay within kSolidTolerance of every row: a
    // car's capsule is tested against each triangle near it, and on a straight, even stretch
    // one long quad stands for many.
    std::vector<glm::vec3> kept;
    std::vector<int> solidIndices;
    for (const int row : SolidRows(edges_, kSolidTolerance)) {
        kept.push_back(edges_[2 * static_cast<std::size_t>(row)]);
        kept.push_back(edges_[2 * static_cast<std::size_t>(row) + 1]);
        if (kept.size() == 2) continue;
        const int b = static_cast<int>(kept.size()) - 2, a = b - 2;
        solidIndices.insert(solidIndices.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
    Engine::SceneObject& road = Engine::SceneObject::Create("RoadCollider", &GetTransform());
    road.SetLayer(RaceLayers::kRoad);
    road.AddComponent<Engine::MeshCollider>().SetTriangles(std::move(kept),
                                                           std::move(solidIndices));
}

void RoadBuilder::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("path", path_);
    fields.Field("end", end_);
    fields.Field("surface", surface_);
    fields.Field("lane", lane_);
    fields.Field("curb", curb_);
}

void BoxShape::Awake() {
    auto* existing = Owner().GetComponent<Engine::MeshRenderer>();
    auto& renderer = existing ? *existing : Owner().AddComponent<Engine::MeshRenderer>();
    auto mesh = Engine::Mesh::Cube(size_);
    if (bottomless_) {
        // Only the faces whose normal does not point down.
        const std::vector<glm::vec3>& normals = mesh->Normals();
        std::vector<std::uint32_t> indices;
        for (std::size_t i = 0; i + 2 < mesh->Indices().size(); i += 3) {
            const std::uint32_t* triangle = &mesh->Indices()[i];
            if (normals[triangle[0]].y < -0.5f) continue;
            indices.insert(indices.end(), triangle, triangle + 3);
        }
        mesh->SetIndices(std::move(indices));
    }
    if (center_ != glm::vec3(0)) {
        std::vector<glm::vec3> positions = mesh->Positions();
        for (glm::vec3& p : positions) p += center_;
        mesh->SetPositions(std::move(positions));
    }
    renderer.SetMesh(std::move(mesh));
    auto material = std::make_shared<Engine::Material>();
    material->SetColor(color_);
    renderer.SetMaterial(std::move(material));
}

void BoxShape::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("size", size_);
    fields.Field("center", center_);
    fields.Field("color", color_);
    fields.Field("bottomless", bottomless_);
}

}  // namespace App::Game

ENGINE_REGISTER_COMPONENT(App::Game::SmartWaypoint);
ENGINE_REGISTER_COMPONENT(App::Game::StageAlignManager);
ENGINE_REGISTER_COMPONENT(App::Game::RoadBuilder);
ENGINE_REGISTER_COMPONENT(App::Game::BoxShape);
