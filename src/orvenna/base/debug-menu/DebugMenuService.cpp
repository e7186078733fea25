/*
 * Holds the state behind the debug interface and leaves the building of popups to display_, which
 * calls back for the canvas. Control enters from three sides: Initialize registers the default
 * page and a frame later replays its switches, Update feeds touches to the gesture detector, and
 * callers use the Show methods. The canvas setters just store a value and raise a dirty flag;
 * ApplyCanvasSettings, which display_ runs before it builds anything, carries them to the canvas.
 * Pages live in menus_, whose sorted order gives the index shared by GetDebugMenuNames and
 * GetDebugMenuItems.
 */
#include "orvenna/base/debug-menu/DebugMenuService.h"

#include <unicode/coll.h>

#include <algorithm>

#include "engine/async/Task.h"
#include "engine/async/Tasks.h"
#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutSystem.h"
#include "orvenna/base/Debug.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/base/debug-menu/UIDebugBuilders.h"

namespace Orvenna::Base::DebugMenu {

// The collator is made on the first call and kept for the run; if that fails, or a comparison
// fails, plain byte order decides. The two orders differ: the root collation puts "apple" before
// "Zebra", while byte order puts "Zebra" first because 'Z' is 0x5A and 'a' is 0x61. Equal names
// give false both ways round, as std::stable_sort requires.
bool PageNameLess(const std::string& a, const std::string& b) {
    static const std::unique_ptr<icu::Collator> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> made(
            icu::Collator::createInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    if (!collator) return a < b;
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = collator->compareUTF8(a, b, status);
    if (U_FAILURE(status)) return a < b;
    return result == UCOL_LESS;
}

void DebugMenuService::AddDebugMenu(DebugMenu menu) {
    if (!Debug::isDebugBuild()) return;
    // Each page has its own shared_ptr, so growing and sorting menus_ moves pointers, not pages. A
    // list obtained from GetDebugMenuItems therefore stays in place until its page is deleted,
    // though the page's index may shift.
    menus_.push_back(std::make_shared<DebugMenu>(std::move(menu)));
    std::stable_sort(menus_.begin(), menus_.end(),
                     [](const auto& a, const auto& b) { return PageNameLess(a->name, b->name); });
}

void DebugMenuService::DeleteDebugMenu(std::string_view menuName) {
    if (!Debug::isDebugBuild()) return;
    std::erase_if(menus_, [&](const auto& menu) { return menu->name == menuName; });
}

std::vector<std::shared_ptr<DebugMenu::IItem>>* DebugMenuService::GetDebugMenuItems(int menuIndex) {
    // The sign is tested before the cast, which would turn -1 into a huge index and so into a null
    // result. With two pages, 0 and 1 give a list, 2 gives null and -1 throws.
    if (menuIndex < 0) throw Engine::ArgumentOutOfRangeException("menuIndex must not be negative.");
    if (static_cast<std::size_t>(menuIndex) >= menus_.size()) return nullptr;
    return &menus_[static_cast<std::size_t>(menuIndex)]->items;
}

std::vector<std::string> DebugMenuService::GetDebugMenuNames() const {
    std::vector<std::string> names;
    names.reserve(menus_.size());
    for (const auto& menu : menus_) names.push_back(menu->name);
    return names;
}

void DebugMenuService::Initialize() {
    if (initialized_) return;
    // Set before the build check, so a repeated call returns early in either kind of build.
    initialized_ = true;
    if (!Debug::isDebugBuild()) {
        Owner().SetActive(false);
        return;
    }
    using Toggle = DebugMenu::ToggleItem;
    auto fps = std::make_shared<Toggle>(
        "Show FPS", DebugConfigData("show_fps", true, true),
        // A callback, not a coroutine.
        // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
        [this](DebugMenu::IItem& item) {
            if (static_cast<Toggle&>(item).IsOn())
                ShowDebugFPS();
            else
                HideDebugFPS();
        });
    auto console = std::make_shared<Toggle>(
        "Show DebugConsole", DebugConfigData("show_console", false, true),
        // A callback, not a coroutine.
        // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
        [this](DebugMenu::IItem& item) {
            if (static_cast<Toggle&>(item).IsOn())
                ShowDebugConsole();
            else
                HideDebugConsole();
        });
    AddDebugMenu(DebugMenu(std::string(kDefaultMenuName), {fps, console}));
    // The handle and token are parameters, not captures: a coroutine copies its parameters into
    // its frame, whereas this temporary lambda is gone once the statement ends. The handle is
    // tested after the wait because the service may have been destroyed meanwhile.
    [](Engine::Handle<DebugMenuService> self, Engine::CancellationToken token) -> Engine::Task<> {
        co_await Engine::Tasks::NextFrame(Engine::Phase::Update, token);
        if (auto* service = self.Get()) service->ApplyDefaultSwitches();
    }(Engine::Handle<DebugMenuService>(this), DestroyToken())
                                                                                      .Forget();
}

void DebugMenuService::ApplyDefaultSwitches() {
    auto& configs = *Service::ServiceLocator::Get<DebugConfigService>();
    // The key and defaults must match those given to the toggles in Initialize, or the startup
    // state and the switch would disagree. An off state needs no call, as nothing is shown yet.
    if (configs.IsEnabled(DebugConfigData("show_fps", true, true))) ShowDebugFPS();
    if (configs.IsEnabled(DebugConfigData("show_console", false, true))) ShowDebugConsole();
}

void DebugMenuService::Update() {
    if (!IsEnabledDebugMenu()) return;
    input_.Step(Engine::Input::Current().TouchCount(),
                Engine::Runtime::Current().GetTime().DeltaTime(), [] {
                    if (auto* service = Service::ServiceLocator::Get<DebugMenuService>())
                        service->ShowDebugMenu();
                });
}

bool DebugMenuService::IsEnabledDebugMenu() const {
    return Debug::isDebugBuild();
}

void DebugMenuService::ShowDebugMenu() {
    display_.ShowDebugMenu(*this);
}

void DebugMenuService::ShowDebugMessage(const std::string& message) {
    display_.ShowDebugMessage(*this, std::string(DefaultMessage), message);
}

void DebugMenuService::ShowDebugMessage(const std::string& title, const std::string& message) {
    display_.ShowDebugMessage(*this, title, message);
}

void DebugMenuService::ShowInputField(std::function<void(int)> onSubmit) {
    display_.ShowInputField<int>(*this, std::move(onSubmit));
}

void DebugMenuService::ShowDebugFPS() {
    display_.ShowDebugFPS(*this);
}

void DebugMenuService::HideDebugFPS() {
    display_.HideDebugFPS(*this);
}

namespace {

// Yields to the next frame's update phase, then ends: the console has nothing to show.
Engine::Task<> ConsoleStep(Engine::CancellationToken token) {
    co_await Engine::Tasks::NextFrame(Engine::Phase::Update, token);
}

}  // namespace

void DebugMenuService::ShowDebugConsole() {
    consoleShown_ = true;
    ConsoleStep(DestroyToken()).Forget();
}

void DebugMenuService::HideDebugConsole() {
    consoleShown_ = false;
    ConsoleStep(DestroyToken()).Forget();
}

void DebugMenuService::SetRenderModeToScreenSpaceOverlay() {
    currentRenderMode_ = Engine::RenderMode::ScreenSpaceOverlay;
    currentCamera_ = nullptr;
    canvasRenderModeDirty_ = true;
}

// The tag is searched through the whole list before the render type counts, so a tagged camera in
// second place still wins over an untagged base camera in first place.
Engine::Camera* MainCamera() {
    const auto& cameras = Engine::RenderWorld::Current().Cameras();
    for (Engine::Camera* camera : cameras) {
        if (camera->Owner().CompareTag(kMainCameraTag)) return camera;
    }
    for (Engine::Camera* camera : cameras) {
        if (camera->RenderType() == Engine::CameraRenderType::Base) return camera;
    }
    return nullptr;
}

void DebugMenuService::SetRenderModeToScreenSpaceCamera(Engine::Camera* camera) {
    currentRenderMode_ = Engine::RenderMode::ScreenSpaceCamera;
    // The main camera is resolved here, not when the setting is applied, so a later change of main
    // camera is not followed.
    currentCamera_ = Engine::Handle<Engine::Camera>(camera ? camera : MainCamera());
    canvasRenderModeDirty_ = true;
}

void DebugMenuService::SetSortingOrder(int order) {
    currentSortingOrder_ = order;
    canvasOrderDirty_ = true;
}

void DebugMenuService::ApplyCanvasSettings() {
    if (!debugMenuCanvas_.Get()) {
        UIDebugMenuRootCanvas& root = UIDebugMenuRootCanvasBuilder().Build(nullptr);
        debugMenuCanvas_ = Engine::Handle<Engine::Canvas>(root.Canvas());
        // A lowered flag means no request is waiting, so the default is requested and the blocks
        // below apply it to the new canvas. SetSortingOrder(50) before the first display leaves
        // its flag raised, so 50 is applied and not 10000. Settings already applied to a destroyed
        // canvas have lowered their flags, so its replacement starts from the defaults.
        if (!canvasRenderModeDirty_) SetRenderModeToScreenSpaceOverlay();
        if (!canvasOrderDirty_) SetSortingOrder(DefaultSortingOrder);
    }
    Engine::Canvas& canvas = *debugMenuCanvas_.Get();
    if (canvasRenderModeDirty_) {
        canvasRenderModeDirty_ = false;
        canvas.renderMode = currentRenderMode_;
        canvas.worldCamera = currentCamera_;
        canvas.SetDirty();
    }
    if (canvasOrderDirty_) {
        canvasOrderDirty_ = false;
        canvas.SetSortingOrder(currentSortingOrder_);
    }
    Engine::LayoutSystem::Current().RebuildPending();
}

void DebugMenuService::AddToHierarchy(Engine::SceneObject& target, Engine::SceneObject* parent) {
    Engine::SceneObject& to = parent ? *parent : Owner();
    target.SetLayer(to.Layer());
    target.GetTransform().SetParent(&to.GetTransform(), false);
}

}  // namespace Orvenna::Base::DebugMenu
