#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Bounds.h"
#include "engine/render/GroundCover.h"
#include "engine/render/QuadIndexBuffer.h"
#include "engine/render/SpriteBatch.h"
#include "engine/scene/Screen.h"

namespace Engine {

class Camera;
class Material;
class MaterialProperties;
class Mesh;
class MeshRenderer;
class ParticleSystem;
class Shader;
class Texture;
class Window;

// What one frame's drawing cost, for a frame-rate overlay. Times in milliseconds: drawing is the
// wall time of Render() on the calling thread (the software rasteriser works there too); the
// frame is the runtime clock's time between one Render() and the next.
struct FrameTimings {
    double drawMilliseconds = 0;
    double frameMilliseconds = 0;
    // Over the last 60 frames.
    double averageFrameMilliseconds = 0;
    double framesPerSecond = 0;
};

// Counts of the last Render(), over all cameras.
struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;  // meshes, particle systems and sky; the 2D batch keeps its own count
    int triangles = 0;
    int culled = 0;  // renderers in a camera's mask but outside its view
};

// Draws a run's picture into its window each frame: every enabled base camera in order of depth
// (each followed by the overlays of its stack), then the screen-space canvases.
class Graphics {
public:
    // Draws canvases with the batch, which is begun and ended around the call. `camera` is the
    // camera just drawn, for canvases in its space, or nullptr once all cameras are done, for
    // canvases that overlay the screen.
    using CanvasHook = std::function<void(Camera* camera, SpriteBatch& batch)>;

    // Compiles the engine's shaders in the window's context; throws LoadException when the driver
    // refuses one. The window must outlive the graphics.
    explicit Graphics(Window& window);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // Draws the frame for the current runtime; does not present it. Publishes the window's
    // present screen size and scale to Screen::Current() first, as the constructor does. A renderer
    // that cannot be drawn (its shader fails, its mesh is inconsistent) is reported once and
    // skipped.
    void Render();
    // Draws every shader the frame draws with, in each state a frame draws it in (opaque and
    // blended, each kind of texture, each set of mesh attributes), into one pixel that Render()
    // then clears: a rasteriser that builds its programs for each such state on first use (Mesa's
    // software one does, for tens of milliseconds each) builds them now, in a wait, rather than in
    // the first frame that shows them. At most `draws` draws a call, so that the cost spreads over
    // frames; true while some remain. Call it before Render(), in the same frame.
    bool WarmUp(int draws);
    void SetCanvasHook(CanvasHook hook) { canvasHook_ = std::move(hook); }

    Window& GetWindow() const { return window_; }
    SpriteBatch& Batch() { return batch_; }
    const FrameTimings& Timings() const { return timings_; }
    const RenderStats& Stats() const { return stats_; }

private:
    // A renderer in view, with its distance from the eye for the drawing order.
    struct Visible {
        MeshRenderer* renderer;
        Bounds bounds;  // in world space
        float distance;
        int order;  // of enabling, to break ties
    };
    struct ParticleVertex {
        float position[3];
        float color[4];
        float uv[2];
    };

    // Tells the run's Screen the size, scale and safe area the window gives it now.
    void PublishScreen();
    void DrawCamera(Camera& camera, bool overlay);
    bool CoversDrawable(const Camera& camera) const;
    void DrawSky(const glm::mat4& viewProjection, glm::vec3 eye, const void* culprit);
    // The part of the viewport where the sky may show past the ground drawn in it.
    ScreenRect SkyRect(const Camera& camera, const ScreenRect& viewport);
    // `bounds`: the renderer's in world space, which pick its mesh by distance.
    // Sends the meshes of a camera's visible renderers to the GPU before its first draw.
    void PrepareMeshes(const std::vector<Visible>& visible);
    void DrawRenderer(MeshRenderer& renderer, const Bounds& bounds);
    // Draws a mesh with a material; throws what the shader or the mesh throws.
    void DrawMesh(const Material& material, Mesh& mesh, const glm::mat4& model,
                  const MaterialProperties* block);
    void MakeWarmUp();
    void DrawParticles(ParticleSystem& system, const Camera& camera);
    // Draws the quads in particleVertices_ with `material`, blended over what is there.
    void DrawParticleQuads(const Material& material);
    bool Use(Shader& shader, const Material& material);
    void Canvas(Camera* camera);
    void Report(const void* culprit, const std::exception& error);
    void Measure(double drawSeconds);

    Window& window_;
    SpriteBatch batch_;
    CanvasHook canvasHook_;
    FrameTimings timings_;
    RenderStats stats_;
    std::array<double, 60> recentFrames_{};
    int recentCount_ = 0;
    int recentNext_ = 0;
    double lastClock_ = -1;

    // State of the camera being drawn.
    glm::mat4 viewProjection_{1};
    glm::vec3 eye_{0};
    std::vector<Shader*> prepared_;
    int textureUnit_ = 1;  // the first left free by the material in use, for its renderer's block
    std::vector<Camera*> order_;
    // The first camera of the frame when it covers the window, whose clear the frame's did.
    Camera* coveringFirst_ = nullptr;
    std::vector<Visible> opaque_;
    std::vector<Visible> transparent_;
    std::vector<GroundTop> grounds_;
    std::vector<ParticleVertex> particleVertices_;
    std::vector<const void*> reported_;

    std::shared_ptr<Material> particleMaterial_;
    std::shared_ptr<Texture> particleTexture_;
    // The warm-up's draws, made on its first call, and the next one to draw.
    struct WarmUpDraw {
        std::shared_ptr<Material> material;
        std::shared_ptr<Mesh> mesh;  // nullptr: the sky, or particles
        bool particles = false;      // the material on a particle quad
    };
    std::vector<WarmUpDraw> warmUp_;
    std::vector<std::shared_ptr<Texture>> warmUpTextures_;
    std::size_t warmUpNext_ = 0;
    bool warmUpMade_ = false;

    std::uint32_t generation_ = 0;
    std::uint32_t particleArray_ = 0;
    std::uint32_t particleBuffer_ = 0;
    QuadIndexBuffer particleIndices_;
};

}  // namespace Engine
