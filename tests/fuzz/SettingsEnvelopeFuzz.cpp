// The encrypted settings store's entries. The first byte picks how the rest reaches the store:
//   even: as the stored text itself (Base64 or not);
//   odd:  as an envelope sealed with this device's key: pad count, 16 IV bytes, then the body,
//         enciphered here, so that what follows the cipher (pad count, value widths) is reached.
// Every read gives the stored value or the caller's default; the only error is the documented
// ArgumentException for an int or float read from fewer than 4 bytes.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/RunPreferences.h"
#include "fuzz/support/AesEncrypt.h"
#include "fuzz/support/FuzzCheck.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/security/CryptoService.h"
#include "orvenna/settings/Base64.h"
#include "orvenna/settings/SettingsService.h"
#include "support/engine/TemporaryFolder.h"
#include "support/orvenna/FrameworkRun.h"

using Orvenna::Base::Service::ServiceLocator;
using Orvenna::Security::Bytes;
using Orvenna::Security::CryptoService;
using Orvenna::Settings::SettingsKey;
using Orvenna::Settings::SettingsService;

namespace {

struct Run {
    Testing::TemporaryFolder folder;
    Testing::FrameworkRun run{folder.Path()};
};
Run* run = nullptr;

// What a reader gets back from a sealed envelope, as the envelope's format defines it: the whole
// body beyond 128 bytes, else the body less its pad count; nothing when the count is too large.
std::optional<Bytes> Expected(const Bytes& body, std::size_t padCount) {
    if (body.size() > 128) return body;
    if (padCount > body.size()) return std::nullopt;
    Bytes value(body.begin(), body.end() - static_cast<std::ptrdiff_t>(padCount));
    if (value.empty()) return std::nullopt;
    return value;
}

template <class T>
void CheckRead(SettingsService& settings, const std::optional<Bytes>& expected,
               const T& defaultValue) {
    std::optional<T> got;
    const bool returned = Fuzz::Documented<Engine::ArgumentException>(
        "Reading a setting", [&] { got = settings.Get<T>(SettingsKey::Language, defaultValue); });
    if constexpr (std::is_same_v<T, std::string>) {
        FUZZ_CHECK(returned, "a string read never fails");
    } else if (!returned) {
        FUZZ_CHECK((!std::is_same_v<T, bool>), "a bool read never fails");
        FUZZ_CHECK(!expected || expected->size() < 4,
                   "only an entry of fewer than 4 bytes fails a 4-byte read");
    }
    if (!expected || !returned) return;
    const Bytes& value = *expected;
    if constexpr (std::is_same_v<T, std::string>) {
        FUZZ_CHECK(*got == std::string(value.begin(), value.end()), "the string reads back whole");
    } else if (value.size() > 128) {
        FUZZ_CHECK(std::memcmp(&*got, &defaultValue, sizeof(T)) == 0,
                   "a value longer than 128 bytes reads as the default");
    } else if constexpr (std::is_same_v<T, bool>) {
        FUZZ_CHECK(*got == (value[0] != 0), "a bool is its first byte");
    } else {
        FUZZ_CHECK(value.size() >= 4, "a 4-byte read of {} bytes returned", value.size());
        const std::uint32_t word =
            value[0] | value[1] << 8 | value[2] << 16 | static_cast<std::uint32_t>(value[3]) << 24;
        FUZZ_CHECK(std::bit_cast<std::uint32_t>(*got) == word, "a 4-byte value is little-endian");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetEchoToStandardError(false);
    run = new Run;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    auto& crypto = *ServiceLocator::Get<CryptoService>();
    auto& settings = *ServiceLocator::Get<SettingsService>();
    const std::string key = SettingsService::GetKeyString(SettingsKey::Language);
    const Bytes rest(data + 1, data + size);

    std::string stored;
    std::optional<Bytes> expected;
    if (data[0] % 2 == 0) {
        stored.assign(rest.begin(), rest.end());
        // The device cipher itself, straight on the bytes: any result, never a failure.
        const Bytes plain = crypto.DecryptWithinDevice(rest);
        FUZZ_CHECK(plain.size() <= rest.size(), "deciphered bytes outgrow the envelope");
    } else {
        if (rest.size() < 17) return 0;
        const std::size_t padCount = rest[0];
        const Bytes iv(rest.begin() + 1, rest.begin() + 17);
        const Bytes body(rest.begin() + 17, rest.end());
        const Bytes mask = Testing::FromHex(Testing::FrameworkRun::kKeyMask);
        const Bytes aesKey =
            CryptoService::GenerateDeviceCipherKey(iv, Testing::FrameworkRun::kDeviceId, mask);
        Bytes envelope = Fuzz::AesEncrypt(body, aesKey, iv);
        envelope.insert(envelope.end(), {0x5a, 0xa5});
        envelope.insert(envelope.end(), iv.begin(), iv.end());
        envelope.insert(envelope.end(), {0xc3, 0x3c, static_cast<std::uint8_t>(padCount)});
        stored = Orvenna::Settings::EncodeBase64(envelope);
        expected = Expected(body, padCount);
        const Bytes direct = crypto.DecryptWithinDevice(envelope);
        FUZZ_CHECK(direct == expected.value_or(Bytes{}),
                   "the envelope deciphers as its format says");
    }
    // The store holds only valid UTF-8, whatever its file held.
    if (!Fuzz::Documented<Engine::ArgumentException>(
            "Storing", [&] { Engine::RunPreferences().SetString(key, stored); }))
        return 0;

    CheckRead<bool>(settings, expected, true);
    CheckRead<int>(settings, expected, -7);
    CheckRead<float>(settings, expected, 0.25f);
    CheckRead<std::string>(settings, expected, std::string("fallback"));
    // A typed wrapper of another value type gives its default whatever is stored.
    FUZZ_CHECK(settings.GetInt(SettingsKey::Language, 7) == 7, "GetInt of a string key");
    return 0;
}
