/*
 * Instantiates car templates and sets them on the stage's path. Awake applies the race's collision
 * layers; both generators go through Make, which places the object, finds its car component and
 * hands it the path, before they set lane and position.
 */
#include "app/game/layout/RailCarGenerator.h"

#include <fmt/format.h>

#include "app/game/car/PlayerCar.h"
#include "app/game/layout/RaceLayers.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Exception.h"
#include "engine/rail/SmoothPath.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace App::Game {

void RailCarGenerator::Awake() {
    RaceLayers::Apply();
}

template <class Car>
Car& RailCarGenerator::Make(const std::string& address) {
    Engine::Transform* field = field_.Get();
    Engine::SceneObject& object = Engine::Instantiate(address, field);
    // Without a field the car is put at the world origin; either way it starts unturned.
    object.GetTransform().SetPositionAndRotation(field ? field->Position() : glm::vec3(0),
                                                 {1, 0, 0, 0});
    auto* car = object.GetComponent<Car>();
    if (!car) {
        throw Engine::LoadException(
            fmt::format("car template '{}' holds no {}", address, Engine::TypeName<Car>()));
    }
    car->SetPath(path_.Get());
    return *car;
}

PlayerCar& RailCarGenerator::GeneratePlayer() {
    auto& car = Make<PlayerCar>(playerOrigin_);
    car.SetInitialzeLane(LaneType::CENTER);
    // Feeds the car's own LanePosition back in, so offset_ plays no part for the player.
    car.SetPosition(car.LanePosition());
    return car;
}

NPCCar& RailCarGenerator::GenerateNPC(LaneType lane, int column) {
    auto& car = Make<NPCCar>(npcOrigin_);
    car.SetInitialzeLane(lane);
    // With offset_ 20, column 3 gives 20 + 3 * 5 = 35; column 0 sits at offset_ itself.
    car.SetPosition(offset_ + static_cast<float>(column) * kColumnStep);
    return car;
}

void RailCarGenerator::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("path", path_);
    fields.Field("playerOrigin", playerOrigin_);
    fields.Field("npcOrigin", npcOrigin_);
    fields.Field("field", field_);
    fields.Field("offset", offset_);
}

}  // namespace App::Game

ENGINE_REGISTER_COMPONENT(App::Game::RailCarGenerator);
