#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Orvenna::Settings {

// Standard Base64 with padding.
std::string EncodeBase64(std::span<const std::uint8_t> bytes);
// Nullopt for anything but whole padded groups of the standard alphabet.
std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text);

}  // namespace Orvenna::Settings
