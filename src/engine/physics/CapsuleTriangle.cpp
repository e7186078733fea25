/*
 * Finds contacts of capsules with single triangles and with triangle meshes by direct formulas,
 * taking a capsule as its axis segment thickened by a radius. ClosestSegmentTriangle() finds the
 * nearest points of axis and triangle, CapsuleTriangleContact() turns them into a normal, two
 * points and a depth, and the two processCollision() methods feed it Bullet's shapes and write the
 * result into a contact manifold. The triangle algorithm works in world space, the mesh one in the
 * mesh's own space, bringing only accepted contacts back to the world.
 */
#include "engine/physics/CapsuleTriangle.h"

#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

namespace Engine::detail {
namespace {

btScalar Clamp01(btScalar value) {
    return std::clamp(value, btScalar(0), btScalar(1));
}

// The nearest points of segments p0-p1 and q0-q1, by the parameters along each that minimise
// their distance, clamped to the segments.
void ClosestSegmentSegment(const btVector3& p0, const btVector3& p1, const btVector3& q0,
                           const btVector3& q1, btVector3& onP, btVector3& onQ) {
    // With P(s) = p0 + s d1 and Q(t) = q0 + t d2, the distance is smallest where s = (b f - c e) /
    // (a e - b b) and t = (b s + f) / e. a and e are squared lengths: a tiny one marks a segment
    // shrunk to a point, which must not be divided by.
    const btVector3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const btScalar a = d1.dot(d1), e = d2.dot(d2), f = d2.dot(r);
    constexpr btScalar kTiny = 1e-12f;
    btScalar s = 0, t = 0;
    if (a <= kTiny && e <= kTiny) {
        // both are points
    } else if (a <= kTiny) {
        t = Clamp01(f / e);
    } else {
        const btScalar c = d1.dot(r);
        if (e <= kTiny) {
            s = Clamp01(-c / a);
        } else {
            const btScalar b = d1.dot(d2), denominator = a * e - b * b;
            // Parallel segments: any point of p will do; start from its first end.
            s = denominator > kTiny * a * e ? Clamp01((b * f - c * e) / denominator) : 0;
            // t follows from the clamped s. If t falls outside 0..1 it is clamped too, and s is
            // solved again for that end of q as (b t - c) / a, which is -c / a at 0 and (b - c) /
            // a at 1.
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = Clamp01(-c / a);
            } else if (t > 1) {
                t = 1;
                s = Clamp01((b - c) / a);
            }
        }
    }
    onP = p0 + d1 * s;
    onQ = q0 + d2 * t;
}

// Whether q, on the plane of a, b, c (whose normal is `normal`), lies within the triangle.
bool Inside(const btVector3& q, const btVector3& a, const btVector3& b, const btVector3& c,
            const btVector3& normal) {
    // Each cross product points along `normal` when q is on the inner side of that edge. Either
    // winding works, provided `normal` came from the same order of a, b, c. A point exactly on an
    // edge counts as inside.
    return (b - a).cross(q - a).dot(normal) >= 0 && (c - b).cross(q - b).dot(normal) >= 0 &&
           (a - c).cross(q - c).dot(normal) >= 0;
}

// The triangle's unit normal, or zero for a triangle of no area.
btVector3 UnitNormal(const btVector3& a, const btVector3& b, const btVector3& c) {
    const btVector3 normal = (b - a).cross(c - a);
    const btScalar length2 = normal.length2();
    // The squared cross product is both squared edge lengths times the squared sine of the angle
    // at a, so this rejects by angle, not by size. The negated comparison also returns zero for
    // NaN and for coincident corners, where both sides are 0.
    if (!(length2 > SIMD_EPSILON * SIMD_EPSILON * (b - a).length2() * (c - a).length2()))
        return {0, 0, 0};
    return normal / btSqrt(length2);
}

}  // namespace

SegmentTriangleClosest ClosestSegmentTriangle(const btVector3& p0, const btVector3& p1,
                                              const btVector3& a, const btVector3& b,
                                              const btVector3& c) {
    SegmentTriangleClosest best;
    best.distance = std::numeric_limits<btScalar>::max();
    const auto consider = [&best](const btVector3& onSegment, const btVector3& onTriangle) {
        const btScalar distance = (onSegment - onTriangle).length();
        if (distance < best.distance) best = {onSegment, onTriangle, distance};
    };
    // The nearest points are an end of the segment over the face, or the segment and an edge;
    // unless the segment passes through the face.
    const btVector3 normal = UnitNormal(a, b, c);
    if (!normal.isZero()) {
        const btScalar d0 = (p0 - a).dot(normal), d1 = (p1 - a).dot(normal);
        // Ends on opposite sides of the plane, or one end on it, give a crossing: with d0 = 1 and
        // d1 = -3 it lies 1/4 of the way from p0. d0 != d1 avoids dividing by zero for a segment
        // lying in the plane, which is left to the tests below.
        if (d0 * d1 <= 0 && d0 != d1) {
            const btVector3 crossing = p0 + (p1 - p0) * (d0 / (d0 - d1));
            if (Inside(crossing, a, b, c, normal)) return {crossing, crossing, 0};
        }
        for (const auto& [end, height] : {std::pair{p0, d0}, std::pair{p1, d1}}) {
            const btVector3 below = end - normal * height;
            if (Inside(below, a, b, c, normal)) consider(end, below);
        }
    }
    const btVector3 corners[] = {a, b, c, a};
    for (int i = 0; i < 3; ++i) {
        btVector3 onSegment, onEdge;
        ClosestSegmentSegment(p0, p1, corners[i], corners[i + 1], onSegment, onEdge);
        consider(onSegment, onEdge);
    }
    return best;
}

namespace {

// The pair's capsule and its other body, false unless the other is of `otherType`.
bool SplitPair(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
               int otherType, const btCollisionObjectWrapper*& capsule,
               const btCollisionObjectWrapper*& other) {
    const bool capsuleFirst = body0->getCollisionShape()->getShapeType() == CAPSULE_SHAPE_PROXYTYPE;
    capsule = capsuleFirst ? body0 : body1;
    other = capsuleFirst ? body1 : body0;
    // If neither body is a capsule, `capsule` holds body1 and the first test fails. Both outputs
    // are written even when the result is false.
    return capsule->getCollisionShape()->getShapeType() == CAPSULE_SHAPE_PROXYTYPE &&
           other->getCollisionShape()->getShapeType() == otherType;
}

// The ends of the capsule's axis, placed by `pose`.
void AxisEnds(const btCapsuleShape& capsule, const btTransform& pose, btVector3& p0,
              btVector3& p1) {
    btVector3 half(0, 0, 0);
    // The half height covers the straight part without the caps, so the ends are the centres of
    // the cap spheres.
    half[capsule.getUpAxis()] = capsule.getHalfHeight();
    p0 = pose * -half;
    p1 = pose * half;
}

}  // namespace

bool CapsuleTriangleContact(const btVector3& p0, const btVector3& p1, btScalar radius,
                            const btVector3& a, const btVector3& b, const btVector3& c,
                            btScalar margin, CapsuleContact& contact) {
    SegmentTriangleClosest closest = ClosestSegmentTriangle(p0, p1, a, b, c);
    if (closest.distance > SIMD_EPSILON) {
        // Dividing by the known distance gives a unit normal. For distance 0.4, radius 0.5 and
        // margin 0.04 the depth is -0.14, an overlap.
        contact.normal = (closest.onSegment - closest.onTriangle) / closest.distance;
        contact.depth = closest.distance - radius - margin;
    } else {
        // The axis meets the face: out along its normal, on the side where more of the axis is,
        // as deep as the end of the axis on the other side.
        btVector3 normal = UnitNormal(a, b, c);
        if (normal.isZero()) return false;
        btScalar d0 = (p0 - a).dot(normal), d1 = (p1 - a).dot(normal);
        // With d0 = -0.3 and d1 = 0.1 the sum is negative, so the normal flips and the distances
        // become 0.3 and -0.1. The deepest end is then p1 at -0.1, and with radius 0.5 and no
        // margin the depth is -0.6: the push that brings the whole capsule to the normal's side.
        if (d0 + d1 < 0) {
            normal = -normal;
            d0 = -d0;
            d1 = -d1;
        }
        const btScalar deepest = std::min({d0, d1, btScalar(0)});
        closest.onSegment = d0 < d1 ? p0 : p1;
        closest.onTriangle = closest.onSegment - normal * std::min(d0, d1);
        contact.normal = normal;
        contact.depth = deepest - radius - margin;
    }
    contact.onSegment = closest.onSegment;
    contact.onTriangle = closest.onTriangle;
    return true;
}

void CapsuleTriangleAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                                const btCollisionObjectWrapper* body1,
                                                const btDispatcherInfo&, btManifoldResult* result) {
    const btCollisionObjectWrapper *capsuleWrap = nullptr, *triangleWrap = nullptr;
    if (!SplitPair(body0, body1, TRIANGLE_SHAPE_PROXYTYPE, capsuleWrap, triangleWrap)) return;
    const auto& capsule = *static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
    const auto& triangle = *static_cast<const btTriangleShape*>(triangleWrap->getCollisionShape());
    btPersistentManifold& manifold =
        Manifold(body0->getCollisionObject(), body1->getCollisionObject());
    result->setPersistentManifold(&manifold);

    btVector3 p0, p1;
    AxisEnds(capsule, capsuleWrap->getWorldTransform(), p0, p1);
    const btTransform& trianglePose = triangleWrap->getWorldTransform();
    const btVector3 a = trianglePose * triangle.m_vertices1[0],
                    b = trianglePose * triangle.m_vertices1[1],
                    c = trianglePose * triangle.m_vertices1[2];
    const btScalar margin = triangle.getMargin();
    CapsuleContact contact;
    // A positive depth is a gap. Contacts are added even then, up to the manifold's breaking
    // threshold, past which Bullet drops a point anyway.
    if (CapsuleTriangleContact(p0, p1, capsule.getRadius(), a, b, c, margin, contact) &&
        contact.depth <= manifold.getContactBreakingThreshold()) {
        // The contact is given on the manifold's second body, whichever of the two that is.
        if (manifold.getBody1() == triangleWrap->getCollisionObject()) {
            result->addContactPoint(contact.normal, contact.onTriangle + contact.normal * margin,
                                    contact.depth);
        } else {
            // The capsule is the second body here, so the normal is reversed and the point is
            // taken on the capsule's surface, one radius from the axis toward the triangle.
            result->addContactPoint(-contact.normal,
                                    contact.onSegment - contact.normal * capsule.getRadius(),
                                    contact.depth);
        }
    }
    // Refreshing drops points that have drifted apart. A manifold given by the caller is not
    // refreshed here, since it may still be collecting points from other triangles.
    if (OwnsManifold()) result->refreshContactPoints();
}

namespace {

// Meets each triangle near the capsule's axis, all in the mesh's space.
struct MeshTriangles final : btTriangleCallback {
    btVector3 p0, p1, aabbMin, aabbMax;
    btScalar radius = 0, margin = 0;
    const btTransform* meshPose = nullptr;
    const btCollisionObject* mesh = nullptr;
    btPersistentManifold* manifold = nullptr;
    btManifoldResult* result = nullptr;

    void processTriangle(btVector3* triangle, int part, int index) override {
        if (!TestTriangleAgainstAabb2(triangle, aabbMin, aabbMax)) return;
        CapsuleContact contact;
        if (!CapsuleTriangleContact(p0, p1, radius, triangle[0], triangle[1], triangle[2], margin,
                                    contact) ||
            contact.depth > manifold->getContactBreakingThreshold()) {
            return;
        }
        // `result` keeps the bodies in the caller's order, while the manifold has the capsule
        // first, so the part and index go to whichever side the mesh has in `result`.
        if (result->getBody0Internal() == mesh) {
            result->setShapeIdentifiersA(part, index);
        } else {
            result->setShapeIdentifiersB(part, index);
        }
        // The manifold holds the mesh second: the contact is given on the triangle.
        result->addContactPoint(meshPose->getBasis() * contact.normal,
                                *meshPose * (contact.onTriangle + contact.normal * margin),
                                contact.depth);
    }
};

}  // namespace

void CapsuleMeshAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                            const btCollisionObjectWrapper* body1,
                                            const btDispatcherInfo&, btManifoldResult* result) {
    const btCollisionObjectWrapper *capsuleWrap = nullptr, *meshWrap = nullptr;
    if (!SplitPair(body0, body1, TRIANGLE_MESH_SHAPE_PROXYTYPE, capsuleWrap, meshWrap)) return;
    const auto& capsule = *static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
    const auto& mesh = *static_cast<const btConcaveShape*>(meshWrap->getCollisionShape());
    btPersistentManifold& manifold =
        Manifold(capsuleWrap->getCollisionObject(), meshWrap->getCollisionObject());
    // As Bullet's mesh test keeps them: the capsule first, the mesh second.
    manifold.setBodies(capsuleWrap->getCollisionObject(), meshWrap->getCollisionObject());
    result->setPersistentManifold(&manifold);

    MeshTriangles triangles;
    const btTransform& meshPose = meshWrap->getWorldTransform();
    // Moving the capsule into the mesh's space once spares transforming the corners of each
    // triangle. Distances stay the same because the poses only rotate and shift.
    const btTransform capsuleInMesh = meshPose.inverseTimes(capsuleWrap->getWorldTransform());
    AxisEnds(capsule, capsuleInMesh, triangles.p0, triangles.p1);
    triangles.radius = capsule.getRadius();
    triangles.margin = mesh.getMargin();
    capsule.getAabb(capsuleInMesh, triangles.aabbMin, triangles.aabbMax);
    // Uses the margin set above. The box grows by it and by the distance at which `result` still
    // wants points, so triangles the capsule is only approaching are visited too.
    const btScalar extra = triangles.margin + result->m_closestPointDistanceThreshold;
    triangles.aabbMin -= btVector3(extra, extra, extra);
    triangles.aabbMax += btVector3(extra, extra, extra);
    triangles.meshPose = &meshPose;
    triangles.mesh = meshWrap->getCollisionObject();
    triangles.manifold = &manifold;
    triangles.result = result;
    mesh.processAllTriangles(&triangles, triangles.aabbMin, triangles.aabbMax);
    result->refreshContactPoints();
}

void UseCapsuleAlgorithms(btCollisionDispatcher& dispatcher, CapsuleAlgorithms& create) {
    // The dispatcher looks algorithms up by ordered pair of shape types, so each is registered
    // twice and SplitPair() sorts out the order later. It stores the addresses of the members of
    // `create`, not copies.
    dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, TRIANGLE_SHAPE_PROXYTYPE,
                                           &create.triangle);
    dispatcher.registerCollisionCreateFunc(TRIANGLE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE,
                                           &create.triangle);
    dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE,
                                           &create.mesh);
    dispatcher.registerCollisionCreateFunc(TRIANGLE_MESH_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE,
                                           &create.mesh);
}

}  // namespace Engine::detail
