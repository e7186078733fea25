#include "app/presenters/bootstrap/BootstrapScenePresenter.h"

#include <chrono>
#include <memory>
#include <vector>

#include "app/data/SceneRecords.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/async/Tasks.h"
#include "engine/scene/Runtime.h"
#include "orvenna/game-framework/GFSetupService.h"
#include "orvenna/game-framework/GFSpriteAtlasService.h"
#include "orvenna/game-framework/RequireService.h"
#include "orvenna/view/scenes/SceneService.h"

namespace App::Presenters::Bootstrap {

using Orvenna::GameFramework::RequireService;

void BootstrapScenePresenter::Start() {
    StartAsync().Forget();
}

Engine::Task<> BootstrapScenePresenter::StartAsync() {
    std::vector<Engine::Task<>> steps;
    steps.push_back(SetupAppAsync());
    steps.push_back(Engine::Tasks::Delay(std::chrono::milliseconds(kMinimumShowMs)));
    co_await Engine::Tasks::WhenAll(std::move(steps));
    RequireService<Orvenna::View::Scenes::SceneService>().ReplaceSceneAsync(
        std::make_shared<Data::Title::TitleSceneData>());
}

Engine::Task<> BootstrapScenePresenter::SetupAppAsync() {
    Engine::Runtime::Current().SetTargetFrameRate(kTargetFrameRate);
    co_await RequireService<Orvenna::GameFramework::GFSetupService>().SetupAppBootstrapAsync();
    // While the splash shows, the atlases that the title's set-up loads ahead: it then finds them
    // ready rather than waiting a frame for them between the title's start and its fade.
    co_await RequireService<Orvenna::GameFramework::GFSpriteAtlasService>().PreloadAtlasesAsync();
    // And the title and the fade it starts at once, read so that each builds a frame sooner.
    auto& scenes = RequireService<Orvenna::View::Scenes::SceneService>();
    scenes.ReadSceneAhead(Data::Title::TitleSceneData());
    scenes.ReadSceneAhead(Data::Scenes::FadeTransitionData());
}

}  // namespace App::Presenters::Bootstrap

ENGINE_REGISTER_COMPONENT(App::Presenters::Bootstrap::BootstrapScenePresenter);
