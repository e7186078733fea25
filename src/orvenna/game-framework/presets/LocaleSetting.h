#pragma once

#include "engine/assets/AssetReference.h"
#include "engine/ui/SpriteAtlas.h"
#include "orvenna/game-framework/presets/SettingsButtonContent.h"

namespace Engine {
class UiImage;
}

namespace Orvenna::GameFramework::Presets {

// Shows the flag of the current country and opens the country picker; once the picker closes,
// the flag is shown again. A country the atlas has no flag for shows the image's own sprite.
class LocaleSetting : public SettingsButtonContent {
public:
    // Appended to the country code to name its flag in the atlas.
    static constexpr const char* LocaleSpriteSuffix = "_m";

    LocaleSetting() { entryKey_ = "Locale"; }

    Engine::UiImage* CurrentLocale() const { return currentLocale_.Get(); }
    void DescribeFields(Engine::FieldVisitor& fields) override;

protected:
    void OnCreated() override;
    void OnClicked() override;

private:
    void ShowCurrentLocale();

    Engine::Handle<Engine::UiImage> currentLocale_;
    Engine::AssetReference<Engine::SpriteAtlas> localeList_;
};

}  // namespace Orvenna::GameFramework::Presets
