/*
 * Plays a fade around a scene swap, each stage awaited before the next: cover, swap, uncover. The
 * set-up of the incoming scene is part of the swap, so it is done before the image starts to
 * clear. With the default duration of 1 the stages take at least 0.5 + 1.5 + 0.5 = 2.5 s.
 */
#include "app/scenes/transition/FadeTransition.h"

#include <chrono>
#include <typeinfo>
#include <vector>

#include "app/presenters/game/GameScenePresenter.h"
#include "app/presenters/game/StageScenePresenter.h"
#include "engine/animation/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/async/Tasks.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiImage.h"

namespace App::Scenes::Transition {

void FadeTransition::DescribeFields(Engine::FieldVisitor& fields) {
    GFSceneTransition::DescribeFields(fields);
    fields.Field("fadeObject", fadeObject_);
    fields.Field("duration", duration_);
    fields.Field("fadeAnimator", fadeAnimator_);
}

Engine::Task<> FadeTransition::StartTransition() {
    co_await GFSceneTransition::StartTransition();
    Engine::UiImage& image = *fadeObject_;
    // Read before SetColor overwrites it. Only alpha differs between the two ends of the fade, and
    // the clear colour is set before the image is enabled, so the screen does not flash up
    // covered.
    const Engine::Color covered = image.color;
    Engine::Color from = covered;
    from.a = 0;
    image.SetColor(from);
    image.SetEnabled(true);
    if (auto* animator = fadeAnimator_.Get()) animator->SetTrigger("FadeIn");
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): not a coroutine
    const auto setColor = [target = Engine::Handle<Engine::UiImage>(image)](Engine::Color c) {
        if (auto* live = target.Get()) live->SetColor(c);
    };
    const double half = duration_ * 0.5;
    co_await Engine::Tweens::FromTo<Engine::Color>(setColor, from, covered, half)
        .SetLink(image)
        .ToTask();

    std::vector<Engine::Task<>> swap;
    swap.push_back(Engine::Tasks::Delay(std::chrono::milliseconds(kCoveredMs)));
    swap.push_back(Transition());
    // The longer of the two decides: a swap of 0.4 s still waits out the 1.5 s, and one of 3 s
    // takes 3 s.
    co_await Engine::Tasks::WhenAll(std::move(swap));

    if (auto* animator = fadeAnimator_.Get()) animator->SetTrigger("FadeOut");
    co_await Engine::Tweens::FromTo<Engine::Color>(setColor, covered, from, half)
        .SetLink(Owner())
        .ToTask();
    // Uncovered, the image would still catch touches until the transition scene has gone.
    if (auto* live = fadeObject_.Get()) live->SetEnabled(false);
}

Engine::Task<> FadeTransition::Transition() {
    co_await UnloadOutScenesAsync();
    co_await LoadInSceneAsync();
    // Comes after the load, so that assets the new scene shares with the old one are in use again
    // by now.
    co_await UnloadUnUsedAssetsAsync();
    co_await SetupNextSceneAsync();
}

Engine::Task<> FadeTransition::SetupNextSceneAsync() {
    Orvenna::View::Scenes::IScene* in = InScene();
    if (!in) co_return;
    // The exact class: a subclass would not match.
    if (typeid(*in) == typeid(Presenters::Game::GameScenePresenter)) {
        co_await static_cast<Presenters::Game::GameScenePresenter&>(*in).LoadStage();
    } else if (typeid(*in) == typeid(Presenters::Game::StageScenePresenter)) {
        static_cast<Presenters::Game::StageScenePresenter&>(*in).Setup();
    }
}

}  // namespace App::Scenes::Transition

ENGINE_REGISTER_COMPONENT(App::Scenes::Transition::FadeTransition);
