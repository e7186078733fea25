// The house-ads settings file: it parses, or throws an ArgumentException that names the file.
// What it keeps never leads out of an app's folder nor to an address that is not on the web.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "fuzz/support/FuzzCheck.h"
#include "orvenna/house-ads/HouseAdsInfo.h"

using Orvenna::HouseAds::HouseAdsInfo;
using Orvenna::HouseAds::IsPlainFileName;
using Orvenna::HouseAds::IsWebAddress;

namespace {

constexpr std::string_view kSource = "house-ads/settings.json";

// A name that cannot leave its folder, checked apart from the reader's own test.
bool StaysInFolder(const std::string& name) {
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find('\0') == std::string::npos && !name.starts_with('.');
}

bool OnTheWeb(const std::string& url) {
    return url.empty() ||
           ((url.starts_with("https://") || url.starts_with("http://")) && IsWebAddress(url));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetEchoToStandardError(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    HouseAdsInfo info;
    try {
        info = HouseAdsInfo::Parse(Fuzz::Text(data, size), kSource);
    } catch (const Engine::ArgumentException& error) {
        FUZZ_CHECK(std::string_view(error.what()).find(kSource) != std::string_view::npos,
                   "the error does not name the file: {}", error.what());
        return 0;
    } catch (const std::exception& error) {
        Fuzz::Fail("{}: {}", Engine::TypeName(typeid(error)), error.what());
    }
    for (const auto& app : info.Ads) {
        FUZZ_CHECK(app, "an empty app entry");
        FUZZ_CHECK(IsPlainFileName(app->AppID) && StaysInFolder(app->AppID), "app id {}",
                   app->AppID);
        FUZZ_CHECK(app->Weight >= -1 && app->Weight <= 1'000'000, "weight {}", app->Weight);
        for (const auto* block :
             {static_cast<const HouseAdsInfo::AdsInfo::PlatformBase*>(&app->Platform.IOS),
              static_cast<const HouseAdsInfo::AdsInfo::PlatformBase*>(&app->Platform.Android)}) {
            FUZZ_CHECK(OnTheWeb(block->TrackingImpression), "{}", block->TrackingImpression);
            FUZZ_CHECK(OnTheWeb(block->TrackingClick), "{}", block->TrackingClick);
        }
        for (const auto& clip : app->ClipVideos) {
            FUZZ_CHECK(clip, "an empty clip entry");
            for (const std::string* name : {&clip->Video, &clip->Frame})
                FUZZ_CHECK(name->empty() || (IsPlainFileName(*name) && StaysInFolder(*name)),
                           "media name {}", *name);
        }
    }
    return 0;
}
