/*
 * Loads a list of advertised apps, draws one app and one of its clips, prepares the video player
 * and plays the clip into images given by the caller. InitializeAsync has to succeed first,
 * because PrepareAsync and ShowAd both refuse while IsVaild is false. ShowAd runs PrepareAsync
 * itself, which keeps the clip already prepared until a refresh is due. The prepared app and clip
 * are kept as a pair, so that the impression names what was played, and the time of the show
 * starts the refresh interval.
 */
#include "orvenna/house-ads/ClipVideoAdsService.h"

#include <fmt/format.h>

#include "engine/async/TaskCompletionSource.h"
#include "engine/async/Tasks.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureDownload.h"
#include "engine/scene/RunTitleSettings.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UiImage.h"
#include "engine/video/VideoPlayer.h"
#include "orvenna/base/Debug.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/localize/LocaleService.h"
#include "platform/RunPlatform.h"

namespace Orvenna::HouseAds {

namespace {
constexpr std::string_view kSettings = "HouseAdsSettings";
// The settings file is small; anything larger is not one.
constexpr std::size_t kMaxSettingsBytes = 256 * 1024;
constexpr double kDefaultTimeoutSeconds = 10;

// Works byte by byte: "a b" becomes "a%20b", and a UTF-8 letter of two bytes becomes two escapes.
// The unsigned type keeps bytes above 127 positive, so each gives exactly two hex digits.
std::string PercentEncode(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += fmt::format("%{:02X}", c);
        }
    }
    return out;
}

// Cuts at the last dot only: "intro.v2.mp4" gives "intro.v2", and a name without a dot comes back
// whole.
std::string WithoutExtension(const std::string& name) {
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Makes the callback of Send awaitable. The callback holds a copy of the source, which shares its
// result with the one awaited here. Failures arrive inside the response, so callers must look at
// its error and status.
Engine::Task<Engine::WebResponse> Fetch(Engine::WebRequest request,
                                        Engine::CancellationToken token) {
    Engine::TaskCompletionSource<Engine::WebResponse> done;
    request.Send([done](Engine::WebResponse response) mutable { done.TrySetResult(response); },
                 token);
    co_return co_await done.GetTask();
}
}  // namespace

ClipVideoAdsService::ClipVideoAdsService() = default;
ClipVideoAdsService::~ClipVideoAdsService() = default;

std::int64_t ClipVideoAdsService::NowMs() {
    return Engine::Runtime::Current().GetClock().UtcMilliseconds();
}

Engine::VideoPlayer* ClipVideoAdsService::Player() const {
    return videoPlayer_.Get();
}

// Stops at the first missing key and leaves the fields after it untouched. The fields before it
// are already set, so isEnabled_ can be true although this returns false; IsVaild still refuses,
// because isInitialized_ is not set then.
bool ClipVideoAdsService::LoadSettings() {
    const auto& settings = Engine::RunTitleSettings();
    if (!settings.Has(kSettings, "ClipVideoAdsEnabled")) return false;
    isEnabled_ = settings.GetBool(kSettings, "ClipVideoAdsEnabled");
    if (!settings.Has(kSettings, "ClipVideoAdsBackendUrl")) return false;
    backendUrl_ = settings.GetString(kSettings, "ClipVideoAdsBackendUrl");
    if (!settings.Has(kSettings, "ClipVideoAdsSettingsFile")) return false;
    settingsFile_ = settings.GetString(kSettings, "ClipVideoAdsSettingsFile");
    if (!settings.Has(kSettings, "ClipVideoAdsRefreshSec")) return false;
    refreshSec_ = settings.GetInt(kSettings, "ClipVideoAdsRefreshSec");
    return true;
}

void ClipVideoAdsService::AddVideoPlayer() {
    auto& player = Owner().AddComponent<Engine::VideoPlayer>();
    // Keeps the player silent until ShowAd calls Play.
    player.playOnAwake = false;
    videoPlayer_ = player;
}

Engine::Task<bool> ClipVideoAdsService::InitializeAsync() {
    if (isInitialized_) co_return true;
    if (isInitializing_) co_return false;
    // Set before the first await, so a call that comes in meanwhile is turned away instead of
    // starting a second load. Each way out below has to clear it, or PrepareAsync and ShowAd would
    // wait on it.
    isInitializing_ = true;
    if (!LoadSettings() || !isEnabled_) {
        isInitializing_ = false;
        co_return false;
    }
    try {
        AddVideoPlayer();
        co_await RequestSettingsFileAsync();
    } catch (const Engine::OperationCanceledException&) {
        isInitializing_ = false;
        co_return false;
    } catch (...) {
        isInitializing_ = false;
        throw;
    }
    // Must be cleared before PrepareAsync is awaited: that method waits while the flag is true and
    // would otherwise wait for this very call. isInitialized_ has to be set by then too, or
    // IsVaild would refuse.
    isInitializing_ = false;
    isInitialized_ = true;
    // The outcome is not passed on, so true means initialized and not that a clip is ready.
    co_await PrepareAsync();
    co_return true;
}

// Only a cancellation leaves as an exception, which InitializeAsync turns into false. A failed
// request or a file that Parse rejects with an ArgumentException is logged, returns false and
// leaves info_ as it was.
Engine::Task<bool> ClipVideoAdsService::RequestSettingsFileAsync() {
    const std::string address = backendUrl_ + "/" + settingsFile_;
    auto request = Engine::WebRequest::Get(address);
    request.maxBodyBytes = kMaxSettingsBytes;
    // Real seconds; the title setting ClipVideoAdsTimeoutSec may shorten or lengthen the wait.
    request.timeoutSeconds = Engine::RunTitleSettings().GetFloat(
        kSettings, "ClipVideoAdsTimeoutSec", static_cast<float>(kDefaultTimeoutSeconds));
    const Engine::WebResponse response = co_await Fetch(request, DestroyToken());
    if (response.error == Engine::WebError::Canceled) {
        throw Engine::OperationCanceledException("The settings request was cancelled.");
    }
    if (!response.IsSuccess()) {
        // Without a transport error the request did get an answer, so the status explains the
        // failure; otherwise the error message does.
        Engine::Log::Warning("House ads: {} failed: {}", address,
                             response.error == Engine::WebError::None
                                 ? fmt::format("status {}", response.status)
                                 : response.errorMessage);
        co_return false;
    }
    try {
        info_ = HouseAdsInfo::Parse(response.Text(), address);
    } catch (const Engine::ArgumentException& error) {
        Engine::Log::Warning("House ads: {}", Engine::MessageOf(error));
        co_return false;
    }
    co_return true;
}

// Empty until a settings file has been parsed, which makes the draw return null and PrepareAsync
// false.
std::vector<AdsInfoPtr> ClipVideoAdsService::GetAdsInfos() const {
    return info_ ? info_->Ads : std::vector<AdsInfoPtr>{};
}

bool ClipVideoAdsService::ShouldRefresh() const {
    if (!shownTime_) return false;
    // Computed in 64 bits, since the clock counts milliseconds. With 30 seconds and a show at
    // 100000, the refresh is due from 130000 on. Before the first show there is nothing to
    // refresh.
    return *shownTime_ + std::int64_t{refreshSec_} * 1000 <= NowMs();
}

// Weights 2, 3 and 5 total 10, so r from 1 to 2 picks the first entry, 3 to 5 the second and 6 to
// 10 the third. For r = 4 the loop goes 4 - 2 = 2, then 2 - 3 = -1, and stops at the second.
AdsInfoPtr ClipVideoAdsService::LotAdsInfo(std::vector<AdsInfoPtr> adsInfos) {
    std::erase_if(adsInfos, [](const AdsInfoPtr& a) { return !a || a->Weight < 1; });
    if (adsInfos.empty()) return nullptr;
    std::int64_t total = 0;
    for (const auto& entry : adsInfos) total += entry->Weight;
    auto& random = Engine::Runtime::Current().GetRandom();
    // The 1 shifts the draw to start at 1; a 0 would give the first entry one chance too many. The
    // cap keeps the total within int for Range.
    std::int64_t r = 1 + random.Range(0, static_cast<int>(std::min<std::int64_t>(total, 1 << 30)));
    AdsInfoPtr chosen;
    for (const auto& entry : adsInfos) {
        r -= entry->Weight;
        if (r <= 0) {
            chosen = entry;
            break;
        }
    }
    if (!chosen || !chosen->IsInstalled()) return chosen;
    // An installed app is taken out and the draw repeated over the rest with a new total. The list
    // shrinks each time, so this ends, with null when every drawable app is installed.
    std::erase(adsInfos, chosen);
    return LotAdsInfo(std::move(adsInfos));
}

ClipVideoPtr ClipVideoAdsService::LotCreative(const AdsInfoPtr& adsInfo) {
    if (!adsInfo || adsInfo->ClipVideos.empty()) return nullptr;
    const int count = static_cast<int>(adsInfo->ClipVideos.size());
    // The upper bound is exclusive, so 3 clips give an index from 0 to 2. The empty list was
    // turned away above, as no index would fit it.
    return adsInfo->ClipVideos[static_cast<std::size_t>(
        Engine::Runtime::Current().GetRandom().Range(0, count))];
}

std::string ClipVideoAdsService::MediaAddress(const AdsInfoPtr& adsInfo,
                                              const std::string& name) const {
    return backendUrl_ + "/resources/" + adsInfo->AppID + "/" + name;
}

// Waits for a running initialization, then either keeps the prepared clip or draws a new one and
// loads its video and frame picture side by side. It answers true only when everything the clip
// names has loaded.
Engine::Task<bool> ClipVideoAdsService::PrepareAsync() {
    if (isInitializing_) {
        co_await Engine::Tasks::WaitWhile([this] { return isInitializing_; }, Engine::Phase::Update,
                                          DestroyToken());
    }
    if (!IsVaild()) co_return false;
    Engine::VideoPlayer* player = videoPlayer_.Get();
    if (!player) co_return false;
    // A prepared clip is reused until the refresh interval after its show has run out, so repeated
    // calls do not draw or download again.
    if (!ShouldRefresh() && player->IsPrepared()) co_return true;
    const AdsInfoPtr adsInfo = LotAdsInfo(GetAdsInfos());
    const ClipVideoPtr creative = LotCreative(adsInfo);
    if (!creative || creative->Video.empty()) co_return false;

    Engine::TaskCompletionSource<bool> prepared;
    player->url = MediaAddress(adsInfo, creative->Video);
    // Both handlers are attached before Prepare, so an event raised early is not missed. They
    // complete the same source, and whichever comes first decides.
    const int onPrepared =
        player->PrepareCompleted().Subscribe([prepared]() mutable { prepared.TrySetResult(true); });
    const int onError = player->ErrorReceived().Subscribe(
        // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): not a coroutine
        [prepared](const std::string&) mutable { prepared.TrySetResult(false); });
    // Looks the player up again through the handle, because it may be gone after an await. Without
    // the removal, handlers of old clips would pile up on the player, which is used again for the
    // next clip.
    auto detach = [this, onPrepared, onError] {
        if (Engine::VideoPlayer* p = videoPlayer_.Get()) {
            p->PrepareCompleted().Unsubscribe(onPrepared);
            p->ErrorReceived().Unsubscribe(onError);
        }
    };
    player->Prepare();
    if (!creative->Frame.empty()) {
        Engine::TaskCompletionSource<bool> frame;
        Engine::DownloadTexture(
            MediaAddress(adsInfo, creative->Frame),
            [this, frame](std::shared_ptr<Engine::Texture> texture,
                          std::exception_ptr error) mutable {
                // Stored on failure as well, so a failed download does not leave the picture of an
                // earlier clip behind.
                frameTexture_ = texture;
                if (error) {
                    try {
                        std::rethrow_exception(error);
                    } catch (const std::exception& e) {
                        Engine::Log::Warning("House ads: {}", Engine::MessageOf(e));
                    }
                }
                frame.TrySetResult(texture != nullptr && !error);
            },
            DestroyToken());
        const bool framed =
            co_await Engine::Tasks::WithCancellation(frame.GetTask(), DestroyToken());
        // A clip that names a frame is not used without it, even if its video is ready.
        if (!framed) {
            detach();
            co_return false;
        }
    }
    const bool ok = co_await Engine::Tasks::WithCancellation(prepared.GetTask(), DestroyToken());
    detach();
    if (Engine::VideoPlayer* p = videoPlayer_.Get()) p->isLooping = true;
    if (!ok) co_return false;
    // Set only after the video and any frame succeeded; ShowAd returns and tracks this pair.
    preparedAdsInfo_ = adsInfo;
    preparedVideo_ = creative;
    co_return true;
}

Engine::Task<std::pair<AdsInfoPtr, ClipVideoPtr>> ClipVideoAdsService::ShowAd(
    Engine::Handle<Engine::RawImage> videoImage, Engine::Handle<Engine::RawImage> frameImage) {
    if (isInitializing_) {
        co_await Engine::Tasks::WaitWhile([this] { return isInitializing_; }, Engine::Phase::Update,
                                          DestroyToken());
    }
    if (!IsVaild()) co_return std::pair<AdsInfoPtr, ClipVideoPtr>{};
    // Also covers callers that did not prepare beforehand; with a clip still ready it returns
    // without loading anything.
    if (!co_await PrepareAsync()) co_return std::pair<AdsInfoPtr, ClipVideoPtr>{};
    Engine::VideoPlayer* player = videoPlayer_.Get();
    // An image gone while the clip was prepared has no one to show it to: nothing plays and no
    // impression is tracked.
    if (!player || !videoImage.Get()) co_return std::pair<AdsInfoPtr, ClipVideoPtr>{};
    if (Engine::RawImage* image = videoImage.Get()) image->SetTexture(player->GetTexture());
    // The frame image is optional, unlike the video image tested above.
    if (Engine::RawImage* image = frameImage.Get()) image->SetTexture(frameTexture_);
    player->Play();
    // Starts the interval that ShouldRefresh measures, so a clip that was prepared but not yet
    // shown does not grow stale.
    shownTime_ = NowMs();
    SendShowEventLog(preparedAdsInfo_, preparedVideo_);
    co_return std::pair{preparedAdsInfo_, preparedVideo_};
}

void ClipVideoAdsService::SendShowEventLog(AdsInfoPtr adsInfo, ClipVideoPtr video) {
    if (!adsInfo) return;
    // The request runs on its own, so showing the ad does not wait for the tracking host.
    SendTracking(adsInfo, video, adsInfo->GetTrackingImpression()).Forget();
}

void ClipVideoAdsService::SendClickEventLog(AdsInfoPtr adsInfo, ClipVideoPtr video) {
    if (!adsInfo) return;
    SendTracking(adsInfo, video, adsInfo->GetTrackingClick()).Forget();
}

// Only the value is encoded, so the key must already be fit for an address. Adding a = "x y" to
// "t" gives "t?a=x%20y", and b = "1" after that appends "&b=1".
std::string ClipVideoAdsService::AddQuery(std::string url, const std::string& key,
                                          const std::string& value) {
    url += url.find('?') == std::string::npos ? '?' : '&';
    return url + key + "=" + PercentEncode(value);
}

// Keeps a query that the host address already carries. Every parameter is written even when its
// source is absent: no locale service, device, app or clip gives an empty value, not a shorter
// address.
std::string ClipVideoAdsService::TrackingAddress(const AdsInfoPtr& adsInfo,
                                                 const ClipVideoPtr& video,
                                                 const std::string& host) const {
    const std::string bundle =
        Engine::RunTitleSettings().GetString("ApplicationSettings", "applicationIdentifier");
    auto* locale = Base::Service::ServiceLocator::Get<Localize::LocaleService>();
    const std::string country = locale ? locale->GetLocale() : std::string();
    const std::string advertisingId =
        Platform::HasRunDevice() ? Platform::RunDevice().AdvertisingId() : std::string();
    std::string url = host;
    url = AddQuery(url, "bundle_id", bundle);
    url = AddQuery(url, "platform", "other");
    url = AddQuery(url, "country", country);
    url = AddQuery(url, "advertising_id", advertisingId);
    url = AddQuery(url, "campaign_id", adsInfo ? adsInfo->CampaignID : "");
    url = AddQuery(url, "creative_name", video ? WithoutExtension(video->Video) : "");
    url = AddQuery(url, "frame_name", video ? WithoutExtension(video->Frame) : "");
    return url;
}

// The parameters are taken by value because the callers forget the task: it can still be running
// after their own variables are gone. The response is not looked at, so a failed request is
// neither logged nor repeated.
Engine::Task<> ClipVideoAdsService::SendTracking(AdsInfoPtr adsInfo, ClipVideoPtr video,
                                                 std::string host) {
    const std::string url = TrackingAddress(adsInfo, video, host);
    // Debug builds build the address but send nothing, so they add no impressions or clicks.
    if (Orvenna::Debug::isDebugBuild()) co_return;
    if (!IsWebAddress(host)) co_return;  // an empty or void tracking address sends nothing
    co_await Fetch(Engine::WebRequest::Get(url), DestroyToken());
}

}  // namespace Orvenna::HouseAds
