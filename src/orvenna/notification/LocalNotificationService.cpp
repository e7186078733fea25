/*
 * Schedules the reminder table when the application goes to the background and clears it again on
 * return. A pause leads from the permission checks through the table and the localised text to a
 * delay in seconds, which the implementation turns into an absolute UTC time for the platform.
 * Times are planned on the local clock, so the UTC offset enters twice: once to find today's local
 * midnight, once to turn the target back into UTC. Both services in the file get their centre from
 * the same run-wide holder.
 */
#include "orvenna/notification/LocalNotificationService.h"

#include <ctime>

#include "engine/scene/Runtime.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/localize/LocalizationService.h"
#include "orvenna/settings/SettingsService.h"

namespace Orvenna::Notification {

using Base::Service::ServiceLocator;

namespace {
constexpr std::int64_t kDaySeconds = 24 * 60 * 60;

struct RunCenter {
    std::shared_ptr<Platform::NotificationCenter> center =
        std::make_shared<Platform::DesktopNotificationCenter>();
};

// Rounds towards minus infinity, where C++ division rounds towards zero. FloorDiv(-1, 1000) is 0 -
// 1 = -1, while FloorDiv(-2000, 1000) has no remainder and stays -2. Without it, times before 1970
// would fall into the wrong second or day.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// The local time zone's offset from UTC at that moment, in seconds.
int LocalOffsetSeconds(std::int64_t utcMs) {
    const std::time_t seconds = static_cast<std::time_t>(FloorDiv(utcMs, 1000));
    std::tm local{};
    // Fills the caller's own struct, unlike localtime, which shares a static buffer. tm_gmtoff
    // then already includes daylight saving at that moment.
    localtime_r(&seconds, &local);
    return static_cast<int>(local.tm_gmtoff);
}

std::int64_t NowUtcMs() {
    return Engine::Runtime::Current().GetClock().UtcMilliseconds();
}
}  // namespace

std::shared_ptr<Platform::NotificationCenter> RunNotificationCenter() {
    return Engine::Runtime::Current().Static<RunCenter>().center;
}

std::vector<LocalNotificationInfo> LocalNotificationSettings::List() {
    return {
        {"NOTIFICATION_LOCAL_DAY01_09H", 1, 9, 0},   {"NOTIFICATION_LOCAL_DAY01_18H", 1, 18, 0},
        {"NOTIFICATION_LOCAL_DAY02_18H", 2, 18, 0},  {"NOTIFICATION_LOCAL_DAY07_18H", 7, 18, 0},
        {"NOTIFICATION_LOCAL_DAY14_18H", 14, 18, 0}, {"NOTIFICATION_LOCAL_DAY30_18H", 30, 18, 0},
    };
}

LocalNotificationServiceImplAndroid::LocalNotificationServiceImplAndroid(
    std::shared_ptr<Platform::NotificationCenter> center)
    : center_(std::move(center)) {}

void LocalNotificationServiceImplAndroid::RegisterSettings() {
    Platform::NotificationChannel channel;
    // SetLocalNotification sends to this same id, so the two must stay equal.
    channel.id = DefaultChannelId;
    channel.name = DefaultChannelName;
    channel.description = "test";
    channel.importance = 4;
    center_->RegisterChannel(channel);
}

void LocalNotificationServiceImplAndroid::SetLocalNotification(const std::string& message,
                                                               int fireDelay) {
    Platform::LocalNotification notification;
    notification.text = message;
    notification.smallIcon = "icon_small";
    notification.largeIcon = "icon_large";
    notification.number = 1;
    // Widened before multiplying: a 30-day reminder can be 2,656,800 seconds away, and that times
    // 1000 no longer fits a 32-bit int.
    notification.fireTimeUtcMs = NowUtcMs() + std::int64_t{fireDelay} * 1000;
    center_->SendNotification(notification, DefaultChannelId);
}

void LocalNotificationServiceImplAndroid::ClearAllLocalNotifications() {
    // Pending reminders and those already shown are separate sets in the centre, so both are
    // cancelled.
    center_->CancelAllScheduledNotifications();
    center_->CancelAllDisplayedNotifications();
}

LocalNotificationService::LocalNotificationService()
    : impl_(std::make_unique<LocalNotificationServiceImplAndroid>(RunNotificationCenter())) {}
LocalNotificationService::~LocalNotificationService() = default;

void LocalNotificationService::OnApplicationPause(bool paused) {
    if (paused) {
        RegisterLocalNotification();
    } else {
        ClearAllLocalNotifications();
    }
}

void LocalNotificationService::RegisterLocalNotification() {
    auto* notifications = ServiceLocator::Get<NotificationService>();
    // The null test must come first, as the other two call through the pointer. Returning here
    // schedules nothing and cancels nothing.
    if (!notifications || !notifications->IsNotificationEnabledForApp() ||
        !notifications->IsNotificationEnabledForDevice()) {
        return;
    }
    for (const LocalNotificationInfo& info : LocalNotificationSettings::List()) {
        SetLocalNotification(info);
    }
}

void LocalNotificationService::SetLocalNotification(const LocalNotificationInfo& info) {
    auto* localization = ServiceLocator::Get<Localize::LocalizationService>();
    // Without a localisation service the key itself becomes the visible text.
    const std::string text =
        localization ? localization->GetLocalizedValue(info.LocalizeKey) : info.LocalizeKey;
    SetLocalNotification(text, info.DaysAfter, info.Hour, info.Minute);
}

void LocalNotificationService::SetLocalNotification(const std::string& message, int daysAfter,
                                                    int hour, int minute) {
    // One reading of the clock serves both passes, so they work from the same local day.
    const std::int64_t now = NowUtcMs();
    const int offsetNow = LocalOffsetSeconds(now);
    // The target's own offset, so that a reminder after a daylight-saving change still comes at
    // its local hour.
    const std::int64_t guess = DelaySeconds(now, offsetNow, daysAfter, hour, minute);
    // The offset at the target depends on the target, so a first pass with today's offset finds
    // the approximate moment to look it up. If the offset is 3600 now and 7200 then, the second
    // delay is 3600 seconds shorter.
    const int offsetThen = LocalOffsetSeconds(now + guess * 1000);
    const std::int64_t delay = DelaySeconds(now, offsetNow, daysAfter, hour, minute, offsetThen);
    SetLocalNotification(message, static_cast<int>(delay));
}

void LocalNotificationService::SetLocalNotification(const std::string& message, int fireDelay) {
    // A target already past is dropped: day 0 at 09:00, planned at 10:00 local time, gives -3600.
    // Zero still goes through.
    if (fireDelay < 0) return;
    impl_->SetLocalNotification(message, fireDelay);
}

std::int64_t LocalNotificationService::DelaySeconds(std::int64_t nowUtcMs, int utcOffsetSeconds,
                                                    int daysAfter, int hour, int minute) {
    return DelaySeconds(nowUtcMs, utcOffsetSeconds, daysAfter, hour, minute, utcOffsetSeconds);
}

std::int64_t LocalNotificationService::DelaySeconds(std::int64_t nowUtcMs, int utcOffsetSeconds,
                                                    int daysAfter, int hour, int minute,
                                                    int targetUtcOffsetSeconds) {
    const std::int64_t nowSeconds = FloorDiv(nowUtcMs, 1000);
    const std::int64_t localNow = nowSeconds + utcOffsetSeconds;
    // Example: now 100,000 s with offset 3600 is local 103,600, whose midnight is 86,400. One day
    // later at 09:00 is 86,400 + 86,400 + 32,400 - 3600 = 201,600 in UTC, so the delay is 101,600
    // s.
    const std::int64_t localMidnight = FloorDiv(localNow, kDaySeconds) * kDaySeconds;
    const std::int64_t target = localMidnight + daysAfter * kDaySeconds + hour * 3600 +
                                minute * 60 - targetUtcOffsetSeconds;
    return target - nowSeconds;
}

NotificationService::NotificationService()
    : impl_(std::make_unique<NotificationServiceImplAndroid>(RunNotificationCenter())) {}

bool NotificationService::IsNotificationEnabledForApp() {
    return ServiceLocator::Get<Settings::SettingsService>()->GetBool(
        Settings::SettingsKey::NotificationEnabled, true);
}

// Only stores the switch; reminders follow it at the next pause, when RegisterLocalNotification
// reads it.
void NotificationService::SetNotificationEnabledForApp(bool enabled) {
    ServiceLocator::Get<Settings::SettingsService>()->SetBool(
        Settings::SettingsKey::NotificationEnabled, enabled);
}

}  // namespace Orvenna::Notification
