/*
 * Gathers the facts about the machine: two lasting identifiers, language and country, system
 * version and model. The constructor does this in order, as the data folder must exist before the
 * identifier files can be read or made in it. New identifiers go through a temporary file, so
 * processes starting together settle on one value. The locale comes from the environment, then
 * from the options, then from defaults. An unusable data folder or option ends construction with
 * an exception, while an unknown locale, system or model only leads to a fallback.
 */
#include "platform/Device.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "engine/core/Exception.h"
#include "engine/core/Log.h"

namespace Platform {

namespace {

namespace fs = std::filesystem;

bool IsAlpha(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c); });
}

bool IsDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Goes through unsigned char because the C case functions are undefined for negative char values.
std::string Cased(std::string_view text, int (*convert)(int)) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(convert(static_cast<unsigned char>(c)));
    return out;
}

// Judges the shape alone: "en" and "fil" pass, "C" and "POSIX" do not.
bool IsLanguageCode(std::string_view code) {
    return (code.size() == 2 || code.size() == 3) && IsAlpha(code);
}

// Two letters such as "US", or three digits such as "419", a region's number.
bool IsCountryCode(std::string_view code) {
    return (code.size() == 2 && IsAlpha(code)) || (code.size() == 3 && IsDigits(code));
}

// The caller hands over errno as a value, since building the message could change it.
[[noreturn]] void ThrowIo(const fs::path& path, std::string_view what, int error) {
    throw Engine::IOException(fmt::format("{}: {}: {}", path.string(), what, std::strerror(error)));
}

std::string NewIdentifier() {
    std::array<unsigned char, 16> bytes{};
    std::size_t got = 0;
    // getrandom may be interrupted or return fewer bytes than asked, so the loop requests the rest
    // until all 16 are there.
    while (got < bytes.size()) {
        const ssize_t n = getrandom(bytes.data() + got, bytes.size() - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw Engine::SystemException("No random bytes for an identifier.");
        got += static_cast<std::size_t>(n);
    }
    // Only the marked bits change: 0xab in byte 6 becomes 0x4b, and 0xff in byte 8 becomes 0xbf.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Dashes after 4, 6, 8 and 10 bytes make groups of 8, 4, 4, 4 and 12 digits, 36 characters
        // in all, the layout IsIdentifier checks.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += fmt::format("{:02x}", bytes[i]);
    }
    return text;
}

// Accepts either letter case and does not look at the version or variant digits.
bool IsIdentifier(std::string_view text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

void WriteAll(int fd, const fs::path& path, std::string_view text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A result of 0 counts as a failure too, or the loop could spin without progress.
        if (n <= 0) ThrowIo(path, "cannot be written", errno);
        done += static_cast<std::size_t>(n);
    }
}

// Writes a fresh identifier to a private temporary file, then puts it in place: by link(), which
// never replaces a file another process made meanwhile, or by rename() over a damaged one.
std::string PlaceIdentifier(const fs::path& path, bool replace) {
    const std::string id = NewIdentifier();
    // The process id keeps two processes off the same temporary file. It lies beside the target
    // because neither link nor rename works across file systems.
    const fs::path temporary = path.string() + fmt::format(".{}.new", ::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) ThrowIo(temporary, "cannot be created", errno);
    try {
        ::fchmod(fd, 0600);
        WriteAll(fd, temporary, id + "\n");
        // Synced before it gets its final name, so that a crash does not leave that name on a
        // half-written file.
        if (::fsync(fd) != 0) ThrowIo(temporary, "cannot be synced", errno);
    } catch (...) {
        ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
    ::close(fd);
    const int placed = replace ? ::rename(temporary.c_str(), path.c_str())
                               : ::link(temporary.c_str(), path.c_str());
    // Saved now, as the unlink below may overwrite errno; after a rename the temporary name is
    // gone and that unlink just fails.
    const int error = errno;
    ::unlink(temporary.c_str());
    // Losing the race to link is no error: the empty result tells ReadOrMakeIdentifier to read the
    // winner's file.
    if (placed != 0 && !(error == EEXIST && !replace)) ThrowIo(path, "cannot be created", error);
    return placed == 0 ? id : std::string();
}

// The identifier kept in `path`, made the first time; one that is damaged is replaced.
std::string ReadOrMakeIdentifier(const fs::path& path) {
    // Another pass is needed only when a file appeared between the open and the link. Three such
    // passes mean it keeps coming and going.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // With O_NOFOLLOW a symbolic link in this place fails to open and ends in the exception
        // below.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0 && errno == ENOENT) {
            std::string made = PlaceIdentifier(path, false);
            if (!made.empty()) return made;
            continue;  // another process made it first: read that one
        }
        if (fd < 0) ThrowIo(path, "cannot be read", errno);
        struct stat info {};
        ::fstat(fd, &info);
        if ((info.st_mode & 077) != 0) ::fchmod(fd, 0600);  // the owner's alone
        // Room for the 36 characters and a line ending; a longer text fails the length check and
        // counts as damaged.
        std::array<char, 64> buffer{};
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        ::close(fd);
        std::string_view text(buffer.data(), n > 0 ? static_cast<std::size_t>(n) : 0);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
        if (IsIdentifier(text)) return Cased(text, std::tolower);
        Engine::Log::Warning("{}: damaged, a new identifier replaces it.", path.string());
        return PlaceIdentifier(path, true);
    }
    throw Engine::IOException(fmt::format("{}: keeps changing while it is read.", path.string()));
}

// A file that cannot be opened gives an empty string, which the caller treats as unknown.
std::string FirstLine(const fs::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    return line;
}

// $variable/rovlet, else `under`/rovlet in the home folder; empty with neither. Relative values
// are to be ignored, so a folder never depends on the working folder.
fs::path XdgFolder(const char* variable, const fs::path& under) {
    const char* xdg = std::getenv(variable);
    if (xdg && *xdg == '/') return fs::path(xdg) / "rovlet";
    const char* home = std::getenv("HOME");
    if (!home || *home != '/') {
        // The entry lies in storage that a later lookup may overwrite, so the path built below
        // copies it at once.
        const passwd* user = ::getpwuid(::getuid());
        home = user ? user->pw_dir : nullptr;
    }
    if (!home || !*home) return {};
    return fs::path(home) / under / "rovlet";
}

}  // namespace

fs::path Device::DefaultDataDir() {
    fs::path folder = XdgFolder("XDG_DATA_HOME", fs::path(".local") / "share");
    if (folder.empty()) throw Engine::IOException("No home folder to keep the game's data in.");
    return folder;
}

fs::path Device::DefaultCacheDir() {
    // Unlike the data folder, a missing cache folder is no error: the caller gets an empty path.
    return XdgFolder("XDG_CACHE_HOME", ".cache");
}

// "pt_BR.UTF-8" is cut to "pt_BR" and gives "pt" and "BR". "C.UTF-8" leaves "C", which is no
// language code, so both parts stay empty.
Device::Locale Device::ParseLocale(std::string_view value) {
    // language[_territory][.codeset][@modifier]
    value = value.substr(0, value.find_first_of(".@"));
    const auto underscore = value.find('_');
    const std::string_view language = value.substr(0, underscore);
    if (!IsLanguageCode(language)) return {};
    Locale locale{Cased(language, std::tolower), {}};
    if (underscore != std::string_view::npos) {
        const std::string_view country = value.substr(underscore + 1);
        // A territory of the wrong shape is dropped while the language is kept.
        if (IsCountryCode(country)) locale.country = Cased(country, std::toupper);
    }
    return locale;
}

Device::Device(DeviceOptions options) : appVersion_(std::move(options.appVersion)) {
    dataDir_ = options.dataDir.empty() ? DefaultDataDir() : std::move(options.dataDir);
    std::error_code error;
    fs::create_directories(dataDir_, error);
    if (error || !fs::is_directory(dataDir_)) {
        throw Engine::IOException(fmt::format("{}: the data folder cannot be made: {}",
                                              dataDir_.string(),
                                              error ? error.message() : "not a folder"));
    }
    deviceId_ = ReadOrMakeIdentifier(dataDir_ / kDeviceIdFile);
    advertisingId_ = ReadOrMakeIdentifier(dataDir_ / kAdvertisingIdFile);

    Locale locale;
    // The first variable with any text decides, even if it parses to nothing: LC_ALL=C hides
    // LANG=de_DE, and the result is "en" and "US".
    for (const char* name : {"LC_ALL", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            locale = ParseLocale(value);
            break;
        }
    }
    // Each option replaces only its own half: LANG=de_DE with the language option "fr" gives "fr"
    // and "DE".
    if (!options.language.empty()) {
        if (!IsLanguageCode(options.language)) {
            throw Engine::ArgumentException(
                fmt::format("--language '{}' is not a language code.", options.language));
        }
        locale.language = Cased(options.language, std::tolower);
    }
    if (!options.country.empty()) {
        if (!IsCountryCode(options.country)) {
            throw Engine::ArgumentException(
                fmt::format("--country '{}' is not a country code.", options.country));
        }
        locale.country = Cased(options.country, std::toupper);
    }
    language_ = locale.language.empty() ? "en" : locale.language;
    country_ = locale.country.empty() ? "US" : locale.country;

    utsname names{};
    osVersion_ =
        ::uname(&names) == 0 ? fmt::format("{} {}", names.sysname, names.release) : "Linux";
    model_ = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    // Some boards carry this filler text instead of a product name, so it is treated like a
    // missing one.
    if (model_.empty() || model_ == "To Be Filled By O.E.M.") model_ = "Linux desktop";
}

}  // namespace Platform
