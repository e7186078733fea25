/*
 * Drives two HUD labels, a race rank and a goal jump score, each a caption with a number, through
 * shared helpers that skip a missing label. A new rank is stored, written, set to scale 0 and
 * grown in by a task that nobody awaits; new points are just stored and written. Showing and
 * hiding set scale and alpha directly and start no tween.
 */
#include <fmt/format.h>

#include "app/views/GoalJumpDistance.h"
#include "app/views/PlayerRaceRank.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

namespace App::Views {

namespace {

void SetScale(Engine::Text* label, float scale) {
    if (label) label->Owner().GetTransform().SetLocalScale(glm::vec3(scale));
}

void SetAlpha(Engine::Text* label, float alpha) {
    if (label) label->SetColor(label->color.WithAlpha(alpha));
}

Engine::Task<> GrowIn(Engine::Text* label, float seconds) {
    // With no label the task completes without a tween, so callers can await it unchecked.
    if (!label) co_return;
    Engine::Tween grow =
        Engine::Tweens::Scale(label->Owner().GetTransform(), glm::vec3(1), seconds);
    // Linked to the label, the tween ends with it rather than going on to scale a destroyed
    // transform.
    grow.SetLink(*label);
    co_await grow.ToTask();
}

}  // namespace

void PlayerRaceRank::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("rankText", rankText_);
    fields.Field("rankNum", rankNum_);
    fields.Field("appearDuration", appearDuration_);
}

void PlayerRaceRank::ChangeRaceRank(int rank) {
    if (rank == racingRank_) return;
    racingRank_ = rank;
    // The object comes in as a parameter, not a capture: the lambda is a temporary that is gone
    // after this statement, while a coroutine keeps its parameters in its own frame.
    [](PlayerRaceRank& self) -> Engine::Task<> {
        // Caught in here because a forgotten task has no awaiter to receive the exception.
        try {
            co_await self.ChangeLabelAsync({});
        } catch (const std::exception& error) {
            Engine::Log::Warning(fmt::format("the rank label did not relabel: {}", error.what()));
        }
    }(*this)
                                    .Forget();
}

Engine::Task<> PlayerRaceRank::ChangeLabelAsync(Engine::CancellationToken ct) {
    if (rankNum_) rankNum_->SetText(fmt::format("{}", racingRank_));
    // The grow-in runs while hidden too, so alpha 0 is what keeps the number out of sight then.
    SetAlpha(rankNum_.Get(), isVisible_ ? 1.0f : 0.0f);
    SetScale(rankNum_.Get(), 0);
    // Cancelled here, the number stays at scale 0 until something scales it again.
    if (ct.IsCancellationRequested()) co_return;
    co_await AppearRank();
}

// Grows from whatever scale the number has, so it starts from nothing after a hide or a relabel
// but has nothing to do at full size.
Engine::Task<> PlayerRaceRank::AppearRank() {
    return GrowIn(rankNum_.Get(), appearDuration_);
}

void PlayerRaceRank::ShowRaceRank() {
    SetScale(rankText_.Get(), 1);
    SetAlpha(rankText_.Get(), 1);
    SetScale(rankNum_.Get(), 1);
    isVisible_ = true;
}

void PlayerRaceRank::HideRaceRank() {
    SetScale(rankText_.Get(), 0);
    SetScale(rankNum_.Get(), 0);
    SetAlpha(rankText_.Get(), 0);
    isVisible_ = false;
}

void GoalJumpDistance::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("distanceText", distanceText_);
    fields.Field("distanceNum", distanceNum_);
    fields.Field("appearDuration", appearDuration_);
}

void GoalJumpDistance::ChangeDistance(int points) {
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

ENGINE_REGISTER_COMPONENT(App::Views::PlayerRaceRank);
ENGINE_REGISTER_COMPONENT(App::Views::GoalJumpDistance);
