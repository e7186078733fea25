#pragma once

#include <string>

#include "engine/async/Task.h"
#include "engine/scene/Handle.h"
#include "orvenna/view/scenes/SceneBase.h"

namespace App::Data::Game {
class NPCStatusDataList;
class StageSceneList;
}  // namespace App::Data::Game
namespace Orvenna::GameFramework {
class GFRemoteConfigService;
}

namespace App::Presenters::Title {

// The script of the title scene: runs the framework's title set-up (consent, terms, analytics,
// ads, the forced-update check), then hands the race its static data (the stage list, the
// computer cars' speed table, the two themes' environments), adds the game's debug page, starts
// the music and brings the game scene in through the fade transition.
class TitleScenePresenter final : public Orvenna::View::Scenes::SceneBase {
public:
    static constexpr float kOpeningFadeSeconds = 5;

    void Start() override;
    void DescribeFields(Engine::FieldVisitor& fields) override;

    Engine::Task<> SetupAppAsync();
    void InitializeEnvObject();
    void InitializeMasterData();
    void AddDebugMenu();
    void StartOpening();
    void TransitionScene();

    Orvenna::GameFramework::GFRemoteConfigService* remoteConfigService() const;

private:
    Engine::Task<> StartAsync();

    Engine::Handle<Data::Game::StageSceneList> stageSceneList_;
    Engine::Handle<Data::Game::NPCStatusDataList> npcStatusDataList_;
    // Template addresses of the Ocean and Sky environments.
    std::string ocean_;
    std::string sky_;
};

}  // namespace App::Presenters::Title
