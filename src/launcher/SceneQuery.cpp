#include "launcher/SceneQuery.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRect.h"

namespace Launcher {
namespace {

// A graphic a player can see: drawn by an active canvas, not faded out, and on the screen.
bool IsVisible(const Engine::Graphic& graphic) {
    if (!graphic.IsActiveAndEnabled() || graphic.Depth() < 0) return false;
    if (graphic.color.a <= 0.01f || Engine::CanvasGroup::AlphaAbove(graphic.Owner()) <= 0.01f)
        return false;
    const Engine::ScreenRect rect = graphic.Rect().WorldRect();
    const Engine::Screen& screen = Engine::Screen::Current();
    return rect.width > 0 && rect.height > 0 && rect.x < screen.Width() &&
           rect.y < screen.Height() && rect.x + rect.width > 0 && rect.y + rect.height > 0;
}

// Every visible graphic, topmost last.
std::vector<Engine::Graphic*> VisibleGraphics() {
    std::vector<Engine::Graphic*> visible;
    for (Engine::Canvas* canvas : Engine::Canvas::AllInDrawingOrder()) {
        for (Engine::Graphic* graphic : canvas->Graphics()) {
            if (IsVisible(*graphic)) visible.push_back(graphic);
        }
    }
    return visible;
}

}  // namespace

SceneSnapshot TakeSnapshot() {
    return {};
}

std::optional<glm::vec2> FindTappable(std::string_view name) {
    const auto visible = VisibleGraphics();
    for (auto it = visible.rbegin(); it != visible.rend(); ++it) {
        Engine::Graphic* graphic = *it;
        if (!graphic->raycastTarget) continue;
        if (graphic->Owner().Name() == name) return graphic->Rect().WorldRect().Center();
    }
    return std::nullopt;
}

}  // namespace Launcher
