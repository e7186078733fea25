/*
 * Moves a popup's rectangle a step each frame to slide it in or out, and ties the popup to the
 * dimming area behind it. Show and Close both go through DoAnimation, which lets one slide run at
 * a time under isAnimating_. After a closing slide the popup emits itself, and the touch area,
 * subscribed in SetPopup, destroys both scene objects.
 */
#include "orvenna/base/debug-menu/UIDebugPopup.h"

#include <cmath>

#include "engine/reactive/FrameStreams.h"
#include "engine/reactive/Lifetime.h"
#include "engine/reactive/MessageBroker.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "orvenna/base/LayoutRectExtensions.h"
#include "orvenna/base/debug-menu/DebugMenu.h"
#include "orvenna/base/debug-menu/UIDebugStyles.h"

namespace Orvenna::Base::DebugMenu {

void UIDebugPopup::Awake() {
    UIDebugElement::Awake();
    auto& image = Owner().AddComponent<Engine::UiImage>();
    // Invisible and no raycast target: the popup is stretched above the dimming and would
    // otherwise take the taps meant for it.
    image.color = Engine::Color::Clear();
    image.raycastTarget = false;
    RectStyleExtensions::Stretch(Rt());
}

void UIDebugPopup::Show(std::function<void()> onCompleted) {
    DoAnimation(false, std::move(onCompleted));
}

void UIDebugPopup::Close(std::function<void()> onCompleted) {
    DoAnimation(true, [this, onCompleted = std::move(onCompleted)] {
        // Runs before the event, because the touch area answers the event by destroying the popup.
        if (onCompleted) onCompleted();
        onClosed_.OnNext(this);
    });
}

void UIDebugPopup::DoAnimation(bool backwards, std::function<void()> onCompleted) {
    if (isAnimating_) return;
    isAnimating_ = true;
    const Engine::Canvas* canvas = Canvas();
    if (!canvas) canvas = Owner().GetComponentInParent<Engine::Canvas>();
    const Engine::Screen& screen = Engine::Screen::Current();
    const float halfWidth = std::floor(std::floor(screen.Width()) / 2);
    const float halfHeight = std::floor(std::floor(screen.Height()) / 2);
    glm::vec2 centre{0, 0}, low{0, 0};
    if (canvas) {
        centre = LayoutRectExtensions::GetLocalPointScreen(Rt(), *canvas, {halfWidth, halfHeight});
        low = LayoutRectExtensions::GetLocalPointScreen(Rt(), *canvas, {halfWidth, 0});
    }
    // At pivot y 0.5 a 900-unit-tall popup goes 450 below the screen's bottom edge, so its top
    // edge just meets that edge. Without a canvas both points start at the origin and only this
    // offset separates them.
    low.y -= Rt().Size().y * Rt().Pivot().y;
    const glm::vec2 from = backwards ? centre : low;
    const glm::vec2 to = backwards ? low : centre;
    // A 600-unit slide runs at 3600 units a second: 60 a frame at 60 frames a second.
    const glm::vec2 speed = (to - from) / AnimationDuration;
    Rt().SetLocalPosition({from, 0});
    slide_ = Engine::EveryUpdate().Subscribe(
        [this, backwards, to, speed, onCompleted = std::move(onCompleted)](std::int64_t) {
            Engine::LayoutRect& rt = Rt();
            glm::vec2 position(rt.LocalPosition());
            const bool moving = backwards ? position.y > to.y : position.y < to.y;
            if (moving) {
                position += speed * Engine::Runtime::Current().GetTime().DeltaTime();
                // A long frame can overshoot; the position then snaps to the target and the next
                // update completes the slide.
                const bool passed = speed.y < 0 ? position.y < to.y : position.y > to.y;
                rt.SetLocalPosition({passed ? to : position, 0});
                return;
            }
            isAnimating_ = false;
            rt.SetLocalPosition({to, 0});
            // Disposing slide_ may destroy this lambda and its captures, so the callback is copied
            // to the stack first. With isAnimating_ already false, it can start another slide.
            auto done = onCompleted;
            slide_.Dispose();
            if (done) done();
        });
}

void UIDebugPopupTouchArea::Awake() {
    UIDebugElement::Awake();
    auto& image = Owner().AddComponent<Engine::UiImage>();
    image.color = {0, 0, 0, 0.25f};
    RectStyleExtensions::Stretch(Rt());
    Engine::MessageBroker::Default()
        .Receive<PopupCloseMessage>()
        .Subscribe([this](const PopupCloseMessage&) { ClosePopup(); })
        .AddTo(*this);
}

void UIDebugPopupTouchArea::OnPointerClick(Engine::PointerEventData&) {
    ClosePopup();
}

void UIDebugPopupTouchArea::SetPopup(UIDebugPopup& popup) {
    if (popup_.Get()) return;
    popup_ = Engine::Handle<UIDebugPopup>(&popup);
    // A popup destroyed without closing is forgotten here, so later taps find no popup and
    // SetPopup accepts a new one.
    Engine::OnDestroyAsObservable(popup).Subscribe([this] { popup_ = nullptr; }).AddTo(*this);
    popup.OnClosedAsObservable()
        .Subscribe([this](UIDebugPopup* closed) {
            if (closed && !closed->IsDestroyed()) Engine::SceneObject::Destroy(closed->Owner());
            Engine::SceneObject::Destroy(Owner());
        })
        .AddTo(*this);
}

void UIDebugPopupTouchArea::ClosePopup() {
    if (UIDebugPopup* popup = popup_.Get()) popup->Close();
}

}  // namespace Orvenna::Base::DebugMenu
