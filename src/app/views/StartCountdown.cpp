/*
 * Plays a list of pictures one after another, each as a single tween sequence with a sound cue
 * inside it. StartAnimation first puts the whole list into a hidden starting pose, then awaits
 * AnimateScaleAndOpacity for one picture at a time. Awake has to run before that, as it adds the
 * player that sounds the cues.
 */
#include "app/views/StartCountdown.h"

#include "app/common/GameAVPlayer.h"
#include "app/views/GraphicTweens.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiImage.h"

namespace App::Views {

void StartCountdown::Awake() {
    gameAVPlayer_ = &Owner().AddComponent<Common::GameAVPlayer>();
}

void StartCountdown::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("images", images_);
    fields.Field("animationFrameSeconds", animationFrameSeconds_);
    fields.Field("fadeDuration", fadeDuration_);
    fields.Field("soundInterval", soundInterval_);
    fields.Field("fadeColor", fadeColor_);
    fields.Field("startImage", startImage_);
}

void StartCountdown::InitializeImage() {
    for (auto& picture : images_) {
        if (!picture) continue;
        Engine::Transform& at = picture->Owner().GetTransform();
        at.SetLocalScale(glm::vec3(0));
        // A quarter turn gives the entry its swing: from 90 degrees past upright to -20, then back
        // to 0.
        at.SetLocalEulerAngles({0, 0, 90});
        picture->SetColor(fadeColor_);
    }
}

Engine::Task<> StartCountdown::StartAnimation() {
    InitializeImage();
    // Copied: the list must not change under the awaits.
    const auto pictures = images_;
    // Each await ends with that picture's exit, so with the default timings three pictures take
    // about 3 x 0.8 = 2.4 s.
    for (const auto& picture : pictures) {
        if (!picture) continue;
        co_await AnimateScaleAndOpacity(*picture, glm::vec3(1), Engine::Color::White());
    }
}

// Safe: `picture` is read only before the one suspension, and the tweens are linked to it.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
Engine::Task<> StartCountdown::AnimateScaleAndOpacity(Engine::UiImage& picture,
                                                      glm::vec3 targetScale,
                                                      Engine::Color targetColor) {
    Engine::Transform& at = picture.Owner().GetTransform();
    // Compared by address with the last entry of images_, not of StartAnimation's copy, so that
    // entry has to be set for the horn to sound.
    const bool last = !images_.empty() && images_.back().Get() == &picture;
    // A handle rather than the plain pointer, so that the callback can tell when the player is
    // gone and stay silent.
    Engine::Handle<Common::GameAVPlayer> cue(gameAVPlayer_);

    Engine::Sequence entry = Engine::Tweens::NewSequence();
    // The two turns run in a row, 0.4 + 0.2 = 0.6 s. Scale and fade start beside them at 0 and by
    // default end at 0.4 and 0.3 s on the sequence's timeline, with the cue at 0.1 s.
    entry.Append(Engine::Tweens::LocalRotate(at, {0, 0, -20}, 0.4))
        .Append(Engine::Tweens::LocalRotate(at, {0, 0, 0}, 0.2))
        .Insert(0, Engine::Tweens::Scale(at, targetScale, animationFrameSeconds_))
        .Insert(0, ColorTo(picture, targetColor, fadeDuration_))
        .InsertCallback(soundInterval_, [cue, last] {
            if (!cue) return;
            if (last) {
                cue->StartHorn();
            } else {
                cue->CountDown();
            }
        });
    entry.SetEase(Engine::Ease::OutQuart);

    Engine::Sequence exit = Engine::Tweens::NewSequence();
    // Shrinks to half size only, so it is the alpha that makes the picture vanish; InitializeImage
    // restores the pose for another run.
    exit.Append(Engine::Tweens::LocalRotate(at, {0, 0, -40}, 0.2))
        .Join(Engine::Tweens::Scale(at, 0.5f, 0.2))
        .Join(ColorTo(picture, targetColor.WithAlpha(0), 0.2));
    exit.SetEase(Engine::Ease::OutQuart);

    // Both halves go into one sequence, so that one link and one await cover them and the
    // coroutine suspends just once.
    Engine::Sequence whole = Engine::Tweens::NewSequence();
    whole.Append(entry).Append(exit);
    whole.SetLink(picture);
    co_await whole.ToTask();
}

// The tweens are built before the one suspension and die with the picture.
// NOLINTBEGIN(cppcoreguidelines-avoid-reference-coroutine-parameters)
Engine::Task<> StartCountdown::ScaleImage(Engine::UiImage& picture, glm::vec3 targetScale,
                                          float duration) {
    co_await Engine::Tweens::Scale(picture.Owner().GetTransform(), targetScale, duration)
        .SetLink(picture)
        .ToTask();
}

Engine::Task<> StartCountdown::FadeImage(Engine::UiImage& picture, Engine::Color targetColor,
                                         float duration) {
    // ColorTo has already linked the tween to the picture.
    co_await ColorTo(picture, targetColor, duration).ToTask();
}

Engine::Task<> StartCountdown::RotateImage(Engine::UiImage& picture, glm::vec3 angles,
                                           float duration) {
    co_await Engine::Tweens::LocalRotate(picture.Owner().GetTransform(), angles, duration)
        .SetLink(picture)
        .ToTask();
}
// NOLINTEND(cppcoreguidelines-avoid-reference-coroutine-parameters)

}  // namespace App::Views

ENGINE_REGISTER_COMPONENT(App::Views::StartCountdown);
