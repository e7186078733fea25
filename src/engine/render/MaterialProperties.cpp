/*
 * Keeps a short list of named values and sends them to a shader's uniforms. The setters funnel
 * through Set, which holds one entry a name; Apply and Reset share Send, which walks the entries
 * in the order they were first set and hands texture units out in that order.
 */
#include "engine/render/MaterialProperties.h"

#include <GLES3/gl3.h>
#include <fmt/format.h>

#include "engine/core/Exception.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace Engine {

// The pointer is into entries_, so it holds only until an entry is added or the list is cleared.
const MaterialProperties::Entry* MaterialProperties::Find(std::string_view name) const {
    for (const Entry& entry : entries_) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

namespace {

// What OpenGL ES 3.0 promises a fragment shader.
constexpr int kTextureUnits = 16;

}  // namespace

// An existing entry keeps its place and uniform name but may change kind; its old texture is let
// go. The reference returned is good until the next new name, which may move the list.
MaterialProperties::Entry& MaterialProperties::Set(std::string_view name, Kind kind,
                                                   glm::vec4 value) {
    for (Entry& entry : entries_) {
        if (entry.name == name) {
            entry.kind = kind;
            entry.value = value;
            entry.texture.reset();
            return entry;
        }
    }
    // The uniform name is built once here ("Color" gives "uColor"), so that Send need not build
    // strings for each draw.
    return entries_.emplace_back(
        Entry{std::string(name), "u" + std::string(name), kind, value, nullptr});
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
void MaterialProperties::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    // Set clears the entry's texture, so the new one has to be stored after it returns.
    Set(name, Kind::Texture, {}).texture = std::move(texture);
}

// The getters do not look at the kind: GetFloat on a colour gives its red, and GetVector on a
// float of 2 gives (2, 0, 0, 0).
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
std::shared_ptr<Texture> MaterialProperties::GetTexture(std::string_view name) const {
    const Entry* entry = Find(name);
    // A texture set to null and a name not set both give nullptr; Has tells them apart.
    return entry ? entry->texture : nullptr;
}

int MaterialProperties::Apply(Shader& shader, int firstUnit) const {
    return Send(shader, false, firstUnit);
}

void MaterialProperties::Reset(Shader& shader) const {
    Send(shader, true, 0);
}

int MaterialProperties::Send(Shader& shader, bool zero, int firstUnit) const {
    int unit = firstUnit;
    for (const Entry& entry : entries_) {
        const int location = shader.Uniform(entry.uniform);
        // The shader has no such uniform in use. Skipping here, before a unit is taken, means
        // unused textures do not count towards the limit.
        if (location < 0) continue;
        const glm::vec4 value = zero ? glm::vec4(0) : entry.value;
        if (entry.kind == Kind::Float) {
            glUniform1f(location, value.x);
        } else if (entry.kind == Kind::Vector) {
            glUniform4f(location, value.x, value.y, value.z, value.w);
        } else if (zero) {
            glUniform1i(location, 0);
        } else {
            // From firstUnit 1, fifteen textures fill units 1 to 15 and a sixteenth throws. Values
            // sent before the throw stay set on the program.
            if (unit >= kTextureUnits) {
                throw InvalidOperationException(
                    fmt::format("shader {}: texture {} needs unit {}, beyond the {} there are",
                                shader.Name(), entry.name, unit, kTextureUnits));
            }
            const Texture& texture = entry.texture ? *entry.texture : *Texture::White();
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
            glBindTexture(GL_TEXTURE_2D, texture.Name());
            // Texture binds act on the active unit, so without this a later bind meant for unit 0
            // would replace this texture.
            glActiveTexture(GL_TEXTURE0);
            glUniform1i(location, unit);
            ++unit;
        }
    }
    // With firstUnit 1 and two textures sent, this is 3; when zeroing, it is firstUnit unchanged.
    return unit;
}

}  // namespace Engine
