#pragma once

#include "engine/scene/Handle.h"
#include "orvenna/game-framework/presets/SettingsCellContent.h"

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

private:
    Engine::Handle<Engine::Button> button_;
    Engine::Subject<std::string> onClicked_;
    int listener_ = 0;
};

}  // namespace Orvenna::GameFramework::Presets
