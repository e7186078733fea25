#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "orvenna/remote-config/ConfigSources.h"
#include "orvenna/remote-config/RemoteConfigSettings.h"

namespace Orvenna::RemoteConfig {

// Every configuration value by key: its local override first, then its remote back-end when the
// key may use one, then its default. Tables keep insertion order: framework keys, then game keys.
// An override or remote text that does not parse as the key's type is a warning and the default.
class ConfigRepository {
public:
    template <class V>
    using Table = RemoteConfigSettings::Table<V>;

    ConfigRepository();
    // Loads the "Common", "OVCore" and "App" groups; a key in two groups is an
    // InvalidOperationException.
    void Initialize();

    bool GetBool(const std::string& key);
    int GetInt(const std::string& key);
    std::string GetString(const std::string& key);
    // OVRemoteConfigException for a key without a default, and then nothing is written.
    void SetBool(const std::string& key, bool value);
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    void RemoveLocalEntry(const std::string& key);
    void RemoveLocalEntries();

    RemoteType GetRemoteTypeByKey(const std::string& key) const;
    IConfigReader& GetRemoteConfigReaderByRemoteType(RemoteType type);
    bool TryGetDefaultValue(const std::string& key, std::any& value) const;
    std::vector<std::string> Keys() const;
    std::vector<std::string> LocalEntryKeys() const;
    bool UseRemoteData = true;

    const Table<std::any>& DefaultParams() const { return defaultParams_; }
    const Table<RemoteType>& RemoteTypes() const { return remoteTypes_; }
    const Table<bool>& UseRemoteFlags() const { return useRemoteFlags_; }

private:
    const std::any& DefaultOf(const std::string& key) const;
    template <class T, class Read>
    T ReadWithDefault(const std::string& key, T defaultValue, Read read);

    FirebaseRemoteConfigReader firebaseReader_;
    GameAnalyticsRemoteConfigReader gameAnalyticsReader_;
    LocalConfigRepository localConfigRepository_;
    Table<std::any> defaultParams_;
    Table<RemoteType> remoteTypes_;
    Table<bool> useRemoteFlags_;
    RemoteConfigSettings::Group packageTables_;
    RemoteConfigSettings::Group appTables_;
};

}  // namespace Orvenna::RemoteConfig
