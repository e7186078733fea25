#include "app/game/course/CourseObjects.h"

#include <cmath>

#include <memory>
#include <vector>

#include "app/game/car/PlayerCar.h"
#include "app/game/effect/EffectPool.h"
#include "app/game/effect/TireSparkEffect.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/FrameScheduler.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Runtime.h"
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

// The items waiting to come back, each with its due time in scaled seconds. One step of the
// run's update phase checks them all, as a timer per item would, so that a pick-up adds no
// work to the frame loop.
struct ItemRespawns {
    std::vector<std::pair<Engine::Handle<AccelItem>, double>> waiting;  // in pick-up order
    bool stepping = false;

    void Add(AccelItem& item, double seconds) {
        Engine::Runtime& runtime = Engine::Runtime::Current();
        Prepare();
        waiting.emplace_back(item, runtime.GetTime().time + seconds);
    }

    // The list's room and its step, made while the stage loads, so that the first pick-up of a
    // race adds neither.
    void Prepare() {
        if (stepping) return;
        stepping = true;
        waiting.reserve(16);
        Engine::Runtime& runtime = Engine::Runtime::Current();
        runtime.Scheduler().AddStep(Engine::Phase::Update, [this, &runtime] {
            const double now = runtime.GetTime().time + 1e-9;
            for (std::size_t i = 0; i < waiting.size();) {
                if (!waiting[i].first || now >= waiting[i].second) {
                    Engine::Handle<AccelItem> due = std::move(waiting[i].first);
                    waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(i));
                    if (auto* item = due.Get()) item->Active();
                } else {
                    ++i;
                }
            }
            return true;
        });
    }
};

}  // namespace

// The copies go under the item's topmost object, so that they live as long as its scene, but
// never under the item itself, which hides on a pick-up.
void AccelItem::Start() {
    Engine::Runtime::Current().Static<ItemRespawns>().Prepare();
    if (effect_.empty()) return;
    Engine::Transform* root = GetTransform().Parent();
    while (root && root->Parent()) root = root->Parent();
    PickupEffect(effect_).Fill(effect_, root, kEffectCopies);
}

void AccelItem::OnTriggerEnter(Engine::Collider& other) {
    const glm::vec3 position = GetTransform().Position();
    Owner().SetActive(false);
    if (!effect_.empty()) PickupEffect(effect_).ShowAt(position);
    BaseCar* car = Utility::GetBaseCar(other.Owner());
    if (!car) return;
    car->GetAccelItem();
    pending_ = true;
    Engine::Runtime::Current().Static<ItemRespawns>().Add(*this, respawnTime_);
}

void AccelItem::Active() {
    if (!pending_) return;
    Owner().SetActive(true);
    pending_ = false;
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
