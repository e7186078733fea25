#pragma once

#include <string>

#include "orvenna/base/OVException.h"

namespace Orvenna::RemoteConfig {

// A source that answers typed reads, with the caller's default for what it lacks.
class IConfigReader {
public:
    virtual ~IConfigReader() = default;
    virtual bool GetBool(const std::string& key, bool defaultValue) = 0;
    virtual int GetInt(const std::string& key, int defaultValue) = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue) = 0;
};

class IConfigWriter {
public:
    virtual ~IConfigWriter() = default;
    virtual void SetBool(const std::string& key, bool value) = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
};

// The overrides a tester writes on the device: one text per key in the preference store under
// "Orvenna.RemoteConfig.Local." + key; booleans as "True"/"False", integers in decimal.
class LocalConfigRepository final : public IConfigReader, public IConfigWriter {
public:
    static constexpr const char* KeyPrefix = "Orvenna.RemoteConfig.Local.";
    static std::string ToPreferenceKey(const std::string& key) { return KeyPrefix + key; }

    // An empty override reads as the default; one that does not parse is a FormatException.
    bool GetBool(const std::string& key, bool defaultValue) override;
    int GetInt(const std::string& key, int defaultValue) override;
    // Any stored text, an empty one included.
    std::string GetString(const std::string& key, const std::string& defaultValue) override;
    void SetBool(const std::string& key, bool value) override;
    void SetInt(const std::string& key, int value) override;
    void SetString(const std::string& key, const std::string& value) override;
    void Remove(const std::string& key);
    bool HasKey(const std::string& key) const;
};

// The Firebase back-end's reads, through the locator at each call.
class FirebaseRemoteConfigReader final : public IConfigReader {
public:
    bool GetBool(const std::string& key, bool defaultValue) override;
    int GetInt(const std::string& key, int defaultValue) override;
    std::string GetString(const std::string& key, const std::string& defaultValue) override;
};

// The GameAnalytics back-end's reads, likewise.
class GameAnalyticsRemoteConfigReader final : public IConfigReader {
public:
    bool GetBool(const std::string& key, bool defaultValue) override;
    int GetInt(const std::string& key, int defaultValue) override;
    std::string GetString(const std::string& key, const std::string& defaultValue) override;
};

// A key that no table has.
class OVRemoteConfigException : public Base::OVException {
public:
    explicit OVRemoteConfigException(const std::string& key)
        : Base::OVException("Remote Config Key (" + key + ") does not exist.") {}
};

}  // namespace Orvenna::RemoteConfig
