#pragma once

#include <vector>

#include "app/data/game/GameMessages.h"
#include "engine/reactive/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace Engine {
class SceneObject;
class Text;
class Transform;
}  // namespace Engine

namespace App::Views::Game {

class RaceProgressMarker;

// The race's progress bar: a marker per car between the start and goal points, and the numbers
// of the stage raced and the one after it. Each stage's entry message rebuilds the markers (the
// player's last, drawn on top); progress messages move them along x from the marker parent's
// origin, 0 to 100 percent of the start-to-goal distance.
class RaceProgressBar final : public Engine::Component {
public:
    void Awake() override;
    void DescribeFields(Engine::FieldVisitor& fields) override;

    void Setup(const Data::Game::RaceEntryData& entryData);
    // Current: StageNum; next: StageNum mod the stage order's length, plus 1.
    void SetUpStageNum(const Data::Game::RaceEntryData& entryData);
    void RemoveMarker();
    // Ignores an index that no marker has.
    void UpdateMarker(const Data::Game::DistanceProgressData& progressData);

    Engine::SceneObject* Bar() const { return bar_.Get(); }
    Engine::SceneObject* StageNum() const { return stageNumber_.Get(); }
    const std::vector<Engine::Handle<RaceProgressMarker>>& MarkerList() const {
        return markerList_;
    }

private:
    RaceProgressMarker& AddMarker(const RaceProgressMarker& origin, int index);

    Engine::Handle<Engine::SceneObject> bar_;
    Engine::Handle<Engine::SceneObject> stageNumber_;
    Engine::Handle<Engine::Transform> markerParent_;
    Engine::Handle<Engine::Transform> startPos_;
    Engine::Handle<Engine::Transform> goalPos_;
    Engine::Handle<RaceProgressMarker> playerMarkerOrigin_;
    Engine::Handle<RaceProgressMarker> npcMarkerOrigin_;
    Engine::Handle<Engine::Text> currentNum_;
    Engine::Handle<Engine::Text> nextNum_;
    std::vector<Engine::Handle<RaceProgressMarker>> markerList_;
    Engine::Subscription progress_;
};

}  // namespace App::Views::Game
