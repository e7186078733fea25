#pragma once

#include <string>

namespace Engine {
class TitleSettings;
}

namespace Platform {

class Device;
class ServiceLog;

// The application's own facts, as a phone's package manager gives them: versions and the store
// page. Values come from the device and the title settings "ApplicationSettings":
//   internalVersion (build number digits, default "1"), storeUrl (default on the store.example
//   host). Each call is one "application" line of the service log.
class ApplicationPlugin {
public:
    ApplicationPlugin(const Device& device, const Engine::TitleSettings& settings, ServiceLog& log);

    std::string GetCurrentExternalVersion();
    std::string GetCurrentInternalVersion();
    std::string GetApplicationStoreUrl();

private:
    const Device& device_;
    const Engine::TitleSettings& settings_;
    ServiceLog& log_;
};

}  // namespace Platform
