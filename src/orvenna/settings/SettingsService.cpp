/*
 * Stores setting values as enciphered Base64 text under hashed keys. The templates in the header
 * turn a value into bytes and call Write, or call Read and turn the bytes back. Both need the
 * cipher service to be registered.
 */
#include "orvenna/settings/SettingsService.h"

#include <openssl/evp.h>

#include <fmt/format.h>

#include "engine/scene/RunPreferences.h"
#include "engine/ui/text/Utf8.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/security/CryptoService.h"
#include "orvenna/settings/Base64.h"

namespace Orvenna::Settings {

namespace {
Security::CryptoService& Crypto() {
    auto* crypto = Base::Service::ServiceLocator::Get<Security::CryptoService>();
    if (!crypto) throw Engine::InvalidOperationException("The cipher service is not available.");
    return *crypto;
}
}  // namespace

std::string SettingsService::HashKey(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw Engine::InvalidOperationException("SHA-256 failed.");
    const std::string_view bytes(reinterpret_cast<const char*>(digest), length);
    // A digest is rarely valid UTF-8, so the round trip replaces its invalid parts and yields text
    // usable as a preference key. Stored entries are found by this exact text.
    return Engine::EncodeUtf8(Engine::DecodeUtf8(bytes));
}

std::optional<std::vector<std::uint8_t>> SettingsService::Read(const std::string& keyText) {
    const std::string stored = Engine::RunPreferences().GetString(keyText, "");
    if (stored.empty()) return std::nullopt;
    // Only Base64 is ever written; anything else is damage, and reads as nothing stored.
    const auto envelope = DecodeBase64(stored);
    if (!envelope) return std::nullopt;
    auto bytes = Crypto().DecryptWithinDevice(*envelope);
    // Empty output counts as unreadable, which is why Get may take byte 0 of a bool without a size
    // check.
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

void SettingsService::Write(const std::string& keyText, const std::vector<std::uint8_t>& bytes) {
    // Enciphering comes first, so a missing cipher service throws before the stored entry is
    // touched.
    const auto envelope = Crypto().EncryptWithinDevice(bytes);
    Engine::Preferences& preferences = Engine::RunPreferences();
    preferences.SetString(keyText, EncodeBase64(envelope));
    preferences.Save();
}

std::uint32_t SettingsService::Word(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 4) {
        throw Engine::ArgumentException(
            fmt::format("The setting holds {} byte(s), too few for a 4-byte value.", bytes.size()));
    }
    // The bytes 01 02 00 00 give 0x0201 = 513. Widening before the shift keeps the top byte out of
    // a signed int's sign bit.
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

}  // namespace Orvenna::Settings
