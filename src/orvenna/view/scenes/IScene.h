#pragma once

#include <memory>

#include "engine/scene/Handle.h"

namespace Engine {
class Component;
class Scene;
}  // namespace Engine

namespace Orvenna::View::Scenes {

class ISceneData;

// The script of a scene: the first component on the scene's root objects that implements this.
// The scene service calls its hooks: Exit when the scene is about to go, Unload as it goes, Enter
// once it has come in completely.
class IScene {
public:
    virtual ~IScene() = default;

    // The engine scene this script lives in.
    virtual Engine::Scene& Scene() const = 0;
    // The record claimed when the script woke, or null.
    virtual std::shared_ptr<ISceneData> SceneData() const = 0;
    virtual void OnEnterTransitionFinished() = 0;
    virtual void OnExitTransitionStarted() = 0;
    virtual void OnUnload() = 0;

    // The component that implements this, for checked references across frames.
    virtual Engine::Component& ScriptComponent() = 0;
};

// A scene script held across frames: reads as null once the script's component is destroyed,
// and throws MissingReferenceException when followed then.
class SceneScriptRef {
public:
    SceneScriptRef() = default;
    SceneScriptRef(IScene* script);  // NOLINT: a live script converts freely

    IScene* Get() const;
    IScene& Follow() const;
    IScene* operator->() const { return &Follow(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const SceneScriptRef& other) const { return life_ == other.life_; }

private:
    IScene* script_ = nullptr;
    Engine::Handle<Engine::Component> life_;
};

}  // namespace Orvenna::View::Scenes
