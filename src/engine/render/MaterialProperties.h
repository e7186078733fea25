#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Color.h"

namespace Engine {

class Shader;
class Texture;

// A few named float, vector, colour and texture values for a shader. Property "Name" sets uniform
// "uName" (a float sets its first component, a colour or vector all four, a texture a sampler).
// Setting again replaces; a handful is usual, so lookups are a walk through a short list.
class MaterialProperties {
public:
    void SetFloat(std::string_view name, float value);
    void SetVector(std::string_view name, glm::vec4 value);
    void SetColor(std::string_view name, Color value);
    // Bound to a texture unit of its own while drawn; a null texture draws as white.
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    // The value, or `fallback` when it has not been set.
    float GetFloat(std::string_view name, float fallback = 0) const;
    glm::vec4 GetVector(std::string_view name, glm::vec4 fallback = {}) const;
    Color GetColor(std::string_view name, Color fallback = Color::White()) const;
    // nullptr when no texture has been set by that name.
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    bool IsEmpty() const { return entries_.empty(); }
    std::size_t Count() const { return entries_.size(); }
    void Clear() { entries_.clear(); }

    // Sets each value on `shader`'s program, which must be in use. Textures take units from
    // `firstUnit` on (unit 0 is the material's main texture); returns the first unit left free,
    // for the next set of properties drawn with the same call. Throws InvalidOperationException
    // beyond the 16 units every device has. Leaves unit 0 the active one.
    int Apply(Shader& shader, int firstUnit = 1) const;
    // Sets each value's uniform back to zero, GL's own start value (samplers to unit 0).
    void Reset(Shader& shader) const;

private:
    enum class Kind { Float, Vector, Texture };
    struct Entry {
        std::string name;
        std::string uniform;
        Kind kind;
        glm::vec4 value;
        std::shared_ptr<Texture> texture;
    };
    const Entry* Find(std::string_view name) const;
    Entry& Set(std::string_view name, Kind kind, glm::vec4 value);
    int Send(Shader& shader, bool zero, int firstUnit) const;

    std::vector<Entry> entries_;
};

}  // namespace Engine
