#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Orvenna::Security {

// The title's security constants, read by name from the "SecuritySettings" object of the title
// settings. Byte strings are written as hexadecimal text:
//   "DeviceCipherKeyMask": "32 hex digits"  the device cipher's 16-byte key mask
//   "HybridCipherIV": "32 hex digits"       the default IV of encrypted data assets
//   "RSAPublicKeys": ["-----BEGIN PUBLIC KEY-----..."]  PEM texts, named key_0, key_1, ...
//   "DefaultRSAKeyName": "key_0"
// A field that is missing (or no settings installed) reads as nullopt, and the operation that
// needs it gives an empty result. Hexadecimal of another length than 32 digits, or with other
// characters, is a LoadException naming the field.
class SecuritySettings {
public:
    static std::optional<std::vector<std::uint8_t>> DeviceCipherKeyMask();
    static std::optional<std::vector<std::uint8_t>> HybridCipherIV();
    static std::optional<std::vector<std::pair<std::string, std::string>>> RSAPublicKeys();
    static std::optional<std::string> DefaultRSAKeyName();
};

}  // namespace Orvenna::Security
