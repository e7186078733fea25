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

namespace Engine {
class Button;
class Text;
class Transform;
class UiImage;
}  // namespace Engine

namespace Orvenna::Localize::View {

// What a list of rows asks of its owner: how many rows, how large, and what each shows.
class ITableViewDataSource {
public:
    virtual ~ITableViewDataSource() = default;
    virtual int GetNumberOfCells() const = 0;
    // The size of the cell template's rectangle, the same for every row.
    virtual glm::vec2 GetCellSize() const = 0;
    // Fills the row made for `index`.
    virtual void ImplementCellContent(Engine::SceneObject& cell, int index) = 0;
};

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

// The rows of a picker: one copy of the cell template per entry under `content`, made when the
// dialog starts.
class PickerDialog : public Orvenna::View::UI::Dialog, public ITableViewDataSource {
public:
    // Closes, then emits on OnClose.
    void Close() override;
    Engine::Observable<Engine::Unit> OnCloseAsObservable() const { return onClose_.AsObservable(); }
    glm::vec2 GetCellSize() const override;
    const std::vector<Engine::Handle<Engine::SceneObject>>& Cells() const { return cells_; }
    void DescribeFields(Engine::FieldVisitor& fields) override;

protected:
    void Start() override;
    // The entries are read here, before the rows are made.
    virtual void ReadEntries() = 0;
    void MakeCells();

    Engine::Handle<Engine::Transform> content;
    Engine::Handle<Engine::SceneObject> cellTemplate;
    Engine::Handle<Engine::Button> closeButton;
    std::vector<Engine::Handle<Engine::SceneObject>> cells_;

private:
    Engine::Subject<Engine::Unit> onClose_;
};

// The enabled languages by their own names. A tap marks the row and stores the language at once;
// the texts are reloaded by whoever opened the picker.
class LanguageDialog : public PickerDialog {
public:
    int GetNumberOfCells() const override { return static_cast<int>(languages_.size()); }
    void ImplementCellContent(Engine::SceneObject& cell, int index) override;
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
    int GetNumberOfCells() const override { return static_cast<int>(localeCodes_.size()); }
    void ImplementCellContent(Engine::SceneObject& cell, int index) override;
    void Select(const std::string& localeCode);
    const std::string& SelectedLocaleCode() const { return selectedLocaleCode_; }

protected:
    void ReadEntries() override;

private:
    std::vector<std::string> localeCodes_;
    std::string selectedLocaleCode_;
};

}  // namespace Orvenna::Localize::View
