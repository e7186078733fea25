#pragma once

#include <glm/vec2.hpp>

namespace Orvenna::View::UI {

class TableView;
class TableViewCell;

// What a table view shows. The count and the sizes are asked for again on every refresh and
// every offset lookup, the sizes of every row before the one sought: both must be cheap and keep
// their answers until the next ReloadData.
class ITableViewDataSource {
public:
    virtual ~ITableViewDataSource() = default;
    virtual int GetNumberOfCells(TableView& tableView) = 0;
    // Width and height in canvas units; only the one along the list places rows.
    virtual glm::vec2 GetCellSize(TableView& tableView, int index) = 0;
    // Fills a new cell object, its Index set, before it is put in the list and activated.
    virtual void ImplementCellContent(TableView& tableView, TableViewCell& cell) = 0;
};

}  // namespace Orvenna::View::UI
