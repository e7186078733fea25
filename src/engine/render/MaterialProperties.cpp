#include "engine/render/MaterialProperties.h"

#include <GLES3/gl3.h>

#include "engine/render/Shader.h"

namespace Engine {

const MaterialProperties::Entry* MaterialProperties::Find(std::string_view name) const {
    for (const Entry& entry : entries_) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

void MaterialProperties::Set(std::string_view name, Kind kind, glm::vec4 value) {
    for (Entry& entry : entries_) {
        if (entry.name == name) {
            entry.kind = kind;
            entry.value = value;
            return;
        }
    }
    entries_.push_back({std::string(name), "u" + std::string(name), kind, value});
}

void MaterialProperties::SetFloat(std::string_view name, float value) {
    Set(name, Kind::Float, {value, 0, 0, 0});
}
void MaterialProperties::SetVector(std::string_view name, glm::vec4 value) {
    Set(name, Kind::Vector, value);
}
void MaterialProperties::SetColor(std::string_view name, Color value) {
    Set(name, Kind::Vector, {value.r, value.g, value.b, value.a});
}

float MaterialProperties::GetFloat(std::string_view name, float fallback) const {
    const Entry* entry = Find(name);
    return entry ? entry->value.x : fallback;
}
glm::vec4 MaterialProperties::GetVector(std::string_view name, glm::vec4 fallback) const {
    const Entry* entry = Find(name);
    return entry ? entry->value : fallback;
}
Color MaterialProperties::GetColor(std::string_view name, Color fallback) const {
    const Entry* entry = Find(name);
    return entry ? Color{entry->value.x, entry->value.y, entry->value.z, entry->value.w} : fallback;
}

void MaterialProperties::Apply(Shader& shader) const {
    Send(shader, false);
}

void MaterialProperties::Reset(Shader& shader) const {
    Send(shader, true);
}

void MaterialProperties::Send(Shader& shader, bool zero) const {
    for (const Entry& entry : entries_) {
        const int location = shader.Uniform(entry.uniform);
        if (location < 0) continue;
        const glm::vec4 value = zero ? glm::vec4(0) : entry.value;
        if (entry.kind == Kind::Float) {
            glUniform1f(location, value.x);
        } else {
            glUniform4f(location, value.x, value.y, value.z, value.w);
        }
    }
}

}  // namespace Engine
