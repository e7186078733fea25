#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orvenna/base/debug-menu/DebugConfigData.h"

namespace Orvenna::Base::DebugMenu {

// Published on the run's message broker: every debug popup open now starts closing.
struct PopupCloseMessage {};

// One page of the debug menu: a name and its entries in display order.
class DebugMenu {
public:
    // An entry: a button or a switch. Its name labels the row and names the row's object.
    class IItem {
    public:
        using EntryAction = std::function<void(IItem&)>;
        virtual ~IItem() = default;
        virtual const EntryAction& Action() const = 0;
        virtual void SetAction(EntryAction action) = 0;
        virtual const std::string& Name() const = 0;
        virtual void SetName(std::string name) = 0;
        // What using the row does (a click, or the switch's new state).
        virtual void Activate(bool isOn) = 0;
    };

    // A button: on a click, the entry action, then the plain action, then, when auto-closing,
    // one PopupCloseMessage. An action that throws ends the click there.
    class Item final : public IItem {
    public:
        Item(std::string name, std::function<void()> action, bool isAutoClosedOnCompleted = false);
        Item(std::string name, EntryAction action, bool isAutoClosedOnCompleted = false);

        const EntryAction& Action() const override { return entryAction_; }
        void SetAction(EntryAction action) override { entryAction_ = std::move(action); }
        const std::string& Name() const override { return name_; }
        void SetName(std::string name) override { name_ = std::move(name); }
        const std::function<void()>& action() const { return action_; }
        void set_action(std::function<void()> action) { action_ = std::move(action); }
        bool isAutoClosedOnCompleted = false;

        void Activate(bool isOn) override;
        void Click() { Activate(false); }

    private:
        EntryAction entryAction_;
        std::function<void()> action_;
        std::string name_;
    };

    // A switch, kept in its config data when it has one (and then maybe across runs), else in
    // the entry itself. A change stores the new state first, then runs the action.
    class ToggleItem final : public IItem {
    public:
        ToggleItem(std::string name, std::optional<DebugConfigData> configData, EntryAction action);

        const std::string& Name() const override { return name_; }
        void SetName(std::string name) override { name_ = std::move(name); }
        const EntryAction& Action() const override { return action_; }
        void SetAction(EntryAction action) override { action_ = std::move(action); }
        const std::optional<DebugConfigData>& GetDebugConfigData() const { return configData_; }

        // With config data, through the run's DebugConfigService at each call.
        bool IsOn() const;
        void SetIsOn(bool isOn);

        void Activate(bool isOn) override;

    private:
        bool isOn_ = false;
        std::string name_;
        EntryAction action_;
        std::optional<DebugConfigData> configData_;
    };

    DebugMenu(std::string name, std::vector<std::shared_ptr<IItem>> items)
        : name(std::move(name)), items(std::move(items)) {}

    std::string name;
    std::vector<std::shared_ptr<IItem>> items;
};

}  // namespace Orvenna::Base::DebugMenu
