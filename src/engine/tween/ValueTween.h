#pragma once

#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Color.h"
#include "engine/tween/TweenNode.h"

namespace Engine::detail {

// How each kind of value blends and adds up. Rotations blend along the shorter arc and add by
// composing (the offset applied after the start rotation).
inline float Blend(float a, float b, float t) {
    return a + (b - a) * t;
}
template <glm::length_t N>
glm::vec<N, float> Blend(const glm::vec<N, float>& a, const glm::vec<N, float>& b, float t) {
    return a + (b - a) * t;
}
inline Color Blend(const Color& a, const Color& b, float t) {
    return {Blend(a.r, b.r, t), Blend(a.g, b.g, t), Blend(a.b, b.b, t), Blend(a.a, b.a, t)};
}
inline glm::quat Blend(const glm::quat& a, const glm::quat& b, float t) {
    return glm::slerp(a, b, t);
}

template <class T>
T Offset(const T& start, const T& by) {
    return start + by;
}
inline Color Offset(const Color& start, const Color& by) {
    return {start.r + by.r, start.g + by.g, start.b + by.b, start.a + by.a};
}
inline glm::quat Offset(const glm::quat& start, const glm::quat& by) {
    return start * by;
}

// A tween of one value reached through a getter and a setter.
template <class T>
class ValueTween final : public TweenNode {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    ValueTween(Getter getter, Setter setter, T end)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}
    void SetStart(T start) {
        start_ = start;
        hasStart_ = true;
    }

protected:
    void Setup() override {
        if (!hasStart_) start_ = getter_();
        T end = relative ? Offset(start_, end_) : end_;
        if (reversed) std::swap(start_, end);
        end_ = end;
    }
    void Apply(double t) override {
        setter_(Blend(start_, end_, Evaluate(ease, static_cast<float>(t))));
    }

private:
    Getter getter_;
    Setter setter_;
    T start_{};
    T end_;
    bool hasStart_ = false;
};

}  // namespace Engine::detail
