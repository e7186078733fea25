/*
 * Verifies that pausing the app schedules six reminders at fixed local hours and that resuming
 * cancels them. The tests set the run's clock and the process's time zone, pause the runtime, and
 * read the recorded service calls back as delays in seconds. Scheduling passes two gates in order,
 * the user's own switch and then the device's permission. The recorded lines build up over a whole
 * test, so the helpers see the calls made since the run began.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/scene/Runtime.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/localize/LocalizationService.h"
#include "orvenna/notification/LocalNotificationService.h"
#include "platform/StandInFaults.h"
#include "support/engine/TemporaryFolder.h"
#include "support/orvenna/FrameworkRun.h"
#include "support/orvenna/TestConsentGate.h"

using namespace Orvenna::Notification;
using Orvenna::Base::Service::ServiceLocator;
using Testing::Calls;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr std::int64_t kMonday20h = 1799092800000;  // 2027-01-04 20:00 UTC
// In seconds, whereas clock values are in milliseconds, hence the factor of 1000 wherever the two
// meet.
constexpr std::int64_t kHour = 3600;

class LocalNotificationServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The zone is set before the first frame. tzset makes the C library take up the changed
        // variable, so the two calls belong together here and in TearDown.
        setenv("TZ", "UTC", 1);
        tzset();
        service = ServiceLocator::Get<LocalNotificationService>();
        run.Rig().Frame();  // its start clears
    }
    // The environment belongs to the whole process, so a zone set here would otherwise carry over
    // into later tests.
    void TearDown() override {
        unsetenv("TZ");
        tzset();
    }
    // Delays in seconds of the scheduled notifications, from their fire times.
    std::vector<std::int64_t> Scheduled(std::int64_t nowMs) {
        std::vector<std::int64_t> delays;
        for (const std::string& line : run.ServiceLines()) {
            const auto json = nlohmann::json::parse(line);
            if (json["call"] != "SendNotification") continue;
            EXPECT_EQ(json["args"][0], "local_notification");
            EXPECT_FALSE(json["args"][1].get<std::string>().empty());
            delays.push_back((json["args"][5].get<std::int64_t>() - nowMs) / 1000);
        }
        return delays;
    }
    std::vector<std::string> Notifications() { return Calls(run.ServiceLines(), "notifications"); }

    Testing::TemporaryFolder folder;
    Testing::FrameworkRun run{folder.Path()};
    LocalNotificationService* service = nullptr;
};

}  // namespace

TEST_F(LocalNotificationServiceTest, APauseSchedulesTheSixRemindersFromThatDaysMidnight) {
    run.Rig().clock().SetUtcMilliseconds(kMonday20h);
    run.Rig().runtime().SetPaused(true);
    // Counted from Monday 20:00, 13 hours lead to 09:00 the next day and 22 to 18:00 that same
    // day. The others are at 18:00 as well, 2, 7, 14 and 30 days on: 166 + 20 = 186 = 7 * 24 + 18.
    EXPECT_THAT(Scheduled(kMonday20h), ElementsAre(13 * kHour, 22 * kHour, 46 * kHour, 166 * kHour,
                                                   334 * kHour, 718 * kHour));
    run.Rig().runtime().SetPaused(false);
    const auto calls = Notifications();
    EXPECT_EQ(calls.front(), "CancelAllScheduledNotifications []");  // at start
    // Resuming clears both the pending reminders and those already on display, and these are the
    // last two calls recorded.
    EXPECT_THAT(
        std::vector<std::string>(calls.end() - 2, calls.end()),
        ElementsAre("CancelAllScheduledNotifications []", "CancelAllDisplayedNotifications []"));
}

TEST_F(LocalNotificationServiceTest, RemindersAfterADaylightSavingChangeKeepTheirLocalHour) {
    // Overrides the UTC set in SetUp; TearDown removes it again.
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    // Saturday 2027-03-27 20:00 CET; the clocks go forward that night, so Sunday's 09:00 CEST is
    // only 12 hours away, and every later reminder an hour sooner than on a plain week.
    constexpr std::int64_t kSaturday20hCet = 1806174000000;
    run.Rig().clock().SetUtcMilliseconds(kSaturday20hCet);
    run.Rig().runtime().SetPaused(true);
    // Applying the offset valid at the pause to all six would give 13, 22 and so on, the same as
    // in the plain week. Each reminder therefore needs the offset of its own day.
    EXPECT_THAT(Scheduled(kSaturday20hCet), ElementsAre(12 * kHour, 21 * kHour, 45 * kHour,
                                                        165 * kHour, 333 * kHour, 717 * kHour));
}

TEST_F(LocalNotificationServiceTest, DelaysCountFromLocalMidnight) {
    struct Case {
        const char* what;
        std::int64_t nowMs;
        int offset, days, hour, minute;
        std::int64_t delay;
    };
    const std::int64_t midnight = kMonday20h - 20 * kHour * 1000;
    // The offset decides which local day counts as today. In the UTC-5 case it is 02:00 UTC but
    // still 21:00 of the previous day locally, so 18:00 one day on is 21 hours away. For 20:00 and
    // a target of 09:30 today, the result is minus ten and a half hours.
    const Case cases[] = {
        {"just after midnight: tomorrow's 09:00", midnight + 1800 * 1000, 0, 1, 9, 0,
         32 * kHour + 1800},
        {"UTC+9 at 08:00 local", midnight - kHour * 1000, 9 * 3600, 1, 9, 0, 25 * kHour},
        {"UTC-5 in the evening", midnight + 2 * kHour * 1000, -5 * 3600, 1, 18, 0, 21 * kHour},
        {"today's earlier time is negative", kMonday20h, 0, 0, 9, 30, -(10 * kHour + 1800)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(
            LocalNotificationService::DelaySeconds(c.nowMs, c.offset, c.days, c.hour, c.minute),
            c.delay);
    }
    // A negative delay, as in the last case above, schedules nothing.
    service->SetLocalNotification("never", -1);
    EXPECT_THAT(Scheduled(0), IsEmpty());
}

TEST_F(LocalNotificationServiceTest, TheUserSwitchAndTheDevicePermissionGateScheduling) {
    auto& switches = *ServiceLocator::Get<NotificationService>();
    EXPECT_TRUE(switches.IsNotificationEnabledForApp());
    // With the user's switch off, the pause must stop before the device is queried, so neither the
    // permission call nor a send may appear.
    switches.SetNotificationEnabledForApp(false);
    run.Rig().runtime().SetPaused(true);
    run.Rig().runtime().SetPaused(false);
    for (const auto& call : Notifications()) {
        EXPECT_NE(call, "isPushNotificationEnabled []");  // the device is not even asked
        // rfind with position 0 tests just the start of the line, so this means that the call is
        // not a SendNotification.
        EXPECT_NE(call.rfind("SendNotification", 0), 0u);
    }
    switches.SetNotificationEnabledForApp(true);
    // Now the switch is on and the pushPermission fault is active. The permission query shows up
    // this time, so the empty schedule comes from the device's answer and not from the user's
    // switch.
    Platform::RunStandInFaults().pushPermission = true;
    run.Rig().runtime().SetPaused(true);
    EXPECT_THAT(Scheduled(0), IsEmpty());
    EXPECT_THAT(Notifications(), ::testing::Contains("isPushNotificationEnabled []"));
    service->RegisterSettings();
    // The channel has the same id that Scheduled expects as the first argument of each send.
    EXPECT_EQ(Notifications().back(),
              R"(RegisterChannel ["local_notification","Information","test",4])");
}
