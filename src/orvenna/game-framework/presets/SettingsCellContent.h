#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/async/Task.h"
#include "engine/reactive/Observable.h"
#include "engine/reactive/Subject.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "orvenna/game-framework/RequireService.h"
#include "orvenna/settings/SettingsKey.h"
#include "orvenna/view/ui/Dialog.h"
#include "orvenna/view/ui/DialogService.h"

namespace Orvenna::View::UI {
class TableViewCell;
}  // namespace Orvenna::View::UI

namespace Orvenna::GameFramework::Presets {

class UserSettingsContent;

// One row of the user settings dialog. A row knows its own setting: its entry key names the
// value it shows ("BGM", "Language", ...), and its settings key, when it has one, is where the
// value is stored. The creation hook runs for every copy of the row as it is made.
class SettingsCellContent : public Engine::Component {
public:
    virtual std::string EntryKey() const { return entryKey_; }
    virtual std::optional<Settings::SettingsKey> SettingKey() const { return settingKey_; }
    // A disabled row is never built.
    virtual bool IsEnabled() const { return isEnabled_; }

    // The dialogs this row opens, as they show and as they start to close.
    Engine::Observable<View::UI::Dialog*> OnChildDialogShownAsObservable() const {
        return onChildDialogShown_.AsObservable();
    }
    Engine::Observable<View::UI::Dialog*> OnChildDialogClosedAsObservable() const {
        return onChildDialogClosed_.AsObservable();
    }

    // Called on each copy placed in a table cell: from then on the content hears what this copy
    // reports, for as long as the copy lives.
    virtual void OnImplemented(View::UI::TableViewCell& cell, UserSettingsContent& content);

    void NotifyChildDialogClosed(View::UI::Dialog* dialog) { onChildDialogClosed_.OnNext(dialog); }

    void Awake() override { OnCreated(); }
    void Start() override { OnStarted(); }

protected:
    virtual void OnCreated() {}
    virtual void OnStarted() {}

    // Loads and shows a dialog of class T, without waiting, and reports it as this row's child
    // dialog; `onClosed` runs when it starts to close, for as long as this row lives. A dialog
    // that cannot be had (already open, not listed) is not shown.
    template <class T>
    void ShowDialog(std::function<void()> onClosed = {}) {
        ShowDialogAsync<T>(std::move(onClosed)).Forget();
    }

    std::string entryKey_;
    std::optional<Settings::SettingsKey> settingKey_;
    bool isEnabled_ = true;
    Engine::Subject<View::UI::Dialog*> onChildDialogShown_;
    Engine::Subject<View::UI::Dialog*> onChildDialogClosed_;

private:
    template <class T>
    Engine::Task<> ShowDialogAsync(std::function<void()> onClosed) {
        Engine::Handle<T> loaded =
            co_await RequireService<View::UI::DialogService>().template LoadDialogAsync<T>();
        T* dialog = loaded.Get();
        if (!dialog) co_return;
        Engine::Handle<SettingsCellContent> self(*this);
        TrackClose(*dialog, [self, onClosed, dialog] {
            if (onClosed) onClosed();
            if (SettingsCellContent* row = self.Get()) row->NotifyChildDialogClosed(dialog);
        });
        dialog->Show();
        onChildDialogShown_.OnNext(dialog);
    }
    void TrackClose(View::UI::Dialog& dialog, std::function<void()> onClose);
};

}  // namespace Orvenna::GameFramework::Presets
