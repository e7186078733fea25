/*
 * Plays the goal text as one awaited run: reset, activate, grow, wait, shrink. The scale is that
 * of this component's own object, while the colour and the active flag belong to the image, which
 * may sit on another object. The steps that use the image fetch it through SpriteImage and skip it
 * when there is none.
 */
#include "app/views/GoalSpriteAnimation.h"

#include "app/views/GraphicTweens.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/async/Tasks.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiImage.h"

namespace App::Views {

void GoalSpriteAnimation::Awake() {
    SpriteImage();
}

void GoalSpriteAnimation::PreparePicture() {
    Engine::UiImage* image = SpriteImage();
    // Get is called for the load alone, and its result is dropped; a sprite that comes from an
    // atlas or is already loaded is left as it is.
    if (image && image->sprite.HasAddress() && image->atlas.empty() && !image->sprite.Loaded()) {
        image->sprite.Get();
    }
}

Engine::UiImage* GoalSpriteAnimation::SpriteImage() {
    // Its own object's image unless the scene names another; the object may start hidden, so
    // this is looked up again on use.
    if (!spriteImage_) spriteImage_ = Owner().GetComponent<Engine::UiImage>();
    return spriteImage_.Get();
}

void GoalSpriteAnimation::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("spriteImage", spriteImage_);
    fields.Field("displayDurationMS", displayDurationMS_);
    fields.Field("fadeDuration", fadeDuration_);
    fields.Field("fadeColor", fadeColor_);
}

void GoalSpriteAnimation::InitializeScaleAndOpacity() {
    Owner().GetTransform().SetLocalScale(glm::vec3(0));
    if (auto* image = SpriteImage()) image->SetColor(fadeColor_);
}

void GoalSpriteAnimation::SetSpriteActive(bool active) {
    if (auto* image = SpriteImage()) image->Owner().SetActive(active);
}

Engine::Task<> GoalSpriteAnimation::GoalTextAnimation() {
    // Reset before activation, so that the image does not come up with the scale and colour of an
    // earlier state.
    InitializeScaleAndOpacity();
    SetSpriteActive(true);
    co_await AnimateScaleAndOpacity(glm::vec3(1), Engine::Color::White());
    // 1000.0 makes this a floating-point division: 500 ms gives 0.5 s, not 0. With two fades of
    // 0.2 s the default run takes about 0.9 s.
    co_await Engine::Tasks::Delay(displayDurationMS_ / 1000.0);
    co_await AnimateScaleAndOpacity(glm::vec3(0), fadeColor_);
}

Engine::Task<> GoalSpriteAnimation::AnimateScaleAndOpacity(glm::vec3 targetScale,
                                                           Engine::Color targetColor) {
    Engine::Sequence sequence = Engine::Tweens::NewSequence();
    sequence.Append(Engine::Tweens::Scale(Owner().GetTransform(), targetScale, fadeDuration_));
    if (Engine::UiImage* image = SpriteImage()) {
        sequence.Join(ColorTo(*image, targetColor, fadeDuration_));
    }
    sequence.SetLink(*this);
    co_await sequence.ToTask();
}

}  // namespace App::Views

ENGINE_REGISTER_COMPONENT(App::Views::GoalSpriteAnimation);
