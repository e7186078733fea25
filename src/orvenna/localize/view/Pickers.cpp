#include "orvenna/localize/view/Pickers.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/localize/LanguageService.h"
#include "orvenna/localize/LocaleService.h"
#include "orvenna/localize/LocalizedComponents.h"
#include "orvenna/view/ui/DialogSignals.h"

namespace Orvenna::Localize::View {

using Base::Service::ServiceLocator;
using Orvenna::View::UI::ListenClick;

namespace {

// Marks the rows whose entry is `chosen` and unmarks the others.
template <class Content, class Entry, class Key>
void Recolour(const std::vector<Engine::Handle<Engine::SceneObject>>& cells, const Entry& chosen,
              Key key) {
    for (const auto& cell : cells) {
        if (!cell) continue;
        if (auto* content = cell->GetComponent<Content>()) {
            if ((content->*key)() == chosen) {
                content->Select();
            } else {
                content->UnSelect();
            }
        }
    }
}

}  // namespace

void LanguageCellContent::Start() {
    if (button) ListenClick(*button, [this] { onButtonClicked_.OnNext(langType_); }).AddTo(*this);
}

void LanguageCellContent::SetLangType(LanguageType langType) {
    langType_ = langType;
    if (text) text->SetText(ServiceLocator::Get<LanguageService>()->GetLanguageName(langType));
}

void LanguageCellContent::Select() {
    if (text) text->SetColor(selectedColor);
}

void LanguageCellContent::UnSelect() {
    if (text) text->SetColor(normalColor);
}

void LanguageCellContent::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("text", text);
    fields.Field("button", button);
    fields.Field("normalColor", normalColor);
    fields.Field("selectedColor", selectedColor);
}

void LocaleCellContent::Start() {
    if (button) ListenClick(*button, [this] { onButtonClicked_.OnNext(localeCode_); }).AddTo(*this);
}

void LocaleCellContent::SetLocaleCode(std::string localeCode) {
    localeCode_ = std::move(localeCode);
    if (localeName)
        localeName->SetText(ServiceLocator::Get<LocaleService>()->GetLocaleName(localeCode_));
    if (icon && spriteAtlas.HasAddress()) {
        if (auto sprite = spriteAtlas.Get().GetSprite(localeCode_ + "_m"))
            icon->SetOverrideSprite(std::move(sprite));
    }
}

void LocaleCellContent::Select() {
    if (localeName) localeName->SetColor(selectedColor);
}

void LocaleCellContent::UnSelect() {
    if (localeName) localeName->SetColor(normalColor);
}

void LocaleCellContent::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("localeName", localeName);
    fields.Field("button", button);
    fields.Field("icon", icon);
    fields.Field("spriteAtlas", spriteAtlas);
    fields.Field("normalColor", normalColor);
    fields.Field("selectedColor", selectedColor);
}

void PickerDialog::Start() {
    Dialog::Start();
    ReadEntries();
    MakeCells();
    if (closeButton) ListenClick(*closeButton, [this] { Close(); }).AddTo(*this);
}

void PickerDialog::MakeCells() {
    if (!content || !cellTemplate) return;
    for (int index = 0; index < GetNumberOfCells(); ++index) {
        Engine::SceneObject& cell = Engine::Instantiate(*cellTemplate, content.Get());
        cell.SetActive(true);
        cells_.emplace_back(cell);
        ImplementCellContent(cell, index);
    }
}

glm::vec2 PickerDialog::GetCellSize() const {
    if (!cellTemplate) return {0, 0};
    auto* rect = dynamic_cast<Engine::LayoutRect*>(&cellTemplate->GetTransform());
    return rect ? rect->Rect().Size() : glm::vec2(0, 0);
}

void PickerDialog::Close() {
    Dialog::Close();
    onClose_.OnNext({});
}

void PickerDialog::DescribeFields(Engine::FieldVisitor& fields) {
    Dialog::DescribeFields(fields);
    fields.Field("content", content);
    fields.Field("cellTemplate", cellTemplate);
    fields.Field("closeButton", closeButton);
}

void LanguageDialog::ReadEntries() {
    auto* languages = ServiceLocator::Get<LanguageService>();
    languages_ = languages->GetSupportedLanguages();
    selectedLanguage_ = languages->GetLanguage();
}

void LanguageDialog::ImplementCellContent(Engine::SceneObject& cell, int index) {
    auto* content = cell.GetComponent<LanguageCellContent>();
    if (!content) return;
    content->SetLangType(languages_[static_cast<std::size_t>(index)]);
    if (content->GetLangType() == selectedLanguage_) content->Select();
    content->OnButtonClickedAsObservable()
        .Subscribe([this](LanguageType type) { Select(type); })
        .AddTo(*this);
}

void LanguageDialog::Select(LanguageType langType) {
    selectedLanguage_ = langType;
    Recolour<LanguageCellContent>(cells_, langType, &LanguageCellContent::GetLangType);
    ServiceLocator::Get<LanguageService>()->SetLanguage(langType);
}

void LocaleDialog::ReadEntries() {
    auto* locales = ServiceLocator::Get<LocaleService>();
    localeCodes_ = locales->GetSupportedLocales();
    selectedLocaleCode_ = locales->GetLocale();
}

void LocaleDialog::ImplementCellContent(Engine::SceneObject& cell, int index) {
    auto* content = cell.GetComponent<LocaleCellContent>();
    if (!content) return;
    content->SetLocaleCode(localeCodes_[static_cast<std::size_t>(index)]);
    if (content->GetLocaleCode() == selectedLocaleCode_) content->Select();
    content->OnButtonClickedAsObservable()
        .Subscribe([this](const std::string& code) { Select(code); })
        .AddTo(*this);
}

void LocaleDialog::Select(const std::string& localeCode) {
    selectedLocaleCode_ = localeCode;
    Recolour<LocaleCellContent>(cells_, localeCode, &LocaleCellContent::GetLocaleCode);
    ServiceLocator::Get<LocaleService>()->SetLocale(localeCode);
}

}  // namespace Orvenna::Localize::View

ENGINE_REGISTER_COMPONENT(Orvenna::Localize::View::LanguageCellContent);
ENGINE_REGISTER_COMPONENT(Orvenna::Localize::View::LocaleCellContent);
ENGINE_REGISTER_COMPONENT(Orvenna::Localize::View::LanguageDialog);
ENGINE_REGISTER_COMPONENT(Orvenna::Localize::View::LocaleDialog);
