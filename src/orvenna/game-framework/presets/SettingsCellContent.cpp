/*
 * Connects a row's child dialog reports to the settings content and watches those dialogs for
 * closing. Both kinds of subscription are bound to the row's lifetime.
 */
#include "orvenna/game-framework/presets/SettingsCellContent.h"

#include "engine/reactive/Subscription.h"
#include "orvenna/game-framework/presets/UserSettingsContent.h"

namespace Orvenna::GameFramework::Presets {

void SettingsCellContent::OnImplemented(View::UI::TableViewCell& /*cell*/,
                                        UserSettingsContent& content) {
    onChildDialogShown_.AsObservable()
        .Subscribe([&content](View::UI::Dialog* dialog) { content.ChildDialogShown(dialog); })
        .AddTo(*this);
    onChildDialogClosed_.AsObservable()
        .Subscribe([&content](View::UI::Dialog* dialog) { content.ChildDialogClosed(dialog); })
        .AddTo(*this);
}

void SettingsCellContent::TrackClose(View::UI::Dialog& dialog, std::function<void()> onClose) {
    dialog.OnClosedAsObservable()
        .Subscribe([onClose](const Engine::Handle<View::UI::Dialog>&) { onClose(); })
        .AddTo(*this);
}

}  // namespace Orvenna::GameFramework::Presets
