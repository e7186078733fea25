/*
 * Turns waypoints into a smooth curve that can be queried by distance. Build samples the segments
 * at even steps of t and sums the chords between samples into a distance table. A query rebuilds
 * that table if dirty_ is set, finds a segment and t in it through Locate, and has Evaluate
 * compute the curve there before the object's transform takes the result to world space. Changes
 * only set dirty_ and raise revision_. Because const queries may write the table, a path must not
 * be queried from several threads while it is dirty.
 */
#include "engine/rail/SmoothPath.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {

// Uniform Catmull-Rom for one coordinate: the value and derivative at t between b and c.
template <class T>
void CatmullRom(const T& a, const T& b, const T& c, const T& d, float t, T& value, T& slope) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    // Gives b at t = 0 and c at t = 1, so the curve passes through its waypoints.
    value = 0.5f * ((2.0f * b) + (c - a) * t + (2.0f * a - 5.0f * b + 4.0f * c - d) * t2 +
                    (3.0f * b - a - 3.0f * c + d) * t3);
    // The slope is (c - a) / 2 at t = 0 and (d - b) / 2 at t = 1. Neighbouring segments therefore
    // agree at their shared waypoint, which keeps the direction from jumping there.
    slope = 0.5f * ((c - a) + 2.0f * (2.0f * a - 5.0f * b + 4.0f * c - d) * t +
                    3.0f * (3.0f * b - a - 3.0f * c + d) * t2);
}

}  // namespace

void Waypoint::DescribeFields(FieldVisitor& fields) {
    fields.Field("position", position);
    fields.Field("roll", roll);
}

void SmoothPath::SetWaypoints(std::vector<Waypoint> waypoints) {
    waypoints_ = std::move(waypoints);
    dirty_ = true;
    ++revision_;
}

void SmoothPath::SetLooped(bool looped) {
    looped_ = looped;
    dirty_ = true;
    ++revision_;
}

void SmoothPath::DescribeFields(FieldVisitor& fields) {
    fields.Field("looped", looped_);
    fields.Field("resolution", resolution_);
    fields.Field("waypoints", waypoints_);
    // Build divides by the resolution and needs at least one sample before it adds the last one,
    // so zero or less cannot stand.
    resolution_ = std::max(resolution_, 1);
    // The visitor may have written any of the fields, so every visit counts as a change.
    dirty_ = true;
    ++revision_;
}

int SmoothPath::SegmentCount() const {
    const int n = static_cast<int>(waypoints_.size());
    if (n < 2) return 0;
    // Four waypoints make three segments when open and four when looped, the fourth running from
    // the last back to the first.
    return looped_ ? n : n - 1;
}

const glm::vec3& SmoothPath::Point(int index) const {
    const int n = static_cast<int>(waypoints_.size());
    // In C++ % keeps the sign of the left side, hence the second one: with n = 4, index -1 gives
    // -1, then 3. There must be at least one waypoint.
    return waypoints_[static_cast<std::size_t>(((index % n) + n) % n)].position;
}

void SmoothPath::Evaluate(int segment, float t, glm::vec3& position, glm::vec3& velocity,
                          float& roll) const {
    const int n = static_cast<int>(waypoints_.size());
    auto rollOf = [&](int i) {
        return waypoints_[static_cast<std::size_t>(((i % n) + n) % n)].roll;
    };
    const glm::vec3& b = Point(segment);
    const glm::vec3& c = Point(segment + 1);
    glm::vec3 a, d;
    if (looped_) {
        a = Point(segment - 1);
        d = Point(segment + 2);
    } else {
        // Past an open end the path goes on straight.
        a = segment > 0 ? Point(segment - 1) : 2.0f * b - c;
        // The mirrored point makes the slope at the end equal the chord c - b; an open path of two
        // waypoints is thus a straight line.
        d = segment + 2 < n ? Point(segment + 2) : 2.0f * c - b;
    }
    CatmullRom(a, b, c, d, t, position, velocity);
    // Roll eases from one waypoint's to the next: smooth, and never beyond either.
    const float from = rollOf(segment);
    // The weight is flat at both ends: at t = 0.25 it is 0.15625, so a roll from 0 to 40 stands at
    // 6.25. Degrees are blended as plain numbers, so 350 to 10 turns back through 340 degrees.
    roll = from + (rollOf(segment + 1) - from) * (t * t * (3 - 2 * t));
}

void SmoothPath::Build() const {
    dirty_ = false;
    samples_.clear();
    length_ = 0;
    const int segments = SegmentCount();
    // The empty table and zero length are how the queries recognise a path with under two
    // waypoints.
    if (segments == 0) return;
    const auto count = static_cast<std::size_t>(segments) * static_cast<std::size_t>(resolution_);
    samples_.reserve(count + 1);
    glm::vec3 velocity;
    float roll;
    for (int s = 0; s < segments; ++s) {
        // Stops short of t = 1, which is the next segment's t = 0; only the path's very end needs
        // a sample of its own. Three segments at resolution 20 give 61 samples.
        for (int k = 0; k < resolution_; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(resolution_);
            Sample sample{0, s, t, {}};
            Evaluate(s, t, sample.position, velocity, roll);
            if (!samples_.empty()) {
                length_ += glm::length(sample.position - samples_.back().position);
            }
            sample.distance = length_;
            samples_.push_back(sample);
        }
    }
    Sample last{0, segments - 1, 1, {}};
    Evaluate(segments - 1, 1, last.position, velocity, roll);
    // On a looped path this sample lies on the first waypoint again, so the length includes the
    // closing segment.
    length_ += glm::length(last.position - samples_.back().position);
    last.distance = length_;
    samples_.push_back(last);
}

float SmoothPath::PathLength() const {
    if (dirty_) Build();
    return length_;
}

float SmoothPath::StandardizeDistance(float distance) const {
    const float length = PathLength();
    // Covers paths with no extent as well as NaN and infinite distances, so fmod and the table
    // search get only usable numbers.
    if (length <= 0 || !std::isfinite(distance)) return 0;
    if (!looped_) return std::clamp(distance, 0.0f, length);
    // fmod keeps the sign: on a length of 10, -3 stays -3 and becomes 7 below.
    float wrapped = std::fmod(distance, length);
    if (wrapped < 0) wrapped += length;
    // Adding the length to a tiny negative remainder can round up to the length itself, which on a
    // loop is the start.
    return wrapped >= length ? 0 : wrapped;
}

void SmoothPath::Locate(float distance, int& segment, float& t) const {
    const float d = StandardizeDistance(distance);
    // Finds the first sample beyond d. The first sample is at distance 0 and d is never negative,
    // so there is always a sample before the one found.
    auto after = std::upper_bound(samples_.begin(), samples_.end(), d,
                                  [](float value, const Sample& s) { return value < s.distance; });
    // Reached when d is the full length of an open path, or when the whole path has zero length.
    if (after == samples_.end()) {
        segment = samples_.back().segment;
        t = samples_.back().t;
        return;
    }
    const Sample& next = *after;
    const Sample& previous = *(after - 1);
    const float span = next.distance - previous.distance;
    const float f = span > 0 ? (d - previous.distance) / span : 0;
    segment = previous.segment;
    // The next sample may start the following segment at t = 0: it is this one's t = 1.
    const float nextT = next.segment == previous.segment ? next.t : 1.0f;
    // Treats t as linear in distance between samples. With samples at t = 0.95, distance 9.5, and
    // at the next segment's start, distance 10, d = 9.75 gives f = 0.5 and t = 0.975.
    t = previous.t + (nextT - previous.t) * f;
}

bool SmoothPath::EvaluateAt(float distance, int& segment, glm::vec3& position, glm::vec3& velocity,
                            float& roll) const {
    if (dirty_) Build();
    if (samples_.empty()) return false;
    float t;
    Locate(distance, segment, t);
    // Evaluates the curve itself rather than blending stored samples, so positions stay smooth
    // even at a low resolution.
    Evaluate(segment, t, position, velocity, roll);
    return true;
}

glm::vec3 SmoothPath::PositionAt(float distance) const {
    int segment;
    glm::vec3 position, velocity;
    float roll;
    if (!EvaluateAt(distance, segment, position, velocity, roll)) {
        return waypoints_.empty() ? GetTransform().Position()
                                  : GetTransform().TransformPoint(waypoints_[0].position);
    }
    return GetTransform().TransformPoint(position);
}

glm::quat SmoothPath::LocalRotation(int segment, glm::vec3 velocity, float roll) const {
    if (glm::length(velocity) < 1e-6f) {
        // A standstill in the curve (doubled waypoints): look along the chord instead.
        velocity = Point(segment + 1) - Point(segment);
        if (glm::length(velocity) < 1e-6f) velocity = glm::vec3(0, 0, 1);
    }
    const glm::vec3 forward = glm::normalize(velocity);
    // World up cannot guide the look when travel is almost vertical. The substitute is where up
    // ends after pitching from +z: -z when climbing, +z when diving.
    const glm::vec3 up =
        std::abs(forward.y) > 0.9999f ? glm::vec3(0, 0, -forward.y) : glm::vec3(0, 1, 0);
    const glm::quat look = glm::quatLookAtLH(forward, up);
    // Multiplied on the right, the roll turns about the travel direction and leaves forward
    // unchanged.
    return look * glm::angleAxis(glm::radians(roll), glm::vec3(0, 0, 1));
}

glm::quat SmoothPath::RotationAt(float distance) const {
    int segment;
    glm::vec3 position, velocity;
    float roll;
    if (!EvaluateAt(distance, segment, position, velocity, roll)) return GetTransform().Rotation();
    return GetTransform().Rotation() * LocalRotation(segment, velocity, roll);
}

void SmoothPath::PoseAt(float distance, glm::vec3& position, glm::quat& rotation) const {
    int segment;
    glm::vec3 local, velocity;
    float roll;
    if (!EvaluateAt(distance, segment, local, velocity, roll)) {
        // PositionAt already settles the cases of one waypoint and of none.
        position = PositionAt(distance);
        rotation = GetTransform().Rotation();
        return;
    }
    position = GetTransform().TransformPoint(local);
    rotation = GetTransform().Rotation() * LocalRotation(segment, velocity, roll);
}

glm::vec3 SmoothPath::TangentAt(float distance) const {
    return RotationAt(distance) * glm::vec3(0, 0, 1);
}

glm::vec3 SmoothPath::UpAt(float distance) const {
    return RotationAt(distance) * glm::vec3(0, 1, 0);
}

float SmoothPath::NearestDistance(glm::vec3 worldPoint) const {
    if (dirty_) Build();
    if (samples_.size() < 2) return 0;
    const glm::vec3 p = GetTransform().InverseTransformPoint(worldPoint);
    float best = std::numeric_limits<float>::max();
    float bestDistance = 0;
    for (std::size_t i = 0; i + 1 < samples_.size(); ++i) {
        const glm::vec3 a = samples_[i].position;
        const glm::vec3 ab = samples_[i + 1].position - a;
        const float span = glm::dot(ab, ab);
        // Projects the point onto the chord and holds it within the ends; a chord of zero length
        // uses its start.
        const float f = span > 0 ? std::clamp(glm::dot(p - a, ab) / span, 0.0f, 1.0f) : 0;
        const glm::vec3 q = a + ab * f;
        const float gap = glm::dot(p - q, p - q);
        // Squared gaps rank the same as true ones, and the strict comparison keeps the earliest of
        // equally near places.
        if (gap < best) {
            best = gap;
            bestDistance =
                samples_[i].distance + (samples_[i + 1].distance - samples_[i].distance) * f;
        }
    }
    // A nearest point at the very end of a loop comes back as 0.
    return StandardizeDistance(bestDistance);
}

}  // namespace Engine

ENGINE_REGISTER_COMPONENT(Engine::SmoothPath);
