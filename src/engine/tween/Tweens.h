#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/NodeAllocator.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTween.h"

namespace Engine {

class Transform;

// Making tweens. Each one is registered with the running runtime's manager and plays from its
// next update. Values: float, glm::vec2, vec3, vec4, Color and glm::quat.
namespace Tweens {

// From the getter's value when the tween starts to `end`, over `seconds`.
template <class T, class Get, class Set>
Tween To(Get getter, Set setter, T end, double seconds);
// From `start` to `end`; the getter is not read.
template <class T, class Set>
Tween FromTo(Set setter, T start, T end, double seconds);

Sequence NewSequence();

// Makes room for `count` more tweens of values of type T alive at once, so that making that many
// later (a car's glide when every car changes lane together) takes memory kept from now on
// rather than the heap: their blocks, and the manager's lists. Call it while loading.
template <class T>
void Prepare(int count);

// Transform shortcuts, linked to the transform (killed with it). Rotations take Euler degrees;
// an absolute one turns the shorter way, a relative one (SetRelative) turns through every degree
// of the offset, so 360 is a full turn.
Tween Move(Transform& transform, glm::vec3 end, double seconds);
Tween LocalMove(Transform& transform, glm::vec3 end, double seconds);
Tween Rotate(Transform& transform, glm::vec3 endDegrees, double seconds);
Tween LocalRotate(Transform& transform, glm::vec3 endDegrees, double seconds);
Tween Scale(Transform& transform, glm::vec3 end, double seconds);
Tween Scale(Transform& transform, float end, double seconds);

int ActiveCount();
int KillAll(bool complete = false);

namespace detail {
template <class T>
Tween Register(std::shared_ptr<Engine::detail::ValueTween<T>> node, double seconds) {
    node->duration = seconds > 0 ? seconds : 0;
    TweenManager::Current().Add(node);
    return Tween(std::move(node));
}
}  // namespace detail

template <class T, class Get, class Set>
Tween To(Get getter, Set setter, T end, double seconds) {
    using Node = Engine::detail::ValueTween<T>;
    return detail::Register(
        Engine::detail::MakeNode<Node>(typename Node::Getter(std::move(getter)),
                                       typename Node::Setter(std::move(setter)), end),
        seconds);
}

template <class T, class Set>
Tween FromTo(Set setter, T start, T end, double seconds) {
    using Node = Engine::detail::ValueTween<T>;
    auto node = Engine::detail::MakeNode<Node>([start] { return start; },
                                               typename Node::Setter(std::move(setter)), end);
    node->SetStart(start);
    return detail::Register(std::move(node), seconds);
}

template <class T>
void Prepare(int count) {
    using Node = Engine::detail::ValueTween<T>;
    TweenManager::Current().Reserve(count);
    // Made all at once and let go together, their blocks all go back to the free list.
    std::vector<std::shared_ptr<Node>> nodes;
    nodes.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        nodes.push_back(
            Engine::detail::MakeNode<Node>(typename Node::Getter(), typename Node::Setter(), T{}));
    }
}

}  // namespace Tweens
}  // namespace Engine
