#pragma once

#include <string>
#include <vector>

#include "engine/assets/AssetReference.h"
#include "engine/core/Color.h"
#include "engine/reactive/Subject.h"
#include "engine/reactive/Unit.h"
#include "engine/ui/SpriteAtlas.h"
#include "orvenna/localize/LanguageType.h"
#include "orvenna/view/ui/Dialog.h"
#include "orvenna/view/ui/ITableViewDataSource.h"

namespace Engine {
class Button;
class Text;
class Transform;
class UiImage;
}  // namespace Engine

namespace Orvenna::View::UI {
class TableView;
class TableViewCell;
}  // namespace Orvenna::View::UI

namespace Orvenna::Localize::View {

// A language row: its own name, coloured while it is the chosen one.
class LanguageCellContent : public Engine::Component {
public:
    void SetLangType(LanguageType langType);
    LanguageType GetLangType() const { return langType_; }
    void Select();
    void UnSelect();
    Engine::Observable<LanguageType> OnButtonClickedAsObservable() const {
        return onButtonClicked_.AsObservable();
    }
    Engine::Text* Label() const { return text.Get(); }
    void DescribeFields(Engine::FieldVisitor& fields) override;

protected:
    void Start() override;
    Engine::Handle<Engine::Text> text;
    Engine::Handle<Engine::Button> button;
    Engine::Color normalColor{0.09f, 0.13f, 0.35f, 1};
    Engine::Color selectedColor{0.08f, 0.6f, 0.26f, 1};

private:
    LanguageType langType_ = LanguageType::ENGLISH;
    Engine::Subject<LanguageType> onButtonClicked_;
};

// A country row: its English name and its flag from the locale atlas.
class LocaleCellContent : public Engine::Component {
public:
    void SetLocaleCode(std::string localeCode);
    const std::string& GetLocaleCode() const { return localeCode_; }
    void Select();
    void UnSelect();
    Engine::Observable<std::string> OnButtonClickedAsObservable() const {
        return onButtonClicked_.AsObservable();
    }
    Engine::Text* Label() const { return localeName.Get(); }
    Engine::UiImage* Icon() const { return icon.Get(); }
    void DescribeFields(Engine::FieldVisitor& fields) override;

protected:
    void Start() override;
    Engine::Handle<Engine::Text> localeName;
    Engine::Handle<Engine::Button> button;
    Engine::Handle<Engine::UiImage> icon;
    Engine::AssetReference<Engine::SpriteAtlas> spriteAtlas;
    Engine::Color normalColor{0.09f, 0.13f, 0.35f, 1};
    Engine::Color selectedColor{0.08f, 0.6f, 0.26f, 1};

private:
    std::string localeCode_;
    Engine::Subject<std::string> onButtonClicked_;
};

// The rows of a picker, fed to its table view, which makes only the rows in view (and again as
// they scroll in). A tap marks its row; rows made later are marked from the dialog's choice.
// A row's click subscription ends with the row, which the table view drops as it leaves view.
class PickerDialog : public Orvenna::View::UI::Dialog,
                     public Orvenna::View::UI::ITableViewDataSource {
public:
    // Closes, then emits on OnClose.
    void Close() override;
    Engine::Observable<Engine::Unit> OnCloseAsObservable() const { return onClose_.AsObservable(); }
    // The size of the table view's cell template, the same for every row.
    glm::vec2 GetCellSize(Orvenna::View::UI::TableView& tableView, int index) override;
    Orvenna::View::UI::TableView* Table() const { return tableView.Get(); }
    // The rows in view.
    std::vector<Orvenna::View::UI::TableViewCell*> Cells() const;
    void DescribeFields(Engine::FieldVisitor& fields) override;

protected:
    void Start() override;
    // The entries are read here, before the table view asks for rows.
    virtual void ReadEntries() = 0;

    Engine::Handle<Orvenna::View::UI::TableView> tableView;
    Engine::Handle<Engine::Button> closeButton;

private:
    Engine::Subject<Engine::Unit> onClose_;
};

// The enabled languages by their own names. A tap marks the row and stores the language at once;
// the texts are reloaded by whoever opened the picker.
class LanguageDialog : public PickerDialog {
public:
    int GetNumberOfCells(Orvenna::View::UI::TableView&) override {
        return static_cast<int>(languages_.size());
    }
    void ImplementCellContent(Orvenna::View::UI::TableView& tableView,
                              Orvenna::View::UI::TableViewCell& cell) override;
    void Select(LanguageType langType);
    LanguageType SelectedLanguage() const { return selectedLanguage_; }

protected:
    void ReadEntries() override;

private:
    std::vector<LanguageType> languages_;
    LanguageType selectedLanguage_ = LanguageType::ENGLISH;
};

// Every country by English name with its flag. A tap marks the row and stores the country.
class LocaleDialog : public PickerDialog {
public:
    int GetNumberOfCells(Orvenna::View::UI::TableView&) override {
        return static_cast<int>(localeCodes_.size());
    }
    void ImplementCellContent(Orvenna::View::UI::TableView& tableView,
                              Orvenna::View::UI::TableViewCell& cell) override;
    void Select(const std::string& localeCode);
    const std::string& SelectedLocaleCode() const { return selectedLocaleCode_; }

protected:
    void ReadEntries() override;

private:
    std::vector<std::string> localeCodes_;
    std::string selectedLocaleCode_;
};

}  // namespace Orvenna::Localize::View
