#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Fields.h"

namespace Engine {

// Points a reference field at the object or component that a path names ("Body/Title",
// "Body/Title:Engine::Text"). The template instantiator gives one.
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    // Empty when `slot` was set; otherwise what is wrong, for the error message.
    virtual std::string Resolve(std::string_view path, ReferenceSlot& slot) const = 0;
};

// Reads a JSON object into the fields of a FieldList. Every key must be a field: a key that no
// field visits is an error, so that a typo never passes silently. Fields without a key keep their
// value. Errors are LoadExceptions that start with `where` and name the field's path:
// "Dialog/Message.json: Body/Title: Engine::Text.fontSize: expected a number".
//
// Values: booleans, numbers (integers for int), strings, arrays of 2 to 4 numbers for vectors,
// "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] for colours, names for enumerations, objects for records,
// arrays for lists, paths (or null) for references and addresses (or null) for assets.
class JsonFieldReader final : public FieldVisitor {
public:
    // `where` ends with its separator: "file.json: Object: Type." or "settings.json: ".
    // `references` may be null when no reference can be resolved.
    static void Read(const nlohmann::json& object, FieldList& target, std::string where,
                     const ReferenceResolver* references);

    void Field(std::string_view name, bool& value) override;
    void Field(std::string_view name, int& value) override;
    void Field(std::string_view name, float& value) override;
    void Field(std::string_view name, std::string& value) override;
    void Field(std::string_view name, glm::vec2& value) override;
    void Field(std::string_view name, glm::vec3& value) override;
    void Field(std::string_view name, glm::vec4& value) override;
    void Field(std::string_view name, Color& value) override;
    void Enum(std::string_view name, int& value, std::span<const std::string_view> names) override;
    void Reference(std::string_view name, ReferenceSlot& slot) override;
    void Asset(std::string_view name, AssetReferenceBase& asset) override;
    void Record(std::string_view name, FieldList& record) override;
    void List(std::string_view name, ListSlot& list) override;
    using FieldVisitor::Field;

private:
    JsonFieldReader(const nlohmann::json* object, const nlohmann::json* element, std::string where,
                    std::string path, const ReferenceResolver* references);
    // The value for a field, or nullptr when the JSON has none; marks the key as used.
    const nlohmann::json* Take(std::string_view name);
    std::string PathOf(std::string_view name) const;
    [[noreturn]] void Fail(std::string_view name, std::string_view problem) const;
    void ReadFloats(std::string_view name, float* values, int count);
    void CheckAllUsed() const;

    const nlohmann::json* object_;   // the fields' object; null when reading a list element
    const nlohmann::json* element_;  // the list element, visited as FieldVisitor::kElement
    std::string where_;
    std::string path_;
    const ReferenceResolver* references_;
    std::vector<std::string> used_;
};

// Parses `text` as JSON; malformed text is a LoadException naming `fileName`, line and column.
nlohmann::json ParseJson(std::string_view text, std::string_view fileName);

// Parses `text` as JSON and reads it into `target`; errors name `fileName` and the field.
void ReadJsonFields(std::string_view text, FieldList& target, std::string_view fileName);

}  // namespace Engine
