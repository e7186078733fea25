#pragma once

#include <functional>

#include "engine/scene/Handle.h"
#include "orvenna/game-framework/RequireService.h"
#include "orvenna/game-framework/presets/SettingsCellContent.h"
#include "orvenna/view/ui/Dialog.h"
#include "orvenna/view/ui/DialogService.h"

namespace Engine {
class Button;
}

namespace Orvenna::GameFramework::Presets {

// A row that acts on a click of its button.
class SettingsButtonContent : public SettingsCellContent {
public:
    Engine::Button* Button() const { return button_.Get(); }
    // The entry key on every click, before the row acts.
    Engine::Observable<std::string> OnClickedAsObservable() const {
        return onClicked_.AsObservable();
    }

    void OnImplemented(View::UI::TableViewCell& cell, UserSettingsContent& content) override;
    void OnDestroy() override;
    void DescribeFields(Engine::FieldVisitor& fields) override;

protected:
    void OnCreated() override;
    virtual void OnClicked() { onClicked_.OnNext(EntryKey()); }

    // Loads and shows a dialog of class T, without waiting; `onClosed` runs when it starts to
    // close. A dialog that cannot be had (already open, not listed) is not shown.
    template <class T>
    void ShowDialog(std::function<void()> onClosed = {}) {
        ShowDialogAsync<T>(std::move(onClosed)).Forget();
    }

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

    Engine::Handle<Engine::Button> button_;
    Engine::Subject<std::string> onClicked_;
    int listener_ = 0;
};

}  // namespace Orvenna::GameFramework::Presets
