/*
 * Gathers the graphics under each enabled canvas after late update and turns them into vertices
 * and batches to draw. Rebuild walks the hierarchy into a flat list of entries and hashes it; then
 * it keeps the old draw list, rewrites the vertices of graphics that moved, or builds the whole
 * list again. The working lists in the registry are shared by all canvases, so one rebuild has to
 * finish before the next begins. Setting dirty_ forces the full build. The remaining code looks up
 * towards the root for canvases, sorting order and the combined effect of canvas groups.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cstdint>
#include <typeinfo>

#include "engine/core/TypeTable.h"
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

// One step of drawing, in order.
struct Entry {
    UiDrawBatch::Kind kind;
    Graphic* graphic;
    // False on a StencilPush whose mask hides its own graphic, and on every StencilPop; DrawMesh
    // then zeroes the vertex alpha.
    bool visible;
    bool clip;
    ScreenRect clipRect;
    // How many masks enclose the entry. An outermost mask pushes with 0, its children draw with 1,
    // and its pop carries 1 as well.
    int stencil;
    float alpha;
};

// What an object's dynamic type is to the walk: the first of these it is, in this order.
enum class Role : std::uint8_t { Other, Graphic, Group, Canvas, RectMask, Mask, Rect };

// Roles by dynamic type: the walk visits every component under every canvas each frame.
using RoleTable = TypeTable<Role>;

// The role belongs to the type alone, so callers still have to test each component for being
// enabled or destroyed.
Role ComponentRole(RoleTable& table, Component& component) {
    return table.Of(typeid(component), [&] {
        if (dynamic_cast<Graphic*>(&component)) return Role::Graphic;
        if (dynamic_cast<CanvasGroup*>(&component)) return Role::Group;
        if (dynamic_cast<Canvas*>(&component)) return Role::Canvas;
        if (dynamic_cast<RectMask2D*>(&component)) return Role::RectMask;
        if (dynamic_cast<Mask*>(&component)) return Role::Mask;
        return Role::Other;
    });
}

LayoutRect* AsRect(RoleTable& table, Transform& transform) {
    const Role role = table.Of(typeid(transform), [&] {
        return dynamic_cast<LayoutRect*>(&transform) ? Role::Rect : Role::Other;
    });
    return role == Role::Rect ? static_cast<LayoutRect*>(&transform) : nullptr;
}

// Room for this many graphics in a canvas's lists from its first rebuild.
constexpr std::size_t kGraphicsRoom = 128;

// The run's canvases, oldest first, rebuilt together once layout is done, and the working lists
// of a rebuild, kept so that frames reuse their room (rebuilds never nest).
struct CanvasRegistry {
    std::vector<Canvas*> canvases;
    RoleTable components;
    // Kept apart from `components`, where a LayoutRect's type would be stored as Other: a table
    // holds one answer per type.
    RoleTable transforms;
    bool hooked = false;
    std::vector<Entry> entries;
    std::vector<Graphic*> graphics;
    std::vector<ScreenRect> masks;
    UiMesh mesh;
};

CanvasRegistry& Registry() {
    Runtime& runtime = Runtime::Current();
    CanvasRegistry& registry = runtime.Static<CanvasRegistry>();
    if (!registry.hooked) {
        registry.hooked = true;
        registry.graphics.reserve(kGraphicsRoom);
        runtime.Scheduler().AddStep(Phase::PostLateUpdate, [&runtime] {
            // The step looks the registry up again each frame instead of holding a reference, and
            // does nothing when there is none. The loop goes by index, which stays usable if the
            // vector grows during a Rebuild.
            if (auto* current = runtime.FindStatic<CanvasRegistry>()) {
                for (std::size_t i = 0; i < current->canvases.size(); ++i)
                    current->canvases[i]->Rebuild();
            }
            return true;
        });
    }
    return registry;
}

// Rectangles that don't meet give a size of zero rather than a negative one: spans 0..10 and
// 20..30 give x0 = 20 and x1 = 10, so the width is max(0, -10) = 0.
ScreenRect Intersect(const ScreenRect& a, const ScreenRect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width),
                y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The multiplication after each xor makes order count, so the same graphics in another drawing
// order give another hash. Overflow simply wraps, as the type is unsigned.
std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
    return (hash ^ value) * 1099511628211ULL;
}

struct Walker {
    const Canvas* self;
    CanvasRegistry& registry;
    std::vector<Entry>& out;
    std::vector<Graphic*>& graphics;
    std::vector<ScreenRect>& masks;

    // Goes depth first, parent before children, which is the drawing order. Clip, stencil and
    // alpha are passed by value, so a change made here reaches the subtree but not the siblings;
    // `masks` is shared, and so must be popped again for each push.
    void Walk(SceneObject& object, bool clip, ScreenRect clipRect, int stencil, float alpha) {
        if (!object.ActiveInHierarchy()) return;
        // One pass over the components, with one look-up of each one's role: this runs for
        // every object under every canvas each frame.
        Canvas* nested = nullptr;
        RectMask2D* rectMask = nullptr;
        Mask* mask = nullptr;
        Graphic* graphic = nullptr;
        for (const auto& component : object.Components()) {
            Component* c = component.get();
            switch (ComponentRole(registry.components, *c)) {
                case Role::Graphic:
                    // The first enabled graphic counts. For canvases and masks it is the first one
                    // not destroyed, and whether it is enabled is asked after the loop.
                    if (!graphic && c->IsActiveAndEnabled()) graphic = static_cast<Graphic*>(c);
                    break;
                case Role::Group:
                    // Under a parent alpha of 0.5, a group of 0.5 gives 0.25, or 0.5 when it
                    // ignores its parents. The loop ends before any entry is made, so the group
                    // also fades a graphic that comes before it on the same object.
                    if (auto* group = static_cast<CanvasGroup*>(c); group->IsActiveAndEnabled())
                        alpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
                    break;
                case Role::Canvas:
                    if (!nested && !c->IsDestroyed()) nested = static_cast<Canvas*>(c);
                    break;
                case Role::RectMask:
                    if (!rectMask && !c->IsDestroyed()) rectMask = static_cast<RectMask2D*>(c);
                    break;
                case Role::Mask:
                    if (!mask && !c->IsDestroyed()) mask = static_cast<Mask*>(c);
                    break;
                default: break;
            }
        }
        // A nested canvas with its own sorting is skipped with its whole subtree, or its graphics
        // would be drawn twice. The test against `self` lets the walk enter the canvas it started
        // from.
        if (nested && nested != self && nested->IsEnabled() && nested->overrideSorting) {
            return;  // draws itself
        }
        LayoutRect* rect = AsRect(registry.transforms, object.GetTransform());
        // Set before the object's own entry is made, so a rect mask clips the graphic beside it as
        // well as the children. Inside another clip the area can only shrink.
        if (rect && rectMask && rectMask->IsEnabled()) {
            clipRect = clip ? Intersect(clipRect, rect->WorldRect()) : rect->WorldRect();
            clip = true;
        }
        // The mask takes its shape from the graphic and its bounds from the rect; lacking either,
        // it is passed over and the children draw as if it were not there.
        const bool masking = mask && mask->IsEnabled() && graphic && rect;
        if (graphic) {
            // The size before the push is the graphic's index in the list, 0 for the first. Its
            // own mask joins `masks` only further down, so the graphic sees just the masks around
            // it.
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
        // The mask's graphic is entered a second time after its last descendant, closing the push
        // above. It is in `entries` twice but in `graphics` once.
        if (masking) {
            masks.pop_back();
            out.push_back(
                {UiDrawBatch::Kind::StencilPop, graphic, false, clip, clipRect, inner, alpha});
        }
    }
};

// A graphic's mesh in canvas space, tinted, into `out` (room for every vertex of the mesh).
void DrawMesh(const UiMesh& mesh, const Graphic& g, const Entry& e, UiVertex* out) {
    const glm::mat4& toWorld = g.GetTransform().LocalToWorld();
    const Color tint = g.FadeColor();
    // Each vertex is copied, so `mesh` itself keeps its local positions and colours.
    for (UiVertex v : mesh.vertices) {
        const glm::vec4 world = toWorld * glm::vec4(v.position, 0, 1);
        v.position = {world.x, world.y};
        // The alphas multiply: a vertex of 1, a tint of 0.5 and groups of 0.5 give 0.25.
        v.color = {v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b,
                   v.color.a * tint.a * e.alpha};
        // The mask's shape still goes into the stencil; it just draws no colour.
        if (e.kind != UiDrawBatch::Kind::Draw && !e.visible) v.color.a = 0;
        *out++ = v;
    }
}

}  // namespace

// Refreshes the draw list in place when nothing but transforms changed. `list` points to `count`
// entries, typeless because Entry is local to this source. The first loop compares everything
// before the second writes anything. The second can still give up halfway with some vertices
// already replaced, so after false the caller has to build the whole list again.
bool Canvas::RedrawMoved(const void* list, std::size_t count, UiMesh& mesh) {
    const auto* entries = static_cast<const Entry*>(list);
    if (drawn_.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        const Entry& e = entries[i];
        const Drawn& d = drawn_[i];
        // Kind, texture, clip and stencil decide how batches split, and alpha and visibility are
        // baked into the vertex colours, so a difference in any of them rules out the shortcut.
        // The clip rectangle matters only while clipping is on.
        if (d.graphic != e.graphic || d.contentVersion != e.graphic->ContentVersion() ||
            d.kind != static_cast<int>(e.kind) || d.alpha != e.alpha || d.visible != e.visible ||
            d.clip != e.clip || (e.clip && !(d.clipRect == e.clipRect)) || d.stencil != e.stencil ||
            d.texture != e.graphic->MainTexture()) {
            return false;
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        const Entry& e = entries[i];
        Drawn& d = drawn_[i];
        const std::uint64_t version = e.graphic->GetTransform().Version();
        // The version is kept per entry, not per graphic, so both the push and the pop of a mask
        // that moved are rewritten.
        if (d.transformVersion == version) continue;
        mesh.Clear();
        // The new mesh has to fill its old slot exactly, since the next entry's vertices begin
        // right after it.
        e.graphic->PopulateMesh(mesh);
        // Glyph pages split batches: text is left to a full rebuild.
        if (mesh.vertices.size() != d.count || !mesh.pages.empty()) return false;
        DrawMesh(mesh, *e.graphic, e, drawList_.vertices.data() + d.first);
        d.transformVersion = version;
    }
    return true;
}

void Canvas::Awake() {
    FitToScreen();
}

void Canvas::OnEnable() {
    // Canvases are appended, so one that is turned off and on again moves to the end and draws
    // after others of equal sorting.
    Registry().canvases.push_back(this);
    screenListener_ = Screen::Current().Changed().Subscribe([this] { FitToScreen(); });
    // OnDisable empties the draw list but leaves drawn_ and signature_ as they were. Without this
    // flag an unchanged hierarchy would match them, and the canvas would stay empty.
    dirty_ = true;
}

void Canvas::OnDisable() {
    std::erase(Registry().canvases, this);
    Screen::Current().Changed().Unsubscribe(screenListener_);
    drawList_.Clear();
    graphics_.clear();
    handles_.clear();
}

void Canvas::OnDestroy() {}

void Canvas::SetSortingOrder(int order) {
    sortingOrder = order;
    dirty_ = true;
}

void Canvas::SetScaleFactor(float scale) {
    // Zero and negative scales are ignored, because FitToScreen divides by the factor.
    if (scale <= 0 || scale == scaleFactor_) return;
    scaleFactor_ = scale;
    FitToScreen();
}

namespace {

// Canvas or Other by type, for the look-ups of canvases above an object. Apart from the registry,
// so that looking a canvas up never hooks the canvases' rebuild into the frame.
struct CanvasTypes {
    // Canvas groups count as Other here and canvases count as Other in `groups`, so the two can't
    // share a table.
    RoleTable table;
    RoleTable groups;  // Group or Other, for the walks up to the canvas groups above an object
};

// The object's first canvas that is not destroyed, as GetComponent<Canvas> finds it.
Canvas* CanvasOf(RoleTable& table, const SceneObject& object) {
    for (const auto& component : object.Components()) {
        Component* c = component.get();
        const Role role = table.Of(
            typeid(*c), [c] { return dynamic_cast<Canvas*>(c) ? Role::Canvas : Role::Other; });
        if (role == Role::Canvas && !c->IsDestroyed()) return static_cast<Canvas*>(c);
    }
    return nullptr;
}

}  // namespace

// Starts at the object itself and also accepts a disabled canvas, unlike RootCanvas; null when
// there is none up to the root.
Canvas* Canvas::Above(const SceneObject& object) {
    RoleTable& table = Runtime::Current().Static<CanvasTypes>().table;
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        if (Canvas* canvas = CanvasOf(table, *o)) return canvas;
    }
    return nullptr;
}

// Climbs all the way and overwrites `root` at each enabled canvas, so the outermost one wins. With
// none above, the canvas is its own root.
Canvas* Canvas::RootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    RoleTable& table = Runtime::Current().Static<CanvasTypes>().table;
    for (SceneObject* o = Owner().Parent(); o; o = o->Parent()) {
        if (auto* canvas = CanvasOf(table, *o); canvas && canvas->IsEnabled()) root = canvas;
    }
    return root;
}

const Canvas& Canvas::SortingCanvas() const {
    if (overrideSorting) return *this;
    const Canvas* root = RootCanvas();
    // This goes one level deep at most: no enabled canvas lies above the root, so there the call
    // returns the root itself.
    return root == this ? *this : root->SortingCanvas();
}

void Canvas::FitToScreen() {
    // Only a root canvas in screen space is sized here; other canvases keep the rect they were
    // given.
    if (renderMode == RenderMode::WorldSpace || !IsRootCanvas()) return;
    auto* rect = dynamic_cast<LayoutRect*>(&GetTransform());
    if (!rect) return;
    const Screen& screen = Screen::Current();
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    // Size and scale cancel out on screen: at 1920x1080 with a factor of 1.5 the canvas is
    // 1280x720 units, and scaled by 1.5 it covers the screen again.
    rect->SetSizeDelta(screen.Size() / scaleFactor_);
    rect->SetLocalScale({scaleFactor_, scaleFactor_, 1});
    rect->SetLocalRotation({1, 0, 0, 0});
    // With the pivot in the centre, half the screen size as position makes the canvas run from 0
    // to the full size on both axes.
    rect->SetAnchoredPosition(screen.Size() / 2.0f);
    dirty_ = true;
}

// Returns true when the draw list was changed, in place or in full, and false when it was kept or
// the canvas is inactive.
bool Canvas::Rebuild() {
    if (!IsActiveAndEnabled()) return false;
    // A cheap signature over what the draw list depends on; an unchanged canvas keeps its list.
    CanvasRegistry& scratch = Registry();
    std::vector<Entry>& entries = scratch.entries;
    std::vector<Graphic*>& graphics = scratch.graphics;
    entries.clear();
    graphics.clear();
    scratch.masks.clear();
    Walker walker{this, scratch, entries, graphics, scratch.masks};
    // The walk is needed even if nothing gets redrawn: it is how a change is found, and it hands
    // each graphic its draw state.
    walker.Walk(Owner(), false, {}, 0, 1);
    std::uint64_t signature = 1469598103934665603ULL;
    for (const Entry& e : entries) {
        signature = Mix(signature, reinterpret_cast<std::uintptr_t>(e.graphic));
        signature = Mix(signature, e.graphic->GetTransform().Version());
        signature = Mix(signature, e.graphic->ContentVersion());
        signature = Mix(signature, static_cast<std::uint64_t>(e.kind));
        // Alpha enters as an integer: 0.5 * 65535 = 32767.5 is cut to 32767. Two alphas that land
        // on the same integer count as equal here.
        signature = Mix(signature, static_cast<std::uint64_t>(e.alpha * 65535.0f));
    }
    // Copied rather than swapped, so that each canvas and the working list keep their own room,
    // made at the first rebuild with some to spare: graphics shown later (a HUD's items as a race
    // starts) do not grow them.
    if (graphics_.capacity() < kGraphicsRoom) {
        graphics_.reserve(kGraphicsRoom);
        handles_.reserve(kGraphicsRoom);
    }
    graphics_.assign(graphics.begin(), graphics.end());
    handles_.resize(graphics_.size());
    for (std::size_t i = 0; i < graphics_.size(); ++i) {
        // handles_ runs parallel to graphics_, and a handle is made only where the graphic at that
        // index differs, so a steady canvas makes none.
        if (handles_[i].Get() != graphics_[i]) handles_[i] = Handle<Graphic>(graphics_[i]);
    }
    // Comes after the lists above are refreshed, so graphics_ and handles_ are current even when
    // the draw list is kept.
    if (!dirty_ && signature == signature_) return false;
    UiMesh& mesh = scratch.mesh;
    // While dirty, drawn_ may no longer describe the draw list, so the shortcut is not tried.
    const bool redrawn = !dirty_ && RedrawMoved(entries.data(), entries.size(), mesh);
    dirty_ = false;
    signature_ = signature;
    ++rebuilds_;
    if (redrawn) return true;

    drawList_.Clear();
    drawn_.clear();
    for (const Entry& e : entries) {
        Graphic& g = *e.graphic;
        mesh.Clear();
        g.PopulateMesh(mesh);
        // Kept as an index because the resize may move the vertices in memory.
        const std::size_t first = drawList_.vertices.size();
        drawList_.vertices.resize(first + mesh.vertices.size());
        DrawMesh(mesh, g, e, drawList_.vertices.data() + first);
        const Texture* texture = g.MainTexture();
        // One record per entry, in the same order, because RedrawMoved pairs the two lists by
        // index.
        drawn_.push_back({&g, texture, g.GetTransform().Version(), g.ContentVersion(),
                          static_cast<int>(e.kind), e.alpha, e.visible, e.clip, e.clipRect,
                          e.stencil, first, mesh.vertices.size()});
        // Runs of quads on one glyph page; the whole mesh when it names no pages.
        const std::size_t quads = mesh.QuadCount();
        // Pages are used only when there is one for each quad. An empty mesh has zero of both, so
        // it is ruled out apart, or pages[0] would be read past the end.
        const bool paged = mesh.pages.size() == quads && quads > 0;
        std::size_t runStart = 0;
        // Runs at least once, so that a mask with an empty mesh still gets its push and pop
        // batches, each with no vertices.
        do {
            const int page = paged ? mesh.pages[runStart] : -1;
            std::size_t runEnd = paged ? runStart + 1 : quads;
            while (paged && runEnd < quads && mesh.pages[runEnd] == page) ++runEnd;
            // Four vertices make a quad. With pages 3, 3, 5 and `first` at 100, the runs are 8
            // vertices from 100 and 4 from 108.
            const std::size_t runFirst = first + runStart * 4;
            const std::size_t count = (runEnd - runStart) * 4;
            // Has to move on before the `continue` below, which jumps straight to the loop's
            // condition; otherwise a merged run would be taken again without end.
            runStart = runEnd;
            // A run joins the previous batch only if both are plain draws with the same state and
            // its vertices follow directly. Stencil steps stay separate batches, so no draw is
            // merged across one.
            if (e.kind == UiDrawBatch::Kind::Draw && !drawList_.batches.empty()) {
                UiDrawBatch& last = drawList_.batches.back();
                if (last.kind == UiDrawBatch::Kind::Draw && last.texture == texture &&
                    last.glyphPage == page && last.clip == e.clip &&
                    (!e.clip || last.clipRect == e.clipRect) && last.stencilDepth == e.stencil &&
                    last.firstVertex + last.vertexCount == runFirst) {
                    last.vertexCount += count;
                    continue;
                }
            }
            drawList_.batches.push_back(
                {e.kind, texture, page, runFirst, count, e.clip, e.clipRect, e.stencil});
        } while (runStart < quads);
    }
    return true;
}

std::vector<Canvas*> Canvas::AllInDrawingOrder() {
    std::vector<Canvas*> result;
    AllInDrawingOrder(result);
    return result;
}

void Canvas::AllInDrawingOrder(std::vector<Canvas*>& into) {
    const auto before = [](const Canvas* a, const Canvas* b) {
        const Canvas& sa = a->SortingCanvas();
        const Canvas& sb = b->SortingCanvas();
        if (sa.sortingLayer != sb.sortingLayer) return sa.sortingLayer < sb.sortingLayer;
        return sa.sortingOrder < sb.sortingOrder;
    };
    // Sorting works on a copy, so the registry keeps its own order; `into` can reuse its room from
    // call to call.
    into.assign(Registry().canvases.begin(), Registry().canvases.end());
    // Insertion keeps equals in age order without the buffer a stable sort allocates; a run has
    // a few dozen canvases at most, mostly in order already.
    for (std::size_t i = 1; i < into.size(); ++i) {
        // An element moves down only while it sorts strictly before its neighbour: with orders 0,
        // 2, 1 the last one passes 2 and stops at 0.
        for (std::size_t j = i; j > 0 && before(into[j], into[j - 1]); --j)
            std::swap(into[j], into[j - 1]);
    }
}

void Canvas::DescribeFields(FieldVisitor& fields) {
    fields.Field("renderMode", renderMode, kRenderModes);
    fields.Field("sortingOrder", sortingOrder);
    fields.Field("sortingLayer", sortingLayer);
    fields.Field("overrideSorting", overrideSorting);
    fields.Field("planeDistance", planeDistance);
    fields.Field("worldCamera", worldCamera);
    // Set on each visit, since nothing here tells whether the visitor changed a field.
    dirty_ = true;
}

void CanvasScaler::Apply() {
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas) return;
    // The plain factor also stands in when the reference resolution has a zero or negative side,
    // which the divisions below could not use.
    float scale = scaleFactor;
    if (uiScaleMode == ScaleMode::ScaleWithScreenSize && referenceResolution.x > 0 &&
        referenceResolution.y > 0) {
        const glm::vec2 size = Screen::Current().Size();
        // Interpolated in log space, so that width and height count alike.
        const float logWidth = std::log2(size.x / referenceResolution.x);
        const float logHeight = std::log2(size.y / referenceResolution.y);
        // A match of 0 follows the width and 1 the height. For a reference of 800x600 on a
        // 1600x600 screen the logs are 1 and 0, so 0.5 gives 2^0.5, about 1.41.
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
    // The canvas is looked up only after a real change, and a group with no canvas above it has
    // nothing to mark.
    if (Canvas* canvas = Owner().GetComponentInParent<Canvas>()) canvas->SetDirty();
}

void CanvasGroup::DescribeFields(FieldVisitor& fields) {
    fields.Field("alpha", alpha);
    fields.Field("interactable", interactable);
    fields.Field("blocksRaycasts", blocksRaycasts);
    fields.Field("ignoreParentGroups", ignoreParentGroups);
}

namespace {
// Every button asks each frame whether it can be pressed, through all its parents' components.
template <class F>
bool AllGroups(const SceneObject& object, F&& test) {
    // Tests the enabled groups from the object itself upwards and stops at the first that fails.
    // Without any groups the answer is true.
    RoleTable& table = Runtime::Current().Static<CanvasTypes>().groups;
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        for (const auto& component : o->Components()) {
            Component* c = component.get();
            const Role role = table.Of(typeid(*c), [c] {
                return dynamic_cast<CanvasGroup*>(c) ? Role::Group : Role::Other;
            });
            if (role != Role::Group) continue;
            auto* group = static_cast<CanvasGroup*>(c);
            if (!group->IsActiveAndEnabled()) continue;
            if (!test(*group)) return false;
            // Asked after the test, so a group that ignores its parents still has its own say
            // before it ends the walk.
            if (group->ignoreParentGroups) return true;
        }
    }
    return true;
}
}  // namespace

float CanvasGroup::AlphaAbove(const SceneObject& object) {
    float alpha = 1;
    // The test never fails, so each group up to the first that ignores its parents is multiplied
    // in: 0.5 inside 0.8 gives 0.4.
    AllGroups(object, [&](const CanvasGroup& g) {
        alpha *= g.alpha;
        return true;
    });
    return alpha;
}

bool CanvasGroup::BlocksRaycastsAbove(const SceneObject& object) {
    // One enabled group that does not block is enough for false, whatever the groups further up
    // say.
    return AllGroups(object, [](const CanvasGroup& g) { return g.blocksRaycasts; });
}

bool CanvasGroup::InteractableAbove(const SceneObject& object) {
    return AllGroups(object, [](const CanvasGroup& g) { return g.interactable; });
}

}  // namespace Engine
