/*
 * Drives one run: Frame advances the time, runs the scheduler's phases and the components' hooks
 * in a fixed order, and ends with the queued destructions. Hook lists hold raw pointers and each
 * component remembers its index in them, so leaving a list only blanks a slot, and RunHook closes
 * the gaps after its pass. Starts and destructions wait in queues of handles that are swapped out
 * before being worked through, so the code they call may queue more. One runtime exists at a time,
 * reached through Current.
 */
#include "engine/scene/Runtime.h"

#include <cmath>

#include "engine/core/Exception.h"
#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Engine {
namespace {

Runtime* current = nullptr;

// Lists an object's components before those of its children. An inactive object ends the descent,
// so nothing beneath it is collected.
void CollectRunning(const SceneObject& object, std::vector<Handle<Component>>& out) {
    if (!object.ActiveInHierarchy()) return;
    for (const auto& component : object.Components()) {
        if (component->IsActiveAndEnabled()) out.emplace_back(component.get());
    }
    for (const auto& child : object.Children()) CollectRunning(*child, out);
}

}  // namespace

Runtime::Runtime(Clock& clock, std::uint32_t seed)
    : clock_(clock), random_(seed), errorCount_(std::make_shared<std::atomic<int>>(0)) {
    if (current) throw InvalidOperationException("Another runtime is running already.");
    // Set before the first scene is made, so that code run from there on can already call Current.
    current = this;
    startSeconds_ = lastSeconds_ = clock_.Now();
    scenes_ = std::make_unique<SceneManager>(scheduler_);
    scenes_->CreateScene("Untitled");
    // The listener shares ownership of the counter instead of capturing the runtime. It counts
    // every log type except Log and Warning.
    logListener_ = Log::AddListener([count = errorCount_](LogType type, std::string_view) {
        if (type != LogType::Log && type != LogType::Warning) count->fetch_add(1);
    });
}

Runtime::~Runtime() {
    tearingDown_ = true;
    scenes_->UnloadAll();
    graveyard_.clear();
    scheduler_.Clear();
    // Per-run statics go newest first, while this runtime is still current.
    for (auto it = staticsOrder_.rbegin(); it != staticsOrder_.rend(); ++it) {
        for (auto entry = statics_.begin(); entry != statics_.end(); ++entry) {
            if (entry->second.get() == *it) {
                statics_.erase(entry);
                break;
            }
        }
    }
    staticsOrder_.clear();
    // Emptied a second time, because destroying the statics may have added to either, and before
    // the scene manager goes.
    graveyard_.clear();
    scheduler_.Clear();
    scenes_.reset();
    Log::RemoveListener(logListener_);
    current = nullptr;
}

Runtime& Runtime::Current() {
    if (!current) throw InvalidOperationException("No runtime is running.");
    return *current;
}

Runtime* Runtime::CurrentOrNull() {
    return current;
}

void Runtime::SetDevelopmentBuild(bool on) {
    // Setting the value it already has is still allowed after that point.
    if ((developmentBuildRead_ || time_.frameCount > 0) && on != developmentBuild_) {
        throw InvalidOperationException(
            "The debug-build flag is fixed once it was read or a frame has run.");
    }
    developmentBuild_ = on;
}

void Runtime::Frame() {
    const double now = clock_.Now();
    double delta = now - lastSeconds_;
    lastSeconds_ = now;
    // A clock that went backwards counts as no time passed. A long stall is cut to the maximum
    // step, while realtimeSinceStartup still takes in the whole gap.
    if (delta < 0) delta = 0;
    if (delta > Time::kMaximumDeltaTime) delta = Time::kMaximumDeltaTime;

    time_.realtimeSinceStartup = now - startSeconds_;
    time_.unscaledDeltaTime = delta;
    time_.unscaledTime += delta;
    time_.deltaTime = delta * time_.timeScale;
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    scheduler_.Run(Phase::Input);

    // Whole steps of 0.02 s, counted so that long runs do not drift.
    RunStarts();
    for (;;) {
        // With the time at 0.05 and no steps taken yet, the steps at 0.02 and 0.04 run and the one
        // at 0.06 waits for a later frame. The small tolerance lets a step run when the summed
        // deltas fall short of it by a rounding error.
        const double next = static_cast<double>(fixedSteps_ + 1) * Time::kFixedDeltaTime;
        if (next > time_.time + 1e-9) break;
        ++fixedSteps_;
        time_.fixedTime = next;
        time_.inFixedStep = true;
        // Repeated in each step, so that components queued during the previous step start before
        // their first FixedUpdate.
        RunStarts();
        RunHook(kFixedUpdate);
        scheduler_.Run(Phase::FixedUpdate);
        if (physics_) {
            physics_->Simulate(static_cast<float>(Time::kFixedDeltaTime));
            physics_->DispatchContacts();
        }
        time_.inFixedStep = false;
    }

    scheduler_.Run(Phase::EarlyUpdate);
    RunStarts();
    RunHook(kUpdate);
    scheduler_.Run(Phase::Update);
    // Components queued during Update start here, before LateUpdate can reach them.
    RunStarts();
    RunHook(kLateUpdate);
    scheduler_.Run(Phase::LateUpdate);
    scheduler_.Run(Phase::Layout);
    scheduler_.Run(Phase::PostLateUpdate);
    RunDestructions();
}

void Runtime::RunHook(Hook hook) {
    auto& list = hooks_[hook];
    // Fixed before the pass, so components registered by a hook wait for the next pass. Going by
    // index matters too, since a registration may reallocate the list.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c) continue;
        switch (hook) {
            case kFixedUpdate: RunGuarded([c] { c->FixedUpdate(); }); break;
            case kUpdate: RunGuarded([c] { c->Update(); }); break;
            default: RunGuarded([c] { c->LateUpdate(); }); break;
        }
    }
    // Gaps are closed only after the pass, as indexes must hold still during it. A, null, C
    // becomes A, C in the same order, and C's stored index goes from 2 to 1.
    if (holes_[hook] == 0) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (Component* c = list[i]) {
            c->listIndex_[hook] = static_cast<int>(kept);
            list[kept++] = c;
        }
    }
    list.resize(kept);
    holes_[hook] = 0;
}

// Skips hooks already found empty and lists the component is already in, so registering twice adds
// nothing.
void Runtime::Register(Component& component) {
    for (int hook = 0; hook < kHookCount; ++hook) {
        if (component.emptyHooks_ & (1 << hook)) continue;
        if (component.listIndex_[hook] >= 0) continue;
        component.listIndex_[hook] = static_cast<int>(hooks_[hook].size());
        hooks_[hook].push_back(&component);
    }
}

void Runtime::Unregister(Component& component) {
    for (int hook = 0; hook < kHookCount; ++hook) DropHook(component, hook);
}

// Blanks the slot instead of erasing it, because RunHook may be walking this list right now. The
// index of -1 makes a second drop do nothing.
void Runtime::DropHook(Component& component, int hook) {
    int& index = component.listIndex_[hook];
    if (index < 0) return;
    hooks_[hook][static_cast<std::size_t>(index)] = nullptr;
    ++holes_[hook];
    index = -1;
}

void Runtime::QueueStart(Component& component) {
    pendingStarts_.emplace_back(&component);
}

void Runtime::RunStarts() {
    // Loops until the queue stays empty, so whatever a Start queues is started in the same call.
    while (!pendingStarts_.empty()) {
        runningStarts_.swap(pendingStarts_);
        for (auto& handle : runningStarts_) {
            Component* c = handle.Get();
            if (!c || c->started_ || !c->running_) continue;
            // Set before the call, so that a Start that throws is not run a second time.
            c->started_ = true;
            RunGuarded([c] { c->Start(); });
        }
        runningStarts_.clear();
    }
}

void Runtime::QueueDestroy(Object& target) {
    pendingDestroy_.emplace_back(&target);
}

void Runtime::RunDestructions() {
    // A destruction may ask for more; those go in the same frame.
    for (int round = 0; round < 64 && !pendingDestroy_.empty(); ++round) {
        runningDestroy_.swap(pendingDestroy_);
        for (auto& handle : runningDestroy_) {
            Object* target = handle.Get();
            // An object queued twice is destroyed once: by the second handle it is either gone or
            // marked as destroyed.
            if (!target || target->IsDestroyed()) continue;
            if (auto* object = dynamic_cast<SceneObject*>(target)) {
                SceneObject::DestroyImmediate(*object);
            } else if (auto* component = dynamic_cast<Component*>(target)) {
                RunGuarded([component] { SceneObject::DestroyImmediate(*component); });
            }
        }
        runningDestroy_.clear();
    }
    graveyard_.clear();
}

void Runtime::Broadcast(void (*call)(Component&, bool), bool value) {
    // Gathered as handles before the first call, because a hook may change the scenes or destroy a
    // component further down the list.
    std::vector<Handle<Component>> targets;
    for (const auto& root : scenes_->PersistentScene().RootObjects())
        CollectRunning(*root, targets);
    for (int i = 0; i < scenes_->SceneCount(); ++i) {
        for (const auto& root : scenes_->GetSceneAt(i).RootObjects())
            CollectRunning(*root, targets);
    }
    for (auto& handle : targets) {
        if (Component* c = handle.Get()) RunGuarded([&] { call(*c, value); });
    }
}

void Runtime::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    Broadcast([](Component& c, bool v) { c.OnApplicationPause(v); }, paused);
}

void Runtime::SetFocused(bool focused) {
    if (focused_ == focused) return;
    focused_ = focused;
    Broadcast([](Component& c, bool v) { c.OnApplicationFocus(v); }, focused);
}

void Runtime::Quit() {
    if (quitting_) return;
    // Set before the broadcast, so a Quit called from one of the hooks returns at once.
    quitting_ = true;
    Broadcast([](Component& c, bool) { c.OnApplicationQuit(); }, true);
}

}  // namespace Engine
