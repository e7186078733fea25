#include "engine/physics/CapsuleTriangle.h"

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
    return (b - a).cross(q - a).dot(normal) >= 0 && (c - b).cross(q - b).dot(normal) >= 0 &&
           (a - c).cross(q - c).dot(normal) >= 0;
}

// The triangle's unit normal, or zero for a triangle of no area.
btVector3 UnitNormal(const btVector3& a, const btVector3& b, const btVector3& c) {
    const btVector3 normal = (b - a).cross(c - a);
    const btScalar length2 = normal.length2();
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

CapsuleTriangleAlgorithm::CapsuleTriangleAlgorithm(btPersistentManifold* manifold,
                                                   const btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1)
    : btActivatingCollisionAlgorithm(info, body0, body1), manifold_(manifold) {}

CapsuleTriangleAlgorithm::~CapsuleTriangleAlgorithm() {
    if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
}

void CapsuleTriangleAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                                const btCollisionObjectWrapper* body1,
                                                const btDispatcherInfo&, btManifoldResult* result) {
    const bool capsuleFirst = body0->getCollisionShape()->getShapeType() == CAPSULE_SHAPE_PROXYTYPE;
    const btCollisionObjectWrapper* capsuleWrap = capsuleFirst ? body0 : body1;
    const btCollisionObjectWrapper* triangleWrap = capsuleFirst ? body1 : body0;
    if (capsuleWrap->getCollisionShape()->getShapeType() != CAPSULE_SHAPE_PROXYTYPE ||
        triangleWrap->getCollisionShape()->getShapeType() != TRIANGLE_SHAPE_PROXYTYPE) {
        return;
    }
    const auto& capsule = *static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
    const auto& triangle = *static_cast<const btTriangleShape*>(triangleWrap->getCollisionShape());
    if (!manifold_) {
        manifold_ =
            m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
        ownManifold_ = true;
    }
    result->setPersistentManifold(manifold_);

    btVector3 half(0, 0, 0);
    half[capsule.getUpAxis()] = capsule.getHalfHeight();
    const btTransform& capsulePose = capsuleWrap->getWorldTransform();
    const btVector3 p0 = capsulePose * -half, p1 = capsulePose * half;
    const btTransform& trianglePose = triangleWrap->getWorldTransform();
    const btVector3 a = trianglePose * triangle.m_vertices1[0],
                    b = trianglePose * triangle.m_vertices1[1],
                    c = trianglePose * triangle.m_vertices1[2];
    SegmentTriangleClosest closest = ClosestSegmentTriangle(p0, p1, a, b, c);
    const btScalar radius = capsule.getRadius(), margin = triangle.getMargin();

    // `normal` points from the triangle toward the capsule; `depth` is negative in contact.
    btVector3 normal;
    btScalar depth = 0;
    if (closest.distance > SIMD_EPSILON) {
        normal = (closest.onSegment - closest.onTriangle) / closest.distance;
        depth = closest.distance - radius - margin;
    } else {
        // The axis meets the face: out along its normal, on the side where more of the axis is,
        // as deep as the end of the axis on the other side.
        normal = UnitNormal(a, b, c);
        if (normal.isZero()) return;
        btScalar d0 = (p0 - a).dot(normal), d1 = (p1 - a).dot(normal);
        if (d0 + d1 < 0) {
            normal = -normal;
            d0 = -d0;
            d1 = -d1;
        }
        const btScalar deepest = std::min({d0, d1, btScalar(0)});
        closest.onSegment = d0 < d1 ? p0 : p1;
        closest.onTriangle = closest.onSegment - normal * std::min(d0, d1);
        depth = deepest - radius - margin;
    }
    if (depth <= manifold_->getContactBreakingThreshold()) {
        // The contact is given on the manifold's second body, whichever of the two that is.
        if (manifold_->getBody1() == triangleWrap->getCollisionObject()) {
            result->addContactPoint(normal, closest.onTriangle + normal * margin, depth);
        } else {
            result->addContactPoint(-normal, closest.onSegment - normal * radius, depth);
        }
    }
    if (ownManifold_) result->refreshContactPoints();
}

btCollisionAlgorithm* CapsuleTriangleAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleTriangleAlgorithm));
    return new (memory) CapsuleTriangleAlgorithm(info.m_manifold, info, body0, body1);
}

void UseCapsuleTriangleAlgorithm(btCollisionDispatcher& dispatcher,
                                 CapsuleTriangleAlgorithm::CreateFunc& create) {
    dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, TRIANGLE_SHAPE_PROXYTYPE,
                                           &create);
    dispatcher.registerCollisionCreateFunc(TRIANGLE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE,
                                           &create);
}

}  // namespace Engine::detail
