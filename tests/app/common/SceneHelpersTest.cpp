/*
 * Checks UnixTimeUtility's text and login-window arithmetic, then feeds a TouchManager hand-made
 * pointer events and reads back its tracked touches. The tracker test is one continuous sequence:
 * each step starts from the touches the step before left behind, and two subscriptions collect the
 * begun and ended ids for comparison in order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/common/helpers/TouchManager.h"
#include "app/common/helpers/UnixTimeUtility.h"
#include "engine/input/PointerEventData.h"
#include "engine/scene/SceneObject.h"
#include "support/engine/TestRuntime.h"

using App::Common::UnixTimeUtility;

namespace {

TEST(SceneHelpersTest, SecondsReadAsHoursMinutesAndSeconds) {
    // The hours are neither wrapped at a day nor cut to two digits: 360000 / 3600 gives 100. A
    // negative time carries its sign in each part that is not zero, so -3725 splits into -1, -2
    // and -5, while -5 leaves hours and minutes as plain "00".
    const struct {
        int seconds;
        const char* text;
    } cases[] = {{0, "00:00:00"},       {3725, "01:02:05"},     {59, "00:00:59"},
                 {360000, "100:00:00"}, {-3725, "-01:-02:-05"}, {-5, "00:00:-05"}};
    for (const auto& c : cases) {
        EXPECT_EQ(UnixTimeUtility::ConvertToDigitalFormat(c.seconds), c.text) << c.seconds;
    }
}

TEST(SceneHelpersTest, TheLoginWindowLastsADay) {
    const int now = UnixTimeUtility::GetCurrentUnixTime();
    EXPECT_EQ(UnixTimeUtility::getLogInRemainingTime(now - 2 * 86400), 0);
    // The helper reads the clock again after `now` was taken, so the result may be slightly under
    // 86400 - 3600 = 82800; the bounds below allow two seconds for that.
    const int left = UnixTimeUtility::getLogInRemainingTime(now - 3600);
    EXPECT_GE(left, 86400 - 3600 - 2);
    EXPECT_LE(left, 86400 - 3600);
    EXPECT_EQ(UnixTimeUtility::getLogInRemainingTimeText(now - 3 * 86400), "00:00:00");
}

Engine::PointerEventData Pointer(int id, glm::vec2 at, bool dragging = false) {
    Engine::PointerEventData data;
    data.pointerId = id;
    data.position = at;
    data.pressPosition = at;
    data.dragging = dragging;
    return data;
}

// Pointers are tracked from their press to their release (or their drag's end); a press for a
// pointer still tracked starts the tracking over with it alone.
TEST(SceneHelpersTest, TheTouchTrackerFollowsEachPointerFromPressToRelease) {
    Testing::TestRuntime rig;
    auto& tracker = Engine::SceneObject::Create("Touches").AddComponent<TouchManager>();
    rig.Frame();
    std::vector<int> began, ended;
    auto b = tracker.OnTouchBeginAsObservable().Subscribe(
        [&](const TouchData& t) { began.push_back(t.PointerID); });
    auto e = tracker.OnTouchEndAsObservable().Subscribe(
        [&](const TouchData& t) { ended.push_back(t.PointerID); });

    auto one = Pointer(1, {10, 10}), two = Pointer(2, {50, 50});
    tracker.OnPointerDown(one);
    tracker.OnPointerDown(two);
    EXPECT_EQ(tracker.TrackedCount(), 2u);
    // This event's own press position is (80, 60), so a StartPosition still at (50, 50) can only
    // come from the press recorded earlier.
    auto drag = Pointer(2, {80, 60}, true);
    drag.delta = {30, 10};
    tracker.OnDrag(drag);
    ASSERT_NE(tracker.GetTouchData(2), nullptr);
    EXPECT_EQ(tracker.GetTouchData(2)->CurrentPosition, glm::vec2(80, 60));
    EXPECT_EQ(tracker.GetTouchData(2)->StartPosition, glm::vec2(50, 50));
    tracker.OnPointerUp(drag);
    EXPECT_NE(tracker.GetTouchData(2), nullptr) << "a dragging pointer ends with its drag";
    tracker.OnEndDrag(drag);
    EXPECT_EQ(tracker.GetTouchData(2), nullptr);

    tracker.OnPointerDown(one);  // 1 is still tracked: its release was lost
    EXPECT_EQ(tracker.TrackedCount(), 1u);
    tracker.OnPointerUp(one);
    // Pointer 1 begins twice because the repeated press starts a new touch, yet it ends once: the
    // touch whose release was lost is dropped without an end notification.
    EXPECT_EQ(began, (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(ended, (std::vector<int>{2, 1}));

    tracker.OnPointerDown(two);
    tracker.SetEnabled(false);
    EXPECT_EQ(tracker.TrackedCount(), 0u);
    tracker.OnPointerDown(one);
    EXPECT_EQ(tracker.TrackedCount(), 0u) << "a disabled tracker hears nothing";
}

}  // namespace
