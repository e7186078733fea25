#include "engine/ui/ScrollRect.h"

#include "WidgetFixture.h"
#include "engine/ui/Scrollbar.h"

using namespace Engine;

namespace {

// A 500 x 500 view at the lower left of the screen over a 500 x 2000 list, its top at the
// view's top; only vertical scrolling.
class ScrollRectTest : public Testing::WidgetFixture {
protected:
    ScrollRectTest() {
        SceneObject& root = Box("Scroll", 0, 0, 500, 500);
        scroll = &root.AddComponent<ScrollRect>();
        SceneObject& view = SceneObject::CreateWith<LayoutRect>("Viewport", &root.GetTransform());
        dynamic_cast<LayoutRect&>(view.GetTransform()).Stretch();
        view.AddComponent<RectMask2D>();
        SceneObject& list = SceneObject::CreateWith<LayoutRect>("Content", &view.GetTransform());
        content = &dynamic_cast<LayoutRect&>(list.GetTransform());
        content->SetAnchors({0, 1}, {0, 1});
        content->SetPivot({0, 1});
        content->SetSizeDelta({500, 2000});
        content->SetAnchoredPosition({0, 0});
        auto& rows = SceneObject::CreateWith<LayoutRect>("Rows", &list.GetTransform());
        dynamic_cast<LayoutRect&>(rows.GetTransform()).Stretch();
        rows.AddComponent<UiImage>();
        scroll->viewport = Handle<LayoutRect>(dynamic_cast<LayoutRect&>(view.GetTransform()));
        scroll->content = Handle<LayoutRect>(*content);
        scroll->horizontal = false;
        rig.Frame();
    }
    float Y() const { return content->AnchoredPosition().y; }

    ScrollRect* scroll = nullptr;
    LayoutRect* content = nullptr;
};

TEST_F(ScrollRectTest, AFlickGlidesOnAndLosesSpeedByTheDecelerationRateEachSecond) {
    Press({250, 100});
    for (int i = 1; i <= 5; ++i) Move({250, 100 + 30.0f * i});
    EXPECT_NEAR(Y(), 120, 1e-3f) << "the first 30 pixels only start the drag";
    Release({250, 250});
    const float released = Y();
    EXPECT_GT(released, 120) << "gliding from the frame of the release on";
    const float speed = scroll->Velocity().y;
    ASSERT_GT(speed, 300);
    rig.Frames(60);
    EXPECT_GT(Y(), released + 100);
    EXPECT_NEAR(scroll->Velocity().y / speed, 0.135f, 0.01f);
    rig.RunFor(5);
    EXPECT_EQ(scroll->Velocity().y, 0) << "it comes to rest";
    EXPECT_EQ(scroll->Velocity().x, 0);
}

TEST_F(ScrollRectTest, PulledPastTheEdgeItResistsThenSpringsBackWithoutOvershoot) {
    Press({250, 400});
    Move({250, 390});  // starts the drag
    Move({250, 190});  // 200 down, past the top edge
    // The edge is at 0; 200 past it moves (1 - 1 / (200 * 0.55 / 500 + 1)) * 500.
    EXPECT_NEAR(Y(), -90.164f, 0.01f);
    Release({250, 190});
    float highest = Y();
    for (int i = 0; i < 30; ++i) {
        rig.Frame();
        highest = std::max(highest, Y());
    }
    EXPECT_NEAR(Y(), 0, 1);
    EXPECT_LE(highest, 0.01f);
    rig.RunFor(1);
    EXPECT_NEAR(Y(), 0, 0.01f);
}

TEST_F(ScrollRectTest, ClampedContentStopsAtTheEdgeForDragsAndTheWheel) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    Input& input = Input::Current();
    input.QueueScroll({250, 250}, -1);  // the wheel down shows what lies below
    rig.Frame();
    EXPECT_EQ(Y(), 40);
    input.QueueScroll({250, 250}, 2);
    rig.Frame();
    EXPECT_EQ(Y(), 0);
    Press({250, 400});
    Move({250, 380});
    Move({250, 100});
    EXPECT_EQ(Y(), 0);
    Release({250, 100});
    input.QueueScroll({250, 250}, -100);
    rig.Frame();
    EXPECT_EQ(Y(), 1500);
    EXPECT_NEAR(scroll->NormalizedPosition().y, 0, 1e-4f) << "the bottom";
}

TEST_F(ScrollRectTest, TheScrollbarShowsAndMovesThePositionAndHidesWhenNothingScrolls) {
    SceneObject& bar = Box("Bar", 500, 0, 20, 500);
    Scrollbar& scrollbar = bar.AddComponent<Scrollbar>();
    scrollbar.direction = Scrollbar::Direction::BottomToTop;
    SceneObject& handle = SceneObject::CreateWith<LayoutRect>("Handle", &bar.GetTransform());
    auto& handleRect = dynamic_cast<LayoutRect&>(handle.GetTransform());
    handleRect.SetSizeDelta({0, 0});
    handle.AddComponent<UiImage>();
    scrollbar.handleRect = Handle<LayoutRect>(handleRect);
    scroll->verticalScrollbar = Handle<Scrollbar>(scrollbar);
    scroll->verticalScrollbarVisibility = ScrollRect::ScrollbarVisibility::AutoHide;
    scroll->SetEnabled(false);
    scroll->SetEnabled(true);
    rig.Frame();
    EXPECT_FLOAT_EQ(scrollbar.size, 0.25f);
    EXPECT_FLOAT_EQ(scrollbar.Value(), 1) << "at the top";
    EXPECT_EQ(handleRect.WorldRect(), (ScreenRect{500, 375, 20, 125}));

    // Grabbed 12.5 above its centre and dragged until its centre is the track's middle.
    Press({510, 450});
    Move({510, 262.5f});
    EXPECT_FLOAT_EQ(scrollbar.Value(), 0.5f);
    EXPECT_FLOAT_EQ(Y(), 750);
    Release({510, 262.5f});

    Input::Current().QueueScroll({250, 250}, -5);
    rig.Frame();
    rig.Frame();
    EXPECT_FLOAT_EQ(scrollbar.Value(), 0.5f - 200.0f / 1500);

    content->SetSizeDelta({500, 400});
    rig.Frame();
    EXPECT_FALSE(bar.ActiveSelf());
    content->SetSizeDelta({500, 2000});
    rig.Frame();
    EXPECT_TRUE(bar.ActiveSelf());
}

TEST_F(ScrollRectTest, AHidingScrollbarGivesItsRoomBackToTheViewportAndChangesAreAnnounced) {
    std::vector<float> heard;
    scroll->OnValueChanged().Subscribe([&](glm::vec2 p) { heard.push_back(p.y); });
    SceneObject& bar = Box("Bar", 480, 0, 20, 500, &scroll->Owner());
    Scrollbar& scrollbar = bar.AddComponent<Scrollbar>();
    scrollbar.direction = Scrollbar::Direction::BottomToTop;
    scroll->verticalScrollbar = Handle<Scrollbar>(scrollbar);
    scroll->verticalScrollbarVisibility =
        ScrollRect::ScrollbarVisibility::AutoHideAndExpandViewport;
    scroll->verticalScrollbarSpacing = 5;
    rig.Frame();
    const LayoutRect& view = *scroll->viewport;
    EXPECT_EQ(view.WorldRect(), (ScreenRect{0, 0, 475, 500})) << "room for the bar and the gap";

    content->SetSizeDelta({500, 300});
    rig.Frame();
    EXPECT_FALSE(bar.ActiveSelf());
    EXPECT_EQ(view.WorldRect(), (ScreenRect{0, 0, 500, 500}));
    heard.clear();
    rig.Frames(3);
    EXPECT_TRUE(heard.empty()) << "nothing moved";
    scroll->SetNormalizedPosition(0.5f, 1);
    EXPECT_EQ(Y(), 0) << "a list shorter than its view does not move";
    content->SetSizeDelta({500, 1000});
    scroll->SetNormalizedPosition(0, 1);
    rig.Frame();
    EXPECT_EQ(Y(), 500);
    ASSERT_FALSE(heard.empty());
    EXPECT_NEAR(heard.back(), 0, 1e-4f);
}

}  // namespace
