#pragma once

#include <memory>
#include <string>

#include "engine/async/Task.h"
#include "engine/core/CancellationToken.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneManager.h"

namespace Orvenna::View::Scenes {

class IScene;

// The outcome of a scene load: the engine scene, once it exists, and the step that activates a
// scene loaded with its activation held back.
class SceneInstance {
public:
    SceneInstance() = default;
    explicit SceneInstance(std::shared_ptr<Engine::SceneOperation> operation)
        : operation_(std::move(operation)) {}

    // Empty while activation is held, and once the scene has been unloaded.
    Engine::Handle<Engine::Scene> Scene() const {
        return operation_ ? operation_->GetScene() : Engine::Handle<Engine::Scene>();
    }
    // Lets a held scene activate; completes once it has (at once when it had), or fails with
    // the load's error.
    Engine::Task<> ActivateAsync() const;
    const std::shared_ptr<Engine::SceneOperation>& Operation() const { return operation_; }

private:
    std::shared_ptr<Engine::SceneOperation> operation_;
};

// How the scene service loads and unloads scenes.
class ISceneLoader {
public:
    virtual ~ISceneLoader() = default;
    // With `activateOnLoad` false the task completes when the scene is ready to activate.
    virtual Engine::Task<SceneInstance> LoadSceneAsync(std::string key,
                                                       Engine::LoadSceneMode loadMode,
                                                       bool activateOnLoad,
                                                       Engine::CancellationToken ct) = 0;
    // Unloads the script's engine scene; the script's OnUnload is the caller's to call.
    virtual Engine::Task<> UnloadSceneAsync(IScene* scene) = 0;
    // Reads a scene's content ahead of its load, which then takes a frame less; a loader that
    // cannot does nothing. Throws when the content cannot be read.
    virtual void ReadSceneAhead(const std::string& /*key*/) {}
};

// Waits for an engine scene operation; fails with its error.
Engine::Task<> AwaitOperation(std::shared_ptr<Engine::SceneOperation> operation);

}  // namespace Orvenna::View::Scenes
