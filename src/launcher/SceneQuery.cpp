/*
 * Reads the scene as a player would see it, for reports and for aiming taps. Both entry points
 * start from the same list of visible graphics: TakeSnapshot walks it upwards to collect texts and
 * buttons, and FindTappable walks it from the top down to find a point to touch. Dialogs are found
 * separately, by walking the object trees.
 */
#include "launcher/SceneQuery.h"

#include <algorithm>
#include <regex>

#include "engine/core/TypeName.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Text.h"
#include "orvenna/view/ui/DialogBase.h"

namespace Launcher {
namespace {

// A graphic a player can see: drawn by an active canvas, not faded out, and on the screen.
bool IsVisible(const Engine::Graphic& graphic) {
    // A negative depth is taken as not drawn.
    if (!graphic.IsActiveAndEnabled() || graphic.Depth() < 0) return false;
    // The graphic's own alpha and that of the canvas groups above it are tested separately; either
    // one at 0.01 or less hides it.
    if (graphic.color.a <= 0.01f || Engine::CanvasGroup::AlphaAbove(graphic.Owner()) <= 0.01f)
        return false;
    const Engine::ScreenRect rect = graphic.Rect().WorldRect();
    const Engine::Screen& screen = Engine::Screen::Current();
    // Any overlap with the screen counts, but merely touching its edge does not: a rectangle at x
    // = -50 with width 50 is out.
    return rect.width > 0 && rect.height > 0 && rect.x < screen.Width() &&
           rect.y < screen.Height() && rect.x + rect.width > 0 && rect.y + rect.height > 0;
}

// Every visible graphic, topmost last.
std::vector<Engine::Graphic*> VisibleGraphics() {
    std::vector<Engine::Graphic*> visible;
    for (Engine::Canvas* canvas : Engine::Canvas::AllInDrawingOrder()) {
        for (const auto& handle : canvas->Graphics()) {
            Engine::Graphic* graphic = handle.Get();
            if (graphic && IsVisible(*graphic)) visible.push_back(graphic);
        }
    }
    return visible;
}

// A text as a player reads it: without the bold and colour tags.
std::string Plain(const std::string& text) {
    // Only these tags are removed: "<b>Go</b>" becomes "Go", while other markup stays in the text.
    static const std::regex tags(R"(</?b>|<color=#[0-9A-Fa-f]{6,8}>|</color>)");
    return std::regex_replace(text, tags, "");
}

// What a button says: the first text on or under it, else its object's name.
std::string Caption(const Engine::SceneObject& widget) {
    if (auto* text = widget.GetComponentInChildren<Engine::Text>();
        text && !text->GetText().empty()) {
        return Plain(text->GetText());
    }
    return widget.Name();
}

// The widget a graphic belongs to: the nearest object at or above it with a control on it.
const Engine::SceneObject* WidgetOf(const Engine::Graphic& graphic) {
    for (const Engine::SceneObject* o = &graphic.Owner(); o; o = o->Parent()) {
        if (o->GetComponent<Engine::Selectable>()) return o;
    }
    // Without a control above it, a graphic that takes raycasts stands for itself; any other
    // yields null and cannot be tapped.
    return graphic.raycastTarget ? &graphic.Owner() : nullptr;
}

// Dialogs on screen, showing or sliding in or out, by their class's own name.
void CollectDialogs(const Engine::SceneObject& object, std::vector<std::string>& out) {
    // An inactive object ends the walk for its whole subtree.
    if (!object.ActiveInHierarchy()) return;
    for (const auto& component : object.Components()) {
        if (!component->IsActiveAndEnabled()) continue;
        if (const auto* dialog =
                dynamic_cast<const Orvenna::View::UI::DialogBase*>(component.get())) {
            // typeid on the dereferenced pointer gives the most derived class; the text after the
            // last colon is kept, so "A::B::PauseDialog" becomes "PauseDialog".
            const std::string name = Engine::TypeName(typeid(*dialog));
            out.push_back(
                name.substr(name.rfind(':') == std::string::npos ? 0 : name.rfind(':') + 1));
        }
    }
    for (const auto& child : object.Children()) CollectDialogs(*child, out);
}

}  // namespace

SceneSnapshot TakeSnapshot() {
    SceneSnapshot snapshot;
    Engine::SceneManager& scenes = Engine::Runtime::Current().Scenes();
    for (int i = 0; i < scenes.SceneCount(); ++i) {
        for (const auto& root : scenes.GetSceneAt(i).RootObjects())
            CollectDialogs(*root, snapshot.dialogs);
    }
    // The persistent scene is walked on its own, in addition to the indexed scenes.
    for (const auto& root : scenes.PersistentScene().RootObjects())
        CollectDialogs(*root, snapshot.dialogs);
    std::vector<const Engine::SceneObject*> buttons;
    for (Engine::Graphic* graphic : VisibleGraphics()) {
        if (auto* text = dynamic_cast<Engine::Text*>(graphic); text && !text->GetText().empty()) {
            snapshot.texts.push_back(Plain(text->GetText()));
        }
        const Engine::SceneObject& owner = graphic->Owner();
        // The button must sit on the graphic's own object. Duplicates are judged by object, not
        // caption: a button with two visible graphics is listed once, while two buttons that both
        // say "OK" are listed twice.
        if (owner.GetComponent<Engine::Button>() &&
            std::find(buttons.begin(), buttons.end(), &owner) == buttons.end()) {
            buttons.push_back(&owner);
            snapshot.buttons.push_back(Caption(owner));
        }
    }
    return snapshot;
}

std::optional<glm::vec2> FindTappable(std::string_view name) {
    const auto visible = VisibleGraphics();
    // Reversed, so that of several matches the topmost is chosen.
    for (auto it = visible.rbegin(); it != visible.rend(); ++it) {
        const Engine::SceneObject* widget = WidgetOf(**it);
        if (!widget) continue;
        // The name may be the control's or that of the graphic inside it, so naming a button's
        // label object also finds the button.
        const bool named = widget->Name() == name || (*it)->Owner().Name() == name;
        // Captions count for controls only; a plain text that takes raycasts is found by object
        // name, not by its words.
        const bool captioned =
            widget->GetComponent<Engine::Selectable>() && Caption(*widget) == name;
        if (!named && !captioned) continue;
        const auto* rect = dynamic_cast<const Engine::LayoutRect*>(&widget->GetTransform());
        // Aims at the middle of the whole widget rather than of the matched graphic, whose
        // rectangle serves only when the widget has no layout rectangle.
        return (rect ? *rect : (*it)->Rect()).WorldRect().Center();
    }
    return std::nullopt;
}

}  // namespace Launcher
