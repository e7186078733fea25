#pragma once

#include <string>
#include <vector>

#include "engine/reactive/Observable.h"
#include "engine/reactive/Subject.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "orvenna/game-framework/presets/SettingsCellContent.h"
#include "orvenna/view/ui/ITableViewDataSource.h"

namespace Engine {
class LayoutRect;
}

namespace Orvenna::View::UI {
class TableView;
}

namespace Orvenna::GameFramework::Presets {

// The rows of the settings dialog. At start it builds one inactive prototype per row template
// (in template order) that the title enables, plus the rows added before, just above the last
// one; the table view then gets a fresh copy of a prototype for each cell it makes. A title
// without a usable row list gets an empty table.
class UserSettingsContent : public Engine::Component, public View::UI::ITableViewDataSource {
public:
    // Must come before the content starts; later rows are ignored. Not owned: the row's object
    // must live as long as the dialog.
    void AddSetting(SettingsCellContent& row);

    Engine::Observable<std::string> OnToggledAsObservable() const {
        return onToggled_.AsObservable();
    }
    Engine::Observable<std::string> OnClickedAsObservable() const {
        return onClicked_.AsObservable();
    }
    Engine::Observable<View::UI::Dialog*> OnChildDialogShownAsObservable() const {
        return onChildDialogShown_.AsObservable();
    }
    Engine::Observable<View::UI::Dialog*> OnChildDialogClosedAsObservable() const {
        return onChildDialogClosed_.AsObservable();
    }
    // What the rows' copies report.
    void Toggled(const std::string& key) { onToggled_.OnNext(key); }
    void Clicked(const std::string& key) { onClicked_.OnNext(key); }
    void ChildDialogShown(View::UI::Dialog* dialog) { onChildDialogShown_.OnNext(dialog); }
    void ChildDialogClosed(View::UI::Dialog* dialog) { onChildDialogClosed_.OnNext(dialog); }

    // The prototypes in display order.
    std::vector<SettingsCellContent*> Prototypes() const;

    int GetNumberOfCells(View::UI::TableView& tableView) override;
    glm::vec2 GetCellSize(View::UI::TableView& tableView, int index) override;
    void ImplementCellContent(View::UI::TableView& tableView,
                              View::UI::TableViewCell& cell) override;

    void Start() override;
    void DescribeFields(Engine::FieldVisitor& fields) override;

private:
    void BuildPrototypes();

    Engine::Handle<View::UI::TableView> tableView_;
    Engine::Handle<Engine::LayoutRect> body_;
    std::vector<Engine::Handle<SettingsCellContent>> cellContentTemplates_;
    std::vector<Engine::Handle<SettingsCellContent>> prototypes_;
    std::vector<Engine::Handle<SettingsCellContent>> additionals_;
    Engine::Subject<std::string> onToggled_, onClicked_;
    Engine::Subject<View::UI::Dialog*> onChildDialogShown_, onChildDialogClosed_;
    bool started_ = false;
};

}  // namespace Orvenna::GameFramework::Presets
