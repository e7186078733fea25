#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/FrameScheduler.h"
#include "engine/core/Random.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"

namespace Engine {

class Component;
class SceneObject;

// The physics world, as the frame loop sees it (installed by the physics package).
class PhysicsStepper {
public:
    virtual ~PhysicsStepper() = default;
    virtual void Simulate(float deltaTime) = 0;
    // Trigger and collision callbacks of the step just simulated, in a fixed order.
    virtual void DispatchContacts() = 0;
};

// One running application: its clock, chance, scenes, frame loop and per-run statics. Exactly
// one exists at a time; it can be made and torn down many times in one process, and leaves nothing
// behind. Frame order: Input; each physics step (FixedUpdate hooks, FixedUpdate work, simulation,
// contacts); EarlyUpdate; Update; LateUpdate; Layout; PostLateUpdate; deferred destruction. Each
// of FixedUpdate, Update and LateUpdate first runs the Start of components that have none yet.
// Drawing is the caller's, after Frame().
class Runtime {
public:
    Runtime(Clock& clock, std::uint32_t seed);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The live runtime; throws InvalidOperationException when there is none.
    static Runtime& Current();
    static Runtime* CurrentOrNull();

    // Runs one frame at the clock's present time.
    void Frame();

    const Time& GetTime() const { return time_; }
    void SetTimeScale(double scale) { time_.timeScale = scale < 0 ? 0 : scale; }
    // The debug-build flag: set by whoever starts the run, and fixed once it has been read or the
    // first frame has run (setting it again to another value then throws).
    bool IsDevelopmentBuild() const {
        developmentBuildRead_ = true;
        return developmentBuild_;
    }
    void SetDevelopmentBuild(bool on);

    // Frames a second that the presenter paces to; -1 for as fast as possible.
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int rate) { targetFrameRate_ = rate; }
    Clock& GetClock() const { return clock_; }
    Random& GetRandom() { return random_; }
    SceneManager& Scenes() { return *scenes_; }
    FrameScheduler& Scheduler() { return scheduler_; }
    void SetPhysics(PhysicsStepper* physics) { physics_ = physics; }

    // Device events, passed to every active and enabled component.
    void SetPaused(bool paused);
    void SetFocused(bool focused);
    bool IsPaused() const { return paused_; }
    bool IsFocused() const { return focused_; }
    // Sends OnApplicationQuit once and marks the run as ending; the owner then stops calling Frame.
    void Quit();
    bool IsQuitting() const { return quitting_; }
    // True once teardown has begun: scenes are unloading and nothing new should start.
    bool IsTearingDown() const { return tearingDown_; }

    // Per-run singletons: made on first use, destroyed in reverse order with the runtime. This is
    // where the layers above keep what would otherwise be process-wide statics.
    template <class T>
    T& Static() {
        auto it = statics_.find(StaticKey<T>());
        if (it != statics_.end()) return *static_cast<T*>(it->second->Get());
        auto holder = std::make_unique<StaticHolder<T>>();
        T& value = holder->value;
        staticsOrder_.push_back(holder.get());
        statics_.emplace(StaticKey<T>(), std::move(holder));
        return value;
    }

    // The per-run singleton if it exists, without making it.
    template <class T>
    T* FindStatic() {
        auto it = statics_.find(StaticKey<T>());
        return it == statics_.end() ? nullptr : static_cast<T*>(it->second->Get());
    }

    // Logged errors and exceptions since start, for the driver's state.
    int ErrorCount() const { return errorCount_->load(); }

private:
    friend class SceneObject;
    friend class Component;
    friend class SceneManager;
    friend class Scene;

    // One address per type. Not typeid: two types of one name in different files' anonymous
    // namespaces have type_infos that compare equal, and would share a slot.
    template <class T>
    static const void* StaticKey() {
        static const char key = 0;
        return &key;
    }
    struct StaticBase {
        virtual ~StaticBase() = default;
        virtual void* Get() = 0;
    };
    template <class T>
    struct StaticHolder final : StaticBase {
        T value;
        void* Get() override { return &value; }
    };

    enum Hook { kFixedUpdate = 0, kUpdate = 1, kLateUpdate = 2, kHookCount = 3 };

    void RunHook(Hook hook);
    void RunStarts();
    void RunDestructions();
    void Register(Component& component);
    void Unregister(Component& component);
    void DropHook(Component& component, int hook);
    void Bury(std::unique_ptr<Object> object) { graveyard_.push_back(std::move(object)); }
    void QueueStart(Component& component);
    void QueueDestroy(Object& target);
    void Broadcast(void (*call)(Component&, bool), bool value);

    Clock& clock_;
    Random random_;
    Time time_;
    double startSeconds_;
    double lastSeconds_;
    std::int64_t fixedSteps_ = 0;
    int targetFrameRate_ = -1;
    FrameScheduler scheduler_;
    std::unique_ptr<SceneManager> scenes_;
    PhysicsStepper* physics_ = nullptr;
    bool paused_ = false;
    bool focused_ = true;
    bool quitting_ = false;
    bool tearingDown_ = false;
    bool developmentBuild_ = false;
    mutable bool developmentBuildRead_ = false;
    std::shared_ptr<std::atomic<int>> errorCount_;
    int logListener_ = 0;

    std::vector<Component*> hooks_[kHookCount];
    int holes_[kHookCount] = {};
    std::vector<Handle<Component>> pendingStarts_;
    std::vector<Handle<Component>> runningStarts_;
    std::vector<Handle<Object>> pendingDestroy_;
    std::vector<Handle<Object>> runningDestroy_;
    // Destroyed objects wait here until the frame's end, so that destroying one from inside its
    // own hook is safe.
    std::vector<std::unique_ptr<Object>> graveyard_;

    std::unordered_map<const void*, std::unique_ptr<StaticBase>> statics_;
    std::vector<StaticBase*> staticsOrder_;
};

}  // namespace Engine
