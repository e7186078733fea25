/*
 * Answers questions about the phone from the Device it was handed, writing a service-log line
 * before each answer; both objects are held by reference and must outlive the plugin.
 */
#include "platform/DevicePlugin.h"

#include <cctype>

#include "platform/Device.h"
#include "platform/ServiceLog.h"

namespace Platform {

namespace {
constexpr std::string_view kSdk = "device";
bool IsDigit(char c) {
    // isdigit is undefined for negative values, which a plain char may hold.
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}
}  // namespace

DevicePlugin::DevicePlugin(const Device& device, ServiceLog& log) : device_(device), log_(log) {}

// Takes the first run of digits and adds a second one only if a dot and a digit follow: "Linux
// 6.1.0-18-amd64" gives "6.1", and "Linux 6-rc" gives "6".
std::string DevicePlugin::MajorMinor(std::string_view osVersion) {
    std::size_t start = 0;
    while (start < osVersion.size() && !IsDigit(osVersion[start])) ++start;
    std::size_t end = start;
    while (end < osVersion.size() && IsDigit(osVersion[end])) ++end;
    if (end == start) return "0";
    if (end + 1 < osVersion.size() && osVersion[end] == '.' && IsDigit(osVersion[end + 1])) {
        ++end;
        while (end < osVersion.size() && IsDigit(osVersion[end])) ++end;
    }
    return std::string(osVersion.substr(start, end - start));
}

std::string DevicePlugin::GetOSVersion() {
    log_.Write(kSdk, "GetOSVersion");
    return MajorMinor(device_.OsVersion());
}

std::string DevicePlugin::GetUUID() {
    log_.Write(kSdk, "GetUUID");
    return device_.DeviceId();
}

bool DevicePlugin::IsInstalled(std::string_view packageName) {
    log_.Write(kSdk, "IsInstalled", {packageName});
    return false;
}

}  // namespace Platform
