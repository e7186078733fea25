#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Color.h"

namespace Engine {

class Shader;

// A few named float, vector and colour values for a shader. Property "Name" sets uniform "uName"
// (a float sets its first component, a colour or vector all four). Setting again replaces; a
// handful is usual, so lookups are a walk through a short list.
class MaterialProperties {
public:
    void SetFloat(std::string_view name, float value);
    void SetVector(std::string_view name, glm::vec4 value);
    void SetColor(std::string_view name, Color value);
    // The value, or `fallback` when it has not been set.
    float GetFloat(std::string_view name, float fallback = 0) const;
    glm::vec4 GetVector(std::string_view name, glm::vec4 fallback = {}) const;
    Color GetColor(std::string_view name, Color fallback = Color::White()) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    bool IsEmpty() const { return entries_.empty(); }
    void Clear() { entries_.clear(); }

    // Sets each value on `shader`'s program, which must be in use.
    void Apply(Shader& shader) const;
    // Sets each value's uniform back to zero, GL's own start value.
    void Reset(Shader& shader) const;

private:
    enum class Kind { Float, Vector };
    struct Entry {
        std::string name;
        std::string uniform;
        Kind kind;
        glm::vec4 value;
    };
    const Entry* Find(std::string_view name) const;
    void Set(std::string_view name, Kind kind, glm::vec4 value);
    void Send(Shader& shader, bool zero) const;

    std::vector<Entry> entries_;
};

}  // namespace Engine
