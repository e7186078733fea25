#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Orvenna::HouseAds {

// The house-ads settings file: the promoted apps, each with its store and tracking addresses and
// its clips. Only the Android block's addresses are used; the iOS block adds its url scheme to
// the installed-app test.
class HouseAdsInfo {
public:
    class AdsInfo {
    public:
        struct PlatformBase {
            std::string StoreURL;
            std::string TrackingImpression;
            std::string TrackingClick;
        };
        struct IOSInfo : PlatformBase {
            std::string UrlScheme;
        };
        struct AndroidInfo : PlatformBase {
            std::string PackageName;
        };
        struct PlatformInfo {
            IOSInfo IOS;
            AndroidInfo Android;
        };
        struct ClipVideoInfo {
            std::string Video;
            std::string Frame;
        };

        std::string AppID;
        std::string AppName;
        PlatformInfo Platform;
        int Weight = 0;
        std::vector<std::shared_ptr<const ClipVideoInfo>> ClipVideos;
        std::string CampaignID;

        const std::string& GetStoreURL() const { return Platform.Android.StoreURL; }
        const std::string& GetTrackingImpression() const {
            return Platform.Android.TrackingImpression;
        }
        const std::string& GetTrackingClick() const { return Platform.Android.TrackingClick; }
        // The device service's answer for this app's package name (and url scheme).
        bool IsInstalled() const;
    };

    std::vector<std::shared_ptr<const AdsInfo>> Ads;

    // Parses the settings file. ArgumentException, naming the field, for text that is not JSON
    // or has a field of the wrong type. An app whose folder name, or a clip whose file names, are
    // not plain file names (and so could leave the app's folder) are dropped with a warning, as
    // are tracking addresses that are not http or https.
    static HouseAdsInfo Parse(std::string_view text, std::string_view source);
};

// A plain file name: letters, digits, '.', '_' and '-', not starting with '.'.
bool IsPlainFileName(std::string_view name);
// An http or https address without control characters or blanks.
bool IsWebAddress(std::string_view url);

}  // namespace Orvenna::HouseAds
