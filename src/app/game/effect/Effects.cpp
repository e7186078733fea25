/*
 * Implements the switching of tire sparks, the dash burst and the timer that ends an effect.
 * Sparks are existing objects turned on and off, while the burst comes from an EffectPool. The
 * pool depends on the timer: a kept SelfDestruct deactivates its object, and that is what makes
 * the copy available again.
 */
#include "app/game/car/BaseCar.h"
#include "app/game/effect/DashEffect.h"
#include "app/game/effect/TireSparkEffect.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace App::Game {

void TireSparkEffect::ShowEffect() {
    for (auto& effect : effects_) {
        if (auto* object = effect.Get()) object->SetActive(true);
    }
}

void TireSparkEffect::HideEffect() {
    for (auto& effect : effects_) {
        if (auto* object = effect.Get(); object && object->ActiveSelf()) object->SetActive(false);
    }
}

void TireSparkEffect::Awake() {
    // The list gathers the systems of all the effects, inactive ones included, as sparks may start
    // hidden.
    std::vector<Engine::ParticleSystem*> systems;
    for (auto& effect : effects_) {
        if (auto* object = effect.Get()) object->GetComponentsInChildren(systems, true);
    }
    for (Engine::ParticleSystem* system : systems) system->Reserve();
}

bool TireSparkEffect::IsAnyEffectActive() const {
    for (const auto& effect : effects_) {
        if (const auto* object = effect.Get(); object && object->ActiveSelf()) return true;
    }
    return false;
}

void TireSparkEffect::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("car", car_);
    fields.Field("effects", effects_);
    fields.Field("speedBorder", speedBorder_);
}

void DashEffect::Start() {
    if (effectParent_) copies_.Fill(effect_, &effectParent_->GetTransform(), kCopies);
}

Engine::SceneObject* DashEffect::ShowEffect() {
    if (effect_.empty() || !effectParent_) return nullptr;
    // Covers a call before Start has filled the pool. A count of 0 sets the address and parent
    // without building copies ahead, so Show makes the first one itself.
    if (copies_.Address() != effect_) copies_.Fill(effect_, &effectParent_->GetTransform(), 0);
    return copies_.Show();
}

void DashEffect::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("effectParent", effectParent_);
    fields.Field("effect", effect_);
}

void SelfDestruct::Update() {
    elapsed_ += Engine::Runtime::Current().GetTime().DeltaTime();
    if (elapsed_ < lifetime_) return;
    // Hiding also stops this Update; OnEnable resets the elapsed time when the copy is next shown.
    if (keep_) {
        Owner().SetActive(false);
    } else {
        Engine::SceneObject::Destroy(Owner());
    }
}

// The keep flag is not a template field: EffectPool sets it on the copies it makes.
void SelfDestruct::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("lifetime", lifetime_);
}

}  // namespace App::Game

ENGINE_REGISTER_COMPONENT(App::Game::TireSparkEffect);
ENGINE_REGISTER_COMPONENT(App::Game::DashEffect);
ENGINE_REGISTER_COMPONENT(App::Game::SelfDestruct);
