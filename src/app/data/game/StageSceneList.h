#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace App::Data::Game {

enum class StageTheme : int { Ocean = 0, Sky = 1 };
std::string_view ToString(StageTheme theme);
inline constexpr std::string_view kStageThemeNames[] = {"Ocean", "Sky"};

// The stages that exist: their ids, scenes and themes, as content (a template component). Once
// loaded, each entry's display name becomes "S_" and its id in at least three digits.
class StageSceneList final : public Engine::Component {
public:
    struct StageSceneData final : Engine::FieldList {
        std::string StageName;
        int stageId = 0;
        std::string sceneName;
        StageTheme theme = StageTheme::Ocean;

        int Id() const { return stageId; }
        const std::string& SceneName() const { return sceneName; }
        StageTheme Theme() const { return theme; }
        void DescribeFields(Engine::FieldVisitor& fields) override;
    };

    // The after-load step: rebuilds Stages() from the stored entries, renaming them.
    void OnAfterDeserialize();
    const std::vector<StageSceneData>& Stages() const { return stagesList_; }
    // For content made in code.
    void SetEntries(std::vector<StageSceneData> entries);

    void Awake() override { OnAfterDeserialize(); }
    void DescribeFields(Engine::FieldVisitor& fields) override;

private:
    std::vector<StageSceneData> stages_;
    std::vector<StageSceneData> stagesList_;
};

// The computer cars' speed table by level, as content. Once loaded, row i is named
// "レベル_" followed by i + 1.
class NPCStatusDataList final : public Engine::Component {
public:
    struct NPCStatusData final : Engine::FieldList {
        std::string levelName;
        int startSpeed = 0;
        int minSpeed = 0;
        int maxSpeed = 0;

        int StartSpeed() const { return startSpeed; }
        int MinSpeed() const { return minSpeed; }
        int MaxSpeed() const { return maxSpeed; }
        void DescribeFields(Engine::FieldVisitor& fields) override;
    };

    void OnAfterDeserialize();
    const std::vector<NPCStatusData>& NPCStatusDatas() const { return rows_; }
    void SetRows(std::vector<NPCStatusData> rows);

    void Awake() override { OnAfterDeserialize(); }
    void DescribeFields(Engine::FieldVisitor& fields) override;

private:
    std::vector<NPCStatusData> statusDatas_;
    std::vector<NPCStatusData> rows_;
};

}  // namespace App::Data::Game
