#pragma once

#include <glm/vec3.hpp>

#include "engine/async/Task.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

// Scale, alpha and grow-in of the HUD's text labels; a missing label is skipped.
namespace App::Views::LabelTweens {

inline void SetScale(Engine::Text* label, float scale) {
    if (label) label->Owner().GetTransform().SetLocalScale(glm::vec3(scale));
}

inline void SetAlpha(Engine::Text* label, float alpha) {
    if (label) label->SetColor(label->color.WithAlpha(alpha));
}

// Starts scaling the label to full size over `seconds`; the tween dies with the label. Empty
// without a label.
inline Engine::Tween StartGrowIn(Engine::Text* label, float seconds) {
    if (!label) return {};
    Engine::Tween grow =
        Engine::Tweens::Scale(label->Owner().GetTransform(), glm::vec3(1), seconds);
    grow.SetLink(*label);
    return grow;
}

// StartGrowIn, completing when the label is at full size.
inline Engine::Task<> GrowIn(Engine::Text* label, float seconds) {
    if (!label) co_return;
    co_await StartGrowIn(label, seconds).ToTask();
}

}  // namespace App::Views::LabelTweens
