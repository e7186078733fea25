/*
 * Does a scene script's start-up work as it wakes: claims the stashed record by the engine's scene
 * name, then listens for the back key. Either service may be absent, and the script then goes
 * without that part.
 */
#include "orvenna/view/scenes/SceneBase.h"

#include "engine/reactive/Subscription.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/view/input/AndroidBackKeyService.h"
#include "orvenna/view/scenes/SceneService.h"

namespace Orvenna::View::Scenes {

Engine::Scene& SceneBase::Scene() const {
    return Owner().GetScene();
}

void SceneBase::Awake() {
    SetupSceneData();
    ObserveAndroidBackKey();
}

void SceneBase::SetupSceneData() {
    auto* service = Base::Service::ServiceLocator::Get<SceneService>();
    if (service) sceneData_ = service->PopStashedSceneData(Scene().Name());
}

void SceneBase::ObserveAndroidBackKey() {
    auto* backKey = Base::Service::ServiceLocator::Get<Input::AndroidBackKeyService>();
    if (!backKey) return;
    // The lambda holds a bare this, so the subscription must end with the component.
    backKey->OnAndroidBackKeyDownAsObservable()
        .Subscribe([this](Engine::Unit unit) { OnAndroidBackKeyDown(unit); }, 0)
        .AddTo(*this);
}

}  // namespace Orvenna::View::Scenes
