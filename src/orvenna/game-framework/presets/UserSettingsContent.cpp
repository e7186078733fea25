/*
 * Builds the list of setting rows and serves it to a table view as its data source. Start turns
 * the enabled templates and the extra rows into prototypes, settles their layout, hides them and
 * only then connects the table. The table's calls afterwards use the index into that same
 * prototype list for the count, the sizes and the cell contents, so its order is the display
 * order.
 */
#include "orvenna/game-framework/presets/UserSettingsContent.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/LayoutSystem.h"
#include "orvenna/game-framework/UserSettingsDialogSettings.h"
#include "orvenna/view/ui/TableView.h"
#include "orvenna/view/ui/TableViewCell.h"

ENGINE_REGISTER_COMPONENT(Orvenna::GameFramework::Presets::UserSettingsContent);

namespace Orvenna::GameFramework::Presets {

namespace {

Engine::LayoutRect* RectOf(Engine::Component& component) {
    return dynamic_cast<Engine::LayoutRect*>(&component.Owner().GetTransform());
}

}  // namespace

void UserSettingsContent::AddSetting(SettingsCellContent& row) {
    if (!started_) additionals_.emplace_back(row);
}

std::vector<SettingsCellContent*> UserSettingsContent::Prototypes() const {
    std::vector<SettingsCellContent*> rows;
    rows.reserve(prototypes_.size());
    for (const auto& prototype : prototypes_) rows.push_back(prototype.Get());
    return rows;
}

void UserSettingsContent::Start() {
    // Set before the rows are built, so AddSetting is closed from here on even when there is no
    // table.
    started_ = true;
    BuildPrototypes();
    View::UI::TableView* table = tableView_.Get();
    if (!table) return;
    // The heights are settled while the prototypes are still active, because GetCellSize reads
    // them from the prototypes' rects after they have been hidden.
    if (Engine::LayoutRect* rect = RectOf(*table)) {
        Engine::LayoutSystem::Current().MarkForRebuild(*rect);
        Engine::LayoutSystem::Current().RebuildPending();
    }
    for (const auto& prototype : prototypes_) {
        if (prototype) prototype->Owner().SetActive(false);
    }
    // Comes last, since from here on the table may ask for counts, sizes and contents.
    table->SetDataSource(this);
}

void UserSettingsContent::BuildPrototypes() {
    const auto enabled = UserSettingsDialogSettings::EnabledUserSettingsTypes();
    View::UI::TableView* table = tableView_.Get();
    // Without a row list the extra rows are left out as well, and the table has no cells.
    if (!enabled || !table) return;
    for (const auto& handle : cellContentTemplates_) {
        SettingsCellContent* row = handle.Get();
        if (!row || !row->IsEnabled()) continue;
        const std::string key = row->EntryKey();
        // A row with an empty key cannot be switched off by the list; it is always built as long
        // as it is enabled itself.
        if (!key.empty() && std::ranges::find(*enabled, key) == enabled->end()) continue;
        Engine::SceneObject& copy =
            Engine::Instantiate(row->Owner(), &table->Owner().GetTransform());
        copy.SetActive(true);
        prototypes_.emplace_back(*copy.GetComponent<SettingsCellContent>());
    }
    if (!additionals_.empty()) {
        // Extra rows stand just above the last row (the footer); with no row built they come
        // alone.
        const auto at = prototypes_.empty() ? prototypes_.end() : prototypes_.end() - 1;
        // With built rows A, B and Footer and extra rows X and Y, the order becomes A, B, X, Y,
        // Footer.
        prototypes_.insert(at, additionals_.begin(), additionals_.end());
    }
}

int UserSettingsContent::GetNumberOfCells(View::UI::TableView& /*tableView*/) {
    return static_cast<int>(prototypes_.size());
}

// The width comes from the body, so all rows are equally wide; only the height is the row's own. A
// missing body or prototype counts as 0, while an index outside the list throws.
glm::vec2 UserSettingsContent::GetCellSize(View::UI::TableView& /*tableView*/, int index) {
    SettingsCellContent* prototype = prototypes_.at(static_cast<std::size_t>(index)).Get();
    Engine::LayoutRect* rect = prototype ? RectOf(*prototype) : nullptr;
    Engine::LayoutRect* body = body_.Get();
    return {body ? body->Rect().width : 0, rect ? rect->Rect().height : 0};
}

void UserSettingsContent::ImplementCellContent(View::UI::TableView& /*tableView*/,
                                               View::UI::TableViewCell& cell) {
    SettingsCellContent* prototype = prototypes_.at(static_cast<std::size_t>(cell.Index())).Get();
    if (!prototype) return;
    Engine::SceneObject& copy =
        Engine::Instantiate(prototype->Owner(), &cell.Owner().GetTransform());
    // The prototype was hidden in Start, so its copy has to be switched on.
    copy.SetActive(true);
    copy.GetComponent<SettingsCellContent>()->OnImplemented(cell, *this);
}

void UserSettingsContent::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("tableView", tableView_);
    fields.Field("body", body_);
    fields.Field("cellContentTemplates", cellContentTemplates_);
}

}  // namespace Orvenna::GameFramework::Presets
