#pragma once

#include "engine/async/Task.h"
#include "engine/core/CancellationToken.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace Engine {
class Text;
}

namespace App::Views {

// The player's rank: a caption and the number, which grows in from nothing on every change.
class PlayerRaceRank final : public Engine::Component {
public:
    void DescribeFields(Engine::FieldVisitor& fields) override;
    // The number's glyphs are rendered while the scene loads, not at its first change.
    void Awake() override;

    // Relabels when the rank differs from the one shown; the relabel runs on its own, and a
    // failure in it is dropped.
    void ChangeRaceRank(int rank);
    // Number and alpha at once (opaque when shown), scale 0; then the grow-in unless cancelled.
    Engine::Task<> ChangeLabelAsync(Engine::CancellationToken ct);
    // Scales the number to full size over appearDuration.
    Engine::Task<> AppearRank();
    // The number's alpha stays as the last relabel left it.
    void ShowRaceRank();
    void HideRaceRank();

    int RacingRank() const { return racingRank_; }
    bool IsVisible() const { return isVisible_; }
    float AppearDuration() const { return appearDuration_; }

private:
    // Number and alpha (opaque when shown), scale 0.
    void Relabel();

    Engine::Handle<Engine::Text> rankText_;
    Engine::Handle<Engine::Text> rankNum_;
    float appearDuration_ = 0.176f;
    int racingRank_ = 0;
    bool isVisible_ = false;
};

}  // namespace App::Views
