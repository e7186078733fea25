#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Platform {

// What the launcher knows before the device is made; empty fields take the defaults below.
struct DeviceOptions {
    // Default: $XDG_DATA_HOME/rovlet, else ~/.local/share/rovlet.
    std::filesystem::path dataDir;
    // Override the locale's, as "de" and "AT"; any case.
    std::string language;
    std::string country;
    std::string appVersion = "1.0.0";
};

// The phone this desktop plays: its data folder, identifiers, locale and names. Everything is
// read or made in the constructor; the accessors are cheap.
class Device {
public:
    static constexpr std::string_view kDeviceIdFile = "device-id";
    static constexpr std::string_view kAdvertisingIdFile = "advertising-id";

    // Creates the data folder if missing, and the identifier files, mode 0600, the first time.
    // Throws Engine::IOException naming the path when the folder or a file cannot be made, and
    // Engine::ArgumentException for a language or country override that is not a code.
    explicit Device(DeviceOptions options = {});

    const std::filesystem::path& DataDir() const { return dataDir_; }
    // Random, made once per data folder: 36 characters, "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx".
    const std::string& DeviceId() const { return deviceId_; }
    // The advertising identifier's stand-in: like DeviceId, stable per data folder, but its own.
    const std::string& AdvertisingId() const { return advertisingId_; }
    // ISO 639 lower case ("de"), from the override, LC_ALL or LANG; "en" without any.
    const std::string& Language() const { return language_; }
    // ISO 3166 upper case ("AT") or a UN M.49 region ("419"); "US" without any.
    const std::string& Country() const { return country_; }
    const std::string& AppVersion() const { return appVersion_; }
    // The kernel's name and release, "Linux 6.1.0-18-amd64".
    const std::string& OsVersion() const { return osVersion_; }
    // The machine's product name when the firmware gives one, else "Linux desktop".
    const std::string& Model() const { return model_; }

    static std::filesystem::path DefaultDataDir();
    // Where what can be made again is kept: $XDG_CACHE_HOME/rovlet, else ~/.cache/rovlet; empty
    // with no home folder.
    static std::filesystem::path DefaultCacheDir();

    struct Locale {
        std::string language;  // empty when none could be read
        std::string country;
    };
    // Reads "de_AT.UTF-8@euro" as de and AT; "C", "POSIX" and other odd values as nothing.
    static Locale ParseLocale(std::string_view value);

private:
    std::filesystem::path dataDir_;
    std::string deviceId_;
    std::string advertisingId_;
    std::string language_;
    std::string country_;
    std::string appVersion_;
    std::string osVersion_;
    std::string model_;
};

}  // namespace Platform
