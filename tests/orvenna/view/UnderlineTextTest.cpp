/*
 * Checks that a link text replaces its stored look with a fixed one, and keeps a separate line
 * image in step with its width, lower edge, colour and tint. The line is a sibling and not a
 * child, so the link has to pass each change on itself. The fixture stores different values first
 * and activates the canvas afterwards, which lets the tests see them being replaced.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiImage.h"
#include "orvenna/view/ui/UnderlineText.h"
#include "support/engine/TestRuntime.h"

using Orvenna::View::UI::UnderlineText;

namespace {

// A link stored red, 24 high and left-aligned, with a 4-unit gap to its underline, a sibling.
class UnderlineTextTest : public ::testing::Test {
protected:
    UnderlineTextTest() {
        auto& canvas = Engine::SceneObject::CreateWith<Engine::LayoutRect>("Canvas");
        canvas.AddComponent<Engine::Canvas>();
        // Kept inactive until the link is filled in, so the red colour and the size of 24 are in
        // place before it starts. Set later, they would overwrite the forced look instead of being
        // replaced by it.
        canvas.SetActive(false);
        auto& object =
            Engine::SceneObject::CreateWith<Engine::LayoutRect>("Link", &canvas.GetTransform());
        auto& lineObject = Engine::SceneObject::CreateWith<Engine::LayoutRect>(
            "Underline", &canvas.GetTransform());
        line = &lineObject.AddComponent<Engine::UiImage>();
        // The width of 10 is there to be replaced by the text's width; the height of 3 is kept and
        // becomes the underline's size.
        line->Rect().SetSizeDelta({10, 3});
        link = &object.AddComponent<UnderlineText>();
        link->color = Engine::Color{1, 0, 0, 1};
        link->style.fontSize = 24;
        link->style.anchor = Engine::TextAnchor::MiddleLeft;
        link->text = "Privacy policy";
        link->SetUnderlineGraphic(line);
        canvas.SetActive(true);
        rig.Frame();
    }
    Testing::TestRuntime rig;
    UnderlineText* link = nullptr;
    Engine::UiImage* line = nullptr;
};

TEST_F(UnderlineTextTest, ItForcesItsLookWhenCreated) {
    EXPECT_EQ(link->color, (Engine::Color{0, 0, 1, 1}));
    EXPECT_EQ(link->style.fontSize, 32);
    EXPECT_EQ(link->style.anchor, Engine::TextAnchor::MiddleCenter);
    EXPECT_FALSE(link->style.wrap);
    EXPECT_FALSE(link->style.richText);
    auto* fitter = link->GetComponent<Engine::ContentSizeFitter>();
    ASSERT_NE(fitter, nullptr);
    EXPECT_EQ(fitter->horizontalFit, Engine::FitMode::PreferredSize);
}

TEST_F(UnderlineTextTest, TheUnderlineFollowsTheTextsWidthBottomAndColour) {
    link->SetText("Privacy policy and terms");
    const float width = link->PreferredWidth();
    const float height = link->PreferredHeight();
    ASSERT_GT(width, 100);
    // No frame runs after the text is set, so the line must be resized inside that call.
    EXPECT_EQ(line->Rect().Size(), glm::vec2(width, 3)) << "resized in the same step";
    // The text is centred on its position, so its lower edge is half its height below, rounded to
    // a whole unit: a height of 37 gives -18.5, which rounds to -19.
    EXPECT_FLOAT_EQ(line->GetTransform().LocalPosition().y, std::round(-height / 2));
    EXPECT_EQ(line->color, link->color);
    EXPECT_EQ(link->UnderlineSize(), 3);
    link->SetUnderlineSize(5);
    EXPECT_EQ(line->Rect().Size(), glm::vec2(width, 5));

    // With a duration of 0 the tint applies at once, and the two can be compared without a frame.
    link->CrossFadeColor(Engine::Color{1, 1, 1, 0.5f}, 0, true, true);
    EXPECT_EQ(line->FadeColor(), link->FadeColor()) << "a tint reaches the underline too";
}

}  // namespace
