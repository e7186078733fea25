/*
 * Getters ask the remote-configuration service on each call and cache nothing here. The two change
 * streams take another path: they filter the parameters fetched by the Firebase service by key and
 * unwrap the value. Bootstrap calls Initialize and then Fetch, whose results reach those streams.
 * The stage order is the one value that needs parsing, from bracketed text to integers.
 */
#include "orvenna/game-framework/GFRemoteConfigService.h"

#include "engine/core/Parse.h"
#include "engine/reactive/ObservableOperators.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/firebase/FirebaseRemoteConfigService.h"
#include "orvenna/game-analytics/GameAnalyticsService.h"
#include "orvenna/game-framework/RequireService.h"
#include "orvenna/remote-config/RemoteConfigService.h"
#include "orvenna/remote-config/RemoteConfigSettings.h"

namespace Orvenna::GameFramework {
namespace {

using Keys = RemoteConfig::RemoteConfigSettings::OVCore::Keys;
using AppKeys = RemoteConfig::RemoteConfigSettings::App::Keys;
using Parameter = std::shared_ptr<const Firebase::RemoteConfig::FirebaseRemoteConfigParameter>;

RemoteConfig::RemoteConfigService& Config() {
    return RequireService<RemoteConfig::RemoteConfigService>();
}

Engine::Observable<Parameter> Fetched() {
    return RequireService<Firebase::RemoteConfig::FirebaseRemoteConfigService>()
        .OnFetchedAsObservable();
}

}  // namespace

int GFRemoteConfigService::GetInterstitialIntervalSec() {
    return Config().GetInt(Keys::AdInterval);
}
int GFRemoteConfigService::GetInterstitialIntervalSecAfterRewarded() {
    return Config().GetInt(Keys::AdIntervalRV);
}
bool GFRemoteConfigService::IsBlockOfflinePlay() {
    return Config().GetBool(Keys::BlockOffline);
}
std::string GFRemoteConfigService::GetAppMinVersion() {
    // The same key constant filters OnAppMinVersionChangedAsObservable, so the getter and the
    // stream follow one parameter.
    return Config().GetString(AppMinVersionKey);
}
int GFRemoteConfigService::GetFirebaseABTestId() {
    return Config().GetInt(Keys::FBAbTestId);
}
bool GFRemoteConfigService::GetRemoteDataFlag() {
    return Config().GetBool(Keys::GARemoteFlag);
}
bool GFRemoteConfigService::GetTestBool() {
    return Config().GetBool(AppKeys::TestBool);
}
int GFRemoteConfigService::GetTestInt() {
    return Config().GetInt(AppKeys::TestInt);
}
std::string GFRemoteConfigService::GetTestString() {
    return Config().GetString(AppKeys::TestString);
}

std::vector<int> GFRemoteConfigService::GetStageOrderList() {
    return ParseStageOrder(Config().GetString(AppKeys::StageOrder));
}

std::vector<int> GFRemoteConfigService::ParseStageOrder(const std::string& text) {
    // Guards the unsigned size() - 2 below, which would wrap around for a shorter text. "[]"
    // passes this test but leaves one empty piece, so it ends in a FormatException and not in an
    // empty list.
    if (text.size() < 2) {
        throw Engine::ArgumentOutOfRangeException(
            "The stage order '" + text + "' is too short to drop its first and last characters.");
    }
    const std::string inner = text.substr(1, text.size() - 2);
    std::vector<int> order;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = inner.find(',', start);
        // For "[3,12]" the inner text is "3,12": the comma at 1 gives "3" and moves start to 2,
        // then find returns npos and substr cuts the oversized count down to the remaining "12".
        // Parsing comes before the break so that this last piece is kept.
        order.push_back(Engine::Parse::Int32(inner.substr(start, comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return order;
}

std::string GFRemoteConfigService::GetGameanalyticsABTestId() {
    // This id comes from the GameAnalytics service, while GetFirebaseABTestId reads a
    // remote-configuration key.
    return RequireService<GameAnalytics::GameAnalyticsRemoteConfigService>().GetABTestId();
}

void GFRemoteConfigService::Initialize() {
    Config().Initialize();
}

void GFRemoteConfigService::Fetch() {
    // The caller does not wait, and a failed fetch goes to the unobserved-exception report instead
    // of to the caller.
    RequireService<Firebase::RemoteConfig::FirebaseRemoteConfigService>().FetchAsync().Forget();
}

Engine::Observable<std::string> GFRemoteConfigService::OnAppMinVersionChangedAsObservable() {
    return Fetched()
        .Where([](const Parameter& p) { return p->Key() == AppMinVersionKey; })
        .Select([](const Parameter& p) { return p->Value().StringValue(); });
}

Engine::Observable<int> GFRemoteConfigService::OnABTestIdChangedAsObservable() {
    return Fetched()
        .Where([](const Parameter& p) { return p->Key() == Keys::FBAbTestId; })
        .Select([](const Parameter& p) { return static_cast<int>(p->Value().LongValue()); });
}

}  // namespace Orvenna::GameFramework
