#pragma once

#include "engine/scene/Component.h"

namespace Orvenna::View::UI {

// Marks a cell of a table view and carries the index of the row it shows.
class TableViewCell : public Engine::Component {
public:
    static constexpr int InvalidIndex = -1;

    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }

private:
    int index_ = InvalidIndex;
};

}  // namespace Orvenna::View::UI
