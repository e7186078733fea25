#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRect.h"

namespace Engine {
namespace {

constexpr std::string_view kRenderModes[] = {"ScreenSpaceOverlay", "ScreenSpaceCamera",
                                             "WorldSpace"};
constexpr std::string_view kScaleModes[] = {"ConstantPixelSize", "ScaleWithScreenSize"};

// The run's canvases, oldest first, rebuilt together once layout is done.
struct CanvasRegistry {
    std::vector<Canvas*> canvases;
    bool hooked = false;
};

CanvasRegistry& Registry() {
    Runtime& runtime = Runtime::Current();
    CanvasRegistry& registry = runtime.Static<CanvasRegistry>();
    if (!registry.hooked) {
        registry.hooked = true;
        runtime.Scheduler().AddStep(Phase::PostLateUpdate, [&runtime] {
            if (auto* current = runtime.FindStatic<CanvasRegistry>()) {
                for (std::size_t i = 0; i < current->canvases.size(); ++i)
                    current->canvases[i]->Rebuild();
            }
            return true;
        });
    }
    return registry;
}

ScreenRect Intersect(const ScreenRect& a, const ScreenRect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width),
                y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
    return (hash ^ value) * 1099511628211ULL;
}

// One step of drawing, in order.
struct Entry {
    UiDrawBatch::Kind kind;
    Graphic* graphic;
    bool visible;
    bool clip;
    ScreenRect clipRect;
    int stencil;
    float alpha;
};

struct Walker {
    const Canvas* self;
    std::vector<Entry>& out;
    std::vector<Graphic*>& graphics;
    std::vector<ScreenRect> masks;

    void Walk(SceneObject& object, bool clip, ScreenRect clipRect, int stencil, float alpha) {
        if (!object.ActiveInHierarchy()) return;
        if (auto* nested = object.GetComponent<Canvas>();
            nested && nested != self && nested->IsEnabled() && nested->overrideSorting) {
            return;  // draws itself
        }
        for (const auto& component : object.Components()) {
            auto* group = dynamic_cast<CanvasGroup*>(component.get());
            if (!group || !group->IsActiveAndEnabled()) continue;
            alpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
        }
        auto* rect = dynamic_cast<LayoutRect*>(&object.GetTransform());
        if (rect && object.GetComponent<RectMask2D>() &&
            object.GetComponent<RectMask2D>()->IsEnabled()) {
            clipRect = clip ? Intersect(clipRect, rect->WorldRect()) : rect->WorldRect();
            clip = true;
        }
        Graphic* graphic = nullptr;
        for (const auto& component : object.Components()) {
            auto* g = dynamic_cast<Graphic*>(component.get());
            if (g && g->IsActiveAndEnabled()) {
                graphic = g;
                break;
            }
        }
        Mask* mask = object.GetComponent<Mask>();
        const bool masking = mask && mask->IsEnabled() && graphic && rect;
        if (graphic) {
            graphic->SetDrawState(static_cast<int>(graphics.size()), clip, clipRect, masks);
            graphics.push_back(graphic);
            if (masking) {
                out.push_back({UiDrawBatch::Kind::StencilPush, graphic, mask->showMaskGraphic, clip,
                               clipRect, stencil, alpha});
            } else {
                out.push_back(
                    {UiDrawBatch::Kind::Draw, graphic, true, clip, clipRect, stencil, alpha});
            }
        }
        if (masking) masks.push_back(rect->WorldRect());
        const int inner = masking ? stencil + 1 : stencil;
        for (std::size_t i = 0; i < object.Children().size(); ++i) {
            Walk(*object.Children()[i], clip, clipRect, inner, alpha);
        }
        if (masking) {
            masks.pop_back();
            out.push_back(
                {UiDrawBatch::Kind::StencilPop, graphic, false, clip, clipRect, inner, alpha});
        }
    }
};

}  // namespace

void Canvas::Awake() {
    FitToScreen();
}

void Canvas::OnEnable() {
    Registry().canvases.push_back(this);
    screenListener_ = Screen::Current().Changed().Subscribe([this] { FitToScreen(); });
    dirty_ = true;
}

void Canvas::OnDisable() {
    std::erase(Registry().canvases, this);
    Screen::Current().Changed().Unsubscribe(screenListener_);
    drawList_.Clear();
    graphics_.clear();
}

void Canvas::OnDestroy() {}

void Canvas::SetSortingOrder(int order) {
    sortingOrder = order;
    dirty_ = true;
}

void Canvas::SetScaleFactor(float scale) {
    if (scale <= 0 || scale == scaleFactor_) return;
    scaleFactor_ = scale;
    FitToScreen();
}

Canvas* Canvas::RootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (SceneObject* o = Owner().Parent(); o; o = o->Parent()) {
        if (auto* canvas = o->GetComponent<Canvas>(); canvas && canvas->IsEnabled()) root = canvas;
    }
    return root;
}

const Canvas& Canvas::SortingCanvas() const {
    if (overrideSorting) return *this;
    const Canvas* root = RootCanvas();
    return root == this ? *this : root->SortingCanvas();
}

void Canvas::FitToScreen() {
    if (renderMode == RenderMode::WorldSpace || !IsRootCanvas()) return;
    auto* rect = dynamic_cast<LayoutRect*>(&GetTransform());
    if (!rect) return;
    const Screen& screen = Screen::Current();
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(screen.Size() / scaleFactor_);
    rect->SetLocalScale({scaleFactor_, scaleFactor_, 1});
    rect->SetLocalRotation({1, 0, 0, 0});
    rect->SetAnchoredPosition(screen.Size() / 2.0f);
    dirty_ = true;
}

bool Canvas::Rebuild() {
    if (!IsActiveAndEnabled()) return false;
    // A cheap signature over what the draw list depends on; an unchanged canvas keeps its list.
    std::vector<Entry> entries;
    std::vector<Graphic*> graphics;
    Walker walker{this, entries, graphics, {}};
    walker.Walk(Owner(), false, {}, 0, 1);
    std::uint64_t signature = 1469598103934665603ULL;
    for (const Entry& e : entries) {
        signature = Mix(signature, reinterpret_cast<std::uintptr_t>(e.graphic));
        signature = Mix(signature, e.graphic->GetTransform().Version());
        signature = Mix(signature, e.graphic->ContentVersion());
        signature = Mix(signature, static_cast<std::uint64_t>(e.kind));
        signature = Mix(signature, static_cast<std::uint64_t>(e.alpha * 65535.0f));
    }
    graphics_ = std::move(graphics);
    if (!dirty_ && signature == signature_) return false;
    dirty_ = false;
    signature_ = signature;
    ++rebuilds_;

    drawList_.Clear();
    UiMesh mesh;
    for (const Entry& e : entries) {
        Graphic& g = *e.graphic;
        mesh.Clear();
        g.PopulateMesh(mesh);
        const glm::mat4& toWorld = g.GetTransform().LocalToWorld();
        const std::size_t first = drawList_.vertices.size();
        for (UiVertex v : mesh.vertices) {
            const glm::vec4 world = toWorld * glm::vec4(v.position, 0, 1);
            v.position = {world.x, world.y};
            v.color.a *= e.alpha;
            drawList_.vertices.push_back(v);
        }
        const std::size_t count = drawList_.vertices.size() - first;
        const Texture* texture = g.MainTexture();
        if (e.kind == UiDrawBatch::Kind::Draw) {
            if (!drawList_.batches.empty()) {
                UiDrawBatch& last = drawList_.batches.back();
                if (last.kind == UiDrawBatch::Kind::Draw && last.texture == texture &&
                    last.clip == e.clip && (!e.clip || last.clipRect == e.clipRect) &&
                    last.stencilDepth == e.stencil &&
                    last.firstVertex + last.vertexCount == first) {
                    last.vertexCount += count;
                    continue;
                }
            }
        } else if (!e.visible) {
            // The mask's shape still goes into the stencil; it just draws no colour.
            for (std::size_t i = first; i < drawList_.vertices.size(); ++i)
                drawList_.vertices[i].color.a = 0;
        }
        drawList_.batches.push_back({e.kind, texture, first, count, e.clip, e.clipRect, e.stencil});
    }
    return true;
}

std::vector<Canvas*> Canvas::AllInDrawingOrder() {
    std::vector<Canvas*> result = Registry().canvases;
    std::stable_sort(result.begin(), result.end(), [](const Canvas* a, const Canvas* b) {
        const Canvas& sa = a->SortingCanvas();
        const Canvas& sb = b->SortingCanvas();
        if (sa.sortingLayer != sb.sortingLayer) return sa.sortingLayer < sb.sortingLayer;
        return sa.sortingOrder < sb.sortingOrder;
    });
    return result;
}

void Canvas::DescribeFields(FieldVisitor& fields) {
    fields.Field("renderMode", renderMode, kRenderModes);
    fields.Field("sortingOrder", sortingOrder);
    fields.Field("sortingLayer", sortingLayer);
    fields.Field("overrideSorting", overrideSorting);
    fields.Field("planeDistance", planeDistance);
    fields.Field("worldCamera", worldCamera);
    dirty_ = true;
}

void CanvasScaler::Apply() {
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas) return;
    float scale = scaleFactor;
    if (uiScaleMode == ScaleMode::ScaleWithScreenSize && referenceResolution.x > 0 &&
        referenceResolution.y > 0) {
        const glm::vec2 size = Screen::Current().Size();
        // Interpolated in log space, so that width and height count alike.
        const float logWidth = std::log2(size.x / referenceResolution.x);
        const float logHeight = std::log2(size.y / referenceResolution.y);
        scale = std::exp2(logWidth + (logHeight - logWidth) * matchWidthOrHeight);
    }
    canvas->SetScaleFactor(scale);
}

void CanvasScaler::DescribeFields(FieldVisitor& fields) {
    fields.Field("uiScaleMode", uiScaleMode, kScaleModes);
    fields.Field("scaleFactor", scaleFactor);
    fields.Field("referenceResolution", referenceResolution);
    fields.Field("matchWidthOrHeight", matchWidthOrHeight);
}

void CanvasGroup::SetAlpha(float value) {
    if (alpha == value) return;
    alpha = value;
    if (Canvas* canvas = Owner().GetComponentInParent<Canvas>()) canvas->SetDirty();
}

void CanvasGroup::DescribeFields(FieldVisitor& fields) {
    fields.Field("alpha", alpha);
    fields.Field("interactable", interactable);
    fields.Field("blocksRaycasts", blocksRaycasts);
    fields.Field("ignoreParentGroups", ignoreParentGroups);
}

namespace {
template <class F>
bool AllGroups(const SceneObject& object, F&& test) {
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        for (const auto& component : o->Components()) {
            auto* group = dynamic_cast<CanvasGroup*>(component.get());
            if (!group || !group->IsActiveAndEnabled()) continue;
            if (!test(*group)) return false;
            if (group->ignoreParentGroups) return true;
        }
    }
    return true;
}
}  // namespace

float CanvasGroup::AlphaAbove(const SceneObject& object) {
    float alpha = 1;
    AllGroups(object, [&](const CanvasGroup& g) {
        alpha *= g.alpha;
        return true;
    });
    return alpha;
}

bool CanvasGroup::BlocksRaycastsAbove(const SceneObject& object) {
    return AllGroups(object, [](const CanvasGroup& g) { return g.blocksRaycasts; });
}

bool CanvasGroup::InteractableAbove(const SceneObject& object) {
    return AllGroups(object, [](const CanvasGroup& g) { return g.interactable; });
}

}  // namespace Engine
