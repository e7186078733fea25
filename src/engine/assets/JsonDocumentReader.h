#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Engine {

// Reads a JSON document whose shape is its own (a tree of groups, a map of names, [time, value]
// pairs), where the field-list reader does not fit. Every error is a LoadException
// "source: field.path: problem", like the field-list reader's.
class JsonDocumentReader {
public:
    enum class Kind { Number, Bool, String, Array, Object };

    explicit JsonDocumentReader(std::string_view source) : source_(source) {}

    // Malformed text names the source, line and column.
    nlohmann::json Parse(std::string_view text) const;
    [[noreturn]] void Fail(std::string_view field, std::string_view problem) const;

    // The member `key` of `parent` (whose path is `path`) when it is present and not null, checked
    // to be of `kind`; otherwise a null value, or an error when `required`.
    const nlohmann::json& Member(const nlohmann::json& parent, const std::string& path,
                                 std::string_view key, Kind kind, bool required = false) const;
    float Number(const nlohmann::json& parent, const std::string& path, std::string_view key,
                 float fallback, bool required = false) const;
    bool Bool(const nlohmann::json& parent, const std::string& path, std::string_view key,
              bool fallback) const;
    std::string String(const nlohmann::json& parent, const std::string& path, std::string_view key,
                       std::string fallback, bool required = false) const;
    // Null when absent.
    const nlohmann::json& Array(const nlohmann::json& parent, const std::string& path,
                                std::string_view key) const;
    void RequireObject(const nlohmann::json& value, const std::string& path) const;
    // Fails on the first member of `object` that is not one of `keys`: a typo never passes.
    void OnlyKeys(const nlohmann::json& object, const std::string& path,
                  std::initializer_list<std::string_view> keys) const;

    static std::string Join(const std::string& path, std::string_view key);
    static std::string Index(const std::string& path, std::size_t index);

private:
    std::string source_;
};

}  // namespace Engine
