#pragma once

#include "orvenna/game-framework/presets/SettingsButtonContent.h"

namespace Orvenna::GameFramework::Presets {

// The ad-free purchase row. The title sells no ad removal, so the row is never built, even when
// the title's list names it.
class AdFreeContent : public SettingsButtonContent {
public:
    AdFreeContent() { entryKey_ = "AdFree"; }

    bool IsEnabled() const override { return false; }
};

}  // namespace Orvenna::GameFramework::Presets
