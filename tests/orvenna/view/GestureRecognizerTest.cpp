/*
 * Feeds finger presses, moves and releases to a gesture recognizer and compares the events it
 * reports with the expected sequence. The fixture subscribes to the four event streams and writes
 * them into one list, so the order across streams is checked as well. Each test first chooses the
 * gestures to recognize, then plays the fingers by number; a finger that is not released stays
 * down and counts towards the next gesture. The newest event's data is kept apart for checks of
 * touches and deltas.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include <fmt/format.h>

#include "engine/ui/WidgetFixture.h"
#include "orvenna/view/input/GestureRecognizer.h"

using Orvenna::View::Input::GestureData;
using Orvenna::View::Input::GestureRecognizer;
using Orvenna::View::Input::GestureType;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Values without a name here, such as None or several flags joined, are printed as their number.
std::string Name(GestureType type) {
    switch (type) {
        case GestureType::Tap: return "Tap";
        case GestureType::DuoTap: return "DuoTap";
        case GestureType::TrioTap: return "TrioTap";
        case GestureType::DoubleTap: return "DoubleTap";
        case GestureType::Drag: return "Drag";
        case GestureType::DuoDrag: return "DuoDrag";
        case GestureType::Pinch: return "Pinch";
        case GestureType::Rotation: return "Rotation";
        default: return fmt::format("{}", static_cast<int>(type));
    }
}

// A recognizer over the whole screen; its events are written down as "Began Tap" and the like,
// moves once per gesture in a row.
class GestureRecognizerTest : public Testing::WidgetFixture {
protected:
    GestureRecognizerTest() {
        Engine::SceneObject& pad = Panel("Pad", 0, 0, 1080, 1920).Owner();
        gestures = &pad.AddComponent<GestureRecognizer>();
        Watch(gestures->OnGestureBeganAsObservable(), "Began");
        Watch(gestures->OnGestureMovedAsObservable(), "Moved");
        Watch(gestures->OnGestureEndAsObservable(), "End");
        Watch(gestures->OnGestureCancelAsObservable(), "Cancel");
        rig.Frame();
    }
    // `last` is set before repeats are filtered, so it holds the newest move even when the list
    // gains no entry. Ten moves of a drag give one "Moved Drag", but a move after another kind of
    // event is written down again.
    void Watch(const Engine::Observable<GestureData>& stream, std::string kind) {
        subscriptions.push_back(stream.Subscribe([this, kind](const GestureData& data) {
            last = data;
            const std::string entry = kind + " " + Name(data.Gesture);
            if (kind == "Moved" && !events.empty() && events.back() == entry) return;
            events.push_back(entry);
        }));
    }
    // Moves a finger from `from` by `by` in `steps` equal events.
    void Stroke(int finger, glm::vec2 from, glm::vec2 by, int steps) {
        // Starts one step away from `from` and ends exactly at `from + by`: (40, 0) in 10 steps
        // moves 4 pixels an event. The cast keeps i / steps from being an integer division, which
        // would give 0 until the last step.
        for (int i = 1; i <= steps; ++i) Move(from + by * (static_cast<float>(i) / steps), finger);
    }

    GestureRecognizer* gestures = nullptr;
    std::vector<std::string> events;
    GestureData last;
    // Declared last and so destroyed first, before the list and the data that the callbacks write
    // to.
    std::vector<Engine::Subscription> subscriptions;
};

// The input would make a tap, a drag and a two-finger tap if those gestures had been chosen.
TEST_F(GestureRecognizerTest, NothingIsReportedUntilGesturesAreChosen) {
    Press({500, 500});
    Stroke(0, {500, 500}, {200, 0}, 10);
    Release({700, 500});
    Press({500, 500});
    Press({600, 500}, 1);
    EXPECT_THAT(events, IsEmpty());
}

TEST_F(GestureRecognizerTest, TapsDoubleTapsAndTheirWindow) {
    gestures->RecognitionGestures = GestureType::Tap | GestureType::DoubleTap;
    Press({500, 500});
    Release({500, 500});
    Press({500, 500});  // within 0.5 s of the tap's end
    Release({500, 500});
    Press({500, 500});  // the last gesture was a double tap: a tap again
    Release({500, 500});
    rig.RunFor(0.6);
    Press({500, 500});  // too late for a double tap
    // The list stops at "Began Tap" because the last finger is still down.
    EXPECT_THAT(events, ElementsAre("Began Tap", "End Tap", "Began DoubleTap", "End DoubleTap",
                                    "Began Tap", "End Tap", "Began Tap"));
}

TEST_F(GestureRecognizerTest, MoreFingersReplaceTheTapAndAFourthCancelsIt) {
    gestures->RecognitionGestures = GestureType::Tap | GestureType::DuoTap | GestureType::TrioTap;
    Press({500, 500}, 0);
    Press({600, 500}, 1);
    EXPECT_THAT(events, ElementsAre("Began Tap", "Cancel Tap", "Began DuoTap"));
    EXPECT_EQ(last.Touches.size(), 2u);
    EXPECT_EQ(last.Touches[1]->PointerID(), 1);
    Release({500, 500}, 0);  // either finger ends it
    EXPECT_EQ(events.back(), "End DuoTap");

    events.clear();
    Press({500, 500}, 0);  // finger 1 is still down: two fingers again
    // Fingers 0, 1 and 2 are now down, which replaces the two-finger tap; the fourth finger
    // cancels without starting anything new.
    Press({700, 500}, 2);
    Press({800, 500}, 3);
    EXPECT_THAT(events,
                ElementsAre("Began DuoTap", "Cancel DuoTap", "Began TrioTap", "Cancel TrioTap"));
    EXPECT_EQ(gestures->TrackingGesture(), GestureType::None);
}

TEST_F(GestureRecognizerTest, ADragBeginsPastTheThresholdAndBlocksLaterTaps) {
    gestures->RecognitionGestures = GestureType::Tap | GestureType::DuoTap | GestureType::Drag;
    EXPECT_FLOAT_EQ(gestures->DragThreshold, 10.8f);
    EXPECT_FLOAT_EQ(gestures->PinchThreshold, 21.6f);
    Press({500, 500});
    // The first two events, at 4 and 8 pixels, stay under the threshold of 10.8 and move the tap.
    // The third, at 12, passes it, so the tap is cancelled and the drag begins.
    Stroke(0, {500, 500}, {40, 0}, 10);  // 4 pixels an event
    EXPECT_THAT(events,
                ElementsAre("Began Tap", "Moved Tap", "Cancel Tap", "Began Drag", "Moved Drag"));
    // The delta belongs to one event, 4 pixels, and is not the 40 of the whole stroke.
    EXPECT_EQ(last.DeltaVector2, glm::vec2(4, 0));
    Press({900, 900}, 1);  // the moved finger keeps taps off
    // The second finger ends the drag, and no "Began DuoTap" follows although that gesture is
    // chosen.
    EXPECT_EQ(events.back(), "Cancel Drag");
    Release({900, 900}, 1);
    Release({540, 500});
    EXPECT_EQ(gestures->TrackingGesture(), GestureType::None);
}

TEST_F(GestureRecognizerTest, TwoFingersPinchTurnAndDrag) {
    struct Case {
        const char* name;
        glm::vec2 moveOne, moveTwo;
        GestureType expected;
    };
    // Fingers at (400, 800) and (600, 800); each moves by its vector in 10 events.
    const Case cases[] = {
        {"apart", {-60, 0}, {60, 0}, GestureType::Pinch},
        {"turning", {0, -40}, {0, 40}, GestureType::Rotation},
        {"together", {0, 60}, {0, 60}, GestureType::DuoDrag},
    };
    // The fingers start 200 pixels apart. "apart" widens this to 320. "turning" ends at about 215,
    // a change of 15 that stays below the pinch threshold of 21.6. "together" brings the distance
    // back to 200 after each pair of moves.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gestures->RecognitionGestures =
            GestureType::Pinch | GestureType::Rotation | GestureType::DuoDrag;
        events.clear();
        Press({400, 800}, 0);
        Press({600, 800}, 1);
        // The fingers move in turn, so between two moves one is a step ahead, 6 pixels in
        // "together"; this must not be taken for a turn.
        for (int i = 1; i <= 10; ++i) {
            Move(glm::vec2(400, 800) + c.moveOne * (i / 10.0f), 0);
            Move(glm::vec2(600, 800) + c.moveTwo * (i / 10.0f), 1);
        }
        ASSERT_FALSE(events.empty());
        // The front entry proves that no other gesture was begun first and then replaced.
        EXPECT_EQ(events.front(), "Began " + Name(c.expected));
        EXPECT_EQ(last.Gesture, c.expected);
        if (c.expected == GestureType::Pinch) EXPECT_GT(last.DeltaFloat, 0);
        // Turning counter-clockwise gives a negative turn back from now to before.
        if (c.expected == GestureType::Rotation) EXPECT_LT(last.DeltaFloat, 0);
        if (c.expected == GestureType::DuoDrag) EXPECT_GT(last.DeltaVector2.y, 0);
        Release(glm::vec2(400, 800) + c.moveOne, 0);
        Release(glm::vec2(600, 800) + c.moveTwo, 1);
        // Lifting the second finger adds nothing after the end that the gesture has already
        // reported.
        EXPECT_EQ(events.back(), "End " + Name(c.expected));
    }
}

TEST_F(GestureRecognizerTest, DisablingForgetsTheFingers) {
    gestures->RecognitionGestures = GestureType::Tap | GestureType::DoubleTap;
    Press({500, 500});
    gestures->SetEnabled(false);
    gestures->SetEnabled(true);
    // The recognizer no longer knows this finger, so its release reports no end. Without an ended
    // tap, the next press cannot become a double tap.
    Release({500, 500});
    Press({500, 500});
    EXPECT_THAT(events, ElementsAre("Began Tap", "Began Tap")) << "no end, and no double tap";
}

}  // namespace
