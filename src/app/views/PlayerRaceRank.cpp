/*
 * Keeps the rank label in step with the race. ChangeRaceRank relabels and starts the grow-in
 * without waiting for it, whereas ChangeLabelAsync does so as an awaitable task. Both go through
 * Relabel, which reads racingRank_ and isVisible_, so a new rank has to be stored first.
 */
#include "app/views/PlayerRaceRank.h"

#include <fmt/format.h>

#include "app/views/LabelTweens.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Text.h"

namespace App::Views {

using namespace LabelTweens;

void PlayerRaceRank::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("rankText", rankText_);
    fields.Field("rankNum", rankNum_);
    fields.Field("appearDuration", appearDuration_);
}

void PlayerRaceRank::Awake() {
    if (rankNum_) rankNum_->expectedCharacters = Engine::Text::kDigits;
}

void PlayerRaceRank::ChangeRaceRank(int rank) {
    if (rank == racingRank_) return;
    racingRank_ = rank;
    // At once rather than as a task: the rank changes often in a race, and a task makes its
    // frames and states anew each time.
    try {
        Relabel();
        // The returned tween can be dropped, as its link to the label bounds its life; a missing
        // label gives an empty one.
        StartGrowIn(rankNum_.Get(), appearDuration_);
    } catch (const std::exception& error) {
        Engine::Log::Warning(fmt::format("the rank label did not relabel: {}", error.what()));
    }
}

void PlayerRaceRank::Relabel() {
    if (rankNum_) rankNum_->SetText(fmt::format("{}", racingRank_));
    // A rank that changes while hidden still grows in, so alpha 0 keeps it unseen.
    SetAlpha(rankNum_.Get(), isVisible_ ? 1.0f : 0.0f);
    SetScale(rankNum_.Get(), 0);
}

Engine::Task<> PlayerRaceRank::ChangeLabelAsync(Engine::CancellationToken ct) {
    Relabel();
    // Checked after the relabel, so a cancelled call has still written the rank but leaves it at
    // scale 0.
    if (ct.IsCancellationRequested()) co_return;
    co_await AppearRank();
}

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

}  // namespace App::Views

ENGINE_REGISTER_COMPONENT(App::Views::PlayerRaceRank);
