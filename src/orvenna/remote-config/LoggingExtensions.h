#pragma once

#include <functional>
#include <string>

#include "orvenna/remote-config/ConfigSources.h"
#include "orvenna/remote-config/RemoteConfigSettings.h"

namespace Orvenna::RemoteConfig {

// The one path of every repository read and write, where a title may trace them. They write no
// log line: a read returns what the reader answered, a write runs its action.
class LoggingExtensions {
public:
    LoggingExtensions() = delete;

    static bool GetBoolWithLogging(IConfigReader& reader, const std::string& key, bool defaultValue,
                                   RemoteType source) {
        return ReturnWithLogging(reader.GetBool(key, defaultValue), key, defaultValue, source);
    }
    static int GetIntWithLogging(IConfigReader& reader, const std::string& key, int defaultValue,
                                 RemoteType source) {
        return ReturnWithLogging(reader.GetInt(key, defaultValue), key, defaultValue, source);
    }
    static std::string GetStringWithLogging(IConfigReader& reader, const std::string& key,
                                            const std::string& defaultValue, RemoteType source) {
        return ReturnWithLogging(reader.GetString(key, defaultValue), key, defaultValue, source);
    }
    static void SetBoolWithLogging(IConfigWriter& writer, const std::string& key, bool value) {
        WriteWithLogging(key, value, [&] { writer.SetBool(key, value); });
    }
    static void SetIntWithLogging(IConfigWriter& writer, const std::string& key, int value) {
        WriteWithLogging(key, value, [&] { writer.SetInt(key, value); });
    }
    static void SetStringWithLogging(IConfigWriter& writer, const std::string& key,
                                     const std::string& value) {
        WriteWithLogging(key, value, [&] { writer.SetString(key, value); });
    }

    template <class T>
    static T ReturnWithLogging(T value, const std::string& /*key*/, const T& /*defaultValue*/,
                               RemoteType /*source*/) {
        return value;
    }
    // Runs `action` when there is one.
    template <class T>
    static void WriteWithLogging(const std::string& /*key*/, const T& /*value*/,
                                 const std::function<void()>& action) {
        if (action) action();
    }
};

}  // namespace Orvenna::RemoteConfig
