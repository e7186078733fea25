/*
 * Shows landing points as a caption and a number. ChangeDistance stores the points and rewrites
 * the text, while showing, hiding and growing work on scale and alpha alone, so the text can
 * change while the label is hidden.
 */
#include "app/views/GoalJumpDistance.h"

#include <fmt/format.h>

#include "app/views/LabelTweens.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Text.h"

namespace App::Views {

using namespace LabelTweens;

void GoalJumpDistance::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("distanceText", distanceText_);
    fields.Field("distanceNum", distanceNum_);
    fields.Field("appearDuration", appearDuration_);
}

void GoalJumpDistance::Awake() {
    if (distanceNum_) distanceNum_->expectedCharacters = Engine::Text::kDigits;
}

void GoalJumpDistance::ChangeDistance(int points) {
    // distance_ starts at 0, so a first score of 0 returns here and leaves the label's text as it
    // was.
    if (points == distance_) return;
    distance_ = points;
    ChangeLabelAsync({});
}

void GoalJumpDistance::ChangeLabelAsync(Engine::CancellationToken) {
    if (distanceNum_) distanceNum_->SetText(fmt::format("{}", distance_));
}

void GoalJumpDistance::ShowDistance() {
    for (Engine::Text* label : {distanceText_.Get(), distanceNum_.Get()}) {
        SetScale(label, 1);
        SetAlpha(label, 1);
    }
    isVisible_ = true;
}

// The number goes by scale alone and keeps its alpha, so AppearRank can bring it back without
// touching its colour.
void GoalJumpDistance::HideRaceRank() {
    SetScale(distanceText_.Get(), 0);
    SetScale(distanceNum_.Get(), 0);
    SetAlpha(distanceText_.Get(), 0);
    isVisible_ = false;
}

Engine::Task<> GoalJumpDistance::AppearRank() {
    return GrowIn(distanceNum_.Get(), appearDuration_);
}

}  // namespace App::Views

ENGINE_REGISTER_COMPONENT(App::Views::GoalJumpDistance);
