#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "orvenna/house-ads/ClipVideoAdsService.h"

namespace Engine {
class SceneObject;
}

namespace Orvenna::HouseAds {

// Shows one house ad on its rectangle: the playing clip ("video"), its frame picture ("frame")
// and, with a frame, the app's name ("label"); a tap tracks the click and opens the app's store
// page. Everything inside is built each time it is enabled and destroyed when disabled.
class ClipVideoAdsView : public Engine::Component {
public:
    static constexpr float ReferenceVideoHeight = 360;
    static constexpr float VerticalMargin = 2;
    static constexpr float LabelWidth = 310;
    static constexpr float LabelHeight = 50;
    static constexpr float LabelBelowCentre = 175;
    static constexpr float LabelFontSize = 24;

    // Destroys the children, forgets the ad and prepares the next one.
    void Clear();
    void Reload();
    void OnClick();

    const AdsInfoPtr& ShownAdsInfo() const { return adsInfo_; }
    const ClipVideoPtr& ShownVideo() const { return video_; }
    // Resolves once the ad of the latest enabling is shown or known to be missing.
    Engine::Task<> Shown() const { return showing_; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override { Clear(); }
    void OnDestroy() override { Clear(); }

private:
    Engine::Task<> ShowAd();
    void SetupButton();
    static void Streach(Engine::SceneObject& object);

    AdsInfoPtr adsInfo_;
    ClipVideoPtr video_;
    Engine::Task<> showing_;
    // Counts the clearings; a show that finds it changed when its ad arrives is dropped.
    int showGeneration_ = 0;
};

}  // namespace Orvenna::HouseAds
