/*
 * Works out what a curve's property name drives and completes a clip once it is filled. The JSON
 * loader calls ParseProperty for each curve and Finish once, after the last event.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

namespace Engine {

bool AnimationClip::ParseProperty(std::string_view property, AnimatedProperty& kind, int& axis) {
    // Written even when the parse fails, whereas kind changes only on success.
    axis = 0;
    if (property == "active") {
        kind = AnimatedProperty::Active;
        return true;
    }
    // Splits at the last dot, so "A.B.c" gives group "A.B" and field "c"; a dot at either end is
    // refused.
    const std::size_t dot = property.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == property.size()) return false;
    const std::string_view group = property.substr(0, dot);
    const std::string_view field = property.substr(dot + 1);
    struct Group {
        std::string_view name;
        AnimatedProperty kind;
    };
    static constexpr Group kGroups[] = {{"localPosition", AnimatedProperty::LocalPosition},
                                        {"localEulerAngles", AnimatedProperty::LocalEulerAngles},
                                        {"localScale", AnimatedProperty::LocalScale}};
    for (const auto& g : kGroups) {
        if (g.name != group) continue;
        // A bad axis fails here and does not fall through to a component float: "localScale.w" is
        // refused, "localScale.y" gives axis 1.
        if (field.size() != 1 || field[0] < 'x' || field[0] > 'z') return false;
        kind = g.kind;
        axis = field[0] - 'x';
        return true;
    }
    kind = AnimatedProperty::ComponentFloat;
    return true;
}

void AnimationClip::Finish(bool lengthGiven) {
    // Stable, so events at the same time keep the order they were added in.
    std::stable_sort(
        events.begin(), events.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    if (lengthGiven) return;
    length = 0;
    for (const auto& c : curves) length = std::max(length, c.curve.EndTime());
    for (const auto& e : events) length = std::max(length, e.time);
}

}  // namespace Engine
