/*
 * A volume row under the entry key "BGM" that supplies the reading and applying of the volume to
 * VolumeSetting.
 */
#pragma once

#include "orvenna/game-framework/presets/VolumeSetting.h"

namespace Orvenna::GameFramework::Presets {

// The music switch.
class BGMSetting : public VolumeSetting {
public:
    BGMSetting() { entryKey_ = "BGM"; }

protected:
    float StoredVolume() override;
    void ApplyVolume(float volume) override;
};

}  // namespace Orvenna::GameFramework::Presets
