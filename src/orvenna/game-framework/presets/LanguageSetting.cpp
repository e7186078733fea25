/*
 * Keeps the language row's label current and reloads the texts after the picker closes. A click
 * goes through the base class, which reports it, and then opens the dialog; its close callback
 * starts UpdateLanguageAsync, which ends by publishing LanguageChanged.
 */
#include "orvenna/game-framework/presets/LanguageSetting.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/reactive/MessageBroker.h"
#include "engine/ui/Text.h"
#include "orvenna/game-framework/RequireService.h"
#include "orvenna/game-framework/presets/LanguageChanged.h"
#include "orvenna/localize/LanguageService.h"
#include "orvenna/localize/LocalizationService.h"
#include "orvenna/localize/view/Pickers.h"

ENGINE_REGISTER_COMPONENT(Orvenna::GameFramework::Presets::LanguageSetting);

namespace Orvenna::GameFramework::Presets {

void LanguageSetting::OnCreated() {
    // Subscribes the button; without it OnClicked would not run.
    SettingsButtonContent::OnCreated();
    ShowCurrentLanguage();
}

void LanguageSetting::ShowCurrentLanguage() {
    auto& languages = RequireService<Localize::LanguageService>();
    if (Engine::Text* text = currentLanguage_.Get())
        text->SetText(languages.GetLanguageName(languages.GetLanguage()));
}

void LanguageSetting::OnClicked() {
    SettingsButtonContent::OnClicked();
    // The callback holds a handle instead of this, so a row that no longer exists is passed over.
    Engine::Handle<LanguageSetting> self(*this);
    ShowDialog<Localize::View::LanguageDialog>([self] {
        if (LanguageSetting* row = self.Get()) row->UpdateLanguageAsync().Forget();
    });
}

Engine::Task<> LanguageSetting::UpdateLanguageAsync() {
    ShowCurrentLanguage();
    const auto language = RequireService<Localize::LanguageService>().GetLanguage();
    co_await RequireService<Localize::LocalizationService>().Initialize(language);
    // Published only after the reload has finished, so that listeners measuring captions find the
    // new texts.
    Engine::MessageBroker::Default().Publish(LanguageChanged{});
}

void LanguageSetting::DescribeFields(Engine::FieldVisitor& fields) {
    SettingsButtonContent::DescribeFields(fields);
    fields.Field("currentLanguage", currentLanguage_);
}

}  // namespace Orvenna::GameFramework::Presets
