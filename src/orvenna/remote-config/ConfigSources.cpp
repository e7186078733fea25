/*
 * Supplies the three sources that ConfigRepository reads from. The local one keeps each override
 * as text in the preference store and parses it on reading, while the Firebase and GameAnalytics
 * readers hold no state and forward each call to a service found through the locator. Parse errors
 * are not caught here; they travel up to the caller.
 */
#include "orvenna/remote-config/ConfigSources.h"

#include <fmt/format.h>

#include "engine/core/Parse.h"
#include "engine/scene/RunPreferences.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/firebase/FirebaseRemoteConfigService.h"
#include "orvenna/game-analytics/GameAnalyticsService.h"

namespace Orvenna::RemoteConfig {

using Base::Service::ServiceLocator;

namespace {
template <class S>
S& Backend() {
    // Looked up on every call, so readers can be constructed before the service exists; a read
    // made while it is missing throws.
    auto* service = ServiceLocator::Get<S>();
    if (!service) {
        throw Engine::InvalidOperationException("The remote-configuration back-end " +
                                                ServiceLocator::GetKey<S>() + " is missing.");
    }
    return *service;
}
using FirebaseBackend = Firebase::RemoteConfig::FirebaseRemoteConfigService;
using GameAnalyticsBackend = GameAnalytics::GameAnalyticsRemoteConfigService;
}  // namespace

bool LocalConfigRepository::GetBool(const std::string& key, bool defaultValue) {
    const std::string text = Engine::RunPreferences().GetString(ToPreferenceKey(key));
    // Empty text never reaches the parser, which would have no boolean to find in it.
    return text.empty() ? defaultValue : Engine::Parse::Bool(text);
}
int LocalConfigRepository::GetInt(const std::string& key, int defaultValue) {
    const std::string text = Engine::RunPreferences().GetString(ToPreferenceKey(key));
    // SetInt(key, 42) stores "42", which comes back here as 42; an empty text gives the default
    // instead.
    return text.empty() ? defaultValue : Engine::Parse::Int32(text);
}
std::string LocalConfigRepository::GetString(const std::string& key,
                                             const std::string& defaultValue) {
    // Asks for the key rather than testing for empty text, because an empty string is a valid
    // override here: after SetString(key, "") this returns "", while GetInt on the same key
    // returns its default.
    if (!HasKey(key)) return defaultValue;
    return Engine::RunPreferences().GetString(ToPreferenceKey(key));
}
void LocalConfigRepository::SetBool(const std::string& key, bool value) {
    // Stored as text through SetString, so one entry per key serves all three types and the write
    // is saved there.
    SetString(key, value ? "True" : "False");
}
void LocalConfigRepository::SetInt(const std::string& key, int value) {
    SetString(key, std::to_string(value));
}
void LocalConfigRepository::SetString(const std::string& key, const std::string& value) {
    Engine::RunPreferences().SetString(ToPreferenceKey(key), value);
    // Saved with each write, so an override does not wait for a later save.
    Engine::RunPreferences().Save();
}
void LocalConfigRepository::Remove(const std::string& key) {
    Engine::RunPreferences().DeleteKey(ToPreferenceKey(key));
}
bool LocalConfigRepository::HasKey(const std::string& key) const {
    // Put together on the stack: every read of a setting asks this, some of them every few
    // seconds.
    fmt::basic_memory_buffer<char, 128> name;
    // Must yield the same name as ToPreferenceKey, or overrides would be written but not found.
    // The prefix takes 27 of the 128 characters, leaving 101 for the key before the buffer moves
    // to the heap.
    name.append(std::string_view(KeyPrefix));
    name.append(key);
    // The buffer has no terminating zero, so the length is passed explicitly.
    return Engine::RunPreferences().HasKey(std::string_view(name.data(), name.size()));
}

bool FirebaseRemoteConfigReader::GetBool(const std::string& key, bool defaultValue) {
    // The default travels along with the key, and whatever the back-end throws passes through to
    // the caller.
    return Backend<FirebaseBackend>().GetBool(key, defaultValue);
}
int FirebaseRemoteConfigReader::GetInt(const std::string& key, int defaultValue) {
    return Backend<FirebaseBackend>().GetInt(key, defaultValue);
}
std::string FirebaseRemoteConfigReader::GetString(const std::string& key,
                                                  const std::string& defaultValue) {
    return Backend<FirebaseBackend>().GetString(key, defaultValue);
}

bool GameAnalyticsRemoteConfigReader::GetBool(const std::string& key, bool defaultValue) {
    return Backend<GameAnalyticsBackend>().GetBool(key, defaultValue);
}
int GameAnalyticsRemoteConfigReader::GetInt(const std::string& key, int defaultValue) {
    return Backend<GameAnalyticsBackend>().GetInt(key, defaultValue);
}
std::string GameAnalyticsRemoteConfigReader::GetString(const std::string& key,
                                                       const std::string& defaultValue) {
    return Backend<GameAnalyticsBackend>().GetString(key, defaultValue);
}

}  // namespace Orvenna::RemoteConfig
