/*
 * Builds a small strip of three coloured boxes and keeps their colours in step with the ad
 * service. Awake makes the strip, then a box and label for each slot, paints them once and
 * subscribes to the three states. Any change of state repaints all the boxes from fresh readings.
 * One slot number, 0 to 2, picks the service call, the letter and the handles alike, so these must
 * keep the same order. A tap goes from the strip's button to a subject that others can watch.
 */
#include "orvenna/ads/AdStatesDisplay.h"

#include "engine/core/Exception.h"
#include "engine/reactive/FrameStreams.h"
#include "engine/reactive/ObservableOperators.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "orvenna/ads/AdsService.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/view/ui/AreaApplier.h"
#include "orvenna/view/ui/InvisibleRaycastTarget.h"

namespace Orvenna::Ads {

namespace {
// Looked up at each reading and not stored, so the display works whether the service appears
// before or after it.
AdsService* Service() {
    return Base::Service::ServiceLocator::Get<AdsService>();
}
// Slot 0 is the banner, 1 the interstitial and anything else the rewarded video, in the order of
// AdStateTexts. With no service registered each slot reads NotReady, which shows as red.
AdState StateOf(int slot) {
    AdsService* ads = Service();
    if (!ads) return AdState::NotReady;
    switch (slot) {
        case 0: return ads->BannerAdState();
        case 1: return ads->InterstitialAdState();
        default: return ads->RewardedVideoAdState();
    }
}
}  // namespace

Engine::Color AdStatesDisplay::StateColor(AdState state) {
    switch (state) {
        case AdState::Ready: return {0, 1, 0, BackgroundAlpha};
        case AdState::Loading: return {1, 1, 0, BackgroundAlpha};
        default: return {1, 0, 0, BackgroundAlpha};
    }
}

// The object must already have a LayoutRect when this component is added, or this throws before
// anything is built. The boxes come before UpdateStates, which skips empty handles and would
// otherwise paint nothing.
void AdStatesDisplay::Awake() {
    Engine::SceneObject& self = Owner();
    self.SetName("AdStatesDisplay");
    if (!self.GetComponent<Engine::LayoutRect>()) {
        throw Engine::InvalidOperationException(
            "AdStatesDisplay needs a LayoutRect on its object.");
    }
    // Fills its parent until the safe area is fitted when it starts.
    self.GetComponent<Engine::LayoutRect>()->Stretch();
    self.AddComponent<View::UI::SafeArea>();
    Engine::SceneObject& strip = CreateAdStatesRoot(self);
    strip_ = strip;
    for (int slot = 0; slot < 3; ++slot) {
        const auto index = static_cast<std::size_t>(slot);
        Engine::SceneObject& box = CreateBackground(strip, slot, backgrounds_[index]);
        CreateText(box, slot, texts_[index]);
    }
    // Paints the boxes right away, without relying on when the watches deliver their first value.
    UpdateStates();
    SubscribeForAdStates();
}

Engine::SceneObject& AdStatesDisplay::CreateBackground(Engine::SceneObject& parent, int state,
                                                       Engine::Handle<Engine::UiImage>& image) {
    const std::string name(AdStateTexts[static_cast<std::size_t>(state)]);
    Engine::SceneObject& box =
        Engine::SceneObject::CreateWith<Engine::LayoutRect>(name, &parent.GetTransform());
    auto& background = box.AddComponent<Engine::UiImage>();
    // The box and its label both decline raycasts, so a tap on either is left to the strip's own
    // invisible target and its button.
    background.raycastTarget = false;
    image = background;
    return box;
}

Engine::SceneObject& AdStatesDisplay::CreateText(Engine::SceneObject& parent, int state,
                                                 Engine::Handle<Engine::Text>& text) {
    Engine::SceneObject& label =
        Engine::SceneObject::CreateWith<Engine::LayoutRect>("Text", &parent.GetTransform());
    label.GetComponent<Engine::LayoutRect>()->Stretch();
    auto& value = label.AddComponent<Engine::Text>();
    value.raycastTarget = false;
    // Without wrapping and with overflow allowed, the letter is still drawn whole when the box is
    // smaller than the text.
    value.style.wrap = false;
    value.style.overflow = Engine::TextOverflow::Overflow;
    value.SetColor(Engine::Color::White());
    value.SetFontSize(StateTextFontSize);
    value.SetAlignment(Engine::TextAnchor::MiddleCenter);
    value.SetText(std::string(AdStateTexts[static_cast<std::size_t>(state)]));
    text = value;
    return label;
}

// Anchors and pivot at {0, 1} pin the strip's top-left corner to that of its parent. Of the width
// of 100, two gaps of 2 leave 96, which is 32 for each box if shared equally, the same as the
// height.
Engine::SceneObject& AdStatesDisplay::CreateAdStatesRoot(Engine::SceneObject& parent) {
    Engine::SceneObject& root =
        Engine::SceneObject::CreateWith<Engine::LayoutRect>("AdStates", &parent.GetTransform());
    auto& rect = *root.GetComponent<Engine::LayoutRect>();
    rect.SetAnchors({0, 1}, {0, 1});
    rect.SetPivot({0, 1});
    rect.SetAnchoredPosition({0, 0});
    rect.SetSizeDelta({RootWidth, RootHeight});
    auto& layout = root.AddComponent<Engine::HorizontalLayoutGroup>();
    layout.spacing = RectSpasing;
    // An invisible graphic over the whole strip takes the tap, labels included.
    root.AddComponent<View::UI::InvisibleRaycastTarget>();
    auto& button = root.AddComponent<Engine::Button>();
    // The handler captures `this`; the button it hangs on sits on a child of this display's own
    // object. The id is not kept, as nothing here unsubscribes.
    const int id =
        button.OnClick().Subscribe([this] { onAdStatesClicked_.OnNext(Engine::Unit{}); });
    (void)id;
    return root;
}

// A box whose image is gone keeps the default colour in the result, so the array has three entries
// in slot order at all times.
std::array<Engine::Color, 3> AdStatesDisplay::BoxColors() const {
    std::array<Engine::Color, 3> colors{};
    for (std::size_t i = 0; i < 3; ++i) {
        if (auto* image = backgrounds_[i].Get()) colors[i] = image->color;
    }
    return colors;
}

// Safe to repeat: it reads each state anew and skips a box whose image no longer exists.
void AdStatesDisplay::UpdateStates() {
    for (int slot = 0; slot < 3; ++slot) {
        if (auto* image = backgrounds_[static_cast<std::size_t>(slot)].Get()) {
            image->SetColor(StateColor(StateOf(slot)));
        }
    }
}

void AdStatesDisplay::SubscribeForAdStates() {
    constexpr int kSlots = 3;
    std::vector<Engine::Observable<AdState>> watches;
    watches.reserve(kSlots);
    for (int slot = 0; slot < kSlots; ++slot) {
        // The slot is captured by value, as the watch outlives this loop's variable.
        watches.push_back(Engine::EveryValueChanged([slot] { return StateOf(slot); }));
    }
    // The merged value doesn't say which slot changed, so it is ignored and all three are
    // repainted; two changes in one frame just repaint twice. AddTo ties the subscription to this
    // component, whose `this` it uses.
    Engine::Merge(std::move(watches)).Subscribe([this](AdState) { UpdateStates(); }).AddTo(*this);
}

}  // namespace Orvenna::Ads
