/*
 * Turns a stored volume into an on/off state and a toggle back into a volume. A stored 0.3 shows
 * as on, and switching off and on again leaves 1.0.
 */
#include "orvenna/game-framework/presets/VolumeSetting.h"

namespace Orvenna::GameFramework::Presets {

void VolumeSetting::SetDefaultAsFloat(float /*defaultValue*/) {
    SetIsOn(StoredVolume() > 0);
}

void VolumeSetting::OnToggled(bool enabled) {
    SettingsToggleContent::OnToggled(enabled);
    ApplyVolume(enabled ? VolumeDefault : 0.0f);
}

}  // namespace Orvenna::GameFramework::Presets
