#pragma once

#include "orvenna/game-framework/presets/SettingsButtonContent.h"

namespace Engine {
class Text;
}

namespace Orvenna::GameFramework::Presets {

// Shows the current language by its own name and opens the language picker. Once the picker
// closes, chosen or not, the texts are loaded again and LanguageChanged is published.
class LanguageSetting : public SettingsButtonContent {
public:
    LanguageSetting() { entryKey_ = "Language"; }

    Engine::Text* CurrentLanguage() const { return currentLanguage_.Get(); }
    void DescribeFields(Engine::FieldVisitor& fields) override;

protected:
    void OnCreated() override;
    void OnClicked() override;

private:
    void ShowCurrentLanguage();
    Engine::Task<> UpdateLanguageAsync();

    Engine::Handle<Engine::Text> currentLanguage_;
};

}  // namespace Orvenna::GameFramework::Presets
