#include "platform/AdPlaceholders.h"

#include "engine/scene/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace Platform {

namespace {
constexpr int kSortingOrder = 32000;  // above the game's and the dialogs' canvases
constexpr float kBannerHeight = 160;
const Engine::Color kBannerColor{0.16f, 0.16f, 0.2f, 1};
const Engine::Color kPanelColor{0.05f, 0.05f, 0.08f, 0.96f};
const Engine::Color kMarkColor{1, 0.82f, 0.2f, 1};

// Dereferences without a check, so the object must have been created with a LayoutRect, as the
// CreateWith calls here do.
Engine::LayoutRect& RectOf(Engine::SceneObject& object) {
    return *object.GetComponent<Engine::LayoutRect>();
}

Engine::Text& Label(Engine::SceneObject& parent, const std::string& name, const std::string& text,
                    float size, Engine::Color color) {
    auto& object =
        Engine::SceneObject::CreateWith<Engine::LayoutRect>(name, &parent.GetTransform());
    RectOf(object).Stretch();
    auto& label = object.AddComponent<Engine::Text>();
    // The label is stretched over its parent, so it stays out of hit testing and a touch goes to
    // the graphic behind it.
    label.raycastTarget = false;
    label.SetColor(color);
    label.SetFontSize(size);
    label.SetAlignment(Engine::TextAnchor::MiddleCenter);
    label.SetText(text);
    return label;
}
}  // namespace

Engine::SceneObject& AdPlaceholders::Canvas() {
    if (Engine::SceneObject* existing = canvas_.Get()) return *existing;
    auto& object = Engine::SceneObject::CreateWith<Engine::LayoutRect>("AdPlaceholders");
    auto& canvas = object.AddComponent<Engine::Canvas>();
    canvas.sortingOrder = kSortingOrder;
    object.AddComponent<Engine::CanvasScaler>().uiScaleMode =
        Engine::ScaleMode::ScaleWithScreenSize;
    object.AddComponent<Engine::GraphicRaycaster>();
    // The children go with the canvas, so a banner or an open panel also outlives a scene change.
    Engine::Runtime::Current().Scenes().MakePersistent(object);
    canvas_ = object;
    return object;
}

void AdPlaceholders::ShowBanner(const std::string& unit) {
    if (Engine::SceneObject* banner = banner_.Get()) {
        banner->SetActive(true);
        return;
    }
    auto& banner =
        Engine::SceneObject::CreateWith<Engine::LayoutRect>("AdBanner", &Canvas().GetTransform());
    auto& rect = RectOf(banner);
    // Anchored to both bottom corners, so a width delta of 0 means the full canvas width. The
    // anchors share the same height, so the delta of 160 is the strip's real height.
    rect.SetAnchors({0, 0}, {1, 0});
    rect.SetPivot({0.5f, 0});
    rect.SetAnchoredPosition({0, 0});
    rect.SetSizeDelta({0, kBannerHeight});
    banner.AddComponent<Engine::UiImage>().SetColor(kBannerColor);
    Label(banner, "Mark", "TEST AD \xC2\xB7 banner placeholder (" + unit + ")", 40, kMarkColor);
    banner_ = banner;
}

void AdPlaceholders::HideBanner() {
    if (Engine::SceneObject* banner = banner_.Get()) banner->SetActive(false);
}

bool AdPlaceholders::IsBannerShown() const {
    const Engine::SceneObject* banner = banner_.Get();
    return banner && banner->ActiveSelf();
}

Engine::SceneObject& AdPlaceholders::Panel(const std::string& name, const std::string& caption,
                                           std::function<void()> closed) {
    auto& panel =
        Engine::SceneObject::CreateWith<Engine::LayoutRect>(name, &Canvas().GetTransform());
    RectOf(panel).Stretch();
    panel.AddComponent<Engine::UiImage>().SetColor(kPanelColor);  // takes every touch below
    Label(panel, "Mark", caption, 52, kMarkColor);
    auto& close =
        Engine::SceneObject::CreateWith<Engine::LayoutRect>("Close", &panel.GetTransform());
    auto& closeRect = RectOf(close);
    // Both anchors meet at the middle of the bottom edge, so the size delta is the button's real
    // size, with its lower edge 220 above the panel's.
    closeRect.SetAnchors({0.5f, 0}, {0.5f, 0});
    closeRect.SetPivot({0.5f, 0});
    closeRect.SetAnchoredPosition({0, 220});
    closeRect.SetSizeDelta({420, 140});
    close.AddComponent<Engine::UiImage>().SetColor(kMarkColor);
    auto& button = close.AddComponent<Engine::Button>();
    Label(close, "Label", "Close", 56, kPanelColor);
    const int id = button.OnClick().Subscribe(std::move(closed));
    (void)id;
    return panel;
}

void AdPlaceholders::ShowFullScreen(const std::string& caption, std::function<void()> closed) {
    // A panel still up is closed first, which runs its callback before the new one is stored, so
    // no showing loses its close report.
    CloseFullScreen();
    fullScreenClosed_ = std::move(closed);
    fullScreen_ = Panel("AdFullScreen", caption, [this] { CloseFullScreen(); });
}

void AdPlaceholders::CloseFullScreen() {
    if (Engine::SceneObject* panel = fullScreen_.Get()) Engine::SceneObject::Destroy(*panel);
    fullScreen_ = {};
    // The callback is moved out before it runs, so one that opens another panel does not have its
    // new state wiped afterwards. The member is emptied by hand because a moved-from std::function
    // has no specified content.
    auto closed = std::move(fullScreenClosed_);
    fullScreenClosed_ = nullptr;
    if (closed) closed();
}

bool AdPlaceholders::IsFullScreenShown() const {
    return fullScreen_.Get() != nullptr;
}

void AdPlaceholders::ShowDiagnostics(const std::string& text) {
    // No callback is owed for this screen, so an old one is simply replaced.
    if (Engine::SceneObject* old = diagnostics_.Get()) Engine::SceneObject::Destroy(*old);
    diagnostics_ =
        Panel("AdDiagnostics", "Ad SDK diagnostics (desktop placeholder)\n\n" + text, [this] {
            if (Engine::SceneObject* panel = diagnostics_.Get()) {
                Engine::SceneObject::Destroy(*panel);
            }
            diagnostics_ = {};
        });
}

bool AdPlaceholders::IsDiagnosticsShown() const {
    return diagnostics_.Get() != nullptr;
}

}  // namespace Platform
