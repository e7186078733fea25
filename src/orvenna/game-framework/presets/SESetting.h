/*
 * A volume row under the entry key "SE" that supplies the reading and applying of the volume to
 * VolumeSetting.
 */
#pragma once

#include "orvenna/game-framework/presets/VolumeSetting.h"

namespace Orvenna::GameFramework::Presets {

// The sound effects switch.
class SESetting : public VolumeSetting {
public:
    SESetting() { entryKey_ = "SE"; }

protected:
    float StoredVolume() override;
    void ApplyVolume(float volume) override;
};

}  // namespace Orvenna::GameFramework::Presets
