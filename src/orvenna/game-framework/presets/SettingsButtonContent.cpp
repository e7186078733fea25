/*
 * Turns button clicks into a virtual OnClicked call, whose base version publishes the entry key
 * that OnImplemented passes on to the settings content. Subclasses that override OnCreated or
 * OnClicked must call the base version to keep this chain whole.
 */
#include "orvenna/game-framework/presets/SettingsButtonContent.h"

#include "engine/reactive/Subscription.h"
#include "engine/ui/Button.h"
#include "orvenna/game-framework/presets/UserSettingsContent.h"

namespace Orvenna::GameFramework::Presets {

void SettingsButtonContent::OnCreated() {
    if (Engine::Button* button = button_.Get())
        listener_ = button->OnClick().Subscribe([this] { OnClicked(); });
}

void SettingsButtonContent::OnDestroy() {
    // The handler captures this, so it has to be removed before the row goes away.
    if (Engine::Button* button = button_.Get()) button->OnClick().Unsubscribe(listener_);
}

void SettingsButtonContent::OnImplemented(View::UI::TableViewCell& cell,
                                          UserSettingsContent& content) {
    SettingsCellContent::OnImplemented(cell, content);
    onClicked_.AsObservable()
        .Subscribe([&content](const std::string& key) { content.Clicked(key); })
        .AddTo(*this);
}

void SettingsButtonContent::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("button", button_);
}

}  // namespace Orvenna::GameFramework::Presets
