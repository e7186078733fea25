#include "engine/ui/GraphicRaycaster.h"

#include "WidgetFixture.h"
#include "engine/ui/Graphic.h"

using namespace Engine;

namespace {

class GraphicRaycasterTest : public Testing::WidgetFixture {};

TEST_F(GraphicRaycasterTest, TheTopmostTargetWinsAndMasksGroupsAndNonTargetsLetTouchesThrough) {
    Panel("Back", 0, 0, 1080, 1920);
    Panel("Card", 100, 100, 400, 400);
    Panel("Label", 150, 150, 100, 100, &Box("Holder", 0, 0, 500, 500)).raycastTarget = false;
    // A scrolling list: its viewport clips the rows, the second row lies half outside.
    SceneObject& viewport = Box("Viewport", 600, 100, 300, 200);
    viewport.AddComponent<RectMask2D>();
    Panel("Row1", 0, 0, 300, 100, &viewport);
    Panel("Row2", 0, 150, 300, 100, &viewport);
    // Under a group that blocks no touches, and one under a stencil mask.
    SceneObject& ghost = Box("GhostGroup", 0, 1000, 500, 500);
    ghost.AddComponent<CanvasGroup>().blocksRaycasts = false;
    Panel("Ghost", 0, 0, 500, 500, &ghost);
    UiImage& round = Panel("Round", 600, 1000, 200, 200);
    round.Owner().AddComponent<Mask>();
    Panel("Inside", -100, -100, 400, 400, &round.Owner());
    rig.Frame();

    const struct {
        glm::vec2 at;
        const char* expected;
    } cases[] = {
        {{50, 50}, "Back"},    {{120, 120}, "Card"},    {{200, 200}, "Card"},
        {{700, 150}, "Row1"},  {{700, 260}, "Row2"},    {{700, 350}, "Back"},
        {{100, 1100}, "Back"}, {{700, 1100}, "Inside"}, {{550, 950}, "Back"},
    };
    for (const auto& c : cases) EXPECT_EQ(NameAt(c.at), c.expected) << c.at.x << ", " << c.at.y;

    ghost.GetComponent<CanvasGroup>()->blocksRaycasts = true;
    EXPECT_EQ(NameAt({100, 1100}), "Ghost");
}

TEST_F(GraphicRaycasterTest, OverlayCanvasesComeFirstThenTheHigherSortingOrder) {
    Panel("Base", 0, 0, 1080, 1920);
    auto makeCanvas = [&](const char* name, RenderMode mode, int order) {
        SceneObject& root = SceneObject::CreateWith<LayoutRect>(name);
        auto& c = root.AddComponent<Canvas>();
        c.renderMode = mode;
        c.SetSortingOrder(order);
        root.AddComponent<GraphicRaycaster>();
        Panel(std::string(name) + "Panel", 0, 0, 500, 500, &root);
        return &c;
    };
    makeCanvas("Camera", RenderMode::ScreenSpaceCamera, 50);
    Canvas* popup = makeCanvas("Popup", RenderMode::ScreenSpaceOverlay, 10);
    rig.Frame();
    EXPECT_EQ(NameAt({100, 100}), "PopupPanel");
    popup->SetSortingOrder(-1);
    EXPECT_EQ(NameAt({100, 100}), "Base") << "the fixture's overlay canvas has order 0";
    popup->Owner().SetActive(false);
    rig.Frame();
    EXPECT_EQ(NameAt({100, 100}), "Base");
    canvasObject->SetActive(false);
    rig.Frame();
    EXPECT_EQ(NameAt({100, 100}), "CameraPanel");
}

TEST_F(GraphicRaycasterTest, AGraphicDestroyedSinceTheLastDrawIsNotHit) {
    Panel("Back", 0, 0, 1080, 1920);
    UiImage& top = Panel("Top", 0, 0, 200, 200);
    rig.Frame();
    SceneObject::DestroyImmediate(top.Owner());
    EXPECT_EQ(NameAt({100, 100}), "Back");
}

}  // namespace
