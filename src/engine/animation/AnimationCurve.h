#pragma once

#include <vector>

namespace Engine {

struct Keyframe {
    float time = 0;  // seconds into the clip
    float value = 0;
};

// How a curve runs between its keys: straight lines, or smooth (a cubic through each key whose
// slope follows its neighbours, flat at the first and last key, so it never overshoots an end).
enum class TangentMode { Linear, Smooth };

// A keyframed float. Before the first key it holds the first value, after the last the last.
class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in rising time order; equal times throw ArgumentException, as does an empty list.
    AnimationCurve(std::vector<Keyframe> keys, TangentMode mode);

    // O(log keys); allocates nothing.
    float Evaluate(float time) const;
    const std::vector<Keyframe>& Keys() const { return keys_; }
    TangentMode Mode() const { return mode_; }
    float EndTime() const { return keys_.empty() ? 0 : keys_.back().time; }

private:
    std::vector<Keyframe> keys_;
    std::vector<float> slopes_;  // per key, for smooth curves
    TangentMode mode_ = TangentMode::Linear;
};

}  // namespace Engine
