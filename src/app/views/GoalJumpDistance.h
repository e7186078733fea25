#pragma once

#include "engine/async/Task.h"
#include "engine/core/CancellationToken.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace Engine {
class Text;
}

namespace App::Views {

// The goal jump's score: a caption and the points of the landing.
class GoalJumpDistance final : public Engine::Component {
public:
    void DescribeFields(Engine::FieldVisitor& fields) override;
    // The number's glyphs are rendered while the scene loads, not at its first change.
    void Awake() override;

    // Relabels when the points differ from the ones shown.
    void ChangeDistance(int points);
    // Sets the number's text; completes at once.
    void ChangeLabelAsync(Engine::CancellationToken ct);
    void ShowDistance();
    // Hides the caption and the number.
    void HideRaceRank();
    // Grows the number from its scale to full size over appearDuration.
    Engine::Task<> AppearRank();

    int Distance() const { return distance_; }
    bool IsVisible() const { return isVisible_; }

private:
    Engine::Handle<Engine::Text> distanceText_;
    Engine::Handle<Engine::Text> distanceNum_;
    float appearDuration_ = 0.176f;
    int distance_ = 0;
    bool isVisible_ = false;
};

}  // namespace App::Views
