#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Screen.h"
#include "engine/ui/UiMesh.h"

namespace Engine {

class Camera;
class Texture;
class Graphic;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// One run of quads with the same texture and clipping.
//
// Texture: a batch samples `texture` or, when `glyphPage` is 0 or more, page `glyphPage` of the
// run's glyph atlas (GlyphAtlas::Shared()), whose texture the drawer owns: it makes one texture a
// page, uploads a page's pixels whenever the page is dirty and then clears the flag (pages only
// grow; glyphs never move). Alpha8 pages are coverage; the drawer samples them as white with that
// alpha. With neither, the batch draws plain colour. Page uv have v growing down the rows.
struct UiDrawBatch {
    enum class Kind { Draw, StencilPush, StencilPop };
    Kind kind = Kind::Draw;
    const Texture* texture = nullptr;  // null draws plain colour, or the glyph page
    int glyphPage = -1;
    std::size_t firstVertex = 0;
    std::size_t vertexCount = 0;
    bool clip = false;
    ScreenRect clipRect;   // screen pixels, when clip is set
    int stencilDepth = 0;  // drawn where the stencil equals this; a push raises it by one
};

// What a canvas draws, in order. Vertices are in screen pixels for screen-space canvases and in
// the canvas's world space otherwise.
struct CanvasDrawList {
    std::vector<UiVertex> vertices;
    std::vector<UiDrawBatch> batches;
    void Clear() {
        vertices.clear();
        batches.clear();
    }
};

// The root of a UI tree, or a nested canvas with its own sorting. A screen-space root canvas
// covers the whole screen, scaled by scaleFactor; its children are laid out in canvas units.
class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    int sortingLayer = 0;
    // A nested canvas sorts by its own order only when this is set.
    bool overrideSorting = false;
    float planeDistance = 100;
    Handle<Camera> worldCamera;

    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int order);
    bool IsRootCanvas() const { return RootCanvas() == this; }
    Canvas* RootCanvas() const;
    // The first canvas of `object` or, failing that, of the nearest object above it that has
    // one, as GetComponentInParent<Canvas> finds it, but with one look-up of each component's
    // type in a table instead of a cast; null when there is none.
    static Canvas* Above(const SceneObject& object);
    // The canvas whose order decides this one's: itself when root or overriding.
    const Canvas& SortingCanvas() const;
    float ScaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float scale);

    // What to draw; rebuilt in the frame's PostLateUpdate phase when anything under it changed.
    const CanvasDrawList& DrawList() const { return drawList_; }
    // Graphics in draw order, as of the last rebuild; one destroyed since reads as empty.
    const std::vector<Handle<Graphic>>& Graphics() const { return handles_; }
    void SetDirty() { dirty_ = true; }
    // Rebuilds the draw list if anything changed; returns whether it did.
    bool Rebuild();
    int RebuildCount() const { return rebuilds_; }

    // Canvases of this run, in drawing order (sorting layer, order, then age).
    static std::vector<Canvas*> AllInDrawingOrder();
    // The same into `into`, replacing what it held; allocates only when `into` must grow.
    static void AllInDrawingOrder(std::vector<Canvas*>& into);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void DescribeFields(FieldVisitor& fields) override;

private:
    void FitToScreen();
    void Gather();
    void Fill();

    // What the last full rebuild drew for one graphic, and where in the vertices, so that a
    // graphic that has only moved since is redrawn in place.
    struct Drawn {
        const Graphic* graphic = nullptr;
        const Texture* texture = nullptr;
        std::uint64_t transformVersion = 0;
        std::uint64_t contentVersion = 0;
        int kind = 0;
        float alpha = 1;
        bool visible = true;
        bool clip = false;
        ScreenRect clipRect;
        int stencil = 0;
        std::size_t first = 0;
        std::size_t count = 0;
    };
    // Redraws in place the graphics that have only moved since the last full rebuild, when
    // nothing else changed: the draw list then comes out as a full rebuild would make it. False,
    // with the list half done, when it cannot; a full rebuild follows.
    bool RedrawMoved(const void* entries, std::size_t count, UiMesh& mesh);

    float scaleFactor_ = 1;
    bool dirty_ = true;
    int rebuilds_ = 0;
    int screenListener_ = 0;
    std::uint64_t signature_ = 0;
    std::vector<Graphic*> graphics_;
    std::vector<Handle<Graphic>> handles_;
    CanvasDrawList drawList_;
    std::vector<Drawn> drawn_;
    std::vector<UiVertex> scratch_;
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// Chooses its canvas's scale factor: constant, or so that a reference resolution fits the screen,
// matching its width (0) or height (1) or anything between.
class CanvasScaler : public Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;
    glm::vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;

    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }
    void Apply();
    void DescribeFields(FieldVisitor& fields) override;
};

// Fades and switches a whole subtree: alpha multiplies every graphic below, and either flag off
// turns off touches or controls below it.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void SetAlpha(float value);
    void DescribeFields(FieldVisitor& fields) override;

    // The product of the alphas of the groups above `object`, and whether they let touches and
    // controls through.
    static float AlphaAbove(const SceneObject& object);
    static bool BlocksRaycastsAbove(const SceneObject& object);
    static bool InteractableAbove(const SceneObject& object);
};

}  // namespace Engine
