#pragma once

#include "orvenna/game-framework/presets/SettingsToggleContent.h"

namespace Orvenna::GameFramework::Presets {

// The notifications switch, over the encrypted setting NotificationEnabled (on when absent).
class PushNotificationSetting : public SettingsToggleContent {
public:
    PushNotificationSetting() {
        entryKey_ = "PushNotifications";
        settingKey_ = Settings::SettingsKey::NotificationEnabled;
    }

protected:
    void OnToggled(bool enabled) override;
};

}  // namespace Orvenna::GameFramework::Presets
