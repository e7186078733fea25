#include "engine/render/Graphics.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <GLES3/gl3.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GlState.h"
#include "engine/render/GpuResource.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Screen.h"

namespace Engine {

namespace {

// The six planes of a view, each as (normal, distance), normals pointing inwards.
struct Frustum {
    std::array<glm::vec4, 6> planes;

    explicit Frustum(const glm::mat4& m) {
        const glm::vec4 row0{m[0][0], m[1][0], m[2][0], m[3][0]};
        const glm::vec4 row1{m[0][1], m[1][1], m[2][1], m[3][1]};
        const glm::vec4 row2{m[0][2], m[1][2], m[2][2], m[3][2]};
        const glm::vec4 row3{m[0][3], m[1][3], m[2][3], m[3][3]};
        planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    }
    bool Meets(const Bounds& box) const {
        for (const glm::vec4& plane : planes) {
            const glm::vec3 normal{plane};
            const float reach = glm::dot(box.extents, glm::abs(normal));
            if (glm::dot(normal, box.center) + plane.w < -reach) return false;
        }
        return true;
    }
};

bool InMask(std::uint32_t mask, int layer) {
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0;
}

void Uniform3(Shader& shader, std::string_view name, glm::vec3 value) {
    const int location = shader.Uniform(name);
    if (location >= 0) glUniform3f(location, value.x, value.y, value.z);
}

// The quads the particles' buffers have room for from the start.
constexpr int kParticleQuadsAhead = 256;

glm::vec3 Rgb(Color c) {
    return {c.r, c.g, c.b};
}

// A soft round dot, for particles with no material of their own.
std::shared_ptr<Texture> MakeDot() {
    constexpr int kSize = 32;
    Image image(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
            const float edge = std::clamp((1 - std::sqrt(dx * dx + dy * dy)) * 2.5f, 0.0f, 1.0f);
            std::uint8_t* p = image.pixels.data() + (y * kSize + x) * 4;
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(edge * 255));
        }
    }
    return Texture::FromImage(std::move(image), {.mipmaps = true});
}

}  // namespace

Graphics::Graphics(Window& window) : window_(window) {
    // The engine's own shaders compile now, so that a driver that cannot take them fails at
    // start rather than in the middle of a frame.
    for (const char* name : {"Lit", "Unlit", "Water", "Sky", "Sprite"}) {
        Shader::Find(name)->Compile();
    }
    PublishScreen();
    particleTexture_ = MakeDot();
    particleMaterial_ = std::make_shared<Material>(Shader::Find("Particles"));
    particleMaterial_->SetMainTexture(particleTexture_);
    particleMaterial_->SetTransparent(true);
    // Room for the quads that a race's effects show at once, as the index buffer has.
    particleVertices_.reserve(4 * kParticleQuadsAhead);
}

Graphics::~Graphics() {
    if (particleArray_ && generation_ == GpuResource::Generation()) {
        glDeleteVertexArrays(1, &particleArray_);
        glDeleteBuffers(1, &particleBuffer_);
    }
}

void Graphics::Render() {
    const auto started = std::chrono::steady_clock::now();
    RenderWorld& world = RenderWorld::Current();
    PublishScreen();
    stats_ = {};

    // Attributes a mesh leaves out: no normal, white, uv 0.
    glVertexAttrib4f(1, 0, 1, 0, 0);
    glVertexAttrib4f(2, 1, 1, 1, 1);
    glVertexAttrib4f(3, 0, 0, 0, 0);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);

    order_.clear();
    for (Camera* camera : world.Cameras()) {
        if (camera->RenderType() == CameraRenderType::Base) order_.push_back(camera);
    }
    // Insertion, to keep cameras of equal depth in the order they were enabled without the
    // buffer a stable sort allocates; there are only ever a few.
    for (std::size_t i = 1; i < order_.size(); ++i) {
        for (std::size_t j = i; j > 0 && order_[j]->Depth() < order_[j - 1]->Depth(); --j) {
            std::swap(order_[j], order_[j - 1]);
        }
    }
    // The whole window is cleared once; a first camera over all of it clears nothing more. Each
    // clear costs the rasteriser a pass over every sample of the buffers.
    coveringFirst_ = nullptr;
    Color background = Color::Black();
    if (!order_.empty() && CoversDrawable(*order_.front())) {
        coveringFirst_ = order_.front();
        if (coveringFirst_->ClearFlags() == CameraClearFlags::SolidColor) {
            background = coveringFirst_->BackgroundColor();
        }
    }
    glClearColor(background.r, background.g, background.b, background.a);
    // A sky behind all of the window sets every sample's colour.
    const bool sky = coveringFirst_ && coveringFirst_->ClearFlags() == CameraClearFlags::Skybox;
    glClear((sky ? 0 : GL_COLOR_BUFFER_BIT) | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    for (Camera* base : order_) {
        DrawCamera(*base, false);
        Canvas(base);
        for (const Handle<Camera>& handle : base->Stack()) {
            Camera* overlay = handle.Get();
            if (!overlay || !overlay->IsActiveAndEnabled() ||
                overlay->RenderType() != CameraRenderType::Overlay) {
                continue;
            }
            DrawCamera(*overlay, true);
            Canvas(overlay);
        }
        stats_.cameras++;
    }
    Canvas(nullptr);
    glDisable(GL_SCISSOR_TEST);
    Measure(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
}

void Graphics::MakeWarmUp() {
    warmUpMade_ = true;
    // The kinds of texture a frame samples: the white of "no texture" (clamped, no mipmaps), and
    // a picture with mipmaps clamped (shadows, particles) or repeated (water, models); the
    // rasteriser's programs depend on these settings and on whether the sides are powers of two,
    // not on the pixels.
    const std::uint8_t grey[2 * 2 * 4] = {128, 128, 128, 255, 128, 128, 128, 255,
                                          128, 128, 128, 255, 128, 128, 128, 255};
    warmUpTextures_ = {nullptr, Texture::White(),
                       Texture::FromPixels(2, 2, grey, {.mipmaps = true}),
                       Texture::FromPixels(2, 2, grey, {.mipmaps = true, .repeat = true}),
                       Texture::FromPixels(2, 2, grey, {.repeat = true})};
    // One triangle over the pixel for each set of attributes a mesh may have besides positions:
    // normals with colours or uvs or neither, colours and uvs (particles' vertices), none.
    std::vector<std::shared_ptr<Mesh>> meshes;
    for (const int attributes : {0b000, 0b100, 0b101, 0b110, 0b111, 0b011}) {
        auto mesh = std::make_shared<Mesh>();
        mesh->SetPositions({{-1, -1, 0}, {-1, 3, 0}, {3, -1, 0}});
        if (attributes & 0b100) mesh->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
        if (attributes & 0b010) {
            mesh->SetColors({Color::White(), Color::White(), Color::White()});
        }
        if (attributes & 0b001) mesh->SetUvs({{0, 0}, {0, 2}, {2, 0}});
        mesh->SetIndices({0, 1, 2});
        meshes.push_back(std::move(mesh));
    }
    // (Particles share the unlit shader; their own vertex layout is warmed below.)
    for (const char* name : {"Lit", "Unlit", "Water"}) {
        const std::shared_ptr<Shader> shader = Shader::Find(name);
        const bool water = std::string_view(name) == "Water";
        for (const bool transparent : {false, true}) {
            for (std::size_t kind = 0; kind < (water ? 1 : warmUpTextures_.size()); ++kind) {
                auto material = std::make_shared<Material>(shader);
                material->SetTransparent(transparent);
                material->SetMainTexture(warmUpTextures_[kind]);
                if (water) {
                    material->Properties().SetTexture("_WaterTex", warmUpTextures_[2]);
                    material->Properties().SetTexture("_DistTex", warmUpTextures_[2]);
                }
                // No texture and white with every set of attributes; the rest with one.
                if (kind > 1) {
                    warmUp_.push_back({material, meshes[2]});
                    continue;
                }
                for (const auto& mesh : meshes) warmUp_.push_back({material, mesh});
            }
        }
    }
    // Particles come in a vertex layout of their own (one buffer, attributes interleaved), always
    // blended, with each kind of texture a particle material may have; drawn through the
    // particles' own path.
    for (std::size_t kind = 0; kind < warmUpTextures_.size(); ++kind) {
        auto material = std::make_shared<Material>(Shader::Find("Particles"));
        material->SetTransparent(true);
        material->SetMainTexture(warmUpTextures_[kind]);
        warmUp_.push_back({material, nullptr, true});
    }
    warmUp_.push_back({nullptr, nullptr});
}

bool Graphics::WarmUp(int draws) {
    if (!warmUpMade_) MakeWarmUp();
    if (warmUpNext_ >= warmUp_.size()) return false;
    const glm::mat4 identity(1);
    viewProjection_ = identity;
    eye_ = glm::vec3(0, 0, -1);
    prepared_.clear();
    SetViewport({0, 0, 1, 1});
    SetScissor({0, 0, 1, 1});
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (int i = 0; i < draws && warmUpNext_ < warmUp_.size(); ++i) {
        const WarmUpDraw& draw = warmUp_[warmUpNext_++];
        try {
            if (!draw.material) {
                DrawSky(identity, eye_, this);
                continue;
            }
            if (draw.particles) {
                // One quad over the pixel, as a frame's particles are drawn.
                glEnable(GL_BLEND);
                glDepthMask(GL_FALSE);
                particleVertices_.clear();
                static constexpr float kCorners[4][2] = {{-1, -1}, {-1, 3}, {3, 3}, {3, -1}};
                for (const auto& corner : kCorners) {
                    particleVertices_.push_back(
                        {{corner[0], corner[1], 0}, {1, 1, 1, 1}, {corner[0], corner[1]}});
                }
                DrawParticleQuads(*draw.material);
                continue;
            }
            const bool transparent = draw.material->IsTransparent();
            transparent ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
            glDepthMask(transparent ? GL_FALSE : GL_TRUE);
            DrawMesh(*draw.material, *draw.mesh, identity, nullptr);
        } catch (const std::exception& error) {
            Report(this, error);
        }
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    prepared_.clear();
    return warmUpNext_ < warmUp_.size();
}

void Graphics::PublishScreen() {
    const ScreenMapping& mapping = window_.Mapping();
    Screen& screen = Screen::Current();
    const glm::vec2 size = mapping.ScreenSize();
    // A desktop window has no notch: all of the screen is safe.
    screen.Set(size.x, size.y, {0, 0, size.x, size.y}, mapping.Scale(), screen.Dpi());
}

void Graphics::Canvas(Camera* camera) {
    if (!canvasHook_) return;
    batch_.Begin(window_.Mapping());
    try {
        canvasHook_(camera, batch_);
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
    if (batch_.IsDrawing()) {
        try {
            batch_.End();
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
    }
}

bool Graphics::CoversDrawable(const Camera& camera) const {
    const ScreenMapping& mapping = window_.Mapping();
    const glm::ivec2 size = mapping.DrawableSize();
    return mapping.ScreenToDrawable(camera.PixelRect()) ==
           ScreenRect{0, 0, static_cast<float>(size.x), static_cast<float>(size.y)};
}

void Graphics::DrawCamera(Camera& camera, bool overlay) {
    const ScreenMapping& mapping = window_.Mapping();
    const ScreenRect viewport = mapping.ScreenToDrawable(camera.PixelRect());
    SetViewport(viewport);
    SetScissor(viewport);
    const CameraClearFlags flags = camera.ClearFlags();
    GLbitfield clear = 0;
    if (overlay) {
        if (flags != CameraClearFlags::Nothing) clear = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    } else if (flags == CameraClearFlags::SolidColor) {
        const Color c = camera.BackgroundColor();
        glClearColor(c.r, c.g, c.b, c.a);
        clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    } else if (flags != CameraClearFlags::Nothing) {
        clear = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    }
    if (&camera == coveringFirst_ && flags != CameraClearFlags::Nothing) clear = 0;
    coveringFirst_ = nullptr;
    glDepthMask(GL_TRUE);
    if (clear) glClear(clear);

    viewProjection_ = camera.ViewProjectionMatrix();
    eye_ = camera.GetTransform().Position();
    prepared_.clear();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    const Frustum frustum(viewProjection_);
    opaque_.clear();
    transparent_.clear();
    RenderWorld& world = RenderWorld::Current();
    for (MeshRenderer* renderer : world.Renderers()) {
        if (!InMask(camera.CullingMask(), renderer->Layer()) || !renderer->GetMesh() ||
            !renderer->GetMaterial()) {
            continue;
        }
        const Bounds bounds = renderer->WorldBounds();
        if (!frustum.Meets(bounds)) {
            stats_.culled++;
            continue;
        }
        auto& list = renderer->GetMaterial()->IsTransparent() ? transparent_ : opaque_;
        list.push_back(
            {renderer, bounds, glm::distance(bounds.center, eye_), static_cast<int>(list.size())});
    }
    // Opaque things nearest first: the rasteriser tests depth before shading, so what they hide
    // of the farther ones is never shaded.
    std::sort(opaque_.begin(), opaque_.end(), [](const Visible& a, const Visible& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.order < b.order;
    });
    PrepareMeshes(opaque_);
    PrepareMeshes(transparent_);
    for (const Visible& item : opaque_) DrawRenderer(*item.renderer, item.bounds);

    // The sky after the opaque things, at the far plane behind the depth test, and only down to
    // where the ground hides it.
    if (!overlay && flags == CameraClearFlags::Skybox) {
        SetScissor(SkyRect(camera, viewport));
        DrawSky(viewProjection_, eye_, &camera);
        SetScissor(viewport);
    }

    // Blended things last, farthest first, over the opaque ones and without hiding each other.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // Equal distances keep their enabling order, without a stable sort's buffer.
    std::sort(transparent_.begin(), transparent_.end(), [](const Visible& a, const Visible& b) {
        return a.distance != b.distance ? a.distance > b.distance : a.order < b.order;
    });
    for (const Visible& item : transparent_) DrawRenderer(*item.renderer, item.bounds);
    glDisable(GL_CULL_FACE);
    for (ParticleSystem* system : world.ParticleSystems()) {
        if (InMask(camera.CullingMask(), system->Layer()) && system->ParticleCount() > 0) {
            DrawParticles(*system, camera);
        }
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

ScreenRect Graphics::SkyRect(const Camera& camera, const ScreenRect& viewport) {
    grounds_.clear();
    for (const Visible& item : opaque_) {
        if (!item.renderer->IsGround()) continue;
        const Bounds local = item.renderer->GetMesh()->GetBounds();
        const glm::mat4 model = item.renderer->GetTransform().LocalToWorld();
        const glm::vec3 min = local.Min(), max = local.Max();
        GroundTop top;
        const glm::vec2 corners[4] = {
            {min.x, min.z}, {max.x, min.z}, {max.x, max.z}, {min.x, max.z}};
        for (int i = 0; i < 4; ++i) {
            top[i] = glm::vec3(model * glm::vec4(corners[i].x, max.y, corners[i].y, 1));
        }
        grounds_.push_back(top);
    }
    if (grounds_.empty()) return viewport;
    const float lowest = LowestSkyRow(viewProjection_, eye_, camera.NearClipPlane(),
                                      camera.FarClipPlane(), grounds_);
    // Two pixels more, for the samples of the rows at the crossing.
    const float bottom =
        std::max(viewport.y, viewport.y + (lowest + 1) * 0.5f * viewport.height - 2);
    return {viewport.x, bottom, viewport.width, viewport.y + viewport.height - bottom};
}

void Graphics::DrawSky(const glm::mat4& viewProjection, glm::vec3 eye, const void* culprit) {
    try {
        Shader& sky = *Shader::Find("Sky");
        glUseProgram(sky.Program());
        const RenderSettings& settings = RenderWorld::Current().Settings();
        glUniformMatrix4fv(sky.Uniform("uInverseViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(glm::inverse(viewProjection)));
        Uniform3(sky, "uCameraPosition", eye);
        Uniform3(sky, "uSkyTop", Rgb(settings.skyTop));
        Uniform3(sky, "uSkyHorizon", Rgb(settings.skyHorizon));
        Uniform3(sky, "uSkyBottom", Rgb(settings.skyBottom));
        // Its depth is the far plane's, which passes only where the depth is still as cleared.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        // Any vertex array will do: the corners come from the vertex index alone.
        glBindVertexArray(0);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        stats_.drawCalls++;
    } catch (const std::exception& error) {
        Report(culprit, error);
    }
}

bool Graphics::Use(Shader& shader, const Material& material) {
    glUseProgram(shader.Program());
    if (std::find(prepared_.begin(), prepared_.end(), &shader) == prepared_.end()) {
        prepared_.push_back(&shader);
        RenderWorld& world = RenderWorld::Current();
        const RenderSettings& settings = world.Settings();
        glUniformMatrix4fv(shader.Uniform("uViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(viewProjection_));
        Uniform3(shader, "uCameraPosition", eye_);
        const Light* light = world.Lights().empty() ? nullptr : world.Lights().front();
        Uniform3(shader, "uLightDirection", light ? light->Direction() : glm::vec3(0, -1, 0));
        Uniform3(shader, "uLightColor",
                 light ? Rgb(light->GetColor()) * light->Intensity() : glm::vec3(0));
        Uniform3(shader, "uAmbient", Rgb(settings.ambientLight));
        Uniform3(shader, "uFogColor", Rgb(settings.fogColor));
        Uniform3(shader, "uFog", {settings.fogStart, settings.fogEnd, settings.fog ? 1.0f : 0.0f});
        if (const int time = shader.Uniform("uTime"); time >= 0) {
            glUniform1f(time, static_cast<float>(Runtime::Current().GetTime().time));
        }
        const int texture = shader.Uniform("uMainTexture");
        if (texture >= 0) glUniform1i(texture, 0);
    }
    textureUnit_ = material.Properties().Apply(shader);
    glActiveTexture(GL_TEXTURE0);
    Texture* texture =
        material.MainTexture() ? material.MainTexture().get() : Texture::White().get();
    glBindTexture(GL_TEXTURE_2D, texture->Name());
    return true;
}

void Graphics::PrepareMeshes(const std::vector<Visible>& visible) {
    // Sent between draws, each new mesh made the software rasteriser store the frame's state
    // again, a block of 64 KB: the first frame of a stage held 4 MiB more than the next.
    for (const Visible& item : visible) {
        try {
            item.renderer->MeshSeenFrom(eye_, item.bounds)->Prepare();
        } catch (const std::exception& error) {
            Report(item.renderer, error);
        }
    }
}

void Graphics::DrawRenderer(MeshRenderer& renderer, const Bounds& bounds) {
    try {
        DrawMesh(*renderer.GetMaterial(), *renderer.MeshSeenFrom(eye_, bounds),
                 renderer.GetTransform().LocalToWorld(), &renderer.PropertyBlock());
    } catch (const std::exception& error) {
        Report(&renderer, error);
    }
}

void Graphics::DrawMesh(const Material& material, Mesh& mesh, const glm::mat4& model,
                        const MaterialProperties* block) {
    Shader& shader =
        material.MainTexture() ? *material.GetShader() : material.GetShader()->Untextured();
    Use(shader, material);
    glUniformMatrix4fv(shader.Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(model));
    const int normalMatrix = shader.Uniform("uNormalMatrix");
    if (normalMatrix >= 0) {
        const glm::mat3 normals = glm::inverseTranspose(glm::mat3(model));
        glUniformMatrix3fv(normalMatrix, 1, GL_FALSE, glm::value_ptr(normals));
    }
    if (block) block->Apply(shader, textureUnit_);
    mesh.Bind();
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.Indices().size()), GL_UNSIGNED_INT,
                   nullptr);
    // The next renderer on this shader must not inherit values it does not set itself.
    if (block) block->Reset(shader);
    material.Properties().Reset(shader);
    stats_.drawCalls++;
    stats_.triangles += mesh.TriangleCount();
}

void Graphics::DrawParticles(ParticleSystem& system, const Camera& camera) {
    const Material& material = system.GetMaterial() ? *system.GetMaterial() : *particleMaterial_;
    try {
        const glm::vec3 right = camera.GetTransform().Right(), up = camera.GetTransform().Up();
        particleVertices_.clear();
        static constexpr float kCorners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        static constexpr float kUvs[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (const Particle& particle : system.Particles()) {
            const float half = particle.size * 0.5f;
            for (int i = 0; i < 4; ++i) {
                const glm::vec3 p =
                    particle.position + (right * kCorners[i][0] + up * kCorners[i][1]) * half;
                particleVertices_.push_back(
                    {{p.x, p.y, p.z},
                     {particle.color.r, particle.color.g, particle.color.b, particle.color.a},
                     {kUvs[i][0], kUvs[i][1]}});
            }
        }
        DrawParticleQuads(material);
    } catch (const std::exception& error) {
        Report(&system, error);
    }
}

void Graphics::DrawParticleQuads(const Material& material) {
    Shader& shader = *material.GetShader();
    Use(shader, material);
    const glm::mat4 identity(1);
    glUniformMatrix4fv(shader.Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(identity));
    if (!particleArray_ || generation_ != GpuResource::Generation()) {
        glGenVertexArrays(1, &particleArray_);
        glGenBuffers(1, &particleBuffer_);
        generation_ = GpuResource::Generation();
        glBindVertexArray(particleArray_);
        glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
        EnableAttribute(0, 3, false, sizeof(ParticleVertex), offsetof(ParticleVertex, position));
        EnableAttribute(2, 4, false, sizeof(ParticleVertex), offsetof(ParticleVertex, color));
        EnableAttribute(3, 2, false, sizeof(ParticleVertex), offsetof(ParticleVertex, uv));
    }
    const int quads = static_cast<int>(particleVertices_.size() / 4);
    glBindVertexArray(particleArray_);
    particleIndices_.Bind(std::max(quads, kParticleQuadsAhead));
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(particleVertices_.size() * sizeof(ParticleVertex)),
                 particleVertices_.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_INT, nullptr);
    material.Properties().Reset(shader);
    stats_.drawCalls++;
    stats_.triangles += quads * 2;
}

void Graphics::Report(const void* culprit, const std::exception& error) {
    if (std::find(reported_.begin(), reported_.end(), culprit) != reported_.end()) return;
    reported_.push_back(culprit);
    Log::Error("Not drawn: {}", MessageOf(error));
}

void Graphics::Measure(double drawSeconds) {
    timings_.drawMilliseconds = drawSeconds * 1000;
    const double now = Runtime::Current().GetClock().Now();
    if (lastClock_ >= 0) {
        timings_.frameMilliseconds = (now - lastClock_) * 1000;
        recentFrames_[static_cast<std::size_t>(recentNext_)] = timings_.frameMilliseconds;
        recentNext_ = (recentNext_ + 1) % static_cast<int>(recentFrames_.size());
        recentCount_ = std::min(recentCount_ + 1, static_cast<int>(recentFrames_.size()));
        double sum = 0;
        for (int i = 0; i < recentCount_; ++i) sum += recentFrames_[static_cast<std::size_t>(i)];
        timings_.averageFrameMilliseconds = sum / recentCount_;
        timings_.framesPerSecond =
            timings_.averageFrameMilliseconds > 0 ? 1000 / timings_.averageFrameMilliseconds : 0;
    }
    lastClock_ = now;
}

}  // namespace Engine
