#pragma once

#include <optional>

#include "engine/render/Camera.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneManager.h"
#include "orvenna/view/scenes/SceneTransitionBase.h"

namespace Orvenna::GameFramework {

// The base of the title's transition scenes. A transition starts only once the forced-update
// gate is open, and its own camera keeps drawing over whatever is loaded: an overlay on the
// outgoing scenes' camera, a base camera of its own while no scene is loaded, then an overlay on
// the incoming scene's camera until the transition scene goes.
//
// Derived transitions await this StartTransition before anything else.
class GFSceneTransition : public View::Scenes::SceneTransitionBase {
public:
    // The camera that draws the transition scene itself; set by the scene's data.
    Engine::Camera* TransitionCamera() const { return transitionCamera_.Get(); }
    Engine::Camera* OutSceneCamera() const { return outSceneCamera_.Get(); }

    void DescribeFields(Engine::FieldVisitor& fields) override;
    void OnDestroy() override;

protected:
    GFSceneTransition() = default;

    // Waits for the gate, then puts the transition camera on the outgoing scenes' camera. Fails
    // with InvalidOperationException when the outgoing scenes hold no camera.
    Engine::Task<> StartTransition() override;
    Engine::Task<> LoadInSceneAsync() override;
    Engine::Task<> UnloadOutScenesAsync() override;
    // A scene loaded while the in-scene load runs; the incoming one takes the transition camera.
    virtual void OnSceneLoaded(Engine::Scene& inScene, Engine::LoadSceneMode mode);

    // The first camera among the outgoing scenes' (base cameras first); throws when there is
    // none.
    Engine::Camera& FindCameraFromOutScenes() const;
    // The first active camera of the scene (base cameras first), or null.
    static Engine::Camera* FindCameraFromScene(Engine::Scene& scene);
    static void StackOverlayCamera(Engine::Camera& baseCamera, Engine::Camera& overlayCamera);
    static bool IsBaseCamera(const Engine::Camera& camera);

private:
    static void Unstack(Engine::Camera* baseCamera, Engine::Camera* overlayCamera);

    Engine::Handle<Engine::Camera> transitionCamera_;
    Engine::Handle<Engine::Camera> outSceneCamera_;
    // The incoming scene's camera holding the transition camera until this object goes.
    Engine::Handle<Engine::Camera> inSceneCamera_;
};

}  // namespace Orvenna::GameFramework
