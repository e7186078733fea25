#pragma once

#include <string>
#include <string_view>

namespace Platform {

class Device;
class ServiceLog;

// What a phone's system tells about itself. Each call is one "device" line of the service log.
class DevicePlugin {
public:
    DevicePlugin(const Device& device, ServiceLog& log);

    // The kernel release's leading "major.minor" ("6.1"), so that it reads as a decimal number
    // the way a phone's system version does; "0" when the release has no digits.
    std::string GetOSVersion();
    // The device identifier: the same for this data folder across runs.
    std::string GetUUID();
    // Whether another application is installed. The desktop has no such apps: always false.
    bool IsInstalled(std::string_view packageName);

    static std::string MajorMinor(std::string_view osVersion);

private:
    const Device& device_;
    ServiceLog& log_;
};

}  // namespace Platform
