#pragma once

#include <string>

namespace App::Data::Game {

// Asks for a stage's scene: SceneName is the stage list's scene for StageId, or the default
// scene when the list lacks the id.
class StageSceneData {
public:
    explicit StageSceneData(int stageId);
    void ChangeStageId(int stageId);

    const std::string& SceneName() const { return sceneName_; }
    int StageId() const { return stageId_; }

private:
    std::string sceneName_ = "S_001";
    int stageId_ = 0;
};

}  // namespace App::Data::Game
