/*
 * Handles a flip of the notifications switch: the base class reports it, the notification service
 * is told, and the value is stored.
 */
#include "orvenna/game-framework/presets/PushNotificationSetting.h"

#include "engine/assets/ComponentRegistry.h"
#include "orvenna/game-framework/RequireService.h"
#include "orvenna/notification/LocalNotificationService.h"
#include "orvenna/settings/SettingsService.h"

ENGINE_REGISTER_COMPONENT(Orvenna::GameFramework::Presets::PushNotificationSetting);

namespace Orvenna::GameFramework::Presets {

void PushNotificationSetting::OnToggled(bool enabled) {
    SettingsToggleContent::OnToggled(enabled);
    RequireService<Notification::NotificationService>().SetNotificationEnabledForApp(enabled);
    // SettingKey() must hold a key here, as it is dereferenced without a check; the constructor
    // sets one.
    RequireService<Settings::SettingsService>().Set<bool>(*SettingKey(), enabled);
}

}  // namespace Orvenna::GameFramework::Presets
