#pragma once

#include <cstdint>
#include <string>

namespace Platform {

// A notification channel of the system's notification centre.
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 0;  // the system's scale; 4 is high
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
};

// One local notification, due `fireTimeUtcMs` (Unix milliseconds).
struct LocalNotification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    int number = 0;
    std::int64_t fireTimeUtcMs = 0;
};

// The system's notification centre and the maker's permission plugin.
class NotificationCenter {
public:
    virtual ~NotificationCenter() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual void SendNotification(const LocalNotification& notification,
                                  const std::string& channelId) = 0;
    virtual void CancelAllScheduledNotifications() = 0;
    virtual void CancelAllDisplayedNotifications() = 0;
    // Whether the user allows this application's notifications.
    virtual bool IsPushNotificationEnabled() = 0;
};

// The desktop's: "notifications" lines; nothing is shown. The permission is granted unless the
// run's stand-in faults deny it.
class DesktopNotificationCenter final : public NotificationCenter {
public:
    void RegisterChannel(const NotificationChannel& channel) override;
    void SendNotification(const LocalNotification& notification,
                          const std::string& channelId) override;
    void CancelAllScheduledNotifications() override;
    void CancelAllDisplayedNotifications() override;
    bool IsPushNotificationEnabled() override;
};

}  // namespace Platform
