/*
 * Shows the current country's flag and refreshes it when the country picker closes. The row is
 * drawn once on creation and again from the dialog's close callback, both times through
 * ShowCurrentLocale, which reads the locale afresh.
 */
#include "orvenna/game-framework/presets/LocaleSetting.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/UiImage.h"
#include "orvenna/game-framework/RequireService.h"
#include "orvenna/localize/LocaleService.h"
#include "orvenna/localize/view/Pickers.h"

ENGINE_REGISTER_COMPONENT(Orvenna::GameFramework::Presets::LocaleSetting);

namespace Orvenna::GameFramework::Presets {

void LocaleSetting::OnCreated() {
    SettingsButtonContent::OnCreated();
    ShowCurrentLocale();
}

void LocaleSetting::ShowCurrentLocale() {
    Engine::UiImage* image = currentLocale_.Get();
    if (!image) return;
    // Stays null when no atlas is assigned; setting a null override then leaves the image with its
    // own sprite.
    std::shared_ptr<const Engine::Sprite> flag;
    if (localeList_.HasAddress()) {
        const std::string code = RequireService<Localize::LocaleService>().GetLocale();
        // A locale code of "JP" looks up the sprite "JP_m".
        flag = localeList_.Get().GetSprite(code + LocaleSpriteSuffix);
    }
    image->SetOverrideSprite(std::move(flag));
}

void LocaleSetting::OnClicked() {
    // The click is reported before the dialog is requested.
    SettingsButtonContent::OnClicked();
    Engine::Handle<LocaleSetting> self(*this);
    ShowDialog<Localize::View::LocaleDialog>([self] {
        if (LocaleSetting* row = self.Get()) row->ShowCurrentLocale();
    });
}

void LocaleSetting::DescribeFields(Engine::FieldVisitor& fields) {
    SettingsButtonContent::DescribeFields(fields);
    fields.Field("currentLocale", currentLocale_);
    fields.Field("localeList", localeList_);
}

}  // namespace Orvenna::GameFramework::Presets
