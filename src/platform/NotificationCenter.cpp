#include "platform/NotificationCenter.h"

#include "platform/RunPlatform.h"
#include "platform/StandInFaults.h"

namespace Platform {

namespace {
constexpr std::string_view kSdk = "notifications";
}

void DesktopNotificationCenter::RegisterChannel(const NotificationChannel& channel) {
    // The channel's four bool flags are not part of the line.
    RunServiceLog().Write(kSdk, "RegisterChannel",
                          {channel.id, channel.name, channel.description, channel.importance});
}
void DesktopNotificationCenter::SendNotification(const LocalNotification& notification,
                                                 const std::string& channelId) {
    // The channel id comes first, and the title is left out of the line.
    RunServiceLog().Write(
        kSdk, "SendNotification",
        {channelId, notification.text, notification.smallIcon, notification.largeIcon,
         notification.number, notification.fireTimeUtcMs});
}
void DesktopNotificationCenter::CancelAllScheduledNotifications() {
    RunServiceLog().Write(kSdk, "CancelAllScheduledNotifications");
}
void DesktopNotificationCenter::CancelAllDisplayedNotifications() {
    RunServiceLog().Write(kSdk, "CancelAllDisplayedNotifications");
}
bool DesktopNotificationCenter::IsPushNotificationEnabled() {
    // The fault flag stands for a denied permission, hence the negation: pushPermission set gives
    // false.
    const bool enabled = !RunStandInFaults().pushPermission;
    RunServiceLog().Write(kSdk, "isPushNotificationEnabled");
    return enabled;
}

}  // namespace Platform
