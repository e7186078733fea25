#pragma once

#include <optional>
#include <string_view>

namespace Engine {

// Easing curves: each maps progress 0..1 to an eased fraction, 0 at 0 and 1 at 1 exactly. Back
// and elastic overshoot in between. Tweens ease OutQuad unless told otherwise.
enum class Ease : int {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};
inline constexpr int kEaseCount = 31;

// The eased fraction at `t`; t is clamped to 0..1.
float Evaluate(Ease ease, float t);
// "OutQuad" and the like; nullopt for an unknown name.
std::string_view ToString(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace Engine
