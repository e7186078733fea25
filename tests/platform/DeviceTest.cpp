/*
 * Builds Device objects on temporary folders and a controlled environment, then checks the
 * identifiers they store, the folder they choose and the language and country they settle on. The
 * fixture clears the locale variables before a test body runs, and its ScopedEnvironment puts the
 * old values back at the end, so the machine's own settings neither steer a test nor stay changed.
 * Identifiers live in files under the data folder, which is why a second Device on the same folder
 * agrees with the first and one on another folder does not.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <optional>

#include "engine/core/Exception.h"
#include "platform/Device.h"
#include "support/engine/TemporaryFolder.h"

using namespace Platform;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using Testing::TemporaryFolder;

namespace {

// Sets environment variables for one test and puts the old values back after it.
class ScopedEnvironment {
public:
    // An empty optional marks a variable that did not exist before, so it is unset again rather
    // than left behind as an empty string.
    ~ScopedEnvironment() {
        for (const auto& [name, old] : saved_) {
            if (old)
                ::setenv(name.c_str(), old->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    void Set(const std::string& name, const char* value) {
        // Only the first Set of a name records its old value. The locale test sets LC_ALL again
        // for each case, and saving each time would restore a test value instead of the real one.
        if (!saved_.contains(name)) {
            // The text is copied into a string at once, because a later setenv may overwrite or
            // free what getenv points to.
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        // A null value unsets the variable, which is not the same as setting it to "".
        if (value)
            ::setenv(name.c_str(), value, 1);
        else
            ::unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

unsigned Mode(const std::filesystem::path& file) {
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
    // The mask keeps the nine permission bits and drops the file type, so the result compares
    // directly with 0600.
    return info.st_mode & 0777;
}

// A random (version 4) UUID in lower case: the third group starts with 4 and the fourth with 8, 9,
// a or b. MatchesRegex has to match the whole text, so a stray newline in an identifier fails too.
constexpr const char* kIdPattern =
    "[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}";

class DeviceTest : public ::testing::Test {
protected:
    DeviceTest() {
        env.Set("LC_ALL", nullptr);
        env.Set("LANG", nullptr);
    }
    DeviceOptions In(const std::filesystem::path& dir) {
        DeviceOptions options;
        options.dataDir = dir;
        return options;
    }
    ScopedEnvironment env;
    TemporaryFolder temp;
};

TEST_F(DeviceTest, IdentifiersAreMadeOnceOwnerOnlyAndReused) {
    const Device first(In(temp / "data"));
    EXPECT_THAT(first.DeviceId(), MatchesRegex(kIdPattern));
    EXPECT_THAT(first.AdvertisingId(), MatchesRegex(kIdPattern));
    EXPECT_NE(first.DeviceId(), first.AdvertisingId());
    for (std::string_view name : {Device::kDeviceIdFile, Device::kAdvertisingIdFile})
        EXPECT_EQ(Mode(temp / "data" / std::string(name)), 0600u) << name;

    // The first Device is still alive here, so the second must find the identifiers in the files
    // already, not after some write at destruction.
    const Device again(In(temp / "data"));
    EXPECT_EQ(again.DeviceId(), first.DeviceId());
    EXPECT_EQ(again.AdvertisingId(), first.AdvertisingId());

    const Device elsewhere(In(temp / "other"));
    EXPECT_NE(elsewhere.DeviceId(), first.DeviceId());
    EXPECT_NE(elsewhere.AdvertisingId(), first.AdvertisingId());
}

TEST_F(DeviceTest, DamagedIdentifiersAreReplacedAndLooseModesTightened) {
    // The upper-case case below is the same identifier: DeviceId() gives it in lower case, while
    // the file keeps its own spelling. The last case has the full 36 characters, so length alone
    // does not make an identifier valid.
    const std::string good = "0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9";
    const struct {
        std::string content;
        unsigned mode;
        bool kept;
    } cases[] = {
        {good + "\n", 0644, true},
        {good, 0600, true},
        {"0F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F9\n", 0640, true},
        {"", 0600, false},
        {good.substr(0, 20), 0600, false},
        {"not-an-identifier-at-all-but-36-long", 0666, false},
    };
    for (const auto& c : cases) {
        // A new folder for each case, so that no identifier from an earlier case can be read back.
        TemporaryFolder dir;
        const auto file = dir / std::string(Device::kDeviceIdFile);
        TemporaryFolder::WriteFile(file, c.content);
        ::chmod(file.c_str(), c.mode);
        const Device device(In(dir.Path()));
        if (c.kept)
            EXPECT_EQ(device.DeviceId(), good) << c.content;
        else
            EXPECT_THAT(device.DeviceId(), MatchesRegex(kIdPattern)) << c.content;
        // The mode is tightened for kept files as well: 0644 and 0640 both end as 0600.
        EXPECT_EQ(Mode(file), 0600u) << c.content;
        EXPECT_EQ(TemporaryFolder::ReadFile(file), c.kept ? c.content : device.DeviceId() + "\n")
            << "a kept file is left as it was; a replaced one holds the new identifier";
    }
}

TEST_F(DeviceTest, DataFolderDefaultsToTheUsersDataHomeAndIsCreated) {
    env.Set("XDG_DATA_HOME", (temp / "xdg").c_str());
    EXPECT_EQ(Device::DefaultDataDir(), temp / "xdg" / "rovlet");
    const Device device;
    EXPECT_EQ(device.DataDir(), temp / "xdg" / "rovlet");
    EXPECT_TRUE(std::filesystem::is_directory(temp / "xdg" / "rovlet"));

    // A relative data home does not count.
    env.Set("XDG_DATA_HOME", "relative/place");
    // With no usable XDG_DATA_HOME the path is built from HOME, so HOME has to point into the
    // temporary folder too.
    env.Set("HOME", (temp / "home").c_str());
    EXPECT_EQ(Device::DefaultDataDir(), temp / "home" / ".local" / "share" / "rovlet");
    env.Set("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(Device::DefaultDataDir(), temp / "home" / ".local" / "share" / "rovlet");
}

TEST_F(DeviceTest, DataFolderThatCannotBeMadeNamesThePath) {
    // A plain file already holds the name, so the folder cannot be created.
    TemporaryFolder::WriteFile(temp / "taken", "a file, not a folder");
    try {
        Device device(In(temp / "taken"));
        FAIL() << "a file in the folder's place was accepted";
    } catch (const Engine::IOException& error) {
        EXPECT_THAT(error.Message(), HasSubstr((temp / "taken").string()));
    }
}

TEST_F(DeviceTest, LocaleValuesAreParsed) {
    // Language comes out in lower case and country in upper case, with encoding and modifier
    // dropped. A bad country costs only the country ("de_Austria" gives "de" and ""), but a bad
    // language costs both ("1x_AT" gives "" and "").
    const struct {
        const char* value;
        const char* language;
        const char* country;
    } cases[] = {
        {"de_AT.UTF-8@euro", "de", "AT"},
        {"pt_BR", "pt", "BR"},
        {"ja_JP.eucJP", "ja", "JP"},
        {"EN_us.utf8", "en", "US"},
        {"es_419.UTF-8", "es", "419"},
        {"fr", "fr", ""},
        {"fil_PH", "fil", "PH"},
        {"C", "", ""},
        {"C.UTF-8", "", ""},
        {"POSIX", "", ""},
        {"", "", ""},
        {"de_Austria", "de", ""},
        {"1x_AT", "", ""},
    };
    for (const auto& c : cases) {
        const auto locale = Device::ParseLocale(c.value);
        EXPECT_EQ(locale.language, c.language) << c.value;
        EXPECT_EQ(locale.country, c.country) << c.value;
    }
}

TEST_F(DeviceTest, LanguageComesFromOverridesThenLcAllThenLang) {
    // Language and country fall back separately: "fr" names no country and gets the default "US",
    // and "de_DE" with the override "ch" gives "de" and "CH".
    const struct {
        const char* lcAll;
        const char* lang;
        const char* languageOverride;
        const char* countryOverride;
        const char* language;
        const char* country;
    } cases[] = {
        {nullptr, nullptr, "", "", "en", "US"},
        {nullptr, "de_DE.UTF-8", "", "", "de", "DE"},
        {"ja_JP.UTF-8", "de_DE.UTF-8", "", "", "ja", "JP"},
        {"C", "de_DE.UTF-8", "", "", "en", "US"},  // LC_ALL rules, even when it says nothing
        {nullptr, "fr", "", "", "fr", "US"},
        {"ja_JP.UTF-8", nullptr, "KO", "kr", "ko", "KR"},
        {nullptr, "de_DE", "", "ch", "de", "CH"},
    };
    for (const auto& c : cases) {
        // Null unsets the variable, so a case does not inherit the value of the one before.
        env.Set("LC_ALL", c.lcAll);
        env.Set("LANG", c.lang);
        DeviceOptions options = In(temp.Path());
        options.language = c.languageOverride;
        options.country = c.countryOverride;
        const Device device(options);
        EXPECT_EQ(device.Language(), c.language)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lang ? c.lang : "-");
        EXPECT_EQ(device.Country(), c.country)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lang ? c.lang : "-");
    }

    // Unlike a malformed environment value, which is passed over, a malformed override throws from
    // the constructor.
    DeviceOptions badLanguage = In(temp.Path());
    badLanguage.language = "deutsch";
    EXPECT_THROW(Device{badLanguage}, Engine::ArgumentException);
    DeviceOptions badCountry = In(temp.Path());
    badCountry.country = "A1";
    EXPECT_THROW(Device{badCountry}, Engine::ArgumentException);
}

TEST_F(DeviceTest, NamesTheSystemAndTheApp) {
    DeviceOptions options = In(temp.Path());
    options.appVersion = "2.3.4";
    const Device device(options);
    EXPECT_EQ(device.AppVersion(), "2.3.4");
    // The trailing .* admits whatever a kernel release adds after major.minor, such as
    // "-18-amd64".
    EXPECT_THAT(device.OsVersion(), MatchesRegex("Linux [0-9]+\\.[0-9]+.*"));
    EXPECT_FALSE(device.Model().empty());
}

}  // namespace
