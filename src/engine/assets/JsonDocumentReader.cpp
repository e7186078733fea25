/*
 * Typed lookups over a parsed JSON document. Number, Bool, String and Array go through Member,
 * which finds the key, treats an explicit null like a missing key and checks the kind, so a caller
 * gets a value, a fallback or a LoadException. The reader does not track where it is: callers
 * build the path with Join and Index and pass it to each lookup, and Fail puts the source in front
 * of it.
 */
#include "engine/assets/JsonDocumentReader.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/assets/JsonFieldReader.h"
#include "engine/core/Exception.h"

namespace Engine {
namespace {

using Json = nlohmann::json;

std::string_view Describe(JsonDocumentReader::Kind kind) {
    switch (kind) {
        case JsonDocumentReader::Kind::Bool: return "true or false";
        case JsonDocumentReader::Kind::String: return "a string";
        case JsonDocumentReader::Kind::Array: return "an array";
        case JsonDocumentReader::Kind::Object: return "an object";
        // Number breaks out to the return below, so the function returns on every path while the
        // switch still names each kind.
        case JsonDocumentReader::Kind::Number: break;
    }
    return "a number";
}

bool IsKind(const Json& value, JsonDocumentReader::Kind kind) {
    switch (kind) {
        case JsonDocumentReader::Kind::Bool: return value.is_boolean();
        case JsonDocumentReader::Kind::String: return value.is_string();
        case JsonDocumentReader::Kind::Array: return value.is_array();
        case JsonDocumentReader::Kind::Object: return value.is_object();
        case JsonDocumentReader::Kind::Number: break;
    }
    return value.is_number();
}

}  // namespace

Json JsonDocumentReader::Parse(std::string_view text) const {
    return ParseJson(text, source_);
}

void JsonDocumentReader::Fail(std::string_view field, std::string_view problem) const {
    throw LoadException(
        fmt::format("{}: {}: {}", source_, field.empty() ? "(top)" : field, problem));
}

const Json& JsonDocumentReader::Member(const Json& parent, const std::string& path,
                                       std::string_view key, Kind kind, bool required) const {
    // Static, because a reference to it is returned and has to outlive the call.
    static const Json kNull;
    // On a value that is not an object, find gives end(), so the key counts as missing;
    // RequireObject reports a wrong parent.
    const auto it = parent.find(key);
    if (it == parent.end() || it->is_null()) {
        if (required) Fail(Join(path, key), "is missing");
        return kNull;
    }
    // A wrong kind fails for optional members too. Path "a" with key "b" reports "a.b: should be a
    // number".
    if (!IsKind(*it, kind)) Fail(Join(path, key), fmt::format("should be {}", Describe(kind)));
    return *it;
}

float JsonDocumentReader::Number(const Json& parent, const std::string& path, std::string_view key,
                                 float fallback, bool required) const {
    const Json& value = Member(parent, path, key, Kind::Number, required);
    // Null means absent and optional here: Member has already thrown for a required key.
    return value.is_null() ? fallback : value.get<float>();
}

bool JsonDocumentReader::Bool(const Json& parent, const std::string& path, std::string_view key,
                              bool fallback) const {
    const Json& value = Member(parent, path, key, Kind::Bool);
    return value.is_null() ? fallback : value.get<bool>();
}

std::string JsonDocumentReader::String(const Json& parent, const std::string& path,
                                       std::string_view key, std::string fallback,
                                       bool required) const {
    const Json& value = Member(parent, path, key, Kind::String, required);
    return value.is_null() ? fallback : value.get<std::string>();
}

const Json& JsonDocumentReader::Array(const Json& parent, const std::string& path,
                                      std::string_view key) const {
    return Member(parent, path, key, Kind::Array);
}

void JsonDocumentReader::RequireObject(const Json& value, const std::string& path) const {
    if (!value.is_object()) Fail(path, "should be an object");
}

void JsonDocumentReader::OnlyKeys(const Json& object, const std::string& path,
                                  std::initializer_list<std::string_view> keys) const {
    for (const auto& [key, value] : object.items()) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            Fail(Join(path, key), "unknown field");
        }
    }
}

std::string JsonDocumentReader::Join(const std::string& path, std::string_view key) {
    // The top level has an empty path, so its keys get no leading dot.
    return path.empty() ? std::string(key) : fmt::format("{}.{}", path, key);
}

std::string JsonDocumentReader::Index(const std::string& path, std::size_t index) {
    return fmt::format("{}[{}]", path, index);
}

}  // namespace Engine
