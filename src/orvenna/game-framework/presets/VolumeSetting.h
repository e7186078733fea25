#pragma once

#include "orvenna/game-framework/presets/SettingsToggleContent.h"

namespace Orvenna::GameFramework::Presets {

// A switch over one stored volume: on while that volume is above 0. Switching sets the mixer and
// the stored volume to VolumeDefault or to 0, whatever the volume was before. Each channel says
// where its volume is kept.
class VolumeSetting : public SettingsToggleContent {
public:
    static constexpr float VolumeDefault = 1.0f;

protected:
    void SetDefault() override { SetDefaultAsFloat(VolumeDefault); }
    // The stored volume decides; the argument is not read.
    void SetDefaultAsFloat(float defaultValue) override;
    void OnToggled(bool enabled) override;

    // The channel's volume in the audio settings.
    virtual float StoredVolume() = 0;
    // Sets the channel's mixer, then its stored volume.
    virtual void ApplyVolume(float volume) = 0;
};

}  // namespace Orvenna::GameFramework::Presets
