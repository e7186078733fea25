#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Exception.h"

namespace Platform {

// Firebase Analytics. The desktop records each call as a "firebase" line.
class FirebaseAnalytics {
public:
    virtual ~FirebaseAnalytics() = default;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const std::string& parameter,
                          const std::string& value) = 0;
    virtual void LogEvent(const std::string& name, const std::string& parameter,
                          std::int32_t value) = 0;
    // The screen-view event with one text parameter.
    virtual void LogScreenView(const std::string& parameter, const std::string& value) = 0;
};

// Firebase Cloud Messaging: the token and message events.
class FirebaseMessaging {
public:
    virtual ~FirebaseMessaging() = default;
    // Adds the two handlers. Throws TypeInitializationException when the SDK cannot start.
    virtual void Subscribe(std::function<void(const std::string& token)> tokenReceived,
                           std::function<void()> messageReceived) = 0;
};

// One value of the remote configuration as the SDK keeps it: its raw text.
struct RemoteConfigValue {
    std::string data;
    bool BooleanValue() const;
    std::int64_t LongValue() const;
    double DoubleValue() const;
    const std::string& StringValue() const { return data; }
};

// Firebase Remote Config: fetch, activate, read.
class FirebaseRemoteConfig {
public:
    virtual ~FirebaseRemoteConfig() = default;
    // Completes on a later frame: true when the fetch succeeded.
    virtual Engine::Task<bool> FetchAsync() = 0;
    // Makes the fetched values current; fails with an IOException when activation fails.
    virtual Engine::Task<> ActivateAsync() = 0;
    // The current keys, in the SDK's order.
    virtual std::vector<std::string> Keys() const = 0;
    virtual std::optional<RemoteConfigValue> GetValue(const std::string& key) const = 0;
};

// An SDK whose classes cannot start on this device.
using SystemException = Engine::SystemException;
ENGINE_DECLARE_EXCEPTION(TypeInitializationException, SystemException,
                         "The type initializer threw an exception.");

// The desktop's: nothing is sent. Remote values come from the "firebase" object of remote.json
// in the data folder, read at each fetch; no file means an empty configuration.
class DesktopFirebaseAnalytics final : public FirebaseAnalytics {
public:
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::string& parameter,
                  const std::string& value) override;
    void LogEvent(const std::string& name, const std::string& parameter,
                  std::int32_t value) override;
    void LogScreenView(const std::string& parameter, const std::string& value) override;
};

class DesktopFirebaseMessaging final : public FirebaseMessaging {
public:
    // Delivers a made-up registration token on a later frame.
    void Subscribe(std::function<void(const std::string& token)> tokenReceived,
                   std::function<void()> messageReceived) override;
};

class DesktopFirebaseRemoteConfig final : public FirebaseRemoteConfig {
public:
    Engine::Task<bool> FetchAsync() override;
    Engine::Task<> ActivateAsync() override;
    std::vector<std::string> Keys() const override;
    std::optional<RemoteConfigValue> GetValue(const std::string& key) const override;

private:
    std::vector<std::pair<std::string, std::string>> fetched_;
    std::vector<std::pair<std::string, std::string>> active_;
};

// Reads one section of remote.json in the run's data folder as key and text pairs, in file
// order. A missing file gives none; a damaged one gives none and a warning naming it.
std::vector<std::pair<std::string, std::string>> ReadRemoteSection(const std::string& section);

}  // namespace Platform
