#include "engine/render/Shader.h"

#include <array>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <GLES3/gl3.h>
#include <fmt/format.h>

#include "engine/core/Exception.h"
#include "engine/render/ProgramCache.h"

namespace Engine {

namespace {

constexpr const char* kHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
// The material's or renderer's colour is applied here, not per pixel: a uniform the fragment
// stage reads makes the rasteriser keep a copy of its whole state for every draw that changes
// it, some tens of kilobytes each; the product is the same once interpolated.
uniform vec4 uColor;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor * uColor;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kFog = R"(
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, end, on
// 1 where the fog has not begun, 0 from its end on.
float FogClear(vec3 world) {
    if (uFog.z < 0.5) return 1.0;
    float distanceToEye = distance(world, uCameraPosition);
    return clamp((uFog.y - distanceToEye) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);
}
vec3 ApplyFog(vec3 color, vec3 world) {
    return mix(uFogColor, color, FogClear(world));
}
)";

// What the mesh shaders' fragment stages start with: the surface, its colour and fog.
constexpr const char* kSurface = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uMainTexture;
out vec4 fragColor;
)";

// A surface's colour; a material without a texture is built without the lookup, which the
// rasteriser would otherwise make in every pixel to read white.
constexpr const char* kBase = R"(
vec4 Base() {
#ifdef TEXTURED
    return vColor * texture(uMainTexture, vUv);
#else
    return vColor;
#endif
}
)";

constexpr const char* kLitFragment = R"(
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
void main() {
    vec4 base = Base();
    float diffuse = max(dot(normalize(vNormal), -uLightDirection), 0.0);
    vec3 lit = base.rgb * (uAmbient + uLightColor * diffuse);
    fragColor = vec4(ApplyFog(lit, vWorld), base.a);
}
)";

constexpr const char* kUnlitFragment = R"(
void main() {
    vec4 base = Base();
    fragColor = vec4(ApplyFog(base.rgb, vWorld), base.a);
}
)";

// A sea or a pool for a blended material. Properties (uniform "u" + name):
//   _WaterColor, _BorderColor   the water's deep colour; the light of foam and ripples
//   _Tiling, _DistTiling        repeats of _WaterTex and _DistTex across the mesh's uv (x, y)
//   _MoveDirection              how far _WaterTex scrolls each second, in repeats along u and
//                               v (its x and z); the distortion drifts across at half the speed
//   _WaterTex                   ripples in two layers: red, scrolled as above, and green, at
//                               0.61 times the repeats, drifting back at 0.7 times the speed
//   _TextureVisibility          how much of _BorderColor the ripples mix in, 0 to 1
//   _DistTex                    red and green, 0.5 meaning none, shift _WaterTex's lookup by up
//                               to an eighth of a repeat; blue breaks up the border band
//   _WaterHeight, _WaterDeep    the surface's world height, and how far below it the floor lies
//   _WaterDepth                 the distance through water over which the floor fades to 1/e
//   _WaterMinAlpha              the alpha where the floor shows through most
//   _BorderWidth                the foam band along the mesh's edges, in uv (0: none)
//   _FloorColor                 with alpha above 0, a flat lit floor at _WaterDeep that the
//                               water is mixed over in the shader, for an opaque material
// A sight line crosses the water under a point down to the floor; the longer its way, the more
// the colour goes from the shallow tint (three tenths of the way to _BorderColor) to _WaterColor
// and the alpha from _WaterMinAlpha to 1; seen at a slant, towards the horizon, it takes on a sheen
// of _BorderColor. A texture left unset reads as white. Fog hides the water and makes it opaque.
// Powers are written as products: the rasteriser's pow is a logarithm and an exponential.
constexpr const char* kWaterFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
uniform float uTime;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec4 u_FloorColor;
uniform vec4 u_WaterColor;
uniform vec4 u_BorderColor;
uniform vec4 u_Tiling;
uniform vec4 u_DistTiling;
uniform vec4 u_MoveDirection;
uniform sampler2D u_WaterTex;
uniform sampler2D u_DistTex;
uniform float u_TextureVisibility;
uniform float u_WaterHeight;
uniform float u_WaterDeep;
uniform float u_WaterDepth;
uniform float u_WaterMinAlpha;
uniform float u_BorderWidth;
out vec4 fragColor;
void main() {
    vec2 flow = u_MoveDirection.xz;
    // Offsets wrap at whole repeats, so that a long run keeps its precision; they are the same
    // for every fragment, so the wrap never shows.
    vec2 across = vec2(-flow.y, flow.x) * 0.5;
    vec4 dist = texture(u_DistTex, vUv * u_DistTiling.xy + fract(across * uTime));
    vec2 warp = (dist.rg - 0.5) * 0.25;
    vec2 waterUv = vUv * u_Tiling.xy;
    float near = texture(u_WaterTex, waterUv + fract(flow * uTime) + warp).r;
    float far = texture(u_WaterTex, waterUv * 0.61 + vec2(0.37, 0.71) - fract(flow * 0.7 * uTime)
                        - warp.yx).g;
    float ripples = clamp(max(near, far * 0.7), 0.0, 1.0) * u_TextureVisibility;

    vec3 toEye = uCameraPosition - vWorld;
    vec3 view = toEye / max(length(toEye), 1e-4);
    float layer = max(u_WaterDeep + vWorld.y - u_WaterHeight, 0.0);
    float way = layer / max(abs(view.y), 0.05);
    float murk = 1.0 - exp(-way / max(u_WaterDepth, 1e-4));
    vec3 shallow = mix(u_WaterColor.rgb, u_BorderColor.rgb, 0.3);
    vec3 color = mix(shallow, u_WaterColor.rgb, murk);
    float alpha = mix(u_WaterMinAlpha, 1.0, murk);
    color = mix(color, u_BorderColor.rgb, ripples);
    alpha = max(alpha, ripples * u_BorderColor.a);
    // Towards the horizon the surface mirrors the bright sky.
    float slant = 1.0 - abs(view.y);
    float slant2 = slant * slant;
    float sheen = slant2 * slant2 * slant;
    color = mix(color, u_BorderColor.rgb, sheen * 0.35);

    vec2 edges = min(vUv, 1.0 - vUv);
    float inside = min(edges.x, edges.y) / max(u_BorderWidth, 1e-4) + (dist.b - 0.5) * 0.6;
    float foam = u_BorderWidth > 0.0 ? 1.0 - smoothstep(0.6, 1.0, inside) : 0.0;
    color = mix(color, u_BorderColor.rgb, foam);
    alpha = mix(alpha, u_BorderColor.a, foam);

    // The sun's glint on the ripples' slopes.
    vec3 normal = normalize(normalize(vNormal) + vec3(warp.x, 0.0, warp.y) * 1.5);
    vec3 halfway = normalize(view - uLightDirection);
    float facing = max(dot(normal, halfway), 0.0);
    float facing3 = facing * facing * facing;
    float facing12 = facing3 * facing3;
    facing12 *= facing12;
    float facing48 = facing12 * facing12;
    facing48 *= facing48;
    float glint = facing48 * (0.35 + ripples);
    color += uLightColor * glint * 0.5;
    alpha = max(alpha, min(glint, 1.0));

    if (u_FloorColor.a > 0.0) {
        vec3 floorLit = u_FloorColor.rgb * (uAmbient + uLightColor * max(-uLightDirection.y, 0.0));
        color = mix(floorLit, color, alpha);
        alpha = 1.0;
    }
    float clear = FogClear(vWorld);
    fragColor = vec4(mix(uFogColor, color, clear), mix(1.0, alpha, clear));
}
)";

// The far plane's point under a pixel is linear in the pixel's position before its division by w,
// so it is found at the corners and interpolated.
constexpr const char* kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec4 vFar;
void main() {
    vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vFar = uInverseViewProjection * vec4(corner, 1.0, 1.0);
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(
in vec4 vFar;
uniform vec3 uCameraPosition;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
out vec4 fragColor;
void main() {
    vec3 direction = normalize(vFar.xyz / vFar.w - uCameraPosition);
    float up = direction.y;
    vec3 color = up >= 0.0 ? mix(uSkyHorizon, uSkyTop, sqrt(up))
                           : mix(uSkyHorizon, uSkyBottom, sqrt(-up));
    fragColor = vec4(color, 1.0);
}
)";

constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uProjection;
out vec4 vColor;
out vec2 vUv;
void main() {
    vColor = aColor;
    vUv = aUv;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

constexpr const char* kSpriteFragment = R"(
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
uniform float uAlphaCutoff;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
    if (fragColor.a < uAlphaCutoff) discard;
}
)";

struct Builtin {
    std::string_view name;
    std::string vertex;
    std::string fragment;
};

constexpr const char* kTextured = "#define TEXTURED\n";

std::vector<Builtin> MakeBuiltins() {
    const std::string surface = std::string(kSurface) + kFog + kBase;
    std::vector<Builtin> builtins = {
        {"Lit", kMeshVertex, kTextured + surface + kLitFragment},
        {"Lit untextured", kMeshVertex, surface + kLitFragment},
        {"Unlit", kMeshVertex, kTextured + surface + kUnlitFragment},
        {"Unlit untextured", kMeshVertex, surface + kUnlitFragment},
        {"Water", kMeshVertex, std::string(kFog) + kWaterFragment},
        {"Sky", kSkyVertex, kSkyFragment},
        {"Sprite", kSpriteVertex, kSpriteFragment},
    };
    return builtins;
}

const std::vector<Builtin>& Builtins() {
    static const std::vector<Builtin> builtins = MakeBuiltins();
    return builtins;
}

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
            : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    program ? glGetProgramInfoLog(object, length, nullptr, text.data())
            : glGetShaderInfoLog(object, length, nullptr, text.data());
    while (!text.empty() && (text.back() == '\0' || text.back() == '\n')) text.pop_back();
    return text;
}

// `source` begins with the header.
GLuint CompileStage(const std::string& name, GLenum stage, const std::string& source) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        const std::string log = InfoLog(shader, false);
        glDeleteShader(shader);
        throw LoadException(fmt::format("shader {}: the {} stage does not compile:\n{}", name,
                                        stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log));
    }
    return shader;
}

// A program linked from its sources, or a LoadException that says why not.
GLuint Link(const std::string& name, const std::string& vertexSource,
            const std::string& fragmentSource) {
    const GLuint vertex = CompileStage(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    try {
        fragment = CompileStage(name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        glDeleteShader(vertex);
        throw;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(program);
    // A shader still attached is kept, with its compiled form, for as long as its program:
    // detached and deleted, the driver lets go of both once the program is linked.
    glDetachShader(program, vertex);
    glDetachShader(program, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        const std::string log = InfoLog(program, true);
        glDeleteProgram(program);
        throw LoadException(fmt::format("shader {}: the program does not link:\n{}", name, log));
    }
    return program;
}

// Compiles these sources' program, and every built-in one with no binary yet, in the compile
// context, holding their binaries for the drawing context; then ends that context. The compiler
// starts once, and what it holds goes with the context. False when there is no such context or
// the driver gives no binaries: then programs are compiled where they are drawn from now on.
bool CompileAside(const std::string& vertexSource, const std::string& fragmentSource) {
    CompileContext* aside = ProgramCache::GetCompileContext();
    if (!aside) return false;
    std::vector<std::pair<std::string, std::string>> wanted{{vertexSource, fragmentSource}};
    for (const Builtin& builtin : Builtins()) {
        std::string vertex = kHeader + builtin.vertex, fragment = kHeader + builtin.fragment;
        if ((vertex != vertexSource || fragment != fragmentSource) &&
            !ProgramCache::Has(vertex, fragment)) {
            wanted.emplace_back(std::move(vertex), std::move(fragment));
        }
    }
    if (!aside->Enter()) {
        ProgramCache::SetCompileContext(nullptr);
        return false;
    }
    bool held = false, noBinaries = false;
    try {
        for (std::size_t i = 0; i < wanted.size() && !noBinaries; ++i) {
            try {
                const GLuint program = Link("(aside)", wanted[i].first, wanted[i].second);
                const bool kept = ProgramCache::Hold(program, wanted[i].first, wanted[i].second);
                glDeleteProgram(program);
                noBinaries = !kept;
                if (i == 0) held = kept;
            } catch (const LoadException&) {
                // Compiled again where it is drawn, which tells why it fails.
            }
        }
    } catch (...) {
        aside->End();
        throw;
    }
    aside->End();
    if (noBinaries) ProgramCache::SetCompileContext(nullptr);
    return held;
}

}  // namespace

Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource)
    : name_(std::move(name)),
      vertexSource_(std::move(vertexSource)),
      fragmentSource_(std::move(fragmentSource)) {}

Shader::~Shader() {
    if (program_ && IsCurrent(generation_)) glDeleteProgram(program_);
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    // Particles are unlit and textured: one program for both, as every program the rasteriser
    // links keeps close to a mebibyte.
    if (name == "Particles") name = "Unlit";
    // Sources never change; programs are made again in each new context.
    static std::mutex lock;
    static std::vector<std::shared_ptr<Shader>> made(Builtins().size());
    const auto& builtins = Builtins();
    for (std::size_t i = 0; i < builtins.size(); ++i) {
        if (builtins[i].name != name) continue;
        std::scoped_lock guard(lock);
        if (!made[i]) {
            made[i] = std::make_shared<Shader>(std::string(name), builtins[i].vertex,
                                               builtins[i].fragment);
        }
        return made[i];
    }
    return nullptr;
}

Shader& Shader::Untextured() {
    if (!untexturedLooked_) {
        untexturedLooked_ = true;
        untextured_ = Find(name_ + " untextured");
    }
    return untextured_ ? *untextured_ : *this;
}

void Shader::Compile() {
    if (program_ && IsCurrent(generation_)) return;
    program_ = 0;
    uniforms_.clear();
    const std::string vertexSource = kHeader + vertexSource_;
    const std::string fragmentSource = kHeader + fragmentSource_;
    GLuint program = glCreateProgram();
    if (ProgramCache::Load(program, vertexSource, fragmentSource) ||
        (CompileAside(vertexSource, fragmentSource) &&
         ProgramCache::Load(program, vertexSource, fragmentSource))) {
        program_ = program;
        generation_ = Generation();
        return;
    }
    // A program that no binary linked is made here.
    glDeleteProgram(program);
    program = Link(name_, vertexSource, fragmentSource);
    ProgramCache::Store(program, vertexSource, fragmentSource);
    program_ = program;
    generation_ = Generation();
}

std::uint32_t Shader::Program() {
    Compile();
    return program_;
}

int Shader::Uniform(std::string_view name) {
    const std::uint32_t program = Program();
    if (auto it = uniforms_.find(name); it != uniforms_.end()) return it->second;
    const std::string key(name);
    const int location = glGetUniformLocation(program, key.c_str());
    uniforms_.emplace(key, location);
    return location;
}

}  // namespace Engine
