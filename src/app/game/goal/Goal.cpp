/*
 * Runs the end of a race, from the goal line to the landing. A car entering the Goal trigger gets
 * the race-end state; on leaving it is launched forward as a free body, and the player's exit also
 * announces the jump. The jump ends when the player hits a landing area or a point panel, both of
 * which go through Land to stop the car and send the points. GoalPanel separately builds the field
 * of panels in Awake, dealing shuffled colours to its slots.
 */
#include "app/game/goal/Goal.h"

#include <fmt/format.h>

#include "app/common/EventDispatcher.h"
#include "app/common/GameAVPlayer.h"
#include "app/game/car/PlayerCar.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Exception.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshCombiner.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace App::Game {

namespace {

// Freezes the player's body where it touched down and ends the goal jump with `points`.
void Land(const Engine::Collision& collision, int points, Common::GameAVPlayer* cue) {
    if (!collision.collider) return;
    auto* player = collision.collider->Owner().GetComponentInParent<PlayerCar>();
    if (!player) return;
    // The body's velocity and the car's own speed are separate, so both are zeroed. The event goes
    // out last, once the car is at rest.
    if (Engine::Rigidbody* body = collision.rigidbody) {
        body->SetConstraints(Engine::RigidbodyConstraints::kFreezeAll);
        body->SetVelocity({0, 0, 0});
    }
    player->SetSpeed(0);
    if (cue) cue->PointPanelLand();
    auto event = std::make_shared<Common::GoalJumpEndEvent>();
    event->SetPoint(points);
    Common::EventDispatcher::Instance().CallEvent(std::move(event));
}

}  // namespace

void Goal::Awake() {
    isPlayerGoal_.SetValue(false);
    // The start event carries nothing that differs between jumps, so one constant instance is made
    // here and sent each time.
    jumpStart_ = std::make_shared<const Common::GoalJumpStartEvent>();
}

void Goal::OnTriggerEnter(Engine::Collider& other) {
    CheckPlayerGoal(other);
    if (BaseCar* car = Utility::GetBaseCar(other.Owner())) AddRaceEndState(*car);
}

void Goal::CheckPlayerGoal(Engine::Collider& other) {
    // Tests the tag on the collider's own object, so the player's tag has to sit there and not
    // just on a parent.
    if (other.Owner().CompareTag("Player")) PlayerGoalProcess();
}

void Goal::AddRaceEndState(BaseCar& car) {
    car.GetStateMaschine().AddGlobalState(StateId::RACE_END);
}

void Goal::OnTriggerExit(Engine::Collider& other) {
    BaseCar* car = Utility::GetBaseCar(other.Owner());
    if (!car) return;
    // Looks on the touching object alone, not its parents. A car without a body there could not be
    // launched, so this throws instead of letting it pass.
    auto* body = other.Owner().GetComponent<Engine::Rigidbody>();
    if (!body) {
        throw Engine::MissingReferenceException(
            fmt::format("the car body '{}' has no rigidbody of its own", other.Owner().Name()));
    }
    body->SetConstraints(Engine::RigidbodyConstraints::kNone);
    // Leaves the position free for the flight while rotation stays locked, so the car does not
    // tumble.
    body->SetConstraints(Engine::RigidbodyConstraints::kFreezeRotation);
    // The launch reads the car's speed, so it has to come before SetSpeed(0); otherwise just the
    // boost would remain. At speed 30 the body gains 30 + kLaunchBoost along the car's forward,
    // whatever its mass.
    body->AddForce(car->GetTransform().Forward() * (car->Speed() + kLaunchBoost),
                   Engine::ForceMode::VelocityChange);
    car->SetSpeed(0);
    car->LeaveRail();
    if (other.Owner().CompareTag("Player")) {
        Common::EventDispatcher::Instance().CallEvent(jumpStart_);
    }
}

void GoalJumpLandingArea::OnCollisionEnter(const Engine::Collision& collision) {
    // Touching down here still ends the jump, with zero points and no cue.
    Land(collision, 0, nullptr);
}

void PointPanel::Start() {
    gameAVPlayer_ = &Owner().AddComponent<Common::GameAVPlayer>();
}

void PointPanel::OnCollisionEnter(const Engine::Collision& collision) {
    Land(collision, point_, gameAVPlayer_);
}

void PointPanel::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("point", point_);
    fields.Field("panelType", type_, kPanelTypeNames);
}

void GoalPanel::PanelData::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("type", type, kPanelTypeNames);
    fields.Field("panel", panel);
}

void GoalPanel::Awake() {
    // Shuffle must run first: CreatePanel reads the list it fills.
    Shuffle();
    CreatePanel();
}

void GoalPanel::AddCreateList(int count, PanelType type) {
    for (int i = 0; i < count; ++i) createList_.push_back(type);
}

void GoalPanel::Shuffle() {
    AddCreateList(orengeCount_, PanelType::ORENGE);
    AddCreateList(skyCount_, PanelType::SKY);
    AddCreateList(yellowCount_, PanelType::YELLOW);
    AddCreateList(pinkCount_, PanelType::PINK);
    AddCreateList(blueCount_, PanelType::BLUE);
    Engine::Random& random = Engine::Runtime::Current().GetRandom();
    const int n = static_cast<int>(createList_.size());
    // Swapping changes the order but not the number of each colour: counts of 2 and 1 still give
    // two and one. An index may draw itself, which leaves it in place.
    for (int i = 0; i < n; ++i) {
        const int j = random.Range(0, n);
        std::swap(createList_[static_cast<std::size_t>(i)],
                  createList_[static_cast<std::size_t>(j)]);
    }
}

void GoalPanel::CreatePanel() {
    for (std::size_t i = 0; i < positionList_.size(); ++i) {
        // Slots beyond the list turn blue: with 10 slots and counts adding up to 8, the last two
        // do. Colours left over when the slots run out are not used.
        const PanelType type = i < createList_.size() ? createList_[i] : PanelType::BLUE;
        const PanelData* data = nullptr;
        // The first entry of a colour wins, so a later duplicate has no effect.
        for (const PanelData& entry : panelList_) {
            if (entry.type == type) {
                data = &entry;
                break;
            }
        }
        if (!data) {
            // A missing template stops the build with an error naming the object and the colour,
            // rather than leaving a gap in the field.
            throw Engine::KeyNotFoundException(
                fmt::format("GoalPanel '{}': no panel template of colour {}", Owner().Name(),
                            kPanelTypeNames[static_cast<int>(type)]));
        }
        Engine::Transform& slot = *positionList_[i];
        Engine::SceneObject& copy = Engine::Instantiate(data->panel, &slot);
        // Clears whatever offset, turn or scale the template's root carries, so the slot alone
        // decides where the panel sits and how large it is.
        copy.GetTransform().SetLocalPosition({0, 0, 0});
        copy.GetTransform().SetLocalRotation({1, 0, 0, 0});
        copy.GetTransform().SetLocalScale({1, 1, 1});
    }
    // The field never moves: its 170 boxes and digits are drawn as a few meshes.
    Engine::CombineStillMeshes(Owner(), kCombinedCell);
}

void GoalPanel::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("positionList", positionList_);
    fields.Field("panelList", panelList_);
    fields.Field("OrengeCount", orengeCount_);
    fields.Field("SkyCount", skyCount_);
    fields.Field("YellowCount", yellowCount_);
    fields.Field("PinkCount", pinkCount_);
    fields.Field("BlueCount", blueCount_);
}

}  // namespace App::Game

ENGINE_REGISTER_COMPONENT(App::Game::Goal);
ENGINE_REGISTER_COMPONENT(App::Game::GoalJumpLandingArea);
ENGINE_REGISTER_COMPONENT(App::Game::PointPanel);
ENGINE_REGISTER_COMPONENT(App::Game::GoalPanel);
