/*
 * Resolves typed configuration values from a local override, a remote back-end or a built-in
 * default. Initialize must run first: it flattens the settings groups into three tables (defaults,
 * back-end types, remote flags), and until then every typed read or write throws for an unknown
 * key. A read takes the default, picks the source with GetRemoteTypeByKey and goes through
 * ReadWithDefault, which falls back when a text does not parse. Writes go only to the local
 * repository, so a written value takes precedence over the back-ends until it is removed.
 */
#include "orvenna/remote-config/ConfigRepository.h"

#include <algorithm>

#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "orvenna/firebase/FirebaseRemoteConfigService.h"
#include "orvenna/remote-config/LoggingExtensions.h"

namespace Orvenna::RemoteConfig {

namespace {
// Linear search in which the first match wins; null when the key is absent. The pointer leads into
// the table and is invalid once that table grows or is replaced.
template <class V>
const V* Find(const RemoteConfigSettings::Table<V>& table, const std::string& key) {
    for (const auto& [name, value] : table) {
        if (name == key) return &value;
    }
    return nullptr;
}

void Merge(const RemoteConfigSettings::Group& group, ConfigRepository::Table<std::any>& defaults,
           ConfigRepository::Table<RemoteType>& types, ConfigRepository::Table<bool>& flags) {
    // A group without defaults contributes nothing, not even its types or flags.
    if (!group.DefaultParameters) return;
    if (!group.RemoteTypes || !group.UseRemoteFlags) {
        throw Engine::InvalidOperationException(
            "A configuration group with defaults lacks its source or flag table.");
    }
    for (const auto& [key, value] : *group.DefaultParameters) {
        // The table grows during this loop, so a key repeated within one group is rejected as well
        // as one shared by two groups.
        if (Find(defaults, key)) {
            throw Engine::InvalidOperationException("The configuration key \"" + key +
                                                    "\" is in two groups.");
        }
        defaults.emplace_back(key, value);
    }
    for (const auto& [key, value] : *group.RemoteTypes) types.emplace_back(key, RemoteType(value));
    for (const auto& [key, value] : *group.UseRemoteFlags) flags.emplace_back(key, value);
}
}  // namespace

ConfigRepository::ConfigRepository() = default;

void ConfigRepository::Initialize() {
    // Built aside and moved in at the end, so a Merge that throws leaves the three lookup tables
    // as they were.
    Table<std::any> defaults;
    Table<RemoteType> types;
    Table<bool> flags;
    // Remote data counts as allowed unless the "Common" group says otherwise.
    UseRemoteData = true;
    if (const auto* common = RemoteConfigSettings::FindGroup("Common");
        common && common->UseRemoteData) {
        UseRemoteData = *common->UseRemoteData;
    }
    // A group that is missing or has no defaults leaves the stored one in place; on a first call
    // that is an empty group, which Merge skips.
    if (const auto* group = RemoteConfigSettings::FindGroup("OVCore");
        group && group->DefaultParameters) {
        packageTables_ = *group;
    }
    if (const auto* group = RemoteConfigSettings::FindGroup("App");
        group && group->DefaultParameters) {
        appTables_ = *group;
    }
    Merge(packageTables_, defaults, types, flags);
    Merge(appTables_, defaults, types, flags);
    defaultParams_ = std::move(defaults);
    remoteTypes_ = std::move(types);
    useRemoteFlags_ = std::move(flags);
}

const std::any& ConfigRepository::DefaultOf(const std::string& key) const {
    // The reference returned points into defaultParams_, so it must not be kept across Initialize.
    const std::any* value = Find(defaultParams_, key);
    if (!value) throw OVRemoteConfigException(key);
    return *value;
}

bool ConfigRepository::TryGetDefaultValue(const std::string& key, std::any& value) const {
    const std::any* found = Find(defaultParams_, key);
    if (found) value = *found;
    return found != nullptr;
}

RemoteType ConfigRepository::GetRemoteTypeByKey(const std::string& key) const {
    // An override wins over everything. Otherwise the global switch, the key's flag and a type
    // entry are all needed: with the flag true and type Firebase but UseRemoteData false, the
    // result is Local.
    if (localConfigRepository_.HasKey(key)) return RemoteType::Local;
    const bool* useRemote = Find(useRemoteFlags_, key);
    if (UseRemoteData && useRemote && *useRemote) {
        if (const RemoteType* type = Find(remoteTypes_, key)) return *type;
    }
    // Local also serves keys without an override, because the local repository then returns the
    // default it is handed.
    return RemoteType::Local;
}

IConfigReader& ConfigRepository::GetRemoteConfigReaderByRemoteType(RemoteType type) {
    switch (type) {
        case RemoteType::GameAnalytics: return gameAnalyticsReader_;
        case RemoteType::Firebase: return firebaseReader_;
        default: return localConfigRepository_;
    }
}

template <class T, class Read>
T ConfigRepository::ReadWithDefault(const std::string& key, T defaultValue, Read read) {
    // With an override "abc" on an integer key whose default is 5, the source is Local, the parse
    // throws FormatException, a warning is logged and 5 is returned. Exceptions other than the two
    // caught here reach the caller.
    const RemoteType source = GetRemoteTypeByKey(key);
    IConfigReader& reader = GetRemoteConfigReaderByRemoteType(source);
    try {
        return read(reader, defaultValue, source);
    } catch (const Engine::FormatException& error) {
        Engine::Log::Warning(
            "The configuration value of \"{}\" does not parse ({}); its default "
            "applies.",
            key, Engine::MessageOf(error));
    } catch (const Engine::OverflowException& error) {
        Engine::Log::Warning(
            "The configuration value of \"{}\" is out of range ({}); its "
            "default applies.",
            key, Engine::MessageOf(error));
    }
    return defaultValue;
}

bool ConfigRepository::GetBool(const std::string& key) {
    // Fetched before any source is asked, so an unknown key throws even if an override is stored
    // for it. The conversion also lies outside ReadWithDefault's try, so its failure is not
    // replaced by a fallback.
    const bool defaultValue = Firebase::RemoteConfig::ToBool(DefaultOf(key));
    return ReadWithDefault(
        key, defaultValue, [&key](IConfigReader& reader, bool fallback, RemoteType source) {
            return LoggingExtensions::GetBoolWithLogging(reader, key, fallback, source);
        });
}

int ConfigRepository::GetInt(const std::string& key) {
    const int defaultValue = Firebase::RemoteConfig::ToInt(DefaultOf(key));
    return ReadWithDefault(
        key, defaultValue, [&key](IConfigReader& reader, int fallback, RemoteType source) {
            return LoggingExtensions::GetIntWithLogging(reader, key, fallback, source);
        });
}

std::string ConfigRepository::GetString(const std::string& key) {
    const std::string defaultValue = Firebase::RemoteConfig::ToText(DefaultOf(key));
    return ReadWithDefault(
        key, defaultValue,
        [&key](IConfigReader& reader, const std::string& fallback, RemoteType source) {
            return LoggingExtensions::GetStringWithLogging(reader, key, fallback, source);
        });
}

void ConfigRepository::SetBool(const std::string& key, bool value) {
    // Called only for its exception: an unknown key must throw before anything is written.
    DefaultOf(key);
    LoggingExtensions::SetBoolWithLogging(localConfigRepository_, key, value);
}
void ConfigRepository::SetInt(const std::string& key, int value) {
    DefaultOf(key);
    LoggingExtensions::SetIntWithLogging(localConfigRepository_, key, value);
}
void ConfigRepository::SetString(const std::string& key, const std::string& value) {
    DefaultOf(key);
    LoggingExtensions::SetStringWithLogging(localConfigRepository_, key, value);
}
void ConfigRepository::RemoveLocalEntry(const std::string& key) {
    DefaultOf(key);
    localConfigRepository_.Remove(key);
}
void ConfigRepository::RemoveLocalEntries() {
    // Walks the known keys only; an override stored under a key that is no longer in the tables
    // stays.
    for (const auto& entry : defaultParams_) localConfigRepository_.Remove(entry.first);
}

std::vector<std::string> ConfigRepository::Keys() const {
    std::vector<std::string> keys;
    for (const auto& entry : defaultParams_) keys.push_back(entry.first);
    return keys;
}

std::vector<std::string> ConfigRepository::LocalEntryKeys() const {
    std::vector<std::string> keys;
    // Follows the order of the defaults table and omits stored overrides whose key has no default.
    for (const auto& entry : defaultParams_) {
        if (localConfigRepository_.HasKey(entry.first)) keys.push_back(entry.first);
    }
    return keys;
}

}  // namespace Orvenna::RemoteConfig
