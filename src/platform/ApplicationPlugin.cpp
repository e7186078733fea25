/*
 * Logs each question and then answers it, the external version from the device and the internal
 * version and store address from the title settings.
 */
#include "platform/ApplicationPlugin.h"

#include "engine/core/TitleSettings.h"
#include "platform/Device.h"
#include "platform/ServiceLog.h"

namespace Platform {

namespace {
constexpr std::string_view kSdk = "application";
constexpr std::string_view kSettings = "ApplicationSettings";
}  // namespace

// Only references are kept, so the device, the settings and the log must outlive the plugin.
ApplicationPlugin::ApplicationPlugin(const Device& device, const Engine::TitleSettings& settings,
                                     ServiceLog& log)
    : device_(device), settings_(settings), log_(log) {}

std::string ApplicationPlugin::GetCurrentExternalVersion() {
    log_.Write(kSdk, "GetCurrentExternalVersion");
    return device_.AppVersion();
}

std::string ApplicationPlugin::GetCurrentInternalVersion() {
    log_.Write(kSdk, "GetCurrentInternalVersion");
    // Looked up again on each call and returned as text, not as a number.
    return settings_.GetString(kSettings, "internalVersion", "1");
}

std::string ApplicationPlugin::GetApplicationStoreUrl() {
    log_.Write(kSdk, "GetApplicationStoreUrl");
    return settings_.GetString(kSettings, "storeUrl", "https://store.example/apps/rovlet");
}

}  // namespace Platform
