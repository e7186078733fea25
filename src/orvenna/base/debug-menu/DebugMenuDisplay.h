#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/scene/Handle.h"
#include "orvenna/base/debug-menu/UIDebugBuilders.h"

namespace Engine {
struct Sprite;
}

namespace Orvenna::Base::DebugMenu {

class DebugMenuService;
class UIDebugFPS;
class UIDebugInputField;
class UIDebugPopup;

// The debug interface's resources: the engine's own text face, and no sprites (flat colours).
class DebugResourceLoader {
public:
    // The language tag that picks the engine's built-in face for debug texts.
    std::string GetDefaultFont() const { return "en"; }
    std::shared_ptr<const Engine::Sprite> GetDefaultBackgroundSprite() const { return nullptr; }
    std::shared_ptr<const Engine::Sprite> GetDefaultButtonSprite() const { return nullptr; }
};

// Builds what the debug menu shows, on the service's canvas; each operation does nothing outside
// debug builds.
class DebugMenuDisplay {
public:
    void ShowDebugMenu(DebugMenuService& service);
    void ShowDebugMessage(DebugMenuService& service, const std::string& title,
                          const std::string& message);
    // An input box for T: Submit hands the value to `onSubmit` (int, float, bool, or the trimmed
    // text for std::string; any other T gets nothing) and closes; Close runs `onCancel` and closes.
    template <class T>
    void ShowInputField(DebugMenuService& service, std::function<void(T)> onSubmit,
                        std::function<void()> onCancel = {}) {
        std::function<void(UIDebugInputField&)> submit;
        if (onSubmit) {
            submit = [onSubmit = std::move(onSubmit)](UIDebugInputField& field) {
                if constexpr (std::is_same_v<T, int>) onSubmit(field.IntValue());
                if constexpr (std::is_same_v<T, float>) onSubmit(field.FloatValue());
                if constexpr (std::is_same_v<T, bool>) onSubmit(field.BoolValue());
                if constexpr (std::is_same_v<T, std::string>) onSubmit(field.StringValue());
            };
        }
        OpenInputField(service, InputKindOf<T>(), std::move(submit), std::move(onCancel));
    }
    void ShowDebugFPS(DebugMenuService& service);
    void HideDebugFPS(DebugMenuService& service);
    void PrepareDisplay(DebugMenuService& service);
    bool CanShowDebugMenu(DebugMenuService& service) const;

    // The overlay shown now, or null.
    UIDebugFPS* DebugFPS() const { return uiDebugFPS_.Get(); }

private:
    void OpenInputField(DebugMenuService& service, InputKind kind,
                        std::function<void(UIDebugInputField&)> onSubmit,
                        std::function<void()> onCancel);
    // Under the canvas, sliding in.
    static void Present(DebugMenuService& service, UIDebugPopup& popup);

    Engine::Handle<UIDebugFPS> uiDebugFPS_;
};

}  // namespace Orvenna::Base::DebugMenu
