/*
 * Opens the debug menu, message boxes, input boxes and the frame-rate overlay through one
 * sequence: check that the build allows it, bring the canvas up to date, build the content under
 * it. The popups go through BuildPopup and Present, while the overlay is built straight on the
 * canvas and remembered in uiDebugFPS_, the one piece of state kept here. PrepareDisplay has to
 * run before DebugMenuCanvas is read, because the canvas is null until ApplyCanvasSettings has
 * built it.
 */
#include "orvenna/base/debug-menu/DebugMenuDisplay.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "orvenna/base/debug-menu/DebugMenuService.h"
#include "orvenna/base/debug-menu/UIDebugFPS.h"
#include "orvenna/base/debug-menu/UIDebugMenu.h"
#include "orvenna/base/debug-menu/UIDebugPopup.h"

namespace Orvenna::Base::DebugMenu {

namespace {

template <class T, class Builder>
UIDebugPopup& BuildPopup(DebugMenuService& service, std::unique_ptr<Builder> content) {
    UIDebugPopupBuilder<T> builder(std::move(content));
    return builder.Build(service.DebugMenuCanvas());
}

}  // namespace

void DebugMenuDisplay::Present(DebugMenuService& service, UIDebugPopup& popup) {
    service.AddToHierarchy(popup.Owner(), &service.DebugMenuCanvas()->Owner());
    popup.DoAnimation(false);
}

void DebugMenuDisplay::ShowDebugMenu(DebugMenuService& service) {
    if (!CanShowDebugMenu(service)) return;
    PrepareDisplay(service);
    Present(service, BuildPopup<UIDebugMenu>(service, std::make_unique<UIDebugMenuBuilder>()));
}

void DebugMenuDisplay::ShowDebugMessage(DebugMenuService& service, const std::string& title,
                                        const std::string& message) {
    if (!CanShowDebugMenu(service)) return;
    PrepareDisplay(service);
    Present(service, BuildPopup<UIDebugMessageBox>(
                         service, std::make_unique<UIDebugMessageBoxBuilder>(title, message)));
}

void DebugMenuDisplay::OpenInputField(DebugMenuService& service, InputKind kind,
                                      std::function<void(UIDebugInputField&)> onSubmit,
                                      std::function<void()> onCancel) {
    if (!CanShowDebugMenu(service)) return;
    PrepareDisplay(service);
    UIDebugPopup& popup = BuildPopup<UIDebugInputFieldBox>(
        service, std::make_unique<UIDebugInputFieldBoxBuilderBase>(kind));
    // The cast holds because BuildPopup was given UIDebugInputFieldBox as the content type just
    // above.
    auto& box = static_cast<UIDebugInputFieldBox&>(*popup.Content);
    // The callbacks outlive this call, so they hold handles and test them at click time instead of
    // keeping references.
    Engine::Handle<UIDebugPopup> self(&popup);
    Engine::Handle<UIDebugInputField> field(box.InputField);
    box.SubmitButton->RegisterClickCallback([self, field, onSubmit = std::move(onSubmit)] {
        if (onSubmit && field.Get()) onSubmit(*field.Get());
        // Looked up after onSubmit has run, since that callback may itself have destroyed the
        // popup.
        if (UIDebugPopup* p = self.Get()) p->Close();
    });
    box.CloseButton->RegisterClickCallback([self, onCancel = std::move(onCancel)] {
        if (onCancel) onCancel();
        if (UIDebugPopup* p = self.Get()) p->Close();
    });
    Present(service, popup);
}

void DebugMenuDisplay::ShowDebugFPS(DebugMenuService& service) {
    if (!CanShowDebugMenu(service) || uiDebugFPS_.Get()) return;
    PrepareDisplay(service);
    uiDebugFPS_ = Engine::Handle<UIDebugFPS>(&UIDebugFPSBuilder().Build(service.DebugMenuCanvas()));
}

void DebugMenuDisplay::HideDebugFPS(DebugMenuService&) {
    if (UIDebugFPS* fps = uiDebugFPS_.Get()) {
        // Off at once, gone at the frame's end.
        fps->Owner().SetActive(false);
        Engine::SceneObject::Destroy(fps->Owner());
    }
    // Cleared without waiting for the destruction, so a ShowDebugFPS in the same frame finds no
    // overlay and builds a new one.
    uiDebugFPS_ = nullptr;
}

void DebugMenuDisplay::PrepareDisplay(DebugMenuService& service) {
    service.ApplyCanvasSettings();
}

bool DebugMenuDisplay::CanShowDebugMenu(DebugMenuService& service) const {
    return service.IsEnabledDebugMenu();
}

}  // namespace Orvenna::Base::DebugMenu
