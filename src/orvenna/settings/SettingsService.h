#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Exception.h"
#include "engine/core/TypeName.h"
#include "orvenna/base/Service.h"
#include "orvenna/settings/SettingsKey.h"

namespace Orvenna::Settings {

// A key object: an enumeration with a ToString found next to it.
template <class K>
concept SettingsKeyObject = std::is_enum_v<K> && requires(K key) {
    { ToString(key) } -> std::convertible_to<std::string_view>;
};

// Typed settings (bool, int, float, string) in the run's preference store, unreadable there:
// the key is a hash of the setting's name (GetKeyString), the value is the device cipher's
// envelope as Base64 text (220 characters for up to 128 bytes). Values are bool as one byte, int
// and float as 4 little-endian bytes, a string as its UTF-8 bytes. Every failure to read reads as
// the caller's default; every write is saved at once.
class SettingsService : public Base::Service::Service<SettingsService> {
public:
    // With enabledType given and not T: the default. An entry that is missing, not Base64, made
    // on another device or with another mask, or, for bool, int and float, longer than 128 bytes
    // once deciphered, reads as the default. An int or float read from an entry shorter than 4
    // bytes is an ArgumentException. Any T but the four gives the default.
    template <class T, SettingsKeyObject K>
    T Get(K key, T defaultValue, const std::type_info* enabledType = nullptr) {
        if (enabledType && *enabledType != typeid(T)) return defaultValue;
        if constexpr (!IsSupported<T>()) {
            return defaultValue;
        } else {
            const std::string keyText = GetKeyString(key);
            const std::optional<std::vector<std::uint8_t>> bytes = Read(keyText);
            if (!bytes) return defaultValue;
            if constexpr (std::is_same_v<T, std::string>) {
                return std::string(bytes->begin(), bytes->end());
            } else {
                if (bytes->size() > kLongestValue) return defaultValue;
                if constexpr (std::is_same_v<T, bool>) {
                    return (*bytes)[0] != 0;
                } else {
                    return std::bit_cast<T>(Word(*bytes));
                }
            }
        }
    }

    // With enabledType given and not T, or any T but the four: nothing.
    template <class T, SettingsKeyObject K>
    void Set(K key, const T& value, const std::type_info* enabledType = nullptr) {
        if (enabledType && *enabledType != typeid(T)) return;
        if constexpr (IsSupported<T>()) {
            std::vector<std::uint8_t> bytes;
            if constexpr (std::is_same_v<T, std::string>) {
                bytes.assign(value.begin(), value.end());
            } else if constexpr (std::is_same_v<T, bool>) {
                bytes.push_back(value ? 1 : 0);
            } else {
                const auto word = std::bit_cast<std::uint32_t>(value);
                for (int shift = 0; shift < 32; shift += 8)
                    bytes.push_back(static_cast<std::uint8_t>(word >> shift));
            }
            Write(GetKeyString(key), bytes);
        }
    }

    bool GetBool(SettingsKey key, bool defaultValue) {
        return Get<bool>(key, defaultValue, EnumExtend::GetValueType(key));
    }
    int GetInt(SettingsKey key, int defaultValue) {
        return Get<int>(key, defaultValue, EnumExtend::GetValueType(key));
    }
    std::string GetString(SettingsKey key, const std::string& defaultValue) {
        return Get<std::string>(key, defaultValue, EnumExtend::GetValueType(key));
    }
    void SetBool(SettingsKey key, bool value) {
        Set<bool>(key, value, EnumExtend::GetValueType(key));
    }
    void SetInt(SettingsKey key, int value) { Set<int>(key, value, EnumExtend::GetValueType(key)); }
    void SetString(SettingsKey key, const std::string& value) {
        Set<std::string>(key, value, EnumExtend::GetValueType(key));
    }

    // The preference key: the SHA-256 of "__ov_settings___" + the key type's full name with its
    // namespaces joined by dots ("Orvenna.Settings.SettingsKey") + "_" + the member's name, its 32
    // bytes read as UTF-8 with one U+FFFD per maximal invalid subpart (control characters and
    // NUL stay as they are: the key of GDPRStatus holds a NUL).
    template <SettingsKeyObject K>
    static std::string GetKeyString(K key) {
        return HashKey("__ov_settings___" + Engine::DottedTypeName<K>() + "_" +
                       std::string(ToString(key)));
    }
    static std::string HashKey(const std::string& text);

private:
    static constexpr std::size_t kLongestValue = 128;

    template <class T>
    static constexpr bool IsSupported() {
        return std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
               std::is_same_v<T, std::string>;
    }
    // The deciphered bytes, or nullopt when there is nothing readable.
    std::optional<std::vector<std::uint8_t>> Read(const std::string& keyText);
    void Write(const std::string& keyText, const std::vector<std::uint8_t>& bytes);
    // The first 4 bytes, little-endian; fewer is an ArgumentException.
    static std::uint32_t Word(const std::vector<std::uint8_t>& bytes);
};

}  // namespace Orvenna::Settings
