#pragma once

#include <string>

namespace Orvenna::View::Scenes {

// The record a scene is loaded with. Its SceneName is the scene's load key and must also be the
// engine's name of the scene the load brings in, or the scene's script never sees the record.
// Records are shared: the caller makes one, the scene service holds it until the script claims it.
class ISceneData {
public:
    virtual ~ISceneData() = default;
    virtual std::string SceneName() const = 0;
};

// The record of a transition scene; its SceneName names the transition scene.
class ISceneTransitionData : public virtual ISceneData {};

// A record that only names its scene.
class SceneData : public virtual ISceneData {
public:
    explicit SceneData(std::string sceneName) : sceneName_(std::move(sceneName)) {}
    std::string SceneName() const override { return sceneName_; }

private:
    std::string sceneName_;
};

class SceneTransitionData : public SceneData, public ISceneTransitionData {
public:
    using SceneData::SceneData;
    std::string SceneName() const override { return SceneData::SceneName(); }
};

}  // namespace Orvenna::View::Scenes
