/*
 * Reads the security constants from the title settings anew on each call, with nothing cached.
 * Every getter first asks Present, so a missing field gives nullopt, while the two byte strings
 * also have their format checked and throw when it is wrong.
 */
#include "orvenna/security/SecuritySettings.h"

#include <fmt/format.h>

#include "engine/core/Exception.h"
#include "engine/scene/RunTitleSettings.h"

namespace Orvenna::Security {

namespace {
constexpr std::string_view kClass = "SecuritySettings";

bool Present(std::string_view field) {
    // The order matters: the settings are touched only once they are known to be installed.
    return Engine::HasRunTitleSettings() && Engine::RunTitleSettings().Has(kClass, field);
}

int Nibble(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::vector<std::uint8_t>> Bytes16(std::string_view field) {
    if (!Present(field)) return std::nullopt;
    const std::string text = Engine::RunTitleSettings().GetString(kClass, field);
    std::vector<std::uint8_t> bytes;
    // Stops at the first pair that is not hexadecimal and leaves the verdict to the check below. A
    // good pair such as 7F gives 7 * 16 + 15 = 127.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const int high = Nibble(text[i]), low = Nibble(text[i + 1]);
        if (high < 0 || low < 0) break;
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    // Both tests are needed: 33 digits still yield 16 bytes, and 32 characters with a bad one
    // yield fewer.
    if (text.size() != 32 || bytes.size() != 16) {
        throw Engine::LoadException(
            fmt::format("settings.json: {}.{}: 32 hexadecimal digits are needed.", kClass, field));
    }
    return bytes;
}
}  // namespace

std::optional<std::vector<std::uint8_t>> SecuritySettings::DeviceCipherKeyMask() {
    return Bytes16("DeviceCipherKeyMask");
}

std::optional<std::vector<std::uint8_t>> SecuritySettings::HybridCipherIV() {
    return Bytes16("HybridCipherIV");
}

std::optional<std::vector<std::pair<std::string, std::string>>> SecuritySettings::RSAPublicKeys() {
    if (!Present("RSAPublicKeys")) return std::nullopt;
    std::vector<std::pair<std::string, std::string>> keys;
    for (const std::string& pem : Engine::RunTitleSettings().GetStringList(kClass, "RSAPublicKeys"))
        keys.emplace_back(fmt::format("key_{}", keys.size()), pem);
    return keys;
}

std::optional<std::string> SecuritySettings::DefaultRSAKeyName() {
    if (!Present("DefaultRSAKeyName")) return std::nullopt;
    return Engine::RunTitleSettings().GetString(kClass, "DefaultRSAKeyName");
}

}  // namespace Orvenna::Security
