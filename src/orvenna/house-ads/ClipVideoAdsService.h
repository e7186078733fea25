#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/async/Task.h"
#include "engine/scene/Handle.h"
#include "orvenna/base/Service.h"
#include "orvenna/house-ads/HouseAdsInfo.h"

namespace Engine {
class RawImage;
class Texture;
class VideoPlayer;
}  // namespace Engine

namespace Orvenna::HouseAds {

using AdsInfoPtr = std::shared_ptr<const HouseAdsInfo::AdsInfo>;
using ClipVideoPtr = std::shared_ptr<const HouseAdsInfo::AdsInfo::ClipVideoInfo>;

// The maker's own cross-promotion clips: a settings file on a static host lists the apps; one
// is drawn by weight (skipping installed apps), one of its clips at random, and played looping,
// optionally in a frame picture, with an impression and a click request. The title settings
// HouseAdsSettings (ClipVideoAdsEnabled, ClipVideoAdsBackendUrl, ClipVideoAdsSettingsFile,
// ClipVideoAdsRefreshSec) switch it on; a missing one keeps it off. Main thread only.
class ClipVideoAdsService : public Base::Service::SceneObjectService<ClipVideoAdsService> {
public:
    ClipVideoAdsService();
    ~ClipVideoAdsService() override;

    // Once: reads the settings, fetches the settings file and prepares the first clip. False
    // when off, refused while another call runs, or cancelled.
    virtual Engine::Task<bool> InitializeAsync();
    // True when a clip is ready to play; the same one for ClipVideoAdsRefreshSec after a show.
    virtual Engine::Task<bool> PrepareAsync();
    // Puts the prepared clip and its frame into the two images, plays it and tracks the
    // impression; the app and clip shown, or (null, null).
    virtual Engine::Task<std::pair<AdsInfoPtr, ClipVideoPtr>> ShowAd(
        Engine::Handle<Engine::RawImage> videoImage, Engine::Handle<Engine::RawImage> frameImage);
    virtual bool ShouldRefresh() const;
    virtual void SendShowEventLog(AdsInfoPtr adsInfo, ClipVideoPtr video);
    virtual void SendClickEventLog(AdsInfoPtr adsInfo, ClipVideoPtr video);
    Engine::Task<bool> Prepare() { co_return co_await PrepareAsync(); }
    Engine::Task<bool> Initialize() { co_return co_await InitializeAsync(); }

    bool IsVaild() const { return isInitialized_ && !isInitializing_ && isEnabled_; }
    const std::shared_ptr<Engine::Texture>& FrameTexture() const { return frameTexture_; }
    Engine::VideoPlayer* Player() const;

    // The weighted draw: entries in order, r uniform in 1..total weight, the first entry at
    // which the running r - weight reaches 0 or less; an installed app is drawn around once.
    // Entries of weight below 1 are never drawn.
    AdsInfoPtr LotAdsInfo(std::vector<AdsInfoPtr> adsInfos);
    ClipVideoPtr LotCreative(const AdsInfoPtr& adsInfo);
    std::vector<AdsInfoPtr> GetAdsInfos() const;

    // The tracking address with the query parameters appended, percent-encoded.
    std::string TrackingAddress(const AdsInfoPtr& adsInfo, const ClipVideoPtr& video,
                                const std::string& host) const;
    static std::string AddQuery(std::string url, const std::string& key, const std::string& value);

private:
    bool LoadSettings();
    void AddVideoPlayer();
    Engine::Task<bool> RequestSettingsFileAsync();
    Engine::Task<> SendTracking(AdsInfoPtr adsInfo, ClipVideoPtr video, std::string host);
    std::string MediaAddress(const AdsInfoPtr& adsInfo, const std::string& name) const;
    static std::int64_t NowMs();

    bool isInitialized_ = false;
    bool isInitializing_ = false;
    bool isEnabled_ = false;
    std::string backendUrl_;
    std::string settingsFile_;
    Engine::Handle<Engine::VideoPlayer> videoPlayer_;
    std::shared_ptr<Engine::Texture> frameTexture_;
    std::optional<HouseAdsInfo> info_;
    AdsInfoPtr preparedAdsInfo_;
    ClipVideoPtr preparedVideo_;
    int refreshSec_ = 0;
    std::optional<std::int64_t> shownTime_;
};

}  // namespace Orvenna::HouseAds
