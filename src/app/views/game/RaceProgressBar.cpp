/*
 * Builds and moves the race markers in answer to broker messages. Awake listens for race entries,
 * and each entry runs Setup, which writes the stage numbers and replaces the markers with fresh
 * copies of two templates. The first Setup to get through also starts listening for progress,
 * which UpdateMarker matches to a marker by index in markerList_.
 */
#include "app/views/game/RaceProgressBar.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/data/game/StageDataRepository.h"
#include "app/views/game/RaceProgressMarker.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Exception.h"
#include "engine/reactive/MessageBroker.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace App::Views::Game {

void RaceProgressMarker::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("Index", index_);
    fields.Field("image", image_);
}

void RaceProgressBar::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("bar", bar_);
    fields.Field("stageNumber", stageNumber_);
    fields.Field("markerParent", markerParent_);
    fields.Field("startPos", startPos_);
    fields.Field("goalPos", goalPos_);
    fields.Field("playerMarkerOrigin", playerMarkerOrigin_);
    fields.Field("npcMarkerOrigin", npcMarkerOrigin_);
    fields.Field("currentNum", currentNum_);
    fields.Field("NextNum", nextNum_);
}

void RaceProgressBar::Awake() {
    Engine::MessageBroker::Default()
        .Receive<Data::Game::RaceEntryData>()
        .Subscribe([this](const Data::Game::RaceEntryData& data) { Setup(data); })
        .AddTo(*this);
}

void RaceProgressBar::Setup(const Data::Game::RaceEntryData& entryData) {
    // Runs first because it can throw: with an empty stage order the old markers are still in
    // place.
    SetUpStageNum(entryData);
    RemoveMarker();
    // Tested once the old markers are gone, so a missing template leaves an empty bar, not the
    // previous race's markers.
    if (!npcMarkerOrigin_ || !playerMarkerOrigin_) {
        throw Engine::MissingReferenceException(
            "the progress bar needs npcMarkerOrigin and playerMarkerOrigin");
    }
    // EntryCount leaves the player out: 3 gives computer markers 1, 2 and 3 plus the player's 0,
    // four in all.
    for (int i = 1; i <= entryData.EntryCount; ++i) AddMarker(*npcMarkerOrigin_, i);
    AddMarker(*playerMarkerOrigin_, 0);
    // One subscription serves every later race, since UpdateMarker searches whatever markerList_
    // holds at the time.
    if (!progress_.IsActive()) {
        progress_ =
            Engine::MessageBroker::Default().Receive<Data::Game::DistanceProgressData>().Subscribe(
                [this](const Data::Game::DistanceProgressData& data) { UpdateMarker(data); });
    }
}

void RaceProgressBar::SetUpStageNum(const Data::Game::RaceEntryData& entryData) {
    const auto count =
        static_cast<int>(Data::Game::StageDataRepository::Instance().OrderList().size());
    // The modulo below would divide by zero.
    if (count == 0) throw Engine::InvalidOperationException("the stage order is empty");
    if (currentNum_) currentNum_->SetText(fmt::format("{}", entryData.StageNum));
    // With five stages, stage 4 is followed by 4 % 5 + 1 = 5, and stage 5 wraps round to 1.
    if (nextNum_) nextNum_->SetText(fmt::format("{}", entryData.StageNum % count + 1));
}

void RaceProgressBar::RemoveMarker() {
    for (auto& marker : markerList_) {
        if (marker) Engine::SceneObject::Destroy(marker->Owner());
    }
    markerList_.clear();
}

RaceProgressMarker& RaceProgressBar::AddMarker(const RaceProgressMarker& origin, int index) {
    Engine::SceneObject& copy = Engine::Instantiate(origin.Owner(), markerParent_.Get());
    copy.SetActive(true);  // the templates may be kept hidden
    copy.GetTransform().SetLocalPosition({0, 0, 0});
    // The template is itself a component of the copied object, so the copy is expected to have one
    // too and is not tested for null.
    auto* marker = copy.GetComponent<RaceProgressMarker>();
    marker->SetIndex(index);
    markerList_.emplace_back(marker);
    return *marker;
}

void RaceProgressBar::UpdateMarker(const Data::Game::DistanceProgressData& progressData) {
    if (!startPos_ || !goalPos_) return;
    for (auto& marker : markerList_) {
        if (!marker || marker->Index() != progressData.Index) continue;
        // Progress is a percentage: 50 becomes 0.5, and 130 is held at 1. With the start at x =
        // -200 and the goal at x = 200 the span is 400, so 50 percent puts the marker at x = 200
        // from its parent's origin.
        const float p = std::clamp(progressData.Progress * 0.01f, 0.0f, 1.0f);
        const float span = goalPos_->LocalPosition().x - startPos_->LocalPosition().x;
        marker->Owner().GetTransform().SetLocalPosition({p * span, 0, 0});
        return;
    }
}

}  // namespace App::Views::Game

ENGINE_REGISTER_COMPONENT(App::Views::Game::RaceProgressMarker);
ENGINE_REGISTER_COMPONENT(App::Views::Game::RaceProgressBar);
