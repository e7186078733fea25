/*
 * Turns the stored rows of stages and speeds into the lists that other code reads. Each of the two
 * components holds its rows twice: as described to the field visitor, and as a renamed copy
 * rebuilt from those on waking or when code sets new rows.
 */
#include "app/data/game/StageSceneList.h"

#include <fmt/format.h>

#include "engine/assets/ComponentRegistry.h"

namespace App::Data::Game {

std::string_view ToString(StageTheme theme) {
    const auto index = static_cast<std::size_t>(theme);
    // The cast turns a negative value into a huge index, so one comparison guards both ends of the
    // table.
    return index < std::size(kStageThemeNames) ? kStageThemeNames[index] : "?";
}

void StageSceneList::StageSceneData::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("StageName", StageName);
    fields.Field("stageId", stageId);
    fields.Field("sceneName", sceneName);
    fields.Field("theme", theme, kStageThemeNames);
}

void StageSceneList::OnAfterDeserialize() {
    // Emptied first, so that running this step again does not double the list.
    stagesList_.clear();
    // Taken by value: the stored entry keeps its own name. Id 7 becomes S_007, id 1234 becomes
    // S_1234.
    for (StageSceneData entry : stages_) {
        entry.StageName = fmt::format("S_{:03d}", entry.stageId);
        stagesList_.push_back(std::move(entry));
    }
}

void StageSceneList::SetEntries(std::vector<StageSceneData> entries) {
    stages_ = std::move(entries);
    OnAfterDeserialize();
}

void StageSceneList::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("stages", stages_);
}

void NPCStatusDataList::NPCStatusData::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("levelName", levelName);
    fields.Field("startSpeed", startSpeed);
    fields.Field("minSpeed", minSpeed);
    fields.Field("maxSpeed", maxSpeed);
}

void NPCStatusDataList::OnAfterDeserialize() {
    rows_.clear();
    for (NPCStatusData row : statusDatas_) {
        // The size counts the rows already done, so the first row gets 1.
        row.levelName = fmt::format("レベル_{}", rows_.size() + 1);
        rows_.push_back(std::move(row));
    }
}

void NPCStatusDataList::SetRows(std::vector<NPCStatusData> rows) {
    statusDatas_ = std::move(rows);
    OnAfterDeserialize();
}

void NPCStatusDataList::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("statusDatas", statusDatas_);
}

}  // namespace App::Data::Game

ENGINE_REGISTER_COMPONENT(App::Data::Game::StageSceneList);
ENGINE_REGISTER_COMPONENT(App::Data::Game::NPCStatusDataList);
