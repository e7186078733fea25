/*
 * Builds the ad's children at zero scale, lets the service fill their images, and reveals them
 * when its task returns an ad. Everything after that wait works through handles, because the
 * objects may be gone by then. Clear and ShowAd share a generation counter, which tells a resumed
 * show whether it is still the current one. ShowAd only adds children, so Clear has to run between
 * two shows.
 */
#include "orvenna/house-ads/ClipVideoAdsView.h"

#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "orvenna/base/ServiceLocator.h"
#include "platform/RunPlatform.h"

namespace Orvenna::HouseAds {

namespace {
ClipVideoAdsService* Service() {
    return Base::Service::ServiceLocator::Get<ClipVideoAdsService>();
}
}  // namespace

void ClipVideoAdsView::Start() {
    SetupButton();
}

void ClipVideoAdsView::OnEnable() {
    showing_ = ShowAd();
}

// Called from Start and not from OnEnable, because each call adds another subscription, and a
// second one would make a single tap count twice.
void ClipVideoAdsView::SetupButton() {
    auto* button = Owner().GetComponent<Engine::Button>();
    if (!button) button = &Owner().AddComponent<Engine::Button>();
    const int id = button->OnClick().Subscribe([this] { OnClick(); });
    (void)id;
}

void ClipVideoAdsView::Streach(Engine::SceneObject& object) {
    if (auto* rect = object.GetComponent<Engine::LayoutRect>()) {
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
        rect->SetAnchoredPosition({0, 0});
        rect->SetPivot({0.5f, 0.5f});
        object.GetTransform().SetLocalScale({1, 1, 1});
    }
}

void ClipVideoAdsView::Clear() {
    Engine::Transform& self = Owner().GetTransform();
    // Walks from the last child to the first, so a removal can't shift the indices still to be
    // visited.
    for (int i = self.ChildCount() - 1; i >= 0; --i) {
        Engine::SceneObject::Destroy(self.GetChild(i).Owner());
    }
    adsInfo_.reset();
    video_.reset();
    ++showGeneration_;  // a show still under way is dropped when it arrives
    if (auto* service = Service()) service->PrepareAsync().Forget();
}

void ClipVideoAdsView::Reload() {
    // Clear has to come first: it raises the generation that the new ShowAd then captures. In the
    // other order the fresh children would be destroyed and their show dropped.
    Clear();
    showing_ = ShowAd();
}

void ClipVideoAdsView::OnClick() {
    // The button can be tapped while the ad is still being prepared or when there is none.
    if (!adsInfo_) return;
    if (auto* service = Service()) service->SendClickEventLog(adsInfo_, video_);
    Platform::OpenRunUrl(adsInfo_->GetStoreURL());
}

Engine::Task<> ClipVideoAdsView::ShowAd() {
    Engine::Transform& parent = Owner().GetTransform();
    Engine::SceneObject& frame =
        Engine::SceneObject::CreateWith<Engine::LayoutRect>("frame", &parent);
    Engine::SceneObject& video =
        Engine::SceneObject::CreateWith<Engine::LayoutRect>("video", &parent);
    Streach(frame);
    Streach(video);
    Engine::Handle<Engine::RawImage> frameImage = frame.AddComponent<Engine::RawImage>();
    Engine::Handle<Engine::RawImage> videoImage = video.AddComponent<Engine::RawImage>();
    Engine::Handle<Engine::SceneObject> frameObject = frame;
    Engine::Handle<Engine::SceneObject> videoObject = video;
    // Streach has just set the scale to 1, so hiding has to come after it. If no ad arrives, both
    // children simply stay at zero.
    frame.GetTransform().SetLocalScale({0, 0, 0});
    video.GetTransform().SetLocalScale({0, 0, 0});

    auto* service = Service();
    if (!service) co_return;
    const Engine::Handle<ClipVideoAdsView> self = *this;
    const int generation = showGeneration_;
    auto [adsInfo, clip] = co_await service->ShowAd(videoImage, frameImage);
    // Cleared (disabled) or destroyed while the service was preparing: this show is over.
    if (!self.Get() || generation != showGeneration_) co_return;
    adsInfo_ = adsInfo;
    video_ = clip;
    if (!adsInfo_ || !videoObject.Get() || !frameObject.Get()) co_return;
    videoObject->GetTransform().SetLocalScale({1, 1, 1});

    const auto frameTexture = frameImage->texture;
    const auto videoTexture = videoImage->texture;
    // With either texture missing, the video stays stretched over the whole rectangle, without
    // frame or label.
    if (!frameTexture || !videoTexture) co_return;
    frameObject->GetTransform().SetLocalScale({1, 1, 1});
    const float frameWidth = static_cast<float>(frameTexture->Width());
    const float frameHeight = static_cast<float>(frameTexture->Height());
    const float videoWidth = static_cast<float>(videoTexture->Width());
    const float videoHeight = static_cast<float>(videoTexture->Height());
    // Both children fill the same rectangle, so the ratio of texture sizes gives the video its
    // share of the frame: 640x360 in a 640x480 frame scales to 1 by 0.75.
    videoObject->GetTransform().SetLocalScale(
        {videoWidth / frameWidth, videoHeight / frameHeight, 1});
    auto* rect = Owner().GetComponent<Engine::LayoutRect>();
    // Layout units per frame pixel: a rectangle 240 high with a 480 pixel frame gives 0.5. The
    // constants are in frame pixels and are multiplied by it.
    const float u = rect ? rect->Size().y / frameHeight : 1.0f;
    // At u = 0.5 a 360 pixel high video moves by 1, and a 300 pixel one by (2 + 30) * 0.5 = 16.
    const float offset = (VerticalMargin + (ReferenceVideoHeight - videoHeight) * 0.5f) * u;
    if (auto* videoRect = videoObject->GetComponent<Engine::LayoutRect>()) {
        videoRect->SetAnchoredPosition({0, offset});
    }

    Engine::SceneObject& label =
        Engine::SceneObject::CreateWith<Engine::LayoutRect>("label", &Owner().GetTransform());
    auto& labelRect = *label.GetComponent<Engine::LayoutRect>();
    labelRect.SetSizeDelta({LabelWidth * u, LabelHeight * u});
    labelRect.SetAnchoredPosition({0, -LabelBelowCentre * u});
    auto& text = label.AddComponent<Engine::Text>();
    text.SetText(adsInfo_->AppName);
    // The font size is cut to a whole number: 24 * 0.55 = 13.2 becomes 13.
    text.SetFontSize(static_cast<float>(static_cast<int>(LabelFontSize * u)));
    text.SetColor(Engine::Color::Black());
    text.SetAlignment(Engine::TextAnchor::MiddleCenter);
    videoObject->GetTransform().SetAsLastSibling();
}

}  // namespace Orvenna::HouseAds
