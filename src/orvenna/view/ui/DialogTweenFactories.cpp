/*
 * Builds the paused tweens that fade a graphic or slide a rectangle on and off the screen. Both
 * kinds reach their target through a handle on every step, so a target destroyed before the linked
 * object turns the remaining steps into no-ops. A slide's end point is worked out once, when the
 * tween is made, so later changes of size or canvas do not move it.
 */
#include "orvenna/view/ui/DialogTweenFactories.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRect.h"
#include "orvenna/base/LayoutRectExtensions.h"

namespace Orvenna::View::UI {

using Base::LayoutRectExtensions;

Engine::Tween FadeTweenFactory::CreateTween(Engine::Canvas&, Engine::Graphic& target,
                                            float duration, Engine::SceneObject& linkedObject) {
    Engine::Handle<Engine::Graphic> graphic(target);
    Engine::Tween tween =
        Engine::Tweens::To<float>([graphic] { return graphic ? graphic->color.a : 0.0f; },
                                  [graphic](float alpha) {
                                      if (!graphic) return;
                                      // The colour is read afresh on each step and only its alpha
                                      // replaced, so a tint changed during the fade is kept.
                                      Engine::Color color = graphic->color;
                                      color.a = alpha;
                                      graphic->SetColor(color);
                                  },
                                  toAlpha_, duration);
    tween.SetLink(linkedObject);
    tween.Pause();
    return tween;
}

glm::vec2 SlideTweenFactory::CenterPosition(const Engine::Canvas& canvas,
                                            const Engine::LayoutRect& target) {
    return LayoutRectExtensions::GetLocalPointScreenMiddleCenter(target, canvas);
}

glm::vec2 SlideTweenFactory::OutsidePosition(const Engine::Canvas& canvas,
                                             const Engine::LayoutRect& target, SlideEdge edge) {
    const glm::vec2 middle = CenterPosition(canvas, target);
    const glm::vec2 size = target.Size();
    const glm::vec2 pivot = target.Pivot();
    switch (edge) {
        // The pivot decides how far the position must lie beyond the edge. With the bottom edge at
        // y = -300, a height of 200 and a pivot of 0.25, the result is -300 - 200 * 0.75 = -450,
        // and the rectangle's top, 150 above its pivot, just touches -300.
        case SlideEdge::Bottom:
            return {middle.x,
                    LayoutRectExtensions::GetLocalPointScreenBottomCenter(target, canvas).y -
                        size.y * (1 - pivot.y)};
        case SlideEdge::Top:
            return {middle.x, LayoutRectExtensions::GetLocalPointScreenTopCenter(target, canvas).y +
                                  size.y * pivot.y};
        case SlideEdge::Left:
            return {LayoutRectExtensions::GetLocalPointScreenMiddleLeft(target, canvas).x -
                        size.x * (1 - pivot.x),
                    middle.y};
        case SlideEdge::Right:
            return {LayoutRectExtensions::GetLocalPointScreenMiddleRight(target, canvas).x +
                        size.x * pivot.x,
                    middle.y};
    }
    // Reached only by a value outside the enumeration.
    return middle;
}

Engine::Tween SlideTweenFactory::CreateTween(Engine::Canvas& canvas, Engine::LayoutRect& target,
                                             float duration, Engine::SceneObject& linkedObject) {
    Engine::Handle<Engine::LayoutRect> rect(target);
    const glm::vec2 outside = OutsidePosition(canvas, target, edge_);
    glm::vec2 end = outside;
    if (toCenter_) {
        end = CenterPosition(canvas, target);
        target.SetAnchoredPosition(outside);
    } else if (edge_ == SlideEdge::Bottom || edge_ == SlideEdge::Top) {
        end.x = target.AnchoredPosition().x;
    } else {
        end.y = target.AnchoredPosition().y;
    }
    Engine::Tween tween = Engine::Tweens::To<glm::vec2>(
        [rect] { return rect ? rect->AnchoredPosition() : glm::vec2(0); },
        [rect](glm::vec2 position) {
            if (rect) rect->SetAnchoredPosition(position);
        },
        end, duration);
    tween.SetEase(Engine::Ease::OutCubic).SetLink(linkedObject);
    tween.Pause();
    return tween;
}

}  // namespace Orvenna::View::UI
