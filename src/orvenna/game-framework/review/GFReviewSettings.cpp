/*
 * Reads the review settings of the running title afresh on each call, and answers with the
 * defaults when there are no title settings at all.
 */
#include "orvenna/game-framework/review/GFReviewSettings.h"

#include "engine/scene/RunTitleSettings.h"

namespace Orvenna::GameFramework::Review {
namespace {

constexpr const char* kSettings = "GFReviewSettings";

}  // namespace

bool GFReviewSettings::Enabled() {
    // Tested first, so that RunTitleSettings is not asked for while there is none.
    if (!Engine::HasRunTitleSettings()) return EnabledDefault;
    return Engine::RunTitleSettings().GetBool(kSettings, "Enabled", EnabledDefault);
}

int GFReviewSettings::IntervalSec() {
    if (!Engine::HasRunTitleSettings()) return IntervalSecDefault;
    return Engine::RunTitleSettings().GetInt(kSettings, "IntervalSec", IntervalSecDefault);
}

}  // namespace Orvenna::GameFramework::Review
