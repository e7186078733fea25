/*
 * Moves the transition camera from stack to stack as scenes go and come. StartTransition records
 * the outgoing camera, and UnloadOutScenesAsync or OnSceneLoaded later takes the transition camera
 * off it. OnSceneLoaded records the incoming base camera, which OnDestroy releases. Cameras are
 * kept as handles and tested for null at each use, because they belong to scenes that can be
 * unloaded between the steps.
 */
#include "orvenna/game-framework/GFSceneTransition.h"

#include <algorithm>

#include "engine/scene/Fields.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/game-framework/GFAppUpdateService.h"

namespace Orvenna::GameFramework {
namespace {

void AddCameras(const Engine::Scene& scene, std::vector<Engine::Camera*>& cameras) {
    // Inactive objects are left out.
    for (const auto& root : scene.RootObjects()) root->GetComponentsInChildren(cameras);
}

Engine::Camera* FirstPreferringBase(std::vector<Engine::Camera*>& cameras,
                                    bool (*isBase)(const Engine::Camera&)) {
    // Base cameras get key 0 and the others 1, and the stable sort keeps the found order within
    // each group: overlay A, base B, base C becomes B, C, A, and B is returned. Without a base
    // camera the first overlay is returned.
    std::ranges::stable_sort(
        cameras, {}, [isBase](const Engine::Camera* camera) { return isBase(*camera) ? 0 : 1; });
    return cameras.empty() ? nullptr : cameras.front();
}

}  // namespace

void GFSceneTransition::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("transitionCamera", transitionCamera_);
}

bool GFSceneTransition::IsBaseCamera(const Engine::Camera& camera) {
    // Every camera here draws to the screen and every renderer stacks cameras.
    return camera.RenderType() == Engine::CameraRenderType::Base;
}

Engine::Camera* GFSceneTransition::FindCameraFromScene(Engine::Scene& scene) {
    std::vector<Engine::Camera*> cameras;
    AddCameras(scene, cameras);
    return FirstPreferringBase(cameras, &IsBaseCamera);
}

Engine::Camera& GFSceneTransition::FindCameraFromOutScenes() const {
    std::vector<Engine::Camera*> cameras;
    // Without a list of outgoing scenes the vector stays empty, which ends in the same exception
    // as scenes without cameras.
    if (OutScenes()) {
        for (View::Scenes::IScene* out : *OutScenes()) AddCameras(out->Scene(), cameras);
    }
    Engine::Camera* camera = FirstPreferringBase(cameras, &IsBaseCamera);
    if (!camera) {
        throw Engine::InvalidOperationException(
            "The scenes that the transition replaces have no camera.");
    }
    return *camera;
}

void GFSceneTransition::StackOverlayCamera(Engine::Camera& baseCamera,
                                           Engine::Camera& overlayCamera) {
    overlayCamera.SetRenderType(Engine::CameraRenderType::Overlay);
    // Adds an entry without looking for an existing one; Unstack removes every entry of the
    // camera.
    baseCamera.Stack().emplace_back(overlayCamera);
}

void GFSceneTransition::Unstack(Engine::Camera* baseCamera, Engine::Camera* overlayCamera) {
    if (!baseCamera || !overlayCamera) return;
    std::erase_if(baseCamera->Stack(), [overlayCamera](const Engine::Handle<Engine::Camera>& c) {
        return c.Get() == overlayCamera;
    });
}

Engine::Task<> GFSceneTransition::StartTransition() {
    auto* updates = Base::Service::ServiceLocator::Get<GFAppUpdateService>();
    // The update service is optional here: when the lookup gives null, the transition starts
    // without a gate. The camera search comes after the wait, so it sees the scenes as they are
    // then.
    if (updates) co_await updates->WaitIfAppUpdateRequiredAsync();
    Engine::Camera& out = FindCameraFromOutScenes();
    outSceneCamera_ = Engine::Handle<Engine::Camera>(out);
    if (Engine::Camera* own = transitionCamera_.Get()) StackOverlayCamera(out, *own);
}

Engine::Task<> GFSceneTransition::UnloadOutScenesAsync() {
    // While there is no incoming scene, the transition camera has to become a base camera before
    // the base class unloads the stack it was drawn in. Otherwise OnSceneLoaded does the
    // hand-over.
    if (!InScene()) {
        Unstack(outSceneCamera_.Get(), transitionCamera_.Get());
        if (Engine::Camera* own = transitionCamera_.Get())
            own->SetRenderType(Engine::CameraRenderType::Base);
    }
    co_await SceneTransitionBase::UnloadOutScenesAsync();
}

Engine::Task<> GFSceneTransition::LoadInSceneAsync() {
    auto& loaded = Engine::Runtime::Current().Scenes().SceneLoaded();
    const int listener = loaded.Subscribe(
        // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): not a coroutine
        [this](Engine::Scene& scene, Engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
    std::exception_ptr failure;
    try {
        co_await SceneTransitionBase::LoadInSceneAsync();
    } catch (...) {
        // Held back until the listener is removed, because the listener captures this object and
        // must not stay subscribed after a failed load.
        failure = std::current_exception();
    }
    Engine::Runtime::Current().Scenes().SceneLoaded().Unsubscribe(listener);
    if (failure) std::rethrow_exception(failure);
}

void GFSceneTransition::OnSceneLoaded(Engine::Scene& inScene, Engine::LoadSceneMode) {
    Engine::Camera* in = FindCameraFromScene(inScene);
    Engine::Camera* own = transitionCamera_.Get();
    // Leaves before any change, so a loaded scene without a camera does not take the transition
    // camera off its present stack.
    if (!in || !own) return;
    if (OutScenes()) Unstack(outSceneCamera_.Get(), own);
    // Base cameras are preferred in the search, so any other type means the scene has no active
    // base camera to stack on, and the transition camera draws on its own.
    if (in->RenderType() == Engine::CameraRenderType::Base) {
        StackOverlayCamera(*in, *own);
        inSceneCamera_ = Engine::Handle<Engine::Camera>(*in);
    } else {
        own->SetRenderType(Engine::CameraRenderType::Base);
    }
}

void GFSceneTransition::OnDestroy() {
    // Keeps the incoming camera's stack from holding an entry for a camera that goes with this
    // scene. Does nothing if no incoming camera was recorded.
    Unstack(inSceneCamera_.Get(), transitionCamera_.Get());
    inSceneCamera_ = {};
}

}  // namespace Orvenna::GameFramework
