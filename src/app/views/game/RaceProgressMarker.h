#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace Engine {
class UiImage;
}

namespace App::Views::Game {

// One car's marker on the progress bar. Index is the car's place in the stage's car list: 0
// the player's car, 1 and up the computer cars in the order they were made.
class RaceProgressMarker final : public Engine::Component {
public:
    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }
    Engine::UiImage* Image() const { return image_.Get(); }
    void Setup(int number) { index_ = number; }
    void DescribeFields(Engine::FieldVisitor& fields) override;

private:
    int index_ = 0;
    Engine::Handle<Engine::UiImage> image_;
};

}  // namespace App::Views::Game
