#pragma once

#include <memory>

#include "engine/reactive/Unit.h"
#include "engine/scene/Component.h"
#include "orvenna/view/scenes/IScene.h"

namespace Orvenna::View::Scenes {

// The base of every scene script. When it wakes it claims the record stashed under its scene's
// engine name (the first script of a scene to wake takes it; later ones get null) and subscribes
// to the back key. The three hooks do nothing unless a subclass overrides them. A subclass that
// overrides Awake calls this one first, or it claims nothing and the record stays stashed,
// blocking the next load of that name.
class SceneBase : public Engine::Component, public IScene {
public:
    Engine::Scene& Scene() const final;
    std::shared_ptr<ISceneData> SceneData() const final { return sceneData_; }
    Engine::Component& ScriptComponent() final { return *this; }

    void OnEnterTransitionFinished() override {}
    void OnExitTransitionStarted() override {}
    void OnUnload() override {}
    // The back key, when this scene's subscription is the one chosen for it.
    virtual void OnAndroidBackKeyDown(Engine::Unit) {}

    void Awake() override;

protected:
    SceneBase() = default;
    virtual void SetupSceneData();
    // Subscribes OnAndroidBackKeyDown at priority 0, for this component's lifetime.
    virtual void ObserveAndroidBackKey();

private:
    std::shared_ptr<ISceneData> sceneData_;
};

}  // namespace Orvenna::View::Scenes
