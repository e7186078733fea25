#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/reactive/Observable.h"
#include "engine/reactive/Subject.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "orvenna/view/ui/ITableViewDataSource.h"
#include "orvenna/view/ui/SingleTouchScrollRect.h"
#include "orvenna/view/ui/TableViewCell.h"

namespace Orvenna::View::UI {

// Padding inside the content, in canvas units.
struct RectOffset : Engine::FieldList {
    int left = 0, right = 0, top = 0, bottom = 0;
    void DescribeFields(Engine::FieldVisitor& fields) override;
};

// A virtualised scrolling list: only the rows inside its own rectangle exist, as copies of the
// cell template placed one after another in the scroll view's content and filled by the data
// source. Rows that leave the window are destroyed, or, with useCache, deactivated and kept for
// their index (each index is then made and filled once for the table view's lifetime).
//
// Offsets are distances along the list from the content's start edge, positive whatever the
// direction. Refreshes follow every change of the scroll position; each walks the sizes from row
// 0, so it costs time in proportion to the number of rows.
class TableView : public Engine::Component {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Direction direction = Direction::TopToBottom;
    RectOffset contentPadding;
    bool useCache = false;

    TableViewCell* CellTemplate() const { return cellTemplate_.Get(); }
    SingleTouchScrollRect* ScrollRect() const { return scrollRect_.Get(); }
    void SetCellTemplate(TableViewCell* cell) { cellTemplate_ = cell; }
    void SetScrollRect(SingleTouchScrollRect* scrollRect) { scrollRect_ = scrollRect; }

    // Not owned; it must outlive the table view or be replaced first.
    void SetDataSource(ITableViewDataSource* dataSource);
    ITableViewDataSource* DataSource() const { return dataSource_; }
    // Rebuilds the rows in view.
    void ReloadData();
    void ClearCells();
    // The rows in view, in the order they were added.
    std::vector<TableViewCell*> GetCells() const;
    TableViewCell* GetCellAtIndex(int index) const;
    int CellCount() const { return static_cast<int>(cells_.size()); }

    // TableViewCell::InvalidIndex before the first row or past the last.
    int GetIndexAtOffset(glm::vec2 offset);
    // An index past the end gives the offset just after the last row.
    glm::vec2 GetOffsetAtIndex(int index);
    glm::vec2 GetOffset() const;
    void SetOffset(glm::vec2 offset);
    void SetOffsetByIndex(int index) { SetOffset(GetOffsetAtIndex(index)); }
    // Animated, with the tweens' default easing; `onCompleted` runs in the frame's PostLateUpdate
    // after the end, never when the table view's object goes first.
    virtual void ScrollTo(int index, float duration, std::function<void()> onCompleted = {});
    virtual void ScrollTo(glm::vec2 offset, float duration, std::function<void()> onCompleted = {});
    virtual void SetScrollEnabled(bool enabled);
    // The table view after each scroll-driven refresh.
    Engine::Observable<TableView*> OnScrolledAsObservable() const {
        return onScrolledSubject_.AsObservable();
    }

    void Awake() override;
    void Start() override;
    void DescribeFields(Engine::FieldVisitor& fields) override;

protected:
    virtual void Setup();
    virtual void UpdateContentSize();
    virtual void UpdateContents();
    virtual void DestroyCell(TableViewCell& cell);
    virtual void OnContentScrolled(SingleTouchScrollRect& scrollRect);

private:
    glm::vec2 StartPadding() const;
    glm::vec2 AnchoredPositionOf(glm::vec2 offset) const;
    TableViewCell& GetOrCreateCell(int index);
    TableViewCell& CreateCellForIndex(int index);
    int NumberOfCells();
    Engine::LayoutRect& Content() const;

    Engine::Handle<TableViewCell> cellTemplate_;
    Engine::Handle<SingleTouchScrollRect> scrollRect_;
    ITableViewDataSource* dataSource_ = nullptr;
    std::vector<Engine::Handle<TableViewCell>> cells_;
    std::unordered_map<int, Engine::Handle<TableViewCell>> cachedCells_;
    bool vertical_ = true;
    bool forward_ = false;
    bool hasSetup_ = false;
    Engine::Subject<TableView*> onScrolledSubject_;
};

}  // namespace Orvenna::View::UI
