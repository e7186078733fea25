#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orvenna/base/Service.h"
#include "platform/NotificationCenter.h"

namespace Orvenna::Notification {

// One reminder: its text's localisation key, and when, counted from the local midnight of the
// day the application went to the background.
struct LocalNotificationInfo {
    std::string LocalizeKey = "<Input Here>";
    int DaysAfter = 0;
    int Hour = 0;
    int Minute = 0;
};

// The reminder table, read afresh at each scheduling.
class LocalNotificationSettings {
public:
    static std::vector<LocalNotificationInfo> List();
};

// The platform's local notifications.
class LocalNotificationServiceImpl {
public:
    virtual ~LocalNotificationServiceImpl() = default;
    virtual void RegisterSettings() = 0;
    // `fireDelay` in seconds from now.
    virtual void SetLocalNotification(const std::string& message, int fireDelay) = 0;
    virtual void ClearAllLocalNotifications() = 0;
};

// The phone's notification centre, one channel "local_notification" named "Information".
class LocalNotificationServiceImplAndroid final : public LocalNotificationServiceImpl {
public:
    static constexpr const char* DefaultChannelId = "local_notification";
    static constexpr const char* DefaultChannelName = "Information";

    explicit LocalNotificationServiceImplAndroid(
        std::shared_ptr<Platform::NotificationCenter> center);
    void RegisterSettings() override;
    void SetLocalNotification(const std::string& message, int fireDelay) override;
    void ClearAllLocalNotifications() override;

private:
    std::shared_ptr<Platform::NotificationCenter> center_;
};

// Clears every notification while the application is in front and schedules the reminder
// table each time it goes to the background, when both the user's switch and the device allow.
class LocalNotificationService
    : public Base::Service::SceneObjectService<LocalNotificationService> {
public:
    LocalNotificationService();
    ~LocalNotificationService() override;

    void RegisterSettings() { impl_->RegisterSettings(); }
    void ClearAllLocalNotifications() { impl_->ClearAllLocalNotifications(); }
    void RegisterLocalNotification();
    void SetLocalNotification(const LocalNotificationInfo& info);
    void SetLocalNotification(const std::string& message, int daysAfter, int hour, int minute);
    // Nothing for a negative delay.
    void SetLocalNotification(const std::string& message, int fireDelay);

    // Whole seconds from `nowUtcMs` to local midnight of that day plus the given days, hours and
    // minutes, with `utcOffsetSeconds` the offset now and `targetUtcOffsetSeconds` the one at the
    // target (they differ across a daylight-saving change); the first form keeps one offset.
    static std::int64_t DelaySeconds(std::int64_t nowUtcMs, int utcOffsetSeconds, int daysAfter,
                                     int hour, int minute);
    static std::int64_t DelaySeconds(std::int64_t nowUtcMs, int utcOffsetSeconds, int daysAfter,
                                     int hour, int minute, int targetUtcOffsetSeconds);

protected:
    void Start() override { ClearAllLocalNotifications(); }
    void OnApplicationPause(bool paused) override;

private:
    std::unique_ptr<LocalNotificationServiceImpl> impl_;
};

// The platform's notification permission.
class NotificationServiceImpl {
public:
    virtual ~NotificationServiceImpl() = default;
    virtual bool IsPushNotificationEnabledForDevice() = 0;
};

class NotificationServiceImplAndroid final : public NotificationServiceImpl {
public:
    explicit NotificationServiceImplAndroid(std::shared_ptr<Platform::NotificationCenter> center)
        : center_(std::move(center)) {}
    bool IsPushNotificationEnabledForDevice() override {
        return center_->IsPushNotificationEnabled();
    }

private:
    std::shared_ptr<Platform::NotificationCenter> center_;
};

// Whether notifications are on: the user's switch (default on) and the device's permission.
class NotificationService : public Base::Service::Service<NotificationService> {
public:
    NotificationService();
    bool IsNotificationEnabledForApp();
    void SetNotificationEnabledForApp(bool enabled);
    bool IsNotificationEnabledForDevice() { return impl_->IsPushNotificationEnabledForDevice(); }

private:
    std::unique_ptr<NotificationServiceImpl> impl_;
};

// The device's notification centre of this run.
std::shared_ptr<Platform::NotificationCenter> RunNotificationCenter();

}  // namespace Orvenna::Notification
