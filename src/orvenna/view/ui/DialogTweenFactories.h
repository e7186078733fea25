#pragma once

#include <glm/vec2.hpp>

#include "engine/tween/Tween.h"

namespace Engine {
class Canvas;
class Graphic;
class LayoutRect;
class SceneObject;
}  // namespace Engine

namespace Orvenna::View::UI {

// Makes one tween of a target: paused, linked to `linkedObject` (killed when it is destroyed).
// The caller plays it. `canvas` converts screen points; `duration` is in seconds.
template <class T>
class ITweenAnimationFactory {
public:
    virtual ~ITweenAnimationFactory() = default;
    virtual Engine::Tween CreateTween(Engine::Canvas& canvas, T& target, float duration,
                                      Engine::SceneObject& linkedObject) = 0;
};

// Fades a graphic's alpha from its value when the tween starts to `toAlpha`.
class FadeTweenFactory final : public ITweenAnimationFactory<Engine::Graphic> {
public:
    explicit FadeTweenFactory(float toAlpha) : toAlpha_(toAlpha) {}
    Engine::Tween CreateTween(Engine::Canvas& canvas, Engine::Graphic& target, float duration,
                              Engine::SceneObject& linkedObject) override;
    float ToAlpha() const { return toAlpha_; }

private:
    float toAlpha_ = 1;
};

// Slides a rectangle's anchored position, out-cubic, between the screen's centre and a point just
// outside one of its edges (the rectangle wholly outside, touching the edge). Those that end at
// the centre move the rectangle to their start when the tween is made; the others start from
// where it is when the tween starts.
enum class SlideEdge { Bottom, Top, Left, Right };

class SlideTweenFactory : public ITweenAnimationFactory<Engine::LayoutRect> {
public:
    Engine::Tween CreateTween(Engine::Canvas& canvas, Engine::LayoutRect& target, float duration,
                              Engine::SceneObject& linkedObject) override;

    // The anchored position that puts `target` just outside `edge`, on the centre line.
    static glm::vec2 OutsidePosition(const Engine::Canvas& canvas, const Engine::LayoutRect& target,
                                     SlideEdge edge);
    static glm::vec2 CenterPosition(const Engine::Canvas& canvas, const Engine::LayoutRect& target);

protected:
    SlideTweenFactory(SlideEdge edge, bool toCenter) : edge_(edge), toCenter_(toCenter) {}

private:
    SlideEdge edge_;
    bool toCenter_;
};

#define ORVENNA_SLIDE_FACTORY(Name, edge, toCenter)   \
    class Name final : public SlideTweenFactory {     \
    public:                                           \
        Name() : SlideTweenFactory(edge, toCenter) {} \
    }
ORVENNA_SLIDE_FACTORY(FromBottomToCenterTweenFactory, SlideEdge::Bottom, true);
ORVENNA_SLIDE_FACTORY(FromTopToCenterTweenFactory, SlideEdge::Top, true);
ORVENNA_SLIDE_FACTORY(FromLeftToCenterTweenFactory, SlideEdge::Left, true);
ORVENNA_SLIDE_FACTORY(FromRightToCenterTweenFactory, SlideEdge::Right, true);
ORVENNA_SLIDE_FACTORY(FromCurrentToBottomTweenFactory, SlideEdge::Bottom, false);
ORVENNA_SLIDE_FACTORY(FromCurrentToTopTweenFactory, SlideEdge::Top, false);
ORVENNA_SLIDE_FACTORY(FromCurrentToLeftTweenFactory, SlideEdge::Left, false);
ORVENNA_SLIDE_FACTORY(FromCurrentToRightTweenFactory, SlideEdge::Right, false);
#undef ORVENNA_SLIDE_FACTORY

}  // namespace Orvenna::View::UI
