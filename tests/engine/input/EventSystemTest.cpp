/*
 * Drives pointer, key and back input through whole frames and compares the exact order of the
 * events that components receive. Input is queued, a frame is run, the event system asks a fake
 * raycaster what lies under the pointer, and the components found write what they get into a
 * shared journal. The fixture owns that journal and the runtime, so each test starts with an empty
 * log. Nothing queued takes effect until the next frame runs.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/EventSystem.h"
#include "engine/input/Raycaster.h"
#include "engine/scene/SceneObject.h"
#include "support/engine/TestRuntime.h"

using namespace Engine;
using ::testing::ElementsAre;

namespace {

// Hits objects by screen rectangles, in the order of a depth given to each.
class BoxRaycaster : public Raycaster {
public:
    // The rectangle is in screen coordinates with its edges included. Raycast skips a box whose
    // handle tests false.
    struct Box {
        Handle<SceneObject> object;
        glm::vec2 min, max;
        int depth;
    };
    std::vector<Box> boxes;
    // Adds a hit for each box that contains the pointer, in the order the boxes were added and
    // without sorting. Ranking by depth is left to the event system: in the tap test (150, 150)
    // gives Back at 0, Button at 1 and Label at 2, and Label must win although it comes last.
    void Raycast(const PointerEventData& pointer, std::vector<RaycastResult>& results) override {
        for (const auto& box : boxes) {
            const glm::vec2 p = pointer.position;
            if (!box.object || p.x < box.min.x || p.y < box.min.y || p.x > box.max.x ||
                p.y > box.max.y)
                continue;
            RaycastResult hit;
            hit.object = box.object;
            hit.module = this;
            hit.depth = box.depth;
            results.push_back(hit);
        }
    }
};

// Global because components are made by AddComponent without arguments and so can't be handed the
// log. It is null outside a fixture's lifetime.
std::vector<std::string>* journal = nullptr;

// Writes each event it gets as "name:Event".
class Listener : public Component,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler {
public:
    void OnPointerDown(PointerEventData&) override { Note("Down"); }
    void OnPointerUp(PointerEventData&) override { Note("Up"); }
    void OnPointerClick(PointerEventData& data) override {
        Note("Click" + std::to_string(data.pointerId));
    }

protected:
    // Does nothing while the journal is null, which covers events that arrive during teardown.
    void Note(const std::string& what) {
        if (journal) journal->push_back(Name() + ":" + what);
    }
};

// Being a Listener too, it would also record presses and clicks. Their absence for "List" in the
// drag test shows that the inner row took the press.
class Dragger : public Listener,
                public BeginDragHandler,
                public DragHandler,
                public EndDragHandler {
public:
    void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
    void OnDrag(PointerEventData&) override { Note("Drag"); }
    void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }
};

class EventSystemTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the runtime already exists when the first object
    // is created.
    EventSystemTest() {
        journal = &log;
        raycaster = &SceneObject::Create("Raycaster").AddComponent<BoxRaycaster>();
        EventSystem::Current();
    }
    // This body runs before the members are destroyed, so whatever components report while the
    // runtime goes down is dropped instead of written to the log.
    ~EventSystemTest() override { journal = nullptr; }

    // The parent only sets the place in the hierarchy; the rectangle isn't relative to it.
    SceneObject& Box(const std::string& name, glm::vec2 min, glm::vec2 max, int depth,
                     SceneObject* parent = nullptr) {
        SceneObject& object = SceneObject::Create(name, parent ? &parent->GetTransform() : nullptr);
        raycaster->boxes.push_back({Handle<SceneObject>(object), min, max, depth});
        return object;
    }
    // Press and release get a frame each, so the press has been delivered before the release is
    // queued.
    void Tap(int finger, glm::vec2 at, glm::vec2 releaseAt) {
        Input::Current().QueuePointer(finger, PointerAction::Down, at);
        rig.Frame();
        Input::Current().QueuePointer(finger, PointerAction::Up, releaseAt);
        rig.Frame();
    }

    std::vector<std::string> log;
    Testing::TestRuntime rig;
    BoxRaycaster* raycaster = nullptr;
};

// Label is on top but handles nothing, so the events climb to its parent Button. Back also lies
// under the finger and must hear nothing.
TEST_F(EventSystemTest, ATapClicksTheTopmostHandlerOrItsNearestParent) {
    SceneObject& back = Box("Back", {0, 0}, {1080, 1920}, 0);
    back.AddComponent<Listener>();
    SceneObject& button = Box("Button", {100, 100}, {300, 200}, 1);
    button.AddComponent<Listener>();
    Box("Label", {120, 120}, {200, 180}, 2, &button);  // no handler of its own

    Tap(0, {150, 150}, {160, 150});
    EXPECT_THAT(log, ElementsAre("Button:Down", "Button:Up", "Button:Click0"));
    log.clear();

    // The release still goes to the object that was pressed, even though the finger is now over
    // Back.
    Tap(0, {150, 150}, {900, 900});  // lifted over another object: no click
    EXPECT_THAT(log, ElementsAre("Button:Down", "Button:Up"));
}

// Row has no drag handler, so the drag goes to its parent List while Row keeps the press. The move
// to 605 is 5 units from the start and logs nothing. At 640 the distance is 40: List begins the
// drag, Row gets an Up that ends its press, and List gets the first Drag. Lifting the finger then
// gives only EndDrag, with no click, although it is still over Row.
TEST_F(EventSystemTest, DraggingPastTheThresholdCancelsTheClickOfAnInnerButton) {
    SceneObject& list = Box("List", {0, 0}, {1080, 1920}, 0);
    list.AddComponent<Dragger>();
    SceneObject& row = Box("Row", {0, 500}, {1080, 700}, 1, &list);
    row.AddComponent<Listener>();

    Input& input = Input::Current();
    input.QueuePointer(0, PointerAction::Down, {500, 600});
    rig.Frame();
    input.QueuePointer(0, PointerAction::Move, {500, 605});  // under the threshold
    rig.Frame();
    input.QueuePointer(0, PointerAction::Move, {500, 640});
    rig.Frame();
    input.QueuePointer(0, PointerAction::Up, {500, 640});
    rig.Frame();
    EXPECT_THAT(log,
                ElementsAre("Row:Down", "List:BeginDrag", "Row:Up", "List:Drag", "List:EndDrag"));
}

TEST_F(EventSystemTest, FingersAreTrackedApartAndPressAndReleaseInOneFrameStillClick) {
    Box("Left", {0, 0}, {500, 1920}, 0).AddComponent<Listener>();
    Box("Right", {600, 0}, {1080, 1920}, 0).AddComponent<Listener>();
    Input& input = Input::Current();
    input.QueuePointer(0, PointerAction::Down, {100, 100});
    input.QueuePointer(1, PointerAction::Down, {700, 100});
    rig.Frame();
    EXPECT_EQ(input.TouchCount(), 2);
    // Fingers 0 and 1 are down, so 2 is the lowest number free.
    EXPECT_EQ(input.LowestFreeFinger(), 2);
    // Finger 1 releases its first press and makes a complete second tap, all within one frame.
    // Keeping only the latest state of each finger would lose one of its clicks.
    input.QueuePointer(1, PointerAction::Up, {700, 100});
    input.QueuePointer(1, PointerAction::Down, {700, 120});
    input.QueuePointer(1, PointerAction::Up, {700, 120});
    input.QueuePointer(0, PointerAction::Up, {100, 100});
    rig.Frame();
    // Events follow the order of the queue and aren't grouped by finger, so Left, released last,
    // comes last. The digit after Click is the pointer id.
    EXPECT_THAT(log,
                ElementsAre("Left:Down", "Right:Down", "Right:Up", "Right:Click1", "Right:Down",
                            "Right:Up", "Right:Click1", "Left:Up", "Left:Click0"));
    rig.Frame();
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_EQ(input.LowestFreeFinger(), 0);
}

TEST_F(EventSystemTest, EventsWaitForTheNextFrameAndGesturesPlayOverLaterFrames) {
    Input& input = Input::Current();
    input.QueueKey(Key::Space, true);
    input.QueueBack();
    // The key was queued, but no frame has run to apply it.
    EXPECT_FALSE(input.GetKey(Key::Space));
    rig.Frame();
    EXPECT_TRUE(input.GetKeyDown(Key::Space));
    EXPECT_TRUE(input.BackPressed());
    rig.Frame();
    // No release was queued, so the key stays held, while GetKeyDown and BackPressed last for a
    // single frame.
    EXPECT_TRUE(input.GetKey(Key::Space));
    EXPECT_FALSE(input.GetKeyDown(Key::Space));
    EXPECT_FALSE(input.BackPressed());

    std::vector<std::int64_t> frames;
    // Two frames have run by now. A delay of 0 means the next frame, number 3, and a delay of 2
    // means number 5; the four frames below cover both.
    input.QueueLater(0, [&](Input&) { frames.push_back(rig.runtime().GetTime().frameCount); });
    input.QueueLater(2, [&](Input&) { frames.push_back(rig.runtime().GetTime().frameCount); });
    rig.Frames(4);
    EXPECT_THAT(frames, ElementsAre(3, 5));
}

TEST_F(EventSystemTest, ADisabledEventSystemDropsPressesAndCancelsHeldOnes) {
    Box("Button", {0, 0}, {1080, 1920}, 0).AddComponent<Listener>();
    Input& input = Input::Current();
    input.QueuePointer(0, PointerAction::Down, {10, 10});
    rig.Frame();
    EventSystem::Current().SetEnabled(false);
    // Had the system been enabled, this release would have made a click. Instead the held press
    // gets its Up without one, and the new press of finger 1 reaches nobody.
    input.QueuePointer(0, PointerAction::Up, {10, 10});
    input.QueuePointer(1, PointerAction::Down, {10, 10});
    rig.Frame();
    EXPECT_THAT(log, ElementsAre("Button:Down", "Button:Up"));
}

}  // namespace
