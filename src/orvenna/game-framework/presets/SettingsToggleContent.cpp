/*
 * Links a toggle button to a row: OnCreated subscribes to its clicks and then sets the starting
 * state, and each flip runs OnToggled, which publishes the entry key for the content. Two helpers
 * derive the starting state from a stored bool or float.
 */
#include "orvenna/game-framework/presets/SettingsToggleContent.h"

#include "engine/reactive/Subscription.h"
#include "orvenna/game-framework/RequireService.h"
#include "orvenna/game-framework/presets/UserSettingsContent.h"
#include "orvenna/settings/SettingsService.h"
#include "orvenna/view/ui/ToggleButton.h"

namespace Orvenna::GameFramework::Presets {

void SettingsToggleContent::OnCreated() {
    if (View::UI::ToggleButton* button = button_.Get()) {
        // The toggle's own signal, not its stream: the toggle may not be awake yet.
        listener_ = button->OnClick().Subscribe([this](bool on) { OnToggled(on); });
    }
    SetDefault();
}

void SettingsToggleContent::OnDestroy() {
    // The handler captures this and must not outlive the row.
    if (View::UI::ToggleButton* button = button_.Get()) button->OnClick().Unsubscribe(listener_);
}

void SettingsToggleContent::SetIsOn(bool on) {
    if (View::UI::ToggleButton* button = button_.Get()) button->SetIsOn(on);
}

void SettingsToggleContent::SetDefaultAsBool() {
    const std::optional<Settings::SettingsKey> key = SettingKey();
    // A row without a settings key shows as on, and so does one whose key has no stored value.
    SetIsOn(!key || RequireService<Settings::SettingsService>().Get<bool>(*key, true));
}

void SettingsToggleContent::SetDefaultAsFloat(float defaultValue) {
    const std::optional<Settings::SettingsKey> key = SettingKey();
    // On means exactly equal to the default. With a default of 1.0, a stored 1.0 or no value at
    // all gives on, while 0.5 gives off.
    SetIsOn(!key || RequireService<Settings::SettingsService>().Get<float>(*key, defaultValue) ==
                        defaultValue);
}

void SettingsToggleContent::OnToggled(bool /*enabled*/) {
    // Only the entry key is sent, not the new state.
    onToggled_.OnNext(EntryKey());
}

void SettingsToggleContent::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("button", button_);
}

void SettingsToggleContent::OnImplemented(View::UI::TableViewCell& cell,
                                          UserSettingsContent& content) {
    SettingsCellContent::OnImplemented(cell, content);
    onToggled_.AsObservable()
        .Subscribe([&content](const std::string& key) { content.Toggled(key); })
        .AddTo(*this);
}

}  // namespace Orvenna::GameFramework::Presets
