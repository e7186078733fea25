#pragma once

#include <any>
#include <memory>
#include <string>

#include "engine/async/Task.h"
#include "engine/reactive/ReplaySubject.h"
#include "orvenna/base/Service.h"
#include "platform/FirebaseSdk.h"

namespace Orvenna::Firebase::RemoteConfig {

// One fetched parameter: its key and the SDK's value.
class FirebaseRemoteConfigParameter {
public:
    FirebaseRemoteConfigParameter(std::string key, Platform::RemoteConfigValue value)
        : key_(std::move(key)), value_(std::move(value)) {}
    const std::string& Key() const { return key_; }
    const Platform::RemoteConfigValue& Value() const { return value_; }

private:
    std::string key_;
    Platform::RemoteConfigValue value_;
};

// The remote-configuration back-end over Firebase. Reads answer the remote value once a fetch
// was fetched and activated and the key exists, otherwise the caller's default; each read is
// logged. A default is a bool, an int or a text (or a text that converts: "true", "30").
class FirebaseRemoteConfigService
    : public Base::Service::SceneObjectService<FirebaseRemoteConfigService> {
public:
    static inline bool UseRemoteDataDefault = true;

    FirebaseRemoteConfigService();
    ~FirebaseRemoteConfigService() override;

    void Initialize();
    // Fetches, activates and publishes every key; false when the fetch failed or remote data
    // is off. A failed activation fails the task.
    Engine::Task<bool> FetchAsync();
    Engine::Task<bool> Fetch();
    Engine::Task<> ActivateFetchedAsync();
    void ActiveFetched();
    bool IsFetchedAndActivated() const { return isFetched_ && isActivated_; }
    bool ExistKey(const std::string& key) const;
    bool IsRemoteDataReady(const std::string& key) const;

    bool GetBool(const std::string& key, const std::any& defaultValue);
    int GetInt(const std::string& key, const std::any& defaultValue);
    double GetDouble(const std::string& key, const std::any& defaultValue);
    std::string GetString(const std::string& key, const std::any& defaultValue);

    Engine::Observable<std::shared_ptr<const FirebaseRemoteConfigParameter>> OnFetchedAsObservable()
        const {
        return onFetched_.AsObservable();
    }

    bool UseRemoteData = true;

protected:
    void Awake() override { Initialize(); }

private:
    std::unique_ptr<Platform::FirebaseRemoteConfig> sdk_;
    Engine::ReplaySubject<std::shared_ptr<const FirebaseRemoteConfigParameter>> onFetched_;
    bool isInitialized_ = false;
    bool isFetched_ = false;
    bool isActivated_ = false;
};

// The platform's general conversion of a boxed default: bool, int, double or text.
bool ToBool(const std::any& value);
int ToInt(const std::any& value);
double ToDouble(const std::any& value);
std::string ToText(const std::any& value);

}  // namespace Orvenna::Firebase::RemoteConfig
