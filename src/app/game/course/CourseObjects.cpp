#include "app/game/course/CourseObjects.h"

#include <cmath>

#include <memory>
#include <vector>

#include "app/game/car/PlayerCar.h"
#include "app/game/effect/EffectPool.h"
#include "app/game/effect/TireSparkEffect.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/reactive/FrameStreams.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace App::Game {

namespace {

// The pick-up effects of a run's items, one pool a template: only a few show at a time.
struct PickupEffects {
    std::vector<std::unique_ptr<EffectPool>> pools;

    EffectPool& For(const std::string& address) {
        for (auto& pool : pools) {
            if (pool->Address() == address) return *pool;
        }
        return *pools.emplace_back(std::make_unique<EffectPool>());
    }
};

EffectPool& PickupEffect(const std::string& address) {
    return Engine::Runtime::Current().Static<PickupEffects>().For(address);
}

}  // namespace

void AccelItem::Start() {
    if (!effect_.empty()) PickupEffect(effect_).Fill(effect_, nullptr, kEffectCopies);
}

void AccelItem::OnTriggerEnter(Engine::Collider& other) {
    const glm::vec3 position = GetTransform().Position();
    Owner().SetActive(false);
    if (!effect_.empty()) PickupEffect(effect_).Show(position);
    BaseCar* car = Utility::GetBaseCar(other.Owner());
    if (!car) return;
    car->GetAccelItem();
    pending_ = true;
    disposable_ = Engine::Timer(respawnTime_).Subscribe([this](Engine::Unit) { Active(); });
}

void AccelItem::Active() {
    if (!pending_) return;
    Owner().SetActive(true);
    pending_ = false;
    disposable_.Dispose();
}

void AccelItem::OnDestroy() {
    disposable_.Dispose();
}

void AccelItem::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("effect", effect_);
    fields.Field("respawnTime", respawnTime_);
}

void DashBoard::OnTriggerEnter(Engine::Collider& other) {
    if (BaseCar* car = Utility::GetBaseCar(other.Owner())) {
        car->GetStateMaschine().ChangeState(StateId::DASH);
    }
}

void DashLane::OnCollisionEnter(const Engine::Collision& collision) {
    if (BaseCar* car = Utility::GetBaseCar(collision.collider->Owner())) {
        car->GetStateMaschine().ChangeState(StateId::DASH);
    }
}

void DashLane::OnCollisionStay(const Engine::Collision& collision) {
    if (BaseCar* car = Utility::GetBaseCar(collision.collider->Owner())) car->CollideDashLane();
}

void Obstacle::OnTriggerEnter(Engine::Collider& other) {
    if (BaseCar* car = Utility::GetBaseCar(other.Owner())) car->SetSpeed(0);
}

void Curve::OnTriggerEnter(Engine::Collider& other) {
    BaseCar* car = Utility::GetBaseCar(other.Owner());
    if (!car || car->GetStateMaschine().GetCurrentStateId() == StateId::SLIDE) return;
    auto* sparks = other.Owner().GetComponent<TireSparkEffect>();
    if (!sparks || std::fabs(car->Speed()) < sparks->SpeedBorder()) return;
    if (sparks->IsAnyEffectActive()) return;
    sparks->ShowEffect();
}

void Curve::OnTriggerExit(Engine::Collider& other) {
    if (!Utility::GetBaseCar(other.Owner())) return;
    if (auto* sparks = other.Owner().GetComponent<TireSparkEffect>()) sparks->HideEffect();
}

void ObjectTheme::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("theme", theme_, Data::Game::kStageThemeNames);
    fields.Field("deathEffect", deathEffect_);
}

}  // namespace App::Game

ENGINE_REGISTER_COMPONENT(App::Game::AccelItem);
ENGINE_REGISTER_COMPONENT(App::Game::DashBoard);
ENGINE_REGISTER_COMPONENT(App::Game::DashLane);
ENGINE_REGISTER_COMPONENT(App::Game::Obstacle);
ENGINE_REGISTER_COMPONENT(App::Game::Curve);
ENGINE_REGISTER_COMPONENT(App::Game::ObjectTheme);
