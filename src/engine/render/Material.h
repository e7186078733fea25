#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/render/MaterialProperties.h"

namespace Engine {

class Shader;
class Texture;

// How a surface is drawn: a shader, its main colour and texture, blending, and named values.
// Shared by every renderer that uses it; a renderer's MaterialPropertyBlock overrides values for
// that renderer alone.
class Material {
public:
    // "Lit" when no shader is given.
    explicit Material(std::shared_ptr<Shader> shader = nullptr);

    const std::shared_ptr<Shader>& GetShader() const { return shader_; }
    void SetShader(std::shared_ptr<Shader> shader);

    // Property "Color"; white by default.
    Color GetColor() const { return properties_.GetColor("Color"); }
    void SetColor(Color color) { properties_.SetColor("Color", color); }
    // Drawn with white when none.
    const std::shared_ptr<Texture>& MainTexture() const { return mainTexture_; }
    void SetMainTexture(std::shared_ptr<Texture> texture) { mainTexture_ = std::move(texture); }

    // Transparent surfaces blend over what is drawn, after the opaque ones, farthest first, and
    // leave the depth buffer alone.
    bool IsTransparent() const { return transparent_; }
    void SetTransparent(bool transparent) { transparent_ = transparent; }

    MaterialProperties& Properties() { return properties_; }
    const MaterialProperties& Properties() const { return properties_; }
    void SetFloat(std::string_view name, float value) { properties_.SetFloat(name, value); }
    void SetVector(std::string_view name, glm::vec4 value) { properties_.SetVector(name, value); }
    void SetColor(std::string_view name, Color value) { properties_.SetColor(name, value); }

private:
    std::shared_ptr<Shader> shader_;
    std::shared_ptr<Texture> mainTexture_;
    bool transparent_ = false;
    MaterialProperties properties_;
};

// Per-renderer overrides of material values ("Color" too), applied after the material's.
using MaterialPropertyBlock = MaterialProperties;

}  // namespace Engine
