/*
 * Sets how the player's and the computer cars' speeds start, rise, fall and get boosted. Speed
 * changes during a race are clamped between a floor and a ceiling, and pickups and dash lanes
 * raise those limits. The player's limits begin as its template fields, a computer car's come from
 * the status table, and computer cars also change lanes on a random timer.
 */
#include "app/game/car/PlayerCar.h"

#include "app/common/GameAVPlayer.h"
#include "app/data/game/StageDataRepository.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/reactive/MessageBroker.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"

namespace App::Game {

namespace {

// The floor is tested first, so a floor above the ceiling wins.
float Clamp(float value, float lo, float hi) {
    if (value < lo) return lo;
    if (value > hi) return hi;
    return value;
}

// Speed lost per call, not per second, so the braking rate depends on how often Decelerate is
// called.
constexpr float kDecelerate = 0.2f;
constexpr float kItemBoost = 2.5f;
constexpr float kDashLaneBoost = 0.2f;
constexpr float kDashBoost = 5;

}  // namespace

void PlayerCar::DescribeFields(Engine::FieldVisitor& fields) {
    BaseCar::DescribeFields(fields);
    fields.Field("startSpeed", startSpeed_);
    fields.Field("minSpeed", minSpeed_);
    fields.Field("maxSpeed", maxSpeed_);
    fields.Field("accelValue", accelValue_);
}

void PlayerCar::Start() {
    gameAVPlayer_ = &Owner().AddComponent<Common::GameAVPlayer>();
    // Boosts raise these working copies and leave the template fields as they were.
    minSpeedNow_ = minSpeed_;
    maxSpeedNow_ = maxSpeed_;
}

void PlayerCar::Update() {
    BaseCar::Update();
    // The first update publishes whatever the rank is; after that only a change does.
    if (!playerRaceRankData_ || playerRaceRankData_->PlayerRank != RaceRank()) {
        playerRaceRankData_.emplace(RaceRank());
        Engine::MessageBroker::Default().Publish(*playerRaceRankData_);
    }
}

void PlayerCar::RaceStart() {
    SetSpeed(startSpeed_);
}

void PlayerCar::Accel() {
    // The floor is the start speed, so a stopped car is back at least at that speed after one
    // call.
    SetSpeed(Clamp(Speed() + accelValue_, startSpeed_, maxSpeedNow_));
}

void PlayerCar::Decelerate() {
    // After the finish the floor is zero, so repeated calls bring the car to rest: 0.5, 0.3, 0.1,
    // 0.
    if (HasRaceEnded()) {
        SetSpeed(Clamp(Speed() - kDecelerate, 0, maxSpeedNow_));
        return;
    }
    if (Speed() <= startSpeed_) return;
    SetSpeed(Clamp(Speed() - kDecelerate, minSpeedNow_, maxSpeedNow_));
}

void PlayerCar::GetAccelItem() {
    // Boosts add up: two items raise both limits by 5. They rise before the state change, so a
    // Dash it leads to has the higher ceiling.
    minSpeedNow_ += kItemBoost;
    maxSpeedNow_ += kItemBoost;
    GetStateMaschine().ChangeState(StateId::DASH);
}

void PlayerCar::CollideDashLane() {
    minSpeedNow_ += kDashLaneBoost;
    maxSpeedNow_ += kDashLaneBoost;
    // Comes after the raise, so a car already at its ceiling can still gain up to 0.2.
    Accel();
}

void PlayerCar::Dash() {
    if (gameAVPlayer_) gameAVPlayer_->PlayerJumpLong();
    SetSpeed(Clamp(Speed() + kDashBoost, startSpeed_, maxSpeedNow_));
}

void NPCCar::DescribeFields(Engine::FieldVisitor& fields) {
    BaseCar::DescribeFields(fields);
    fields.Field("accelValue", accelValue_);
}

void NPCCar::Awake() {
    BaseCar::Awake();
    auto& table = Data::Game::NPCStatusDataRepository::Instance();
    // The level must be set before Awake, as the limits are looked up only here.
    minSpeed_ = static_cast<float>(table.GetMinSpeed(npcLevel_));
    maxSpeed_ = static_cast<float>(table.GetMaxSpeed(npcLevel_));
    RestartTimer();
}

void NPCCar::FixedUpdate() {
    BaseCar::FixedUpdate();
    const StateId state = GetStateMaschine().GetCurrentStateId();
    // The lane timer stands still while the car idles and once its race has ended.
    if (state == StateId::IDLE || HasRaceEnded()) return;
    elapsedTime_ += static_cast<float>(Engine::Time::kFixedDeltaTime);
    if (elapsedTime_ < cycle_) return;
    // Restarting first reseeds the generator, so the side drawn next follows from the new seed.
    RestartTimer();
    if (Engine::Runtime::Current().GetRandom().Value() > 0.5f) {
        MoveRight();
    } else {
        MoveLeft();
    }
}

// The shared generator is reseeded from itself at every restart, so that the computer cars'
// choices repeat from a hundred seeds.
void NPCCar::RestartTimer() {
    Engine::Random& random = Engine::Runtime::Current().GetRandom();
    random.Seed(static_cast<std::uint32_t>(random.Range(0, 100)));
    cycle_ = static_cast<float>(random.Range(3, 5));
    elapsedTime_ = 0;
}

// The table is asked again at each call; the car keeps no copy.
float NPCCar::StartSpeedDrawn() const {
    return static_cast<float>(
        Data::Game::NPCStatusDataRepository::Instance().GetStartSpeed(npcLevel_));
}

void NPCCar::RaceStart() {
    SetSpeed(StartSpeedDrawn());
}

void NPCCar::Accel() {
    SetSpeed(Clamp(Speed() + accelValue_, StartSpeedDrawn(), maxSpeed_));
}

void NPCCar::Decelerate() {
    if (HasRaceEnded()) {
        SetSpeed(Clamp(Speed() - kDecelerate, 0, maxSpeed_));
        return;
    }
    // Braking stops at the car's own minimum: with a minimum of 10, 10.1 becomes 10, not 9.9.
    if (Speed() <= minSpeed_) return;
    SetSpeed(Clamp(Speed() - kDecelerate, minSpeed_, maxSpeed_));
}

void NPCCar::GetAccelItem() {
    minSpeed_ += kItemBoost;
    maxSpeed_ += kItemBoost;
    GetStateMaschine().ChangeState(StateId::DASH);
}

void NPCCar::CollideDashLane() {
    minSpeed_ += kDashLaneBoost;
    maxSpeed_ += kDashLaneBoost;
    Accel();
}

void NPCCar::Dash() {
    SetSpeed(Clamp(Speed() + kDashBoost, StartSpeedDrawn(), maxSpeed_));
}

// Searches upward from the struck object, so a collider on a car's body leads to its car. Null
// means it belongs to neither kind, and NPCBody then ignores the contact.
BaseCar* Utility::GetBaseCar(const Engine::SceneObject& other) {
    if (auto* player = other.GetComponentInParent<PlayerCar>()) return player;
    return other.GetComponentInParent<NPCCar>();
}

}  // namespace App::Game

ENGINE_REGISTER_COMPONENT(App::Game::PlayerCar);
ENGINE_REGISTER_COMPONENT(App::Game::NPCCar);
