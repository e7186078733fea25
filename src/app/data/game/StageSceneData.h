#pragma once

#include <string>

#include "orvenna/view/scenes/ISceneData.h"

namespace App::Data::Game {

// Asks for a stage's scene: SceneName is the stage list's scene for StageId, or the default
// scene when the list lacks the id.
class StageSceneData final : public Orvenna::View::Scenes::ISceneData {
public:
    explicit StageSceneData(int stageId);
    void ChangeStageId(int stageId);

    std::string SceneName() const override { return sceneName_; }
    int StageId() const { return stageId_; }

private:
    std::string sceneName_ = "S_001";
    int stageId_ = 0;
};

}  // namespace App::Data::Game
