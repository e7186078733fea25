#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/scene/Scene.h"

namespace Engine {

class SceneObject;
class FrameScheduler;

enum class LoadSceneMode { Single, Additive };

// An asynchronous scene load or unload. It advances once a frame, in the EarlyUpdate phase, so
// its timing never depends on the disk: a load's first step stands for reading the content (unless
// it was read ahead) and the next one builds the scene. A load stops at progress 0.9 while
// activation is held.
class SceneOperation {
public:
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    // Failure, if any: an unknown scene, a broken template, an unload that is not allowed.
    std::exception_ptr Error() const { return error_; }
    Handle<Scene> GetScene() const { return scene_; }
    bool AllowSceneActivation() const { return allowActivation_; }
    void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
    // Runs once the operation is done (at once when it is done already).
    void OnCompleted(std::function<void(SceneOperation&)> callback);

private:
    friend class SceneManager;
    void Finish(std::exception_ptr error);

    std::string name_;
    LoadSceneMode mode_ = LoadSceneMode::Single;
    bool unload_ = false;
    bool allowActivation_ = true;
    bool done_ = false;
    int framesWaited_ = 0;
    float progress_ = 0;
    std::exception_ptr error_;
    Handle<Scene> scene_;
    std::vector<std::function<void(SceneOperation&)>> callbacks_;
};

// Loads, unloads and activates scenes. Scene content comes from the scene source, which fills a
// new scene by name (the assets package installs one that instantiates the scene's template). New
// objects go to the scene being built, else the active scene; when the active scene unloads, the
// first remaining one becomes active.
class SceneManager {
public:
    // Fills `scene` with its content; throws LoadException for an unknown name.
    using SceneSource = std::function<void(std::string_view name, Scene& scene)>;
    // Reads a scene's content without building it, for the source to build from later; the
    // content stays read while the hold it gives lives. Throws LoadException as the source does.
    using SceneReader = std::function<std::shared_ptr<void>(std::string_view name)>;

    explicit SceneManager(FrameScheduler& scheduler);
    ~SceneManager();

    void SetSceneSource(SceneSource source, SceneReader reader = {}) {
        source_ = std::move(source);
        reader_ = std::move(reader);
        readAhead_.clear();
    }
    // Reads scene `name`'s content now, in a wait before its load (with the source's reader; with
    // none, nothing happens): its next load then builds on its first step, a frame sooner, and
    // the content is held until that build. Throws what the reader throws.
    void ReadAhead(std::string_view name);

    // An empty scene, loaded at once and added to the list.
    Scene& CreateScene(std::string name);
    // Loads at once; throws what the source throws.
    Scene& LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<SceneOperation> LoadSceneAsync(std::string_view name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<SceneOperation> UnloadSceneAsync(Scene& scene);
    // Unloads at once. The only loaded scene cannot be unloaded.
    void UnloadScene(Scene& scene);

    Scene* ActiveScene() const;
    // False when the scene is not loaded.
    bool SetActiveScene(Scene& scene);

    int SceneCount() const { return static_cast<int>(scenes_.size()); }
    Scene& GetSceneAt(int index) const { return *scenes_.at(static_cast<std::size_t>(index)); }
    // The first loaded scene of that name, or nullptr.
    Scene* GetSceneByName(std::string_view name) const;
    Scene& PersistentScene() { return *persistent_; }
    // Moves a root object into the persistent scene.
    void MakePersistent(SceneObject& object);

    // The scene that new objects join: the one being built, else the active one.
    Scene* TargetScene() const;
    // Live objects in every scene, the persistent one included.
    int ObjectCount() const;

    Signal<Scene&, LoadSceneMode>& SceneLoaded() { return sceneLoaded_; }
    Signal<Scene&>& SceneUnloaded() { return sceneUnloaded_; }
    // (previous, next); either may be null.
    Signal<Scene*, Scene*>& ActiveSceneChanged() { return activeSceneChanged_; }

    // Unloads everything, the persistent scene last. The runtime calls it at shutdown.
    void UnloadAll();

private:
    bool Advance(SceneOperation& operation);
    void Activate(SceneOperation& operation);
    Scene& Build(std::string_view name);
    void Remove(Scene& scene);
    void SetActive(Scene* scene);

    FrameScheduler& scheduler_;
    SceneSource source_;
    SceneReader reader_;
    // Content read ahead by scene name, held until that scene's next build.
    std::vector<std::pair<std::string, std::shared_ptr<void>>> readAhead_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    Scene* building_ = nullptr;
    // Loads activate in the order they were asked for.
    std::vector<std::shared_ptr<SceneOperation>> queue_;
    Signal<Scene&, LoadSceneMode> sceneLoaded_;
    Signal<Scene&> sceneUnloaded_;
    Signal<Scene*, Scene*> activeSceneChanged_;
};

}  // namespace Engine
