/*
 * Sets up a material with a white "Color" property, and replaces a null shader with the one named
 * "Lit".
 */
#include "engine/render/Material.h"

#include "engine/render/Shader.h"

namespace Engine {

Material::Material(std::shared_ptr<Shader> shader) {
    SetShader(std::move(shader));
    SetColor(Color::White());
}

void Material::SetShader(std::shared_ptr<Shader> shader) {
    shader_ = shader ? std::move(shader) : Shader::Find("Lit");
}

}  // namespace Engine
