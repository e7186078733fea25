#pragma once

#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/WidgetFixture.h"
#include "orvenna/view/ui/TableView.h"

namespace Testing {

// Rows of one size; remembers which indexes it filled and in which order.
class Rows : public Orvenna::View::UI::ITableViewDataSource {
public:
    int count = 100;
    glm::vec2 size{500, 100};
    std::vector<int> filled;
    bool labels = false;

    int GetNumberOfCells(Orvenna::View::UI::TableView&) override { return count; }
    glm::vec2 GetCellSize(Orvenna::View::UI::TableView&, int) override { return size; }
    void ImplementCellContent(Orvenna::View::UI::TableView&,
                              Orvenna::View::UI::TableViewCell& cell) override {
        filled.push_back(cell.Index());
        if (auto* text = cell.Owner().GetComponentInChildren<Engine::Text>(true))
            text->SetText("Row " + std::to_string(cell.Index()));
    }
};

// A 500 x 500 table view at (290, 710) of the screen whose scroll view is on the same object,
// with an inactive cell template (an image, and a text when asked for) under it.
class TableViewFixture : public WidgetFixture {
protected:
    explicit TableViewFixture(bool withLabels = false) {
        Engine::SceneObject& table = Box("Table", 290, 710, 500, 500);
        table.AddComponent<Engine::UiImage>();
        table.AddComponent<Engine::RectMask2D>();
        scroll = &table.AddComponent<Orvenna::View::UI::SingleTouchScrollRect>();
        scroll->inertia = false;
        scroll->movementType = Engine::ScrollRect::MovementType::Clamped;
        Engine::SceneObject& list = Box("Content", 0, 0, 500, 0, &table);
        content = &dynamic_cast<Engine::LayoutRect&>(list.GetTransform());
        scroll->content = Engine::Handle<Engine::LayoutRect>(*content);
        Engine::SceneObject& cellObject = Box("Cell", 0, 0, 500, 100, &table);
        cellObject.AddComponent<Engine::UiImage>().raycastTarget = false;
        if (withLabels) {
            Engine::SceneObject& label = Box("Label", 10, 10, 300, 80, &cellObject);
            label.AddComponent<Engine::Text>().raycastTarget = false;
        }
        auto& cell = cellObject.AddComponent<Orvenna::View::UI::TableViewCell>();
        cellObject.SetActive(false);
        view = &table.AddComponent<Orvenna::View::UI::TableView>();
        view->SetScrollRect(scroll);
        view->SetCellTemplate(&cell);
    }

    std::vector<int> Indexes() const {
        std::vector<int> indexes;
        for (auto* cell : view->GetCells()) indexes.push_back(cell->Index());
        return indexes;
    }
    // Live cell objects under the content, active or not.
    int CellObjects() const { return static_cast<int>(content->Owner().Children().size()); }

    Orvenna::View::UI::SingleTouchScrollRect* scroll = nullptr;
    Orvenna::View::UI::TableView* view = nullptr;
    Engine::LayoutRect* content = nullptr;
};

}  // namespace Testing
