/*
 * Turns solid contacts of a car's body into race effects. Each OnTriggerEnter tries the tackle
 * rule, then the crush rule, and the car's current state picks between them: tackles need SLIDE,
 * crushes need MOVE. The rules act through the cars' own methods, animation bools and state
 * machines, so these components hold nothing but the handle to their car.
 */
#include "app/game/car/Body.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "app/game/car/PlayerCar.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace App::Game {

namespace {

// Exclusive: at 30, a car ahead doing 26 is matched, while one doing 25 is knocked away.
constexpr float kSameSpeedBand = 5;

// Measured from the root on the rail along its forward axis; a collider exactly level counts as
// ahead.
bool IsAhead(const BaseCar& own, const Engine::Collider& other) {
    const Engine::Transform& root = own.GetTransform();
    return glm::dot(root.Forward(), other.Owner().GetTransform().Position() - root.Position()) >= 0;
}

// Back to the lane it came from: the slide already set the lane it slides into.
void BounceBack(BaseCar& car) {
    // A slide from CENTER to LEFT already reads LEFT here, so the way back is MoveRight.
    if (car.GetLaneType() != LaneType::CENTER) {
        car.MoveRight();
    } else {
        car.MoveLeft();
    }
}

}  // namespace

// Only what enters this body's own sensor counts: a trigger heard here is one this body entered.
void Body::OnTriggerEnter(Engine::Collider& other) {
    if (other.IsTrigger()) return;
    if (railCar_->GetStateMaschine().HasGlobalState(StateId::RACE_END)) return;
    CheckTackle(other);
    CheckCrush(other);
}

void Body::CheckTackle(Engine::Collider& other) {
    PlayerCar& own = *railCar_;
    if (own.GetStateMaschine().GetCurrentStateId() != StateId::SLIDE) return;
    auto* npc = other.Owner().GetComponentInParent<NPCCar>();
    if (!npc) return;
    // Read before BounceBack, which asks for another lane change. A slide into LEFT gives true, so
    // the struck car gets "Left".
    const bool right = own.GetLaneType() != LaneType::CENTER;
    BounceBack(own);
    // CarLook picks the kind of crush from these bools when it first sees CRUSH, so all three are
    // set, clearing leftovers too.
    npc->SetAnimationBoolean("Right", !right);
    npc->SetAnimationBoolean("Left", right);
    npc->SetAnimationBoolean("Back", false);
    npc->GetStateMaschine().ChangeState(StateId::CRUSH);
}

void Body::CheckCrush(Engine::Collider& other) {
    PlayerCar& own = *railCar_;
    if (own.GetStateMaschine().GetCurrentStateId() != StateId::MOVE) return;
    auto* npc = other.Owner().GetComponentInParent<NPCCar>();
    if (!npc || !IsAhead(own, other)) return;
    // Past this line the player is at least as fast, so the difference below is its surplus speed.
    if (npc->Speed() > own.Speed()) return;
    if (std::fabs(own.Speed() - npc->Speed()) < kSameSpeedBand) {
        own.SetSameSpeed(*npc);
    } else {
        npc->BrowOff();
    }
}

void Body::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("railCar", railCar_);
}

void NPCBody::OnTriggerEnter(Engine::Collider& other) {
    if (other.IsTrigger()) return;
    CheckTackle(other);
    CheckCrush(other);
}

void NPCBody::CheckTackle(Engine::Collider& other) {
    NPCCar& own = *railCar_;
    if (own.GetStateMaschine().GetCurrentStateId() != StateId::SLIDE) return;
    // This finds the player's car as well; hitting it only bounces this car back, since the cast
    // below then gives null.
    BaseCar* car = Utility::GetBaseCar(other.Owner());
    if (!car || car == &own) return;
    BounceBack(own);
    if (auto* npc = dynamic_cast<NPCCar*>(car)) {
        npc->SetAnimationBoolean("Right", true);
        npc->SetAnimationBoolean("Left", false);
        npc->SetAnimationBoolean("Back", false);
        npc->GetStateMaschine().ChangeState(StateId::CRUSH);
    }
}

void NPCBody::CheckCrush(Engine::Collider& other) {
    NPCCar& own = *railCar_;
    if (own.GetStateMaschine().GetCurrentStateId() != StateId::MOVE) return;
    BaseCar* car = Utility::GetBaseCar(other.Owner());
    if (!car || car == &own || !IsAhead(own, other)) return;
    own.SetSpeed(0);
}

void NPCBody::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("railCar", railCar_);
}

}  // namespace App::Game

ENGINE_REGISTER_COMPONENT(App::Game::Body);
ENGINE_REGISTER_COMPONENT(App::Game::NPCBody);
