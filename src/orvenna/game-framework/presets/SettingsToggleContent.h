#pragma once

#include "engine/scene/Handle.h"
#include "orvenna/game-framework/presets/SettingsCellContent.h"
#include "orvenna/view/ui/ToggleButton.h"

namespace Orvenna::GameFramework::Presets {

// A row with an on/off switch. When made it listens to every switch of its toggle and then sets
// the toggle from the stored value; a toggle whose template starts in the other state therefore
// reports one switch, to the stored state, while the row is made.
class SettingsToggleContent : public SettingsCellContent {
public:
    View::UI::ToggleButton* Button() const { return button_.Get(); }
    void SetButton(View::UI::ToggleButton* button) { button_ = button; }
    // The entry key on every switch, after the row has acted on it.
    Engine::Observable<std::string> OnToggledAsObservable() const {
        return onToggled_.AsObservable();
    }

    void OnImplemented(View::UI::TableViewCell& cell, UserSettingsContent& content) override;
    void OnDestroy() override;
    void DescribeFields(Engine::FieldVisitor& fields) override;

protected:
    void OnCreated() override;
    virtual void SetDefault() { SetDefaultAsBool(); }
    // On without a settings key; else the stored bool, true when absent.
    virtual void SetDefaultAsBool();
    // On without a settings key; else on exactly when the stored float equals defaultValue.
    virtual void SetDefaultAsFloat(float defaultValue);
    // Reports the entry key; rows call it first and then act.
    virtual void OnToggled(bool enabled);
    void SetIsOn(bool on);

private:
    Engine::Handle<View::UI::ToggleButton> button_;
    Engine::Subject<std::string> onToggled_;
    int listener_ = 0;
};

}  // namespace Orvenna::GameFramework::Presets
