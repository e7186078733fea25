#include "platform/FirebaseSdk.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Log.h"
#include "engine/core/Parse.h"
#include "platform/RunPlatform.h"
#include "platform/StandInFaults.h"

namespace Platform {

namespace {
constexpr std::string_view kSdk = "firebase";

// Whole-number texts read as numbers, the rest as 0 or false, like the SDK's accessors.
template <class T, class F>
T ParseOr(const std::string& text, F parse, T fallback) {
    T value{};
    // What parse wrote counts only when it reports success, so text such as "abc" makes LongValue
    // 0.
    return parse(text, value) ? value : fallback;
}
}  // namespace

bool RemoteConfigValue::BooleanValue() const {
    return ParseOr<bool>(data, Engine::Parse::TryBool, false);
}
std::int64_t RemoteConfigValue::LongValue() const {
    return ParseOr<std::int64_t>(data, Engine::Parse::TryInt64, 0);
}
double RemoteConfigValue::DoubleValue() const {
    return ParseOr<double>(data, Engine::Parse::TryDouble, 0.0);
}

void DesktopFirebaseAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    RunServiceLog().Write(kSdk, "SetAnalyticsCollectionEnabled", {enabled});
}
void DesktopFirebaseAnalytics::LogEvent(const std::string& name) {
    RunServiceLog().Write(kSdk, "LogEvent", {name});
}
void DesktopFirebaseAnalytics::LogEvent(const std::string& name, const std::string& parameter,
                                        const std::string& value) {
    RunServiceLog().Write(kSdk, "LogEvent", {name, parameter, value});
}
void DesktopFirebaseAnalytics::LogEvent(const std::string& name, const std::string& parameter,
                                        std::int32_t value) {
    RunServiceLog().Write(kSdk, "LogEvent", {name, parameter, value});
}
void DesktopFirebaseAnalytics::LogScreenView(const std::string& parameter,
                                             const std::string& value) {
    // A screen view is an ordinary event with a fixed name, so the log shows it as LogEvent.
    RunServiceLog().Write(kSdk, "LogEvent", {"screen_view", parameter, value});
}

void DesktopFirebaseMessaging::Subscribe(std::function<void(const std::string&)> tokenReceived,
                                         std::function<void()> messageReceived) {
    // Checked before the log write, so a failed start leaves no line and schedules no token.
    if (RunStandInFaults().messagingStart) {
        throw TypeInitializationException("The messaging SDK is not available on this device.");
    }
    RunServiceLog().Write(kSdk, "MessagingSubscribe");
    (void)messageReceived;
    // The handler is moved into the callback because it runs after this call has returned.
    Later([tokenReceived = std::move(tokenReceived)] {
        tokenReceived("desktop-" + RunDevice().DeviceId());
    });
}

std::vector<std::pair<std::string, std::string>> ReadRemoteSection(const std::string& section) {
    std::vector<std::pair<std::string, std::string>> values;
    const auto file = RunDevice().DataDir() / "remote.json";
    std::ifstream in(file);
    if (!in) return values;
    std::stringstream text;
    text << in.rdbuf();
    try {
        const auto root = nlohmann::ordered_json::parse(text.str());
        if (!root.is_object() || !root.contains(section)) return values;
        const auto& object = root.at(section);
        // Thrown to reach the catch below, so a section of the wrong kind gets the same warning as
        // text that does not parse.
        if (!object.is_object()) throw std::invalid_argument("\"" + section + "\" is no object");
        for (const auto& [key, value] : object.items()) {
            // Strings go in without their JSON quotes and other values as JSON text, so 5 becomes
            // "5" and true becomes "true", ready for the RemoteConfigValue accessors to parse.
            values.emplace_back(key, value.is_string() ? value.get<std::string>() : value.dump());
        }
    } catch (const std::exception& error) {
        Engine::Log::Warning("{}: {}; no remote values.", file.string(), error.what());
        values.clear();
    }
    return values;
}

Engine::Task<bool> DesktopFirebaseRemoteConfig::FetchAsync() {
    RunServiceLog().Write(kSdk, "FetchAsync");
    Engine::TaskCompletionSource<bool> done;
    const bool fail = RunStandInFaults().remoteConfigFetch;
    // A failed fetch keeps the previously fetched values, and the task yields false rather than an
    // exception. A missing or damaged file still counts as a success, with no values.
    if (!fail) fetched_ = ReadRemoteSection("firebase");
    Later([done, fail]() mutable { done.TrySetResult(!fail); });
    return done.GetTask();
}

Engine::Task<> DesktopFirebaseRemoteConfig::ActivateAsync() {
    RunServiceLog().Write(kSdk, "ActivateAsync");
    Engine::TaskCompletionSource<void> done;
    if (RunStandInFaults().remoteConfigActivate) {
        Later([done]() mutable {
            done.TrySetException(
                std::make_exception_ptr(Engine::IOException("The activation failed.")));
        });
    } else {
        // Copied at once, so the new values can be read before the task completes.
        active_ = fetched_;
        Later([done]() mutable { done.TrySetResult(); });
    }
    return done.GetTask();
}

std::vector<std::string> DesktopFirebaseRemoteConfig::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(active_.size());
    for (const auto& entry : active_) keys.push_back(entry.first);
    return keys;
}

std::optional<RemoteConfigValue> DesktopFirebaseRemoteConfig::GetValue(
    const std::string& key) const {
    for (const auto& [name, value] : active_) {
        if (name == key) return RemoteConfigValue{value};
    }
    return std::nullopt;
}

}  // namespace Platform
