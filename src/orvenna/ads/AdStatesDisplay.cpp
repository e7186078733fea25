#include "orvenna/ads/AdStatesDisplay.h"

#include "engine/reactive/FrameStreams.h"
#include "engine/reactive/ObservableOperators.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "orvenna/ads/AdsService.h"
#include "orvenna/base/ServiceLocator.h"

namespace Orvenna::Ads {

namespace {
AdsService* Service() {
    return Base::Service::ServiceLocator::Get<AdsService>();
}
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

void AdStatesDisplay::Awake() {
    Engine::SceneObject& self = Owner();
    self.SetName("AdStatesDisplay");
    if (auto* rect = self.GetComponent<Engine::LayoutRect>()) rect->Stretch();
    Engine::SceneObject& strip = CreateAdStatesRoot(self);
    strip_ = strip;
    for (int slot = 0; slot < 3; ++slot) {
        const std::string name(AdStateTexts[static_cast<std::size_t>(slot)]);
        Engine::SceneObject& box =
            Engine::SceneObject::CreateWith<Engine::LayoutRect>(name, &strip.GetTransform());
        auto& image = box.AddComponent<Engine::UiImage>();
        image.raycastTarget = false;
        backgrounds_[static_cast<std::size_t>(slot)] = image;
        Engine::SceneObject& label =
            Engine::SceneObject::CreateWith<Engine::LayoutRect>("Text", &box.GetTransform());
        label.GetComponent<Engine::LayoutRect>()->Stretch();
        auto& text = label.AddComponent<Engine::Text>();
        text.raycastTarget = false;
        text.style.wrap = false;
        text.style.overflow = Engine::TextOverflow::Overflow;
        text.SetColor(Engine::Color::White());
        text.SetFontSize(StateTextFontSize);
        text.SetAlignment(Engine::TextAnchor::MiddleCenter);
        text.SetText(name);
        texts_[static_cast<std::size_t>(slot)] = text;
    }
    UpdateStates();
    SubscribeForAdStates();
}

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
    auto& target = root.AddComponent<Engine::UiImage>();
    target.SetColor(Engine::Color::Clear());
    auto& button = root.AddComponent<Engine::Button>();
    const int id =
        button.OnClick().Subscribe([this] { onAdStatesClicked_.OnNext(Engine::Unit{}); });
    (void)id;
    return root;
}

std::array<Engine::Color, 3> AdStatesDisplay::BoxColors() const {
    std::array<Engine::Color, 3> colors{};
    for (std::size_t i = 0; i < 3; ++i) {
        if (auto* image = backgrounds_[i].Get()) colors[i] = image->color;
    }
    return colors;
}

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
        watches.push_back(Engine::EveryValueChanged([slot] { return StateOf(slot); }));
    }
    Engine::Merge(std::move(watches)).Subscribe([this](AdState) { UpdateStates(); }).AddTo(*this);
}

}  // namespace Orvenna::Ads
