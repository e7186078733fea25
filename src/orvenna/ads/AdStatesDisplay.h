#pragma once

#include <array>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/reactive/Subject.h"
#include "engine/reactive/Unit.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "orvenna/ads/AdState.h"

namespace Engine {
class UiImage;
class Text;
class SceneObject;
}  // namespace Engine

namespace Orvenna::Ads {

// A debug overlay in the top-left corner of its canvas: three boxes "B", "I" and "R", red, yellow
// or green by the banner's, interstitial's and rewarded video's state, updated each frame. A tap
// anywhere on the strip is one click on OnAdStatesClickedAsObservable. Built in code when made,
// on an object with a LayoutRect, which it fits over the screen's safe area.
class AdStatesDisplay : public Engine::Component {
public:
    static constexpr std::array<std::string_view, 3> AdStateTexts = {"B", "I", "R"};
    static constexpr float RootWidth = 100;
    static constexpr float RootHeight = 32;
    static constexpr float RectSpasing = 2;
    static constexpr float BackgroundAlpha = 0.5f;
    static constexpr float StateTextFontSize = 18;
    static Engine::Color StateColor(AdState state);

    Engine::Observable<Engine::Unit> OnAdStatesClickedAsObservable() const {
        return onAdStatesClicked_.AsObservable();
    }
    // The box colours now, banner first.
    std::array<Engine::Color, 3> BoxColors() const;
    Engine::SceneObject* Strip() const { return strip_.Get(); }

protected:
    void Awake() override;

private:
    Engine::SceneObject& CreateAdStatesRoot(Engine::SceneObject& parent);
    // One box of the strip, named and labelled by `state`'s entry of AdStateTexts; the new
    // image or label is handed back through the last argument.
    Engine::SceneObject& CreateBackground(Engine::SceneObject& parent, int state,
                                          Engine::Handle<Engine::UiImage>& image);
    Engine::SceneObject& CreateText(Engine::SceneObject& parent, int state,
                                    Engine::Handle<Engine::Text>& text);
    void UpdateStates();
    void SubscribeForAdStates();

    std::array<Engine::Handle<Engine::UiImage>, 3> backgrounds_;
    std::array<Engine::Handle<Engine::Text>, 3> texts_;
    Engine::Handle<Engine::SceneObject> strip_;
    Engine::Subject<Engine::Unit> onAdStatesClicked_;
};

}  // namespace Orvenna::Ads
