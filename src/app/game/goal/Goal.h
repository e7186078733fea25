#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/common/EventDispatcher.h"
#include "engine/physics/ContactListener.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/scene/Component.h"

namespace App::Common {
class GameAVPlayer;
}

namespace App::Game {

class BaseCar;

// The goal line: a car entering it has finished (RACE_END), and the player's entry sets
// IsPlayerGoal. A car body leaving it is launched forward at its speed + 50 and flies freely;
// the player's launch starts the goal jump.
class Goal final : public Engine::Component, public Engine::ContactListener {
public:
    static constexpr float kLaunchBoost = 50;

    Engine::ReactiveProperty<bool>& IsPlayerGoal() { return isPlayerGoal_; }

    void Awake() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void CheckPlayerGoal(Engine::Collider& other);
    void PlayerGoalProcess() { isPlayerGoal_.SetValue(true); }
    void AddRaceEndState(BaseCar& car);

private:
    Engine::ReactiveProperty<bool> isPlayerGoal_{false};
    // The jump's start, told when the player leaves the goal; it carries nothing, so one made
    // with the stage does for every race.
    std::shared_ptr<const Common::GoalJumpStartEvent> jumpStart_;
};

// The ground of the jump field: a landing here scores 0.
class GoalJumpLandingArea final : public Engine::Component, public Engine::ContactListener {
public:
    void OnCollisionEnter(const Engine::Collision& collision) override;
};

enum class PanelType : int { BLUE = 0, SKY = 1, PINK = 2, ORENGE = 3, YELLOW = 4 };
inline constexpr std::string_view kPanelTypeNames[] = {"BLUE", "SKY", "PINK", "ORENGE", "YELLOW"};

// A coloured panel of the jump field: a landing on it scores its points.
class PointPanel final : public Engine::Component, public Engine::ContactListener {
public:
    int Point() const { return point_; }
    PanelType Type() const { return type_; }
    void Start() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void DescribeFields(Engine::FieldVisitor& fields) override;

private:
    int point_ = 0;
    PanelType type_ = PanelType::BLUE;
    Common::GameAVPlayer* gameAVPlayer_ = nullptr;
};

// The panel field: when created, deals the counted colours over the slots in a shuffled order,
// BLUE where the counts run out, and puts a copy of each colour's panel template on its slot.
class GoalPanel final : public Engine::Component {
public:
    struct PanelData final : Engine::FieldList {
        PanelType type = PanelType::BLUE;
        std::string panel;  // template address
        PanelType Type() const { return type; }
        const std::string& Panel() const { return panel; }
        void DescribeFields(Engine::FieldVisitor& fields) override;
    };

    void Awake() override;
    void AddCreateList(int count, PanelType type);
    // Each index swaps with one drawn from the whole list.
    void Shuffle();
    // Throws KeyNotFoundException at the first slot whose colour has no template.
    void CreatePanel();
    const std::vector<PanelType>& CreateList() const { return createList_; }
    void DescribeFields(Engine::FieldVisitor& fields) override;

private:
    // Some four rows of four panels a mesh: a combined square switches to far digits within some
    // 35 units of where its panels would have.
    static constexpr float kCombinedCell = 50;

    std::vector<Engine::Handle<Engine::Transform>> positionList_;
    std::vector<PanelData> panelList_;
    int orengeCount_ = 0, skyCount_ = 0, yellowCount_ = 0, pinkCount_ = 0, blueCount_ = 0;
    std::vector<PanelType> createList_;
};

}  // namespace App::Game
