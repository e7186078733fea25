#pragma once

#include "engine/scene/Handle.h"
#include "orvenna/game-framework/presets/UserSettingsContent.h"
#include "orvenna/view/ui/Dialog.h"

namespace Engine {
class Button;
}

namespace Orvenna::GameFramework::Presets {

class DialogBodyFitter;

// The user's settings: a scrolling list of rows (switches, pickers, the footer). Its streams
// pass on what the rows report.
class UserSettingsDialog : public View::UI::Dialog {
public:
    // The row kinds; a row's entry key is the kind's name.
    enum class Type { BGM, SE, Vibrate, PushNotifications, Language, Locale, AdFree, Footer };

    // Before the dialog starts.
    void AddSetting(SettingsCellContent& row) { content_->AddSetting(row); }
    Engine::Observable<std::string> OnToggledAsObservable() const {
        return content_->OnToggledAsObservable();
    }
    Engine::Observable<std::string> OnClickedAsObservable() const {
        return content_->OnClickedAsObservable();
    }
    Engine::Observable<View::UI::Dialog*> OnChildDialogShownAsObservable() const {
        return content_->OnChildDialogShownAsObservable();
    }
    Engine::Observable<View::UI::Dialog*> OnChildDialogClosedAsObservable() const {
        return content_->OnChildDialogClosedAsObservable();
    }
    UserSettingsContent* Content() const { return content_.Get(); }

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void DescribeFields(Engine::FieldVisitor& fields) override;

private:
    Engine::Handle<Engine::Button> closeButton_;
    Engine::Handle<UserSettingsContent> content_;
    Engine::Handle<DialogBodyFitter> bodyFitter_;
    int closeListener_ = 0;
    int fitFrames_ = 0;
};

}  // namespace Orvenna::GameFramework::Presets
