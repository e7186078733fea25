/*
 * Runs the title scene as one coroutine that Start sets off. The set-up is awaited first; the
 * steps after it run straight through, filling the stage and computer car repositories before the
 * game scene is requested. The repositories are shared instances, so what is put in them outlasts
 * this scene.
 */
#include "app/presenters/title/TitleScenePresenter.h"

#include <memory>

#include "app/common/BGMID.h"
#include "app/data/SceneRecords.h"
#include "app/data/game/StageDataRepository.h"
#include "app/data/game/StageSceneList.h"
#include "app/services/DebugService.h"
#include "engine/assets/ComponentRegistry.h"
#include "orvenna/av/AudioService.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/game-framework/GFRemoteConfigService.h"
#include "orvenna/game-framework/GFSetupService.h"
#include "orvenna/game-framework/RequireService.h"
#include "orvenna/view/scenes/SceneService.h"

namespace App::Presenters::Title {

using Data::Game::StageDataRepository;
using Data::Game::StageTheme;
using Orvenna::GameFramework::RequireService;

void TitleScenePresenter::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("stageSceneList", stageSceneList_);
    fields.Field("npcStatusDataList", npcStatusDataList_);
    fields.Field("ocean", ocean_);
    fields.Field("sky", sky_);
}

Orvenna::GameFramework::GFRemoteConfigService* TitleScenePresenter::remoteConfigService() const {
    return Orvenna::Base::Service::ServiceLocator::Get<
        Orvenna::GameFramework::GFRemoteConfigService>();
}

void TitleScenePresenter::Start() {
    // Start cannot wait, so the task is let go and carries on after Start returns. It uses this
    // presenter's members after the await, so the presenter has to live until then.
    StartAsync().Forget();
}

Engine::Task<> TitleScenePresenter::StartAsync() {
    // If this throws, none of the steps below run, the scene change included.
    co_await SetupAppAsync();
    InitializeEnvObject();
    InitializeMasterData();
    AddDebugMenu();
    StartOpening();
    TransitionScene();
}

Engine::Task<> TitleScenePresenter::SetupAppAsync() {
    co_await RequireService<Orvenna::GameFramework::GFSetupService>().SetupAppTitleAsync({}, false);
}

void TitleScenePresenter::InitializeEnvObject() {
    StageDataRepository& stages = StageDataRepository::Instance();
    stages.Initialize(*stageSceneList_);
    // Emptied first, so that a return to the title leaves exactly the two themes set here.
    stages.EnvObjects().clear();
    stages.EnvObjects()[StageTheme::Ocean] = ocean_;
    stages.EnvObjects()[StageTheme::Sky] = sky_;
}

void TitleScenePresenter::InitializeMasterData() {
    Data::Game::NPCStatusDataRepository::Instance().Initialize(*npcStatusDataList_);
}

void TitleScenePresenter::AddDebugMenu() {
    RequireService<Services::DebugService>().AddDebugMenu();
}

void TitleScenePresenter::StartOpening() {
    RequireService<Orvenna::AV::AudioService>().PlayBGM(static_cast<int>(BGMID::Drums),
                                                        kOpeningFadeSeconds);
}

void TitleScenePresenter::TransitionScene() {
    // The returned task is not awaited: StartAsync ends once the change has been asked for, not
    // when the new scene is up.
    RequireService<Orvenna::View::Scenes::SceneService>().ReplaceSceneAsync(
        std::make_shared<Data::Game::GameSceneData>(),
        std::make_shared<Data::Scenes::FadeTransitionData>());
}

}  // namespace App::Presenters::Title

ENGINE_REGISTER_COMPONENT(App::Presenters::Title::TitleScenePresenter);
