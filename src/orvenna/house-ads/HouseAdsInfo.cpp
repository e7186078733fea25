/*
 * Turns the settings text into app records, entry by entry, with two grades of failure. A field of
 * the wrong type throws, so the caller gets no list at all; an unsuitable name or tracking address
 * costs just that app, clip or address and leaves a warning. The small readers treat a missing
 * field and a null one alike, and carry the path of the enclosing entry so that messages can point
 * to the spot.
 */
#include "orvenna/house-ads/HouseAdsInfo.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "orvenna/base/DeviceService.h"
#include "orvenna/base/ServiceLocator.h"

namespace Orvenna::HouseAds {

namespace {
using Json = nlohmann::json;

// Missing, null and "" all come back as an empty string, so callers can't tell them apart.
std::string Text(const Json& object, const char* key, const std::string& where) {
    if (!object.contains(key) || object.at(key).is_null()) return {};
    const Json& value = object.at(key);
    if (!value.is_string()) {
        throw Engine::ArgumentException(fmt::format("{}.{} is not a text.", where, key));
    }
    return value.get<std::string>();
}

// The result points into the parsed tree and is valid only while that tree lives; Parse keeps its
// root until it returns.
const Json* Object(const Json& object, const char* key, const std::string& where) {
    if (!object.contains(key) || object.at(key).is_null()) return nullptr;
    if (!object.at(key).is_object()) {
        throw Engine::ArgumentException(fmt::format("{}.{} is not an object.", where, key));
    }
    return &object.at(key);
}

// An empty list gives a valid pointer, not null; the caller's loop then runs zero times.
const Json* Array(const Json& object, const char* key, const std::string& where) {
    if (!object.contains(key) || object.at(key).is_null()) return nullptr;
    if (!object.at(key).is_array()) {
        throw Engine::ArgumentException(fmt::format("{}.{} is not a list.", where, key));
    }
    return &object.at(key);
}

// An address that is not a web address is void.
std::string Address(const Json& object, const char* key, const std::string& where) {
    std::string url = Text(object, key, where);
    if (!url.empty() && !IsWebAddress(url)) {
        Engine::Log::Warning("{}.{} is not an http or https address; it is ignored.", where, key);
        url.clear();
    }
    return url;
}

// Fills the fields both platforms share; Parse adds the url scheme and the package name itself.
// Without a block the strings stay empty. Only the tracking addresses go through the web address
// test, while the store address is kept as written.
void ReadBlock(const Json* block, const std::string& where,
               HouseAdsInfo::AdsInfo::PlatformBase& out) {
    if (!block) return;
    out.StoreURL = Text(*block, "store_url", where);
    out.TrackingImpression = Address(*block, "tracking_impression", where);
    out.TrackingClick = Address(*block, "tracking_click", where);
}
}  // namespace

// "clip_01.mp4" passes; "a/b" fails at the slash and "../a" at its first character. An empty name
// fails too, so callers that allow a missing name have to test for that first.
bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name.front() == '.' || name.size() > 128) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

bool IsWebAddress(std::string_view url) {
    // rfind with position 0 can match only at the start, which makes it a prefix test. The scheme
    // has to be in lower case.
    const bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    if (!scheme) return false;
    // The unsigned type matters: where char is signed, UTF-8 bytes above 0x7f would be negative
    // and would count as control characters.
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) return false;
    }
    return true;
}

// Without a device service the app counts as not installed.
bool HouseAdsInfo::AdsInfo::IsInstalled() const {
    auto* device = Base::Service::ServiceLocator::Get<Base::Device::DeviceService>();
    return device && device->IsInstalled(Platform.IOS.UrlScheme, Platform.Android.PackageName);
}

HouseAdsInfo HouseAdsInfo::Parse(std::string_view text, std::string_view source) {
    // The false turns off the parser's own exceptions; broken text gives a discarded value
    // instead, which the next test turns into an ArgumentException.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        throw Engine::ArgumentException(fmt::format("{} is not JSON.", source));
    }
    if (!root.is_object()) throw Engine::ArgumentException(fmt::format("{} is no object.", source));
    HouseAdsInfo info;
    const Json* ads = Array(root, "ads", std::string(source));
    // Settings without "ads" are valid and give an empty list.
    if (!ads) return info;
    for (std::size_t i = 0; i < ads->size(); ++i) {
        // For a source named "ads.json" a bad third entry reads "ads.json: ads[2].app_id is not a
        // text."
        const std::string where = fmt::format("{}: ads[{}]", source, i);
        const Json& entry = (*ads)[i];
        if (!entry.is_object()) throw Engine::ArgumentException(where + " is not an object.");
        auto app = std::make_shared<AdsInfo>();
        app->AppID = Text(entry, "app_id", where);
        app->AppName = Text(entry, "app_name", where);
        app->CampaignID = Text(entry, "campaign_id", where);
        if (entry.contains("weight") && !entry.at("weight").is_null()) {
            // The test is on the JSON type, so 2 is accepted while 2.0 throws.
            if (!entry.at("weight").is_number_integer()) {
                throw Engine::ArgumentException(where + ".weight is not a whole number.");
            }
            const auto weight = entry.at("weight").get<std::int64_t>();
            // Clamped while still 64 bits wide, so the cast to int can't overflow: -7 becomes -1
            // and 5,000,000 becomes 1,000,000.
            app->Weight = static_cast<int>(std::clamp<std::int64_t>(weight, -1, 1'000'000));
        }
        if (const Json* platform = Object(entry, "platform", where)) {
            const Json* ios = Object(*platform, "ios", where + ".platform");
            const Json* android = Object(*platform, "android", where + ".platform");
            ReadBlock(ios, where + ".platform.ios", app->Platform.IOS);
            ReadBlock(android, where + ".platform.android", app->Platform.Android);
            if (ios) app->Platform.IOS.UrlScheme = Text(*ios, "url_scheme", where);
            if (android) app->Platform.Android.PackageName = Text(*android, "package_name", where);
        }
        // A missing app_id is empty and drops the app as well. The fields above have been read by
        // now, so a wrong type among them throws even for an app that would be ignored; its clips
        // are not looked at.
        if (!IsPlainFileName(app->AppID)) {
            Engine::Log::Warning("{}.app_id is not a plain folder name; the app is ignored.",
                                 where);
            continue;
        }
        if (const Json* clips = Array(entry, "clip_videos", where)) {
            for (std::size_t j = 0; j < clips->size(); ++j) {
                const std::string clipWhere = fmt::format("{}.clip_videos[{}]", where, j);
                const Json& clip = (*clips)[j];
                if (!clip.is_object())
                    throw Engine::ArgumentException(clipWhere + " is no object.");
                auto creative = std::make_shared<AdsInfo::ClipVideoInfo>();
                creative->Video = Text(clip, "video", clipWhere);
                creative->Frame = Text(clip, "frame", clipWhere);
                // A clip may lack its video or frame name, but a name that is given has to be
                // plain.
                const bool videoOk = creative->Video.empty() || IsPlainFileName(creative->Video);
                const bool frameOk = creative->Frame.empty() || IsPlainFileName(creative->Frame);
                if (!videoOk || !frameOk) {
                    Engine::Log::Warning(
                        "{}: a media name is not a plain file name; the clip is ignored.",
                        clipWhere);
                    continue;
                }
                app->ClipVideos.push_back(std::move(creative));
            }
        }
        // An app whose clips were all dropped, or that lists none, is still added.
        info.Ads.push_back(std::move(app));
    }
    return info;
}

}  // namespace Orvenna::HouseAds
