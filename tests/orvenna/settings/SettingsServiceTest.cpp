/*
 * Checks how settings get from a typed call into the preference store and back: the value becomes
 * bytes, the device cipher wraps them, Base64 turns the envelope into text, and a digest of the
 * setting's name serves as the key. The fixture can look at each of these layers or plant raw text
 * beneath the service. Runs are ended and started again on a folder to imitate a restart or
 * another device. Two further tests cover the Base64 rules and the settings file that ships with
 * the build.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/scene/RunPreferences.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/security/CryptoService.h"
#include "orvenna/settings/Base64.h"
#include "orvenna/settings/SettingsService.h"
#include "support/engine/TemporaryFolder.h"
#include "support/orvenna/FrameworkRun.h"

using namespace Orvenna::Settings;
using Orvenna::Base::Service::ServiceLocator;
using Orvenna::Security::Bytes;
using Orvenna::Security::CryptoService;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Looked up anew on each call, because a test may end one run and start another; a kept reference
// could belong to the ended run.
SettingsService& Settings() {
    return *ServiceLocator::Get<SettingsService>();
}

class SettingsServiceTest : public ::testing::Test {
protected:
    std::filesystem::path Data() const { return folder.Path() / "data"; }
    std::string StoredText(SettingsKey key) {
        return Engine::RunPreferences().GetString(SettingsService::GetKeyString(key), "");
    }
    Bytes StoredBytes(SettingsKey key) {
        // value() throws when the stored text isn't Base64, so a bad entry fails the test here and
        // not later as an odd result.
        const auto envelope = DecodeBase64(StoredText(key));
        return ServiceLocator::Get<CryptoService>()->DecryptWithinDevice(envelope.value());
    }
    // Bypasses the service and its encryption but uses its real key, so a test can plant text that
    // the service would not write itself.
    void Store(SettingsKey key, const std::string& text) {
        Engine::RunPreferences().SetString(SettingsService::GetKeyString(key), text);
    }

    // Must come before run, whose initializer calls Data() and so reads folder.
    Testing::TemporaryFolder folder;
    // Held by pointer so that a test can end the run and start another in the middle.
    std::unique_ptr<Testing::FrameworkRun> run = std::make_unique<Testing::FrameworkRun>(Data());
};

}  // namespace

// Vectors made outside this code, for the dotted type name and each member:
//   printf '%s' '__ov_settings___Orvenna.Settings.SettingsKey_GDPRStatus' |
//     openssl dgst -sha256 -binary |
//     python3 -c "import sys; print(sys.stdin.buffer.read().decode('utf-8','replace')
//                                    .encode('utf-8').hex())"
TEST(SettingsKeyTest, PreferenceKeysAreTheDigestReadAsUtf8) {
    struct Case {
        SettingsKey key;
        const char* hex;
    };
    for (const Case c : {
             Case{SettingsKey::GDPRStatus,
                  "efbfbd68efbfbdefbfbd357ed59aefbfbdda9e1cefbfbdefbfbdefbfbdefbfbd0128200cefbfbdef"
                  "bfbd41efbfbd4aefbfbd11efbfbd3800efbfbdefbfbd"},
             Case{SettingsKey::Language,
                  "efbfbdefbfbd2c2defbfbd19efbfbd2befbfbd671b017befbfbd407fefbfbd35efbfbd56efbfbdef"
                  "bfbd7eefbfbd43efbfbd3cdab411efbfbdefbfbd"},
             Case{SettingsKey::Agreement,
                  "4eefbfbdefbfbd6c0aefbfbde788ac413d5f115aefbfbd1d020b2eefbfbdefbfbdefbfbd1befbfbd"
                  "efbfbdefbfbdefbfbdefbfbd0fefbfbd75"},
         }) {
        // The digest is no readable text: each malformed UTF-8 sequence has become U+FFFD, which
        // is efbfbd in hex, so the comparison is made in hex. The first vector starts with one
        // such replacement, followed by the intact byte 68.
        const std::string key = SettingsService::GetKeyString(c.key);
        EXPECT_EQ(Testing::Hex(Bytes(key.begin(), key.end())), c.hex) << ToString(c.key);
    }
    // The first digest contains a zero byte, seen as 3800 in its vector. Keys must therefore
    // travel with their length; handling one as a C string would cut it short.
    EXPECT_NE(SettingsService::GetKeyString(SettingsKey::GDPRStatus).find('\0'), std::string::npos);
}

TEST_F(SettingsServiceTest, ABoolIsStoredUnreadablyAndReadBack) {
    Settings().SetBool(SettingsKey::Agreement, true);
    EXPECT_TRUE(Settings().GetBool(SettingsKey::Agreement, false));
    // One byte is filled up to 128, encrypted to 144 and given a 21-byte trailer, 165 in all.
    // Base64 makes 165 / 3 * 4 = 220 characters of it, with no padding.
    EXPECT_EQ(StoredText(SettingsKey::Agreement).size(), 220u);
    EXPECT_EQ(StoredBytes(SettingsKey::Agreement), Bytes{1});

    // Written through at once; nothing in the file names the setting.
    const std::string file = Testing::ReadText(Data() / "prefs.json");
    // The keys hold control characters, which JSON allows only in escaped form, so parsing shows
    // that the file was written properly.
    EXPECT_NO_THROW((void)nlohmann::json::parse(file));
    for (const char* word : {"Agreement", "ov_settings", "SettingsKey", "Orvenna"})
        EXPECT_THAT(file, Not(HasSubstr(word)));
}

TEST_F(SettingsServiceTest, ValuesSurviveARestartOnThisDeviceOnly) {
    Settings().SetInt(SettingsKey::GDPRStatus, 2);
    Settings().SetString(SettingsKey::Locale, "JP");
    Settings().Set<float>(SettingsKey::BgmVolume, 0.25f);
    EXPECT_EQ(Settings().GetInt(SettingsKey::GDPRStatus, 0), 2);
    const std::string prefs = Testing::ReadText(Data() / "prefs.json");
    // Ends the first run before the next is built. Assigning directly would construct the new run
    // on the same folder while the old one was still alive.
    run.reset();

    run = std::make_unique<Testing::FrameworkRun>(Data());
    EXPECT_EQ(Settings().GetInt(SettingsKey::GDPRStatus, 0), 2);
    EXPECT_EQ(Settings().GetString(SettingsKey::Locale, "US"), "JP");
    EXPECT_EQ(Settings().Get<float>(SettingsKey::BgmVolume, 1.0f), 0.25f);
    run.reset();

    // The same store on a device with another identifier.
    const auto other = folder.Path() / "other";
    std::filesystem::create_directories(other);
    Testing::WriteText(other / "prefs.json", prefs);
    Testing::WriteText(other / "device-id", "6ba7b810-9dad-41d1-80b4-00c04fd430c8\n");
    run = std::make_unique<Testing::FrameworkRun>(other);
    // The entries are present under the same keys, but the other identifier gives another cipher
    // key, so they don't decipher and the defaults come back.
    EXPECT_EQ(Settings().GetInt(SettingsKey::GDPRStatus, 0), 0);
    EXPECT_EQ(Settings().GetString(SettingsKey::Locale, "US"), "US");
}

TEST_F(SettingsServiceTest, TypesAndEncodings) {
    Settings().SetInt(SettingsKey::LatestReviewRequestTime, -1);
    // An int takes four bytes in two's complement, so -1 is FF in each of them.
    EXPECT_EQ(StoredBytes(SettingsKey::LatestReviewRequestTime), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Settings().GetInt(SettingsKey::LatestReviewRequestTime, 0), -1);
    Settings().Set<float>(SettingsKey::SeVolume, 1.0f);
    // 1.0f is 0x3F800000 in IEEE 754, stored lowest byte first.
    EXPECT_EQ(StoredBytes(SettingsKey::SeVolume), (Bytes{0x00, 0x00, 0x80, 0x3F}));
    Settings().SetString(SettingsKey::Language, "日本");
    // Strings are stored as their UTF-8 bytes, three for each of these characters, with no length
    // or terminator.
    EXPECT_EQ(StoredBytes(SettingsKey::Language), (Bytes{0xE6, 0x97, 0xA5, 0xE6, 0x9C, 0xAC}));

    // An empty string is stored as empty text, which reads as the default.
    Settings().SetString(SettingsKey::Language, "");
    EXPECT_EQ(StoredText(SettingsKey::Language), "");
    EXPECT_EQ(Settings().GetString(SettingsKey::Language, "en"), "en");

    // Two writes of one value give two texts.
    Settings().SetBool(SettingsKey::Agreement, true);
    const std::string first = StoredText(SettingsKey::Agreement);
    Settings().SetBool(SettingsKey::Agreement, true);
    EXPECT_NE(StoredText(SettingsKey::Agreement), first);
}

TEST_F(SettingsServiceTest, AWrapperOfAnotherValueTypeDoesNothing) {
    Settings().SetString(SettingsKey::Language, "ja");
    // Language holds a string, so the int wrapper returns the caller's default without trying to
    // convert.
    EXPECT_EQ(Settings().GetInt(SettingsKey::Language, 7), 7);
    EXPECT_FALSE(Settings().GetBool(SettingsKey::Language, false));
    Settings().SetInt(SettingsKey::Agreement, 5);
    EXPECT_EQ(StoredText(SettingsKey::Agreement), "");
    // Types other than the four are neither read nor written.
    Settings().Set<double>(SettingsKey::BgmVolume, 0.5);
    EXPECT_EQ(StoredText(SettingsKey::BgmVolume), "");
    EXPECT_EQ(Settings().Get<double>(SettingsKey::Language, 3.5), 3.5);
}

TEST_F(SettingsServiceTest, DamagedEntriesReadAsTheDefault) {
    auto* crypto = ServiceLocator::Get<CryptoService>();
    // Not Base64, Base64 of nonsense, an envelope that deciphers to more than 128 bytes.
    for (const std::string& text :
         {std::string("not base64!"), std::string("QUJD"), EncodeBase64(Bytes(165, 3)),
          EncodeBase64(crypto->EncryptWithinDevice(Bytes(129, 1)))}) {
        // The four texts fail at different steps: decoding, an envelope of three bytes, one of the
        // right length whose content is nonsense, and a sound one whose 129 bytes exceed the limit
        // for fixed-size values.
        SCOPED_TRACE(text);
        Store(SettingsKey::Agreement, text);
        Store(SettingsKey::GDPRStatus, text);
        // Asked with both defaults, so a fixed answer of either kind can't pass.
        EXPECT_TRUE(Settings().GetBool(SettingsKey::Agreement, true));
        EXPECT_FALSE(Settings().GetBool(SettingsKey::Agreement, false));
        EXPECT_EQ(Settings().GetInt(SettingsKey::GDPRStatus, 6), 6);
    }
    // A string may be longer.
    Store(SettingsKey::Language, EncodeBase64(crypto->EncryptWithinDevice(Bytes(129, 'a'))));
    EXPECT_EQ(Settings().GetString(SettingsKey::Language, ""), std::string(129, 'a'));

    // An int read from a one-byte entry is a broken contract.
    Settings().SetBool(SettingsKey::Agreement, true);
    // Unlike GetInt, the template doesn't check the key's own type. It finds one byte where an int
    // needs four and throws instead of returning the default.
    EXPECT_THROW(Settings().Get<int>(SettingsKey::Agreement, 0), Engine::ArgumentException);
}

TEST(Base64Test, OnlyWholePaddedGroupsOfTheStandardAlphabetDecode) {
    // Four bytes make one full group and one byte left over, which takes two characters and two
    // padding signs.
    EXPECT_EQ(EncodeBase64(Bytes{'f', 'o', 'o', 'b'}), "Zm9vYg==");
    EXPECT_EQ(DecodeBase64("Zm9vYg=="), (Bytes{'f', 'o', 'o', 'b'}));
    EXPECT_EQ(DecodeBase64("Zm9v"), (Bytes{'f', 'o', 'o'}));
    EXPECT_EQ(DecodeBase64(""), Bytes{});
    // In turn: an incomplete group, three padding signs, padding inside a group, a line break, a
    // character of the URL alphabet, and padding before the last group.
    for (const char* bad : {"Zm9", "Zm9vY===", "Zm=v", "Zm9v\n", "Zm9-", "Zg==Zg=="})
        EXPECT_FALSE(DecodeBase64(bad).has_value()) << bad;
}

TEST(ShippedSecuritySettingsTest, TheTitlesKeysWork) {
    // Finds the build folder from the running program, two levels above the binary, so the test
    // doesn't depend on the working directory. /proc makes this Linux only.
    const auto build = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
    Testing::TemporaryFolder folder;
    Testing::FrameworkRun run(folder.Path(), Testing::ReadText(build / "assets" / "settings.json"));
    Settings().SetString(SettingsKey::Locale, "DE");
    // The round trip works only if the file supplies a usable key mask; without one, encryption
    // gives empty and the default would come back.
    EXPECT_EQ(Settings().GetString(SettingsKey::Locale, ""), "DE");
    auto* crypto = ServiceLocator::Get<CryptoService>();
    ASSERT_NE(crypto->TryGetRSAParameters("key_0"), nullptr);
    EXPECT_EQ(crypto->TryGetRSAParameters("key_0")->BlockSize(), 256);
}
