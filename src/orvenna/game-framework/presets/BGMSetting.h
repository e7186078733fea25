#pragma once

#include "orvenna/game-framework/presets/SettingsToggleContent.h"

namespace Orvenna::GameFramework::Presets {

// The music switch: on while the stored volume is above 0. Switching sets the mixer and the
// stored volume to VolumeDefault or to 0, whatever the volume was before.
class BGMSetting : public SettingsToggleContent {
public:
    static constexpr float VolumeDefault = 1.0f;

    BGMSetting() { entryKey_ = "BGM"; }

protected:
    void SetDefault() override { SetDefaultAsFloat(VolumeDefault); }
    void SetDefaultAsFloat(float defaultValue) override;
    void OnToggled(bool enabled) override;
};

}  // namespace Orvenna::GameFramework::Presets
