#pragma once

#include "orvenna/game-framework/presets/SettingsToggleContent.h"

namespace Orvenna::GameFramework::Presets {

// The vibration switch, over the vibration settings' stored switch.
class VibrationSetting : public SettingsToggleContent {
public:
    VibrationSetting() { entryKey_ = "Vibrate"; }

protected:
    void SetDefaultAsBool() override;
    void OnToggled(bool enabled) override;
};

}  // namespace Orvenna::GameFramework::Presets
