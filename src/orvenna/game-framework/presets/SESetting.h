#pragma once

#include "orvenna/game-framework/presets/SettingsToggleContent.h"

namespace Orvenna::GameFramework::Presets {

// The sound effects switch: on while the stored volume is above 0. Switching sets the mixer and the
// stored volume to VolumeDefault or to 0, whatever the volume was before.
class SESetting : public SettingsToggleContent {
public:
    static constexpr float VolumeDefault = 1.0f;

    SESetting() { entryKey_ = "SE"; }

protected:
    void SetDefault() override { SetDefaultAsFloat(VolumeDefault); }
    void SetDefaultAsFloat(float defaultValue) override;
    void OnToggled(bool enabled) override;
};

}  // namespace Orvenna::GameFramework::Presets
