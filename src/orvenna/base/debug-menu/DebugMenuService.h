#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "orvenna/base/Service.h"
#include "orvenna/base/debug-menu/DebugMenu.h"

namespace Orvenna::Base::DebugMenu {

// The debug menu's pages, kept sorted by name, and the menu's own page "Debug" with the switches
// of the frame-rate overlay and of the console. Outside debug builds it keeps no page.
class DebugMenuService : public Service::SceneObjectService<DebugMenuService> {
public:
    static constexpr std::string_view kDefaultMenuName = "Debug";

    // Registers a page (debug builds only). Pages sort stably by name in the root collation of
    // the text library (case and accents second), so equal names keep their order of addition.
    void AddDebugMenu(DebugMenu menu);
    // Removes every page of exactly that name (debug builds only).
    void DeleteDebugMenu(std::string_view menuName);
    // The entries of the page at that position, the page's own list; null at or past the page
    // count. A negative position is an ArgumentOutOfRangeException.
    std::vector<std::shared_ptr<DebugMenu::IItem>>* GetDebugMenuItems(int menuIndex);
    std::vector<std::string> GetDebugMenuNames() const;

    // In debug builds: registers the "Debug" page, and one frame later applies the stored states
    // of its two switches. Nothing the second time.
    void Initialize();

    virtual void ShowDebugFPS() { fpsShown_ = true; }
    virtual void HideDebugFPS() { fpsShown_ = false; }
    virtual void ShowDebugConsole() { consoleShown_ = true; }
    virtual void HideDebugConsole() { consoleShown_ = false; }
    // What the frame-rate overlay and the console are told to do.
    bool IsDebugFPSShown() const { return fpsShown_; }
    bool IsDebugConsoleShown() const { return consoleShown_; }

    // The canvas the debug menu draws on, once its view has made one; null before and after.
    Engine::SceneObject* DebugMenuCanvas() const { return debugMenuCanvas_.Get(); }
    void SetDebugMenuCanvas(Engine::SceneObject* canvas) {
        debugMenuCanvas_ = canvas ? Engine::Handle<Engine::SceneObject>(*canvas)
                                  : Engine::Handle<Engine::SceneObject>();
    }

    // The menu's message box: shows `message` (with bold and colour tags) under `title`.
    virtual void ShowDebugMessage(std::string message, std::string title = "Message");
    const std::string& LastDebugMessage() const { return lastMessage_; }
    // The menu's text input box; `onSubmit` receives the text once the tester submits it.
    virtual void ShowDebugInputBox(std::string title, std::function<void(std::string)> onSubmit);
    bool IsDebugInputBoxShown() const { return static_cast<bool>(onSubmit_); }
    // Submits the open input box, which closes; nothing when none is open.
    void SubmitDebugInput(const std::string& text);

private:
    void ApplyDefaultSwitches();

    std::vector<std::shared_ptr<DebugMenu>> menus_;
    bool initialized_ = false;
    bool fpsShown_ = false;
    bool consoleShown_ = false;
    std::string lastMessage_;
    Engine::Handle<Engine::SceneObject> debugMenuCanvas_;
    std::function<void(std::string)> onSubmit_;
};

// Whether `a` sorts before `b` in the page selector.
bool PageNameLess(const std::string& a, const std::string& b);

}  // namespace Orvenna::Base::DebugMenu
