/*
 * Copies the scene name out of the repository when the id is set, so a stage list handed in later
 * changes nothing here until ChangeStageId is called again.
 */
#include "app/data/game/StageSceneData.h"

#include "app/data/game/StageDataRepository.h"

namespace App::Data::Game {

StageSceneData::StageSceneData(int stageId) {
    ChangeStageId(stageId);
}

void StageSceneData::ChangeStageId(int stageId) {
    sceneName_ = StageDataRepository::Instance().GetSceneName(stageId);
    stageId_ = stageId;
}

}  // namespace App::Data::Game
