#pragma once

#include <string>
#include <vector>

#include "engine/reactive/Observable.h"
#include "orvenna/base/Service.h"

namespace Orvenna::GameFramework {

// Typed reads of the configuration values the framework and the game use, each under its fixed
// key; where a value comes from is the remote-configuration service's choice. An unknown key
// throws that service's exception.
class GFRemoteConfigService : public Base::Service::SceneObjectService<GFRemoteConfigService> {
public:
    static constexpr const char* AppMinVersionKey = "MinVersionAnd";

    int GetInterstitialIntervalSec();
    int GetInterstitialIntervalSecAfterRewarded();
    bool IsBlockOfflinePlay();
    std::string GetAppMinVersion();
    int GetFirebaseABTestId();
    bool GetRemoteDataFlag();
    bool GetTestBool();
    int GetTestInt();
    std::string GetTestString();
    // "[1,2,3]": the first and last characters dropped, whatever they are, and the rest split at
    // every ','. An empty piece or one that is not a decimal integer throws FormatException, a
    // number beyond 32 bits OverflowException, a text of fewer than two characters
    // ArgumentOutOfRangeException.
    std::vector<int> GetStageOrderList();
    static std::vector<int> ParseStageOrder(const std::string& text);
    // Empty while the back-end has none.
    std::string GetGameanalyticsABTestId();

    // Once, at bootstrap: the remote-configuration service, then the one remote fetch of the run
    // (not awaited).
    void Initialize();
    void Fetch();

    // The fetched values as the back-end delivered them (not local overrides), replayed to late
    // subscribers.
    Engine::Observable<std::string> OnAppMinVersionChangedAsObservable();
    // A value that is not a whole number reaches the subscriber as an error.
    Engine::Observable<int> OnABTestIdChangedAsObservable();
};

}  // namespace Orvenna::GameFramework
