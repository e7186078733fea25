#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/data/game/StageSceneList.h"

namespace App::Data::Game {

// The stages that exist and the order they are raced in: one per run. The order is read afresh
// through its source at every lookup, and ids the stage list lacks are dropped from it.
class StageDataRepository {
public:
    using StageOrderSource = std::function<std::vector<int>()>;

    static StageDataRepository& Instance();

    // Takes the stage list's entries; the environment table starts empty.
    void Initialize(const StageSceneList& data);
    void Initialize(std::vector<StageSceneList::StageSceneData> stages);
    // Where the parsed stage order comes from; by default the remote configuration's.
    void SetStageOrderSource(StageOrderSource source) { orderSource_ = std::move(source); }

    // The id at `index` of the order, or the order's first when index is beyond it. Throws
    // InvalidOperationException when no id of the order exists, ArgumentOutOfRangeException for
    // a negative index.
    int GetStageId(int index);
    void LoadStageOrderList();
    bool ExistStage(int stageId) const;
    const StageSceneList::StageSceneData* GetStageData(int stageId) const;
    StageTheme GetStageTheme(int stageId) const;
    std::string GetSceneName(int stageId) const;
    const std::vector<StageSceneList::StageSceneData>& GetStageDataList() const;

    const std::vector<int>& OrderList() const { return orderList_; }
    // Environment template address by theme.
    std::map<StageTheme, std::string>& EnvObjects() { return envObjects_; }

    std::string DefaultStageName = "Stage_1";
    std::string DefaultSceneName = "S_001";
    int DefaultStageNum = 1;
    StageTheme DefaultStageTheme = StageTheme::Ocean;

private:
    const std::vector<StageSceneList::StageSceneData>& Master() const;

    std::optional<std::vector<StageSceneList::StageSceneData>> master_;
    StageOrderSource orderSource_;
    std::vector<int> orderList_;
    std::map<StageTheme, std::string> envObjects_;
};

// The computer cars' speed table: one per run. Each lookup takes a row at random near the level.
class NPCStatusDataRepository {
public:
    static NPCStatusDataRepository& Instance();

    void Initialize(const NPCStatusDataList& data);
    void Initialize(std::vector<NPCStatusDataList::NPCStatusData> rows);

    // The field of row clamp(level + r - 2) for r drawn from 0, 1, 2 anew at each call. Throws
    // ArgumentOutOfRangeException for an empty table.
    int GetStartSpeed(int level) const;
    int GetMinSpeed(int level) const;
    int GetMaxSpeed(int level) const;
    int GetDataCount() const { return static_cast<int>(rows_.size()); }

private:
    const NPCStatusDataList::NPCStatusData& Row(int level) const;

    std::vector<NPCStatusDataList::NPCStatusData> rows_;
};

}  // namespace App::Data::Game
