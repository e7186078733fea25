#include "orvenna/base/debug-menu/DebugMenuService.h"

#include <unicode/coll.h>

#include <algorithm>

#include "engine/async/Task.h"
#include "engine/async/Tasks.h"
#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "orvenna/base/Debug.h"

namespace Orvenna::Base::DebugMenu {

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
    menus_.push_back(std::make_shared<DebugMenu>(std::move(menu)));
    std::stable_sort(menus_.begin(), menus_.end(),
                     [](const auto& a, const auto& b) { return PageNameLess(a->name, b->name); });
}

void DebugMenuService::DeleteDebugMenu(std::string_view menuName) {
    if (!Debug::isDebugBuild()) return;
    std::erase_if(menus_, [&](const auto& menu) { return menu->name == menuName; });
}

std::vector<std::shared_ptr<DebugMenu::IItem>>* DebugMenuService::GetDebugMenuItems(int menuIndex) {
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
    if (initialized_ || !Debug::isDebugBuild()) return;
    initialized_ = true;
    using Toggle = DebugMenu::ToggleItem;
    auto fps = std::make_shared<Toggle>("Show FPS", DebugConfigData("show_fps", true, true),
                                        [this](DebugMenu::IItem& item) {
                                            if (static_cast<Toggle&>(item).IsOn())
                                                ShowDebugFPS();
                                            else
                                                HideDebugFPS();
                                        });
    auto console =
        std::make_shared<Toggle>("Show DebugConsole", DebugConfigData("show_console", false, true),
                                 [this](DebugMenu::IItem& item) {
                                     if (static_cast<Toggle&>(item).IsOn())
                                         ShowDebugConsole();
                                     else
                                         HideDebugConsole();
                                 });
    AddDebugMenu(DebugMenu(std::string(kDefaultMenuName), {fps, console}));
    [](Engine::Handle<DebugMenuService> self, Engine::CancellationToken token) -> Engine::Task<> {
        co_await Engine::Tasks::NextFrame(Engine::Phase::Update, token);
        if (auto* service = self.Get()) service->ApplyDefaultSwitches();
    }(Engine::Handle<DebugMenuService>(this), DestroyToken())
                                                                                      .Forget();
}

void DebugMenuService::ApplyDefaultSwitches() {
    for (const auto& menu : menus_) {
        if (menu->name != kDefaultMenuName) continue;
        for (const auto& item : menu->items) {
            if (auto* toggle = dynamic_cast<DebugMenu::ToggleItem*>(item.get()))
                toggle->Activate(toggle->IsOn());
        }
        return;
    }
}

}  // namespace Orvenna::Base::DebugMenu

namespace Orvenna::Base::DebugMenu {

void DebugMenuService::ShowDebugMessage(std::string message, std::string title) {
    Engine::Log::Info("{}: {}", title, message);
    lastMessage_ = std::move(message);
}

void DebugMenuService::ShowDebugInputBox(std::string title,
                                         std::function<void(std::string)> onSubmit) {
    Engine::Log::Info("{}: waiting for input", title);
    onSubmit_ = std::move(onSubmit);
}

void DebugMenuService::SubmitDebugInput(const std::string& text) {
    auto submit = std::move(onSubmit_);
    onSubmit_ = nullptr;
    if (submit) submit(text);
}

}  // namespace Orvenna::Base::DebugMenu
