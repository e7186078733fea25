/*
 * Builds, switches and tears down scenes, at once or through operations stepped in EarlyUpdate.
 * Both ways meet in the same code: async loads wait in a queue, then go through LoadScene and
 * Build, while unloads end in Remove. Content is made while the scene is already listed but not
 * yet marked loaded, so lookups by name pass over it although new root objects join it. Scene
 * hooks and signal listeners may call back in here, so state is updated before a signal goes out
 * and removed scenes are buried in the runtime instead of freed on the spot.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Exception.h"
#include "engine/core/FrameScheduler.h"
#include "engine/core/Guarded.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

void SceneOperation::OnCompleted(std::function<void(SceneOperation&)> callback) {
    if (done_) {
        callback(*this);
        return;
    }
    callbacks_.push_back(std::move(callback));
}

// Ends the operation for success (null error) and failure alike, so progress reaches 1 in both
// cases. The state is set before the callbacks run, and the list is moved out first: a callback
// that calls OnCompleted again finds done_ set and runs at once, instead of growing the list being
// walked.
void SceneOperation::Finish(std::exception_ptr error) {
    error_ = std::move(error);
    done_ = true;
    progress_ = 1;
    auto callbacks = std::move(callbacks_);
    for (auto& callback : callbacks) RunGuarded([&] { callback(*this); });
}

SceneManager::SceneManager(FrameScheduler& scheduler)
    : scheduler_(scheduler), persistent_(new Scene("DontDestroyOnLoad", true)) {
    // The persistent scene is never put in scenes_, so SceneCount, GetSceneByName and the
    // last-scene check do not see it.
    persistent_->loaded_ = true;
}

SceneManager::~SceneManager() = default;

Scene& SceneManager::CreateScene(std::string name) {
    auto scene = std::unique_ptr<Scene>(new Scene(std::move(name), false));
    scene->loaded_ = true;
    Scene& result = *scene;
    scenes_.push_back(std::move(scene));
    // Takes over only when no scene is active; otherwise the active scene stays as it was.
    if (!active_) SetActive(&result);
    sceneLoaded_.Emit(result, LoadSceneMode::Additive);
    return result;
}

Scene& SceneManager::Build(std::string_view name) {
    if (!source_) {
        throw LoadException(
            fmt::format("Scene '{}' cannot be loaded: no scene source is installed.", name));
    }
    auto owned = std::unique_ptr<Scene>(new Scene(std::string(name), false));
    Scene& scene = *owned;
    scenes_.push_back(std::move(owned));
    // Kept so that a source which loads another scene while filling this one gets its own target
    // back afterwards.
    Scene* previous = building_;
    building_ = &scene;
    try {
        source_(name, scene);
    } catch (...) {
        // Restored before Remove, so that objects made by the hooks of the half-built scene do not
        // join the scene being torn down.
        building_ = previous;
        Remove(scene);
        throw;
    }
    building_ = previous;
    scene.loaded_ = true;
    // What was read ahead for it has been used.
    std::erase_if(readAhead_, [&](const auto& entry) { return entry.first == name; });
    return scene;
}

Scene& SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    Scene& scene = Build(name);
    // The others go once the new scene stands: a scene that fails to build leaves them as they
    // were.
    if (mode == LoadSceneMode::Single) {
        // Made active before the others go, so that Remove need not promote an old scene and
        // objects made by dying hooks join the new one. The loops then clear both sides: with [A,
        // B, New, C], A and B go from the front until New is first, then C from the back.
        if (active_ != &scene) SetActive(&scene);
        while (scenes_.front().get() != &scene) Remove(*scenes_.front());
        while (scenes_.size() > 1) Remove(*scenes_.back());
    }
    if (!active_) SetActive(&scene);
    sceneLoaded_.Emit(scene, mode);
    return scene;
}

std::shared_ptr<SceneOperation> SceneManager::LoadSceneAsync(std::string_view name,
                                                             LoadSceneMode mode) {
    auto operation = std::make_shared<SceneOperation>();
    operation->name_ = std::string(name);
    operation->mode_ = mode;
    // One step serves the whole queue, so it is added only when the queue was empty. A finishing
    // operation is still at the front while its callbacks run, so a load asked for there joins the
    // running step. With A then B queued and neither read ahead, step 1 waits on A, step 2 builds
    // A and begins waiting on B, and step 3 builds B.
    const bool idle = queue_.empty();
    queue_.push_back(operation);
    if (idle) {
        scheduler_.AddStep(Phase::EarlyUpdate, [this] {
            while (!queue_.empty() && Advance(*queue_.front())) queue_.erase(queue_.begin());
            return !queue_.empty();
        });
    }
    return operation;
}

void SceneManager::ReadAhead(std::string_view name) {
    if (!reader_) return;
    // Read before the list is touched: if the reader throws, an earlier hold for the same name
    // stays in place.
    auto hold = reader_(name);
    const auto found = std::find_if(readAhead_.begin(), readAhead_.end(),
                                    [&](const auto& entry) { return entry.first == name; });
    if (found != readAhead_.end()) {
        found->second = std::move(hold);
    } else {
        readAhead_.emplace_back(std::string(name), std::move(hold));
    }
}

// Returns true once the operation is finished, failed or not, and may leave the queue; false keeps
// it in front and holds back the loads behind it.
bool SceneManager::Advance(SceneOperation& operation) {
    // The first frame stands for reading the content, unless it has been read ahead; activation
    // may come on the next.
    const bool read = std::any_of(readAhead_.begin(), readAhead_.end(), [&](const auto& entry) {
        return entry.first == operation.name_;
    });
    // The counter rises on each call, whatever the outcome. Content not read ahead sees 0 on the
    // first call and stops, then 1 on the second and goes on; content read ahead passes on the
    // first call.
    if (operation.framesWaited_++ == 0 && !read) {
        operation.progress_ = 0.9f;
        return false;
    }
    operation.progress_ = 0.9f;
    if (!operation.allowActivation_) return false;
    Activate(operation);
    return true;
}

// Failures are stored in the operation instead of leaving this method, so a load that cannot be
// built still completes and lets the next one in the queue proceed.
void SceneManager::Activate(SceneOperation& operation) {
    if (operation.unload_) {
        // The scene may have been unloaded since the request, which is why it is held by handle
        // and checked again here.
        Scene* scene = operation.scene_.Get();
        std::exception_ptr error;
        try {
            if (!scene || !scene->IsLoaded()) {
                throw ArgumentException("The scene to unload is not loaded.");
            }
            UnloadScene(*scene);
        } catch (...) {
            error = std::current_exception();
        }
        operation.Finish(error);
        return;
    }
    try {
        Scene& scene = LoadScene(operation.name_, operation.mode_);
        operation.scene_ = Handle<Scene>(scene);
        operation.Finish(nullptr);
    } catch (...) {
        operation.Finish(std::current_exception());
    }
}

std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(Scene& scene) {
    auto operation = std::make_shared<SceneOperation>();
    operation->name_ = scene.Name();
    operation->unload_ = true;
    operation->scene_ = Handle<Scene>(scene);
    // Unloads do not queue behind loads whose activation is held.
    scheduler_.AddStep(Phase::EarlyUpdate, [this, operation] {
        if (operation->framesWaited_++ == 0) return true;
        Activate(*operation);
        return false;
    });
    return operation;
}

void SceneManager::UnloadScene(Scene& scene) {
    if (scene.IsPersistent())
        throw InvalidOperationException("The persistent scene cannot be unloaded.");
    const bool listed = std::any_of(scenes_.begin(), scenes_.end(),
                                    [&](const auto& s) { return s.get() == &scene; });
    if (!listed) throw ArgumentException("The scene to unload is not loaded.");
    if (scenes_.size() == 1) {
        throw InvalidOperationException("Unloading the last loaded scene is not supported.");
    }
    Remove(scene);
}

// Hooks run first, while the scene is still listed and loaded. It leaves the list before a
// successor is chosen, so front() cannot be the scene going away: with [A, B] and A active, B
// becomes active and then A is reported unloaded. The local owner keeps the scene alive for both
// signals.
void SceneManager::Remove(Scene& scene) {
    scene.DestroyAll();
    scene.loaded_ = false;
    auto it = std::find_if(scenes_.begin(), scenes_.end(),
                           [&](const auto& s) { return s.get() == &scene; });
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes_.erase(it);
    if (active_ == &scene) SetActive(scenes_.empty() ? nullptr : scenes_.front().get());
    sceneUnloaded_.Emit(scene);
    owned->EndDestroy();
    Runtime::Current().Bury(std::move(owned));
}

Scene* SceneManager::ActiveScene() const {
    return active_;
}

// Also returns true when the scene is active already, but then sends no signal.
bool SceneManager::SetActiveScene(Scene& scene) {
    if (!scene.IsLoaded() || scene.IsPersistent()) return false;
    if (active_ != &scene) SetActive(&scene);
    return true;
}

void SceneManager::SetActive(Scene* scene) {
    Scene* previous = active_;
    active_ = scene;
    activeSceneChanged_.Emit(previous, scene);
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (const auto& scene : scenes_) {
        if (scene->Name() == name && scene->IsLoaded()) return scene.get();
    }
    return nullptr;
}

void SceneManager::MakePersistent(SceneObject& object) {
    if (object.Parent())
        throw InvalidOperationException("Only a root object can be made persistent.");
    if (object.scene_ == persistent_.get()) return;
    auto& roots = object.scene_->roots_;
    auto it =
        std::find_if(roots.begin(), roots.end(), [&](const auto& o) { return o.get() == &object; });
    // A root that Scene::DestroyAll is destroying has already left the list, so a call from its
    // hooks changes nothing.
    if (it == roots.end()) return;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    roots.erase(it);
    owned->SetSceneRecursive(*persistent_);
    persistent_->roots_.push_back(std::move(owned));
}

Scene* SceneManager::TargetScene() const {
    return building_ ? building_ : active_;
}

int SceneManager::ObjectCount() const {
    int count = persistent_->ObjectCount();
    for (const auto& scene : scenes_) count += scene->ObjectCount();
    return count;
}

void SceneManager::UnloadAll() {
    // Cleared first so that no waiting load activates during teardown. Scenes go from the back,
    // past the last-scene rule of UnloadScene; if the front one is active, the active scene
    // changes just once, to null. Persistent objects are still there while the other scenes' hooks
    // run.
    queue_.clear();
    while (!scenes_.empty()) Remove(*scenes_.back());
    persistent_->DestroyAll();
}

}  // namespace Engine
