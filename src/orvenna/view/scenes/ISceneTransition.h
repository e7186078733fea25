#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/async/Task.h"

namespace Orvenna::View::Scenes {

class IScene;
class ISceneData;

// The script of a transition scene: it sends OutScenes away, brings in the scene of InSceneData,
// and yields that scene's script.
class ISceneTransition {
public:
    virtual ~ISceneTransition() = default;
    // Unset (null) once the out-scenes have been unloaded.
    virtual const std::optional<std::vector<IScene*>>& OutScenes() const = 0;
    virtual void SetOutScenes(std::optional<std::vector<IScene*>> scenes) = 0;
    virtual std::shared_ptr<ISceneData> InSceneData() const = 0;
    virtual void SetInSceneData(std::shared_ptr<ISceneData> data) = 0;
    virtual Engine::Task<IScene*> RunAsync() = 0;
};

}  // namespace Orvenna::View::Scenes
