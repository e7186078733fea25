/*
 * Implements the two kinds of menu entry. A button runs its actions and may then ask the popups to
 * close through the message broker; a switch stores its state in itself or, with config data,
 * through the DebugConfigService that the locator makes on first use.
 */
#include "orvenna/base/debug-menu/DebugMenu.h"

#include "engine/core/Exception.h"
#include "engine/reactive/MessageBroker.h"
#include "orvenna/base/ServiceLocator.h"

namespace Orvenna::Base::DebugMenu {

namespace {
// Fetched at each call and not cached, so a switch uses the registry of the run it is called in.
DebugConfigService& Configs() {
    auto* service = Service::ServiceLocator::Get<DebugConfigService>();
    if (!service) throw Engine::InvalidOperationException("The debug switches are not available.");
    return *service;
}
}  // namespace

DebugMenu::Item::Item(std::string name, std::function<void()> action, bool autoClosed)
    : isAutoClosedOnCompleted(autoClosed), action_(std::move(action)), name_(std::move(name)) {}

DebugMenu::Item::Item(std::string name, EntryAction action, bool autoClosed)
    : isAutoClosedOnCompleted(autoClosed),
      entryAction_(std::move(action)),
      name_(std::move(name)) {}

// The state argument is ignored, as a button has none. The entry action receives the item itself,
// so a plain action or auto-close flag it changes already counts for this click.
void DebugMenu::Item::Activate(bool) {
    if (entryAction_) entryAction_(*this);
    if (action_) action_();
    if (isAutoClosedOnCompleted) Engine::MessageBroker::Default().Publish(PopupCloseMessage{});
}

DebugMenu::ToggleItem::ToggleItem(std::string name, std::optional<DebugConfigData> configData,
                                  EntryAction action)
    : name_(std::move(name)), action_(std::move(action)), configData_(std::move(configData)) {}

bool DebugMenu::ToggleItem::IsOn() const {
    return configData_ ? Configs().IsEnabled(*configData_) : isOn_;
}

void DebugMenu::ToggleItem::SetIsOn(bool isOn) {
    if (configData_) {
        Configs().SetEnabled(*configData_, isOn);
    } else {
        isOn_ = isOn;
    }
}

void DebugMenu::ToggleItem::Activate(bool isOn) {
    // Storing first means that the switch keeps its new state even if the action throws.
    SetIsOn(isOn);
    if (action_) action_(*this);
}

}  // namespace Orvenna::Base::DebugMenu
