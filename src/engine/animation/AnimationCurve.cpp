/*
 * Evaluates keyframed floats. The constructor checks the keys and works out their slopes once, so
 * that Evaluate only has to find the two keys around a time and blend them.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Exception.h"

namespace Engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys, TangentMode mode)
    : keys_(std::move(keys)), mode_(mode) {
    if (keys_.empty()) throw ArgumentException("A curve needs at least one key.");
    for (std::size_t i = 1; i < keys_.size(); ++i) {
        // Written as a negated comparison so that a NaN time fails too. Strictly rising times keep
        // the divisions by time differences away from zero.
        if (!(keys_[i].time > keys_[i - 1].time)) {
            throw ArgumentException(
                fmt::format("Curve keys must rise in time; key {} is at {} after {}.", i,
                            keys_[i].time, keys_[i - 1].time));
        }
    }
    slopes_.assign(keys_.size(), 0.0f);
    // The end slopes stay 0, so a curve of one or two keys is flat at each. Keys (0, 0), (1, 2),
    // (2, 6) give the middle one (6 - 0) / (2 - 0) = 3.
    for (std::size_t i = 1; i + 1 < keys_.size(); ++i) {
        slopes_[i] =
            (keys_[i + 1].value - keys_[i - 1].value) / (keys_[i + 1].time - keys_[i - 1].time);
    }
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // Finds the first key later than the time, so a time exactly on an inner key starts the span
    // after it, with s = 0.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Keyframe& key) { return t < key.time; });
    const std::size_t i = static_cast<std::size_t>(next - keys_.begin()) - 1;
    const Keyframe& a = keys_[i];
    const Keyframe& b = keys_[i + 1];
    const float span = b.time - a.time;
    const float s = (time - a.time) / span;
    if (mode_ == TangentMode::Linear) return a.value + (b.value - a.value) * s;
    // Cubic Hermite between the two keys.
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Slopes are per second while s runs from 0 to 1, hence the factor span. Between (0, 0) and
    // (2, 10) with flat ends, time 0.5 gives s = 0.25 and 0.15625 * 10 = 1.5625, where a straight
    // line gives 2.5.
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * span * slopes_[i] +
           (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * span * slopes_[i + 1];
}

}  // namespace Engine
