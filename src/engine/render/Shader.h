#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/GpuResource.h"

namespace Engine {

// A GLSL ES 3.00 program. It is compiled on first use in a context, once; a source that does not
// compile or link throws LoadException with the shader's name and the compiler's log.
//
// Meshes feed attributes at locations 0 position, 1 normal, 2 colour, 3 uv. The renderer sets
// these uniforms when a program declares them: uModel, uViewProjection, uNormalMatrix (mat3),
// uCameraPosition, uLightDirection (the way the light travels), uLightColor, uAmbient, uFogColor,
// uFog (start, end, on), uMainTexture (unit 0), uTime (the run's scaled time in seconds, as a
// float: shaders that animate keep what they derive from it small). A material property "Name" sets
// uniform "uName".
class Shader : public GpuResource {
public:
    Shader(std::string name, std::string vertexSource, std::string fragmentSource);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // The engine's own: "Lit" (directional light, ambient, fog), "Unlit" (colour and texture,
    // fog), "Particles" (the same shader as "Unlit"), "Water" (an animated surface for blending;
    // its properties are described with its source). The same object for a name each time; nullptr
    // for a name not among them. Lit and Unlit also come as "Lit untextured" and "Unlit untextured"
    // (Untextured()).
    static std::shared_ptr<Shader> Find(std::string_view name);

    // This shader without its main texture's lookup, for a material without a texture; itself
    // when it has no such variant.
    Shader& Untextured();

    const std::string& Name() const { return name_; }
    // Compiles now if it has not been in this context; throws LoadException as described above.
    // Needs a current context.
    void Compile();
    // The GL program, compiling first if needed.
    std::uint32_t Program();
    // The uniform's location, or -1 when the program has none of that name. No allocation once
    // the name has been asked for.
    int Uniform(std::string_view name);

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };

    std::string name_;
    std::string vertexSource_;
    std::string fragmentSource_;
    std::uint32_t program_ = 0;
    std::uint32_t generation_ = 0;
    std::shared_ptr<Shader> untextured_;
    bool untexturedLooked_ = false;
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> uniforms_;
};

}  // namespace Engine
