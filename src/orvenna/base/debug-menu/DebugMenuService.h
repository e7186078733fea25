#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Canvas.h"
#include "orvenna/base/Service.h"
#include "orvenna/base/debug-menu/DebugInput.h"
#include "orvenna/base/debug-menu/DebugMenu.h"
#include "orvenna/base/debug-menu/DebugMenuDisplay.h"

namespace Orvenna::Base::DebugMenu {

// The debug interface of the whole application: the pages, kept sorted by name, with the menu's
// own page "Debug" (the switches of the frame-rate overlay and of the console); the two-finger
// double tap that opens the menu; the canvas every debug element is drawn on; the popups and the
// frame-rate overlay. Outside debug builds it switches its own object off at creation, keeps no
// page and shows nothing.
class DebugMenuService : public Service::SceneObjectService<DebugMenuService> {
public:
    static constexpr std::string_view kDefaultMenuName = "Debug";
    static constexpr std::string_view DefaultMessage = "Debug Message";
    static constexpr int DefaultSortingOrder = 10000;

    // Registers a page (debug builds only). Pages sort stably by name in the root collation of
    // the text library (case and accents second), so equal names keep their order of addition.
    void AddDebugMenu(DebugMenu menu);
    // Removes every page of exactly that name (debug builds only).
    void DeleteDebugMenu(std::string_view menuName);
    // The entries of the page at that position, the page's own list; null at or past the page
    // count. A negative position is an ArgumentOutOfRangeException.
    std::vector<std::shared_ptr<DebugMenu::IItem>>* GetDebugMenuItems(int menuIndex);
    std::vector<std::string> GetDebugMenuNames() const;

    // Run when the service is created. In debug builds: registers the "Debug" page, and one frame
    // later applies the stored states of its two switches; otherwise switches the service's
    // object off. Nothing the second time.
    void Initialize();

    // Each opens a further popup over those open (debug builds only).
    void ShowDebugMenu();
    void ShowDebugMessage(const std::string& message);
    void ShowDebugMessage(const std::string& title, const std::string& message);
    // An input box whose Submit hands the typed value to `onSubmit` and closes.
    void ShowInputField(std::function<void(int)> onSubmit);
    template <class T>
    void ShowInputField(std::function<void(T)> onSubmit) {
        display_.ShowInputField<T>(*this, std::move(onSubmit));
    }

    // At most one overlay: a second Show keeps it, Hide then Show makes a new one.
    void ShowDebugFPS();
    void HideDebugFPS();
    // The console hooks of the "Debug" page: remembered, without anything to show.
    void ShowDebugConsole();
    void HideDebugConsole();
    bool IsDebugFPSShown() const { return display_.DebugFPS() != nullptr; }
    bool IsDebugConsoleShown() const { return consoleShown_; }

    // Canvas requests, applied by the next ApplyCanvasSettings; a request made before the canvas
    // exists wins over its defaults (overlay, order DefaultSortingOrder).
    void SetRenderModeToScreenSpaceOverlay();
    // Without a camera, the main camera at the time of the call (see MainCamera).
    void SetRenderModeToScreenSpaceCamera(Engine::Camera* camera = nullptr);
    void SetSortingOrder(int order);
    // Builds the canvas when there is none (or it was destroyed), applies pending requests, and
    // lays out what is pending, so that the canvas is current before anything is placed on it.
    void ApplyCanvasSettings();

    // The debug root canvas, or null until the first display builds it.
    Engine::Canvas* DebugMenuCanvas() const { return debugMenuCanvas_.Get(); }
    // Puts `target` under `parent` (the service's own object when null), taking the parent's
    // layer and keeping its local pose.
    void AddToHierarchy(Engine::SceneObject& target, Engine::SceneObject* parent = nullptr);
    bool IsEnabledDebugMenu() const;

    DebugResourceLoader& GetDebugResourceLoader() { return resourceLoader_; }
    DebugInput& GetDebugInput() { return input_; }
    DebugMenuDisplay& GetDebugMenuDisplay() { return display_; }

    void Awake() override { Initialize(); }
    // Runs the gesture detector (debug builds).
    void Update() override;

private:
    void ApplyDefaultSwitches();

    Engine::Handle<Engine::Canvas> debugMenuCanvas_;
    DebugResourceLoader resourceLoader_;
    DebugInput input_;
    DebugMenuDisplay display_;
    bool initialized_ = false;
    std::vector<std::shared_ptr<DebugMenu>> menus_;
    Engine::RenderMode currentRenderMode_ = Engine::RenderMode::ScreenSpaceOverlay;
    Engine::Handle<Engine::Camera> currentCamera_;
    int currentSortingOrder_ = DefaultSortingOrder;
    bool canvasRenderModeDirty_ = false;
    bool canvasOrderDirty_ = false;
    bool consoleShown_ = false;
};

// The tag that marks the scene's main camera.
inline constexpr std::string_view kMainCameraTag = "MainCamera";
// The main camera: the first enabled camera, in order of enabling, whose object is tagged
// kMainCameraTag, else the first enabled base camera; null when no camera is enabled.
Engine::Camera* MainCamera();

// Whether `a` sorts before `b` in the page selector.
bool PageNameLess(const std::string& a, const std::string& b);

}  // namespace Orvenna::Base::DebugMenu
