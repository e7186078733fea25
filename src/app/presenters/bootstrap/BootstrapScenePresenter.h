#pragma once

#include "engine/async/Task.h"
#include "orvenna/view/scenes/SceneBase.h"

namespace App::Presenters::Bootstrap {

// The script of the first scene: sets the frame rate, runs the framework's bootstrap set-up (and
// loads the title's atlases and reads its scenes ahead) and shows the scene for at least 1.7 s,
// then hands over to the title scene.
class BootstrapScenePresenter final : public Orvenna::View::Scenes::SceneBase {
public:
    // Milliseconds of game time the scene stays at least.
    static constexpr int kMinimumShowMs = 1700;
    static constexpr int kTargetFrameRate = 60;

    void Start() override;
    Engine::Task<> SetupAppAsync();

private:
    Engine::Task<> StartAsync();
};

}  // namespace App::Presenters::Bootstrap
