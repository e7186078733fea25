/*
 * Collects requests for layout and works them off in the Layout phase. A request climbs to its
 * outermost group, is queued once, and is later rebuilt in four walks over the tree: measure and
 * set widths, then measure and set heights. Measuring goes from the children up, so a group can
 * build on their results, and setting goes from the parent down. LayoutUtility combines the
 * sources on one object into the single value that is read for it.
 */
#include "engine/ui/LayoutSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/Guarded.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/LayoutRect.h"

namespace Engine {
namespace {

// Fills a separate list before any callback runs, so the callers do not walk the component list
// itself while components execute.
template <class I>
void Collect(const SceneObject& object, std::vector<I*>& out) {
    out.clear();
    for (const auto& component : object.Components()) {
        if (!component->IsActiveAndEnabled()) continue;
        if (auto* typed = dynamic_cast<I*>(component.get())) out.push_back(typed);
    }
}

// A controller that only sizes its own object, such as a fitter, does not count, so requests do
// not climb through it.
bool HasGroup(const SceneObject& object) {
    for (const auto& component : object.Components()) {
        if (!component->IsActiveAndEnabled()) continue;
        if (auto* controller = dynamic_cast<LayoutController*>(component.get());
            controller && controller->DrivesChildren()) {
            return true;
        }
    }
    return false;
}

bool HasController(const SceneObject& object) {
    for (const auto& component : object.Components()) {
        if (component->IsActiveAndEnabled() && dynamic_cast<LayoutController*>(component.get()))
            return true;
    }
    return false;
}

LayoutRect* AsRect(const SceneObject& object) {
    return dynamic_cast<LayoutRect*>(&object.GetTransform());
}

// Measures bottom up: the children of a group first, then the object's own sources.
void Measure(SceneObject& object, int axis) {
    if (!object.ActiveInHierarchy()) return;
    // Without a group, the sizes of the children are not measured for this object, and the walk
    // ends here.
    if (HasGroup(object)) {
        // The count is read again on each turn, since a callback may change the list of children.
        for (std::size_t i = 0; i < object.Children().size(); ++i) {
            SceneObject& child = *object.Children()[i];
            if (AsRect(child)) Measure(child, axis);
        }
    }
    std::vector<LayoutElementSource*> sources;
    Collect(object, sources);
    for (auto* source : sources) {
        RunGuarded([&] {
            if (axis == 0)
                source->CalculateLayoutInputHorizontal();
            else
                source->CalculateLayoutInputVertical();
        });
    }
}

// Sets top down: fitters on the object, then its groups, then the children's controllers.
void Control(SceneObject& object, int axis) {
    if (!object.ActiveInHierarchy()) return;
    std::vector<LayoutController*> controllers;
    Collect(object, controllers);
    // An object with no enabled controller ends the descent, and its children are not visited in
    // this walk.
    if (controllers.empty()) return;
    // Fitters go first so that a group divides the size its object ends up with. The stable sort
    // keeps the component order among equals.
    std::stable_sort(controllers.begin(), controllers.end(),
                     [](auto* a, auto* b) { return !a->DrivesChildren() && b->DrivesChildren(); });
    for (auto* controller : controllers) {
        RunGuarded([&] {
            if (axis == 0)
                controller->SetLayoutHorizontal();
            else
                controller->SetLayoutVertical();
        });
    }
    for (std::size_t i = 0; i < object.Children().size(); ++i) {
        SceneObject& child = *object.Children()[i];
        if (AsRect(child)) Control(child, axis);
    }
}

}  // namespace

LayoutSystem& LayoutSystem::Current() {
    Runtime& runtime = Runtime::Current();
    LayoutSystem& system = runtime.Static<LayoutSystem>();
    // The step is added once per system instance. It looks the system up again each time it runs
    // instead of holding a reference, and does nothing if there is none.
    if (!system.hooked_) {
        system.hooked_ = true;
        runtime.Scheduler().AddStep(Phase::Layout, [&runtime] {
            if (auto* current = runtime.FindStatic<LayoutSystem>()) current->RebuildPending();
            return true;
        });
    }
    return system;
}

void LayoutSystem::MarkForRebuild(LayoutRect& rect) {
    // Rectangles resized by the controllers during a rebuild also end up here. Ignoring them keeps
    // a rebuild from queueing itself again.
    if (rebuilding_ || !rect.HasOwner() || rect.Owner().IsDestroyed()) return;
    LayoutRect* root = &rect;
    // Climbs while the direct parent has a group and stops at the first one without. For a label
    // in a row inside a column, the column becomes the root.
    for (LayoutRect* parent = rect.ParentRect(); parent && HasGroup(parent->Owner());
         parent = parent->ParentRect()) {
        root = parent;
    }
    // With neither a group above nor a controller of its own, there is nothing to lay out.
    if (root == &rect && !HasController(rect.Owner())) return;
    for (const auto& queued : pending_) {
        if (queued.Get() == root) return;
    }
    pending_.emplace_back(root);
}

void LayoutSystem::RebuildPending() {
    // Layout may ask for more layout (a fitter resizing a group's child); a few rounds settle it.
    for (int round = 0; round < 4 && !pending_.empty(); ++round) {
        // The swap sends requests made during this round to an empty pending_, so the list being
        // walked does not change. What remains after four rounds stays queued for the next call.
        working_.swap(pending_);
        for (auto& handle : working_) {
            // Resolved just before use, because rebuilding an earlier root may have destroyed this
            // one.
            if (LayoutRect* root = handle.Get()) Rebuild(*root);
        }
        working_.clear();
    }
}

void LayoutSystem::Rebuild(LayoutRect& root) {
    SceneObject& object = root.Owner();
    // The request is used up even when the object is inactive.
    if (object.IsDestroyed() || !object.ActiveInHierarchy()) return;
    ++rebuilds_;
    rebuilding_ = true;
    Measure(object, 0);
    Control(object, 0);
    // Heights are measured only now because they can depend on the final width, as with wrapped
    // text.
    Measure(object, 1);
    Control(object, 1);
    rebuilding_ = false;
}

namespace LayoutUtility {
namespace {

float Read(const LayoutRect& rect, float (LayoutElementSource::*property)() const, float fallback) {
    if (!rect.HasOwner()) return fallback;
    float value = fallback;
    // Starts far below ordinary priorities so that sources with a negative priority can still win.
    // With 80 and 120 at priority 0 and 50 at priority 1 the result is 50; if the last one returns
    // -1 it is skipped and the result is 120.
    int priority = -1 << 30;
    for (const auto& component : rect.Owner().Components()) {
        if (!component->IsActiveAndEnabled()) continue;
        auto* source = dynamic_cast<LayoutElementSource*>(component.get());
        if (!source) continue;
        const float candidate = (source->*property)();
        if (candidate < 0) continue;
        const int p = source->LayoutPriority();
        if (p > priority) {
            priority = p;
            value = candidate;
        } else if (p == priority && candidate > value) {
            value = candidate;
        }
    }
    return value;
}

}  // namespace

float GetMinSize(const LayoutRect& rect, int axis) {
    return Read(rect, axis == 0 ? &LayoutElementSource::MinWidth : &LayoutElementSource::MinHeight,
                0);
}

float GetPreferredSize(const LayoutRect& rect, int axis) {
    const float preferred = Read(
        rect,
        axis == 0 ? &LayoutElementSource::PreferredWidth : &LayoutElementSource::PreferredHeight,
        0);
    // A minimum of 100 with a preferred size of 60 gives 100.
    return std::max(GetMinSize(rect, axis), preferred);
}

float GetFlexibleSize(const LayoutRect& rect, int axis) {
    return Read(
        rect,
        axis == 0 ? &LayoutElementSource::FlexibleWidth : &LayoutElementSource::FlexibleHeight, 0);
}

// One enabled source that asks to be ignored is enough, whatever its priority. A rectangle without
// an owner is ignored too.
bool IgnoresLayout(const LayoutRect& rect) {
    if (!rect.HasOwner()) return true;
    for (const auto& component : rect.Owner().Components()) {
        if (!component->IsActiveAndEnabled()) continue;
        if (auto* source = dynamic_cast<LayoutElementSource*>(component.get());
            source && source->IgnoreLayout()) {
            return true;
        }
    }
    return false;
}

}  // namespace LayoutUtility
}  // namespace Engine
