/*
 * Checks where the slide tweens put a dialog's body and how the fade tween changes an image's
 * alpha. The fixture builds one canvas with one body, and Slide makes a tween, records the body's
 * position, plays the tween to its end and returns the final position. Tweens are made paused, so
 * what a factory does on creation can be told apart from what playing does.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiImage.h"
#include "orvenna/view/ui/DialogTweenFactories.h"
#include "support/engine/TestRuntime.h"

using namespace Orvenna::View::UI;

namespace {

// A root canvas over the 1080 x 1920 screen at scale 1: its local space is screen pixels centred
// on the screen, so the bottom edge is y = -960 and the left edge x = -540.
class DialogTweenTest : public ::testing::Test {
protected:
    DialogTweenTest() {
        auto& root = Engine::SceneObject::CreateWith<Engine::LayoutRect>("Canvas");
        canvas = &root.AddComponent<Engine::Canvas>();
        auto& object =
            Engine::SceneObject::CreateWith<Engine::LayoutRect>("Body", &root.GetTransform());
        body = dynamic_cast<Engine::LayoutRect*>(&object.GetTransform());
        // The expected positions are derived from this size: 300 wide and 400 high.
        body->SetSizeDelta({300, 400});
        rig.Frame();
    }
    // Returns the end position and leaves the position at the tween's creation in `start`, which
    // the next call overwrites.
    glm::vec2 Slide(ITweenAnimationFactory<Engine::LayoutRect>& factory, glm::vec2 from) {
        body->SetAnchoredPosition(from);
        Engine::Tween tween = factory.CreateTween(*canvas, *body, 0.3f, body->Owner());
        EXPECT_FALSE(tween.IsPlaying());
        // Read before Play: the factories that slide towards the centre move the body to its edge
        // while making the tween, whereas those that leave from the current place must not move
        // it.
        start = body->AnchoredPosition();
        tween.Play();
        // Longer than the tween's 0.3 s, so it must have completed.
        rig.RunFor(0.5);
        EXPECT_TRUE(tween.IsComplete());
        return body->AnchoredPosition();
    }

    Testing::TestRuntime rig;
    Engine::Canvas* canvas = nullptr;
    Engine::LayoutRect* body = nullptr;
    glm::vec2 start{0};
};

TEST_F(DialogTweenTest, SlidesPutTheBodyJustOutsideAnEdgeOrOnTheCentre) {
    struct Case {
        std::shared_ptr<ITweenAnimationFactory<Engine::LayoutRect>> factory;
        glm::vec2 pivot;
        glm::vec2 start;  // where the body is when the tween has been made
        glm::vec2 end;
    };
    const glm::vec2 here{25, 35};
    // The pivot decides how far out the body must go. Below the bottom edge a centred pivot needs
    // half the height, -960 - 200 = -1160; a pivot at the body's bottom needs the full height,
    // -1360; one at its top needs none, -960. To the left, -540 - 150 = -690, or -840 with the
    // pivot on the left side. Slides from the current place keep the other coordinate, 25 or 35.
    const Case cases[] = {
        {std::make_shared<FromBottomToCenterTweenFactory>(), {0.5f, 0.5f}, {0, -1160}, {0, 0}},
        {std::make_shared<FromBottomToCenterTweenFactory>(), {0.5f, 0}, {0, -1360}, {0, 0}},
        {std::make_shared<FromBottomToCenterTweenFactory>(), {0.5f, 1}, {0, -960}, {0, 0}},
        {std::make_shared<FromTopToCenterTweenFactory>(), {0.5f, 0.5f}, {0, 1160}, {0, 0}},
        {std::make_shared<FromLeftToCenterTweenFactory>(), {0.5f, 0.5f}, {-690, 0}, {0, 0}},
        {std::make_shared<FromRightToCenterTweenFactory>(), {0.5f, 0.5f}, {690, 0}, {0, 0}},
        {std::make_shared<FromCurrentToBottomTweenFactory>(), {0.5f, 0.5f}, here, {25, -1160}},
        {std::make_shared<FromCurrentToTopTweenFactory>(), {0.5f, 0.5f}, here, {25, 1160}},
        {std::make_shared<FromCurrentToLeftTweenFactory>(), {0, 0.5f}, here, {-840, 35}},
        {std::make_shared<FromCurrentToRightTweenFactory>(), {0, 0.5f}, here, {540, 35}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start.x << "," << c.start.y);
        body->SetPivot(c.pivot);
        const glm::vec2 end = Slide(*c.factory, here);
        EXPECT_NEAR(start.x, c.start.x, 0.01f);
        EXPECT_NEAR(start.y, c.start.y, 0.01f);
        EXPECT_NEAR(end.x, c.end.x, 0.01f);
        EXPECT_NEAR(end.y, c.end.y, 0.01f);
    }
}

TEST_F(DialogTweenTest, AFadeGoesFromTheAlphaAtItsStartAndDiesWithItsObject) {
    auto& image = body->Owner().AddComponent<Engine::UiImage>();
    image.SetColor({1, 0.5f, 0.25f, 0.8f});
    FadeTweenFactory fade(0.2f);
    Engine::Tween tween = fade.CreateTween(*canvas, image, 0.4f, body->Owner());
    // Longer than the 0.4 s fade, so a tween that started by itself would have changed the alpha
    // by now.
    rig.RunFor(0.5);
    EXPECT_NEAR(image.color.a, 0.8f, 1e-4) << "made paused";
    tween.Play();
    // Halfway through, the alpha is checked by bounds only, so the test does not depend on the
    // easing.
    rig.RunFor(0.2);
    EXPECT_GT(image.color.a, 0.2f);
    EXPECT_LT(image.color.a, 0.8f);
    rig.RunFor(0.3);
    EXPECT_NEAR(image.color.a, 0.2f, 1e-4);
    EXPECT_FLOAT_EQ(image.color.r, 1);

    Engine::Tween linked = FadeTweenFactory(1).CreateTween(*canvas, image, 1, body->Owner());
    linked.Play();
    // This ends the image and the body too; from here on only the tween may be touched.
    Engine::SceneObject::Destroy(body->Owner());
    rig.Frame();
    rig.Frame();
    EXPECT_FALSE(linked.IsActive());
}

}  // namespace
