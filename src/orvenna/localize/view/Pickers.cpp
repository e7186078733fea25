/*
 * Fills the language and country rows of the picker dialogs and carries a tap on a row back to the
 * services. On start a dialog takes its entries and the current choice from its service, then
 * becomes the table view's data source. The table view has each row bound to the entry at its
 * index, and the row's clicks are subscribed to at the same time. A tap ends in the dialog's
 * Select, which updates the remembered choice, recolours the rows in view and passes the value to
 * the service.
 */
#include "orvenna/localize/view/Pickers.h"

#include "engine/assets/ComponentRegistry.h"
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
#include "orvenna/view/ui/TableView.h"

namespace Orvenna::Localize::View {

using Base::Service::ServiceLocator;
using Orvenna::View::UI::ListenClick;
using Orvenna::View::UI::TableView;
using Orvenna::View::UI::TableViewCell;

namespace {

// Marks the rows whose entry is `chosen` and unmarks the others.
template <class Content, class Entry, class Key>
void Recolour(const std::vector<TableViewCell*>& cells, const Entry& chosen, Key key) {
    // Every row is visited, so the previously marked one is unmarked without anyone having to
    // remember which it was. Cells without a Content component are skipped.
    for (TableViewCell* cell : cells) {
        if (auto* content = cell->Owner().GetComponent<Content>()) {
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
    // The lambda reads langType_ when the click comes, not when it is subscribed, so it emits
    // whatever SetLangType stored last.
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
    // The parameter is moved from here, so the lines below must read localeCode_ instead.
    localeCode_ = std::move(localeCode);
    if (localeName)
        localeName->SetText(ServiceLocator::Get<LocaleService>()->GetLocaleName(localeCode_));
    // The flag's sprite is named after the code with "_m" appended: a code "US" would look up
    // "US_m". When the atlas has no such sprite, the icon keeps the one it has.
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
    // Must come before SetDataSource: GetNumberOfCells counts the vector filled here, and would
    // report zero rows while it is still empty.
    ReadEntries();
    if (tableView) tableView->SetDataSource(this);
    if (closeButton) ListenClick(*closeButton, [this] { Close(); }).AddTo(*this);
}

std::vector<TableViewCell*> PickerDialog::Cells() const {
    // Without a table view the list is empty, so Select still stores the choice and merely has no
    // rows to recolour.
    return tableView ? tableView->GetCells() : std::vector<TableViewCell*>{};
}

glm::vec2 PickerDialog::GetCellSize(TableView& table, int /*index*/) {
    TableViewCell* cellTemplate = table.CellTemplate();
    if (!cellTemplate) return {0, 0};
    // The cast gives null when the template's transform is not a LayoutRect; the size is then
    // zero, as it is without a template.
    auto* rect = dynamic_cast<Engine::LayoutRect*>(&cellTemplate->GetTransform());
    return rect ? rect->Rect().Size() : glm::vec2(0, 0);
}

void PickerDialog::Close() {
    Dialog::Close();
    onClose_.OnNext({});
}

void PickerDialog::DescribeFields(Engine::FieldVisitor& fields) {
    Dialog::DescribeFields(fields);
    fields.Field("tableView", tableView);
    fields.Field("closeButton", closeButton);
}

void LanguageDialog::ReadEntries() {
    auto* languages = ServiceLocator::Get<LanguageService>();
    // The dialog keeps its own vector, so a cell index keeps its meaning for as long as the dialog
    // is open.
    languages_ = languages->GetSupportedLanguages();
    selectedLanguage_ = languages->GetLanguage();
}

void LanguageDialog::ImplementCellContent(TableView& /*tableView*/, TableViewCell& cell) {
    auto* content = cell.Owner().GetComponent<LanguageCellContent>();
    // The negative test guards the cast to std::size_t below. With three languages, indices 0 to 2
    // are bound and any other leaves the cell untouched.
    if (!content || cell.Index() < 0 || cell.Index() >= static_cast<int>(languages_.size())) return;
    content->SetLangType(languages_[static_cast<std::size_t>(cell.Index())]);
    if (content->GetLangType() == selectedLanguage_) content->Select();
    content->OnButtonClickedAsObservable()
        .Subscribe([this](LanguageType type) { Select(type); })
        .AddTo(*content);
}

void LanguageDialog::Select(LanguageType langType) {
    // Stored first, because a row bound from now on compares itself with this value.
    selectedLanguage_ = langType;
    Recolour<LanguageCellContent>(Cells(), langType, &LanguageCellContent::GetLangType);
    // Comes last, so that anything reacting to the service's change finds the dialog already
    // showing the new choice.
    ServiceLocator::Get<LanguageService>()->SetLanguage(langType);
}

void LocaleDialog::ReadEntries() {
    auto* locales = ServiceLocator::Get<LocaleService>();
    localeCodes_ = locales->GetSupportedLocales();
    selectedLocaleCode_ = locales->GetLocale();
}

void LocaleDialog::ImplementCellContent(TableView& /*tableView*/, TableViewCell& cell) {
    auto* content = cell.Owner().GetComponent<LocaleCellContent>();
    if (!content || cell.Index() < 0 || cell.Index() >= static_cast<int>(localeCodes_.size()))
        return;
    // Needed before the comparison and before any click, since both go by the code stored in the
    // row.
    content->SetLocaleCode(localeCodes_[static_cast<std::size_t>(cell.Index())]);
    if (content->GetLocaleCode() == selectedLocaleCode_) content->Select();
    content->OnButtonClickedAsObservable()
        .Subscribe([this](const std::string& code) { Select(code); })
        .AddTo(*content);
}

void LocaleDialog::Select(const std::string& localeCode) {
    selectedLocaleCode_ = localeCode;
    // Rows are matched by the text of their code, so two rows with equal codes would both be
    // marked.
    Recolour<LocaleCellContent>(Cells(), localeCode, &LocaleCellContent::GetLocaleCode);
    ServiceLocator::Get<LocaleService>()->SetLocale(localeCode);
}

}  // namespace Orvenna::Localize::View

// PickerDialog itself is not registered: ReadEntries is pure virtual there, so only the dialogs
// derived from it can be created.
ENGINE_REGISTER_COMPONENT(Orvenna::Localize::View::LanguageCellContent);
ENGINE_REGISTER_COMPONENT(Orvenna::Localize::View::LocaleCellContent);
ENGINE_REGISTER_COMPONENT(Orvenna::Localize::View::LanguageDialog);
ENGINE_REGISTER_COMPONENT(Orvenna::Localize::View::LocaleDialog);
