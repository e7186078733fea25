/*
 * Shows a long list through a small window by keeping cells just for the rows in view. A data
 * source gives the row count, sizes and content; the content rectangle is sized from these, and
 * each scroll event leads to UpdateContents, which turns the scroll position into a range of row
 * indexes, drops cells outside it and makes the absent ones. Two flags set in Awake, axis and
 * sign, steer the offset arithmetic, so Awake has to run before Setup and before a data source is
 * set. Without a data source the list counts as empty.
 */
#include "orvenna/view/ui/TableView.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/async/Tasks.h"
#include "engine/reactive/Subscription.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/LayoutRect.h"
#include "orvenna/base/LayoutRectExtensions.h"

namespace Orvenna::View::UI {
namespace {

// Listed in the order of the enum's values, so that entry 2, BottomToTop, matches Direction's 2.
constexpr std::string_view kDirections[] = {"LeftToRight", "RightToLeft", "BottomToTop",
                                            "TopToBottom"};

// Anchors sit on the edge where row 0 starts; DirectionToPivot picks the same edge. With both
// there, an anchored position of zero means the start edges meet, and offsets can be used as
// positions but for their sign.
Base::AnchorPreset DirectionToAnchor(TableView::Direction direction) {
    switch (direction) {
        case TableView::Direction::RightToLeft: return Base::AnchorPreset::MiddleRight;
        case TableView::Direction::BottomToTop: return Base::AnchorPreset::BottomCenter;
        case TableView::Direction::TopToBottom: return Base::AnchorPreset::TopCenter;
        default: return Base::AnchorPreset::MiddleLeft;
    }
}

Base::PivotPreset DirectionToPivot(TableView::Direction direction) {
    switch (direction) {
        case TableView::Direction::RightToLeft: return Base::PivotPreset::MiddleRight;
        case TableView::Direction::BottomToTop: return Base::PivotPreset::BottomCenter;
        case TableView::Direction::TopToBottom: return Base::PivotPreset::TopCenter;
        default: return Base::PivotPreset::MiddleLeft;
    }
}

// Throws instead of returning null, so callers can use the result unchecked.
Engine::LayoutRect& RectOf(const Engine::Component& component) {
    auto* rect = dynamic_cast<Engine::LayoutRect*>(&component.GetTransform());
    if (!rect) {
        throw Engine::InvalidOperationException(
            "A table view, its content and its cells need layout rectangles.");
    }
    return *rect;
}

}  // namespace

void RectOffset::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("left", left);
    fields.Field("right", right);
    fields.Field("top", top);
    fields.Field("bottom", bottom);
}

void TableView::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("direction", direction, kDirections);
    fields.Field("contentPadding", contentPadding);
    fields.Field("useCache", useCache);
    fields.Field("cellTemplate", cellTemplate_);
    fields.Field("scrollRect", scrollRect_);
}

// The flags are worked out once, here; a direction assigned later does not reach them. forward_
// means that rows run towards growing coordinates: TopToBottom gives vertical_ true and forward_
// false, since its rows go down while y grows upwards.
void TableView::Awake() {
    vertical_ = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    forward_ = direction == Direction::LeftToRight || direction == Direction::BottomToTop;
}

void TableView::Start() {
    Setup();
}

Engine::LayoutRect& TableView::Content() const {
    Engine::LayoutRect* content = scrollRect_->content.Get();
    if (!content)
        throw Engine::InvalidOperationException("The table view's scroll view has no content.");
    return *content;
}

// Runs from Start or from SetDataSource, whichever comes first, and does its work once, so the
// scroll event gets a single subscription.
void TableView::Setup() {
    if (hasSetup_) return;
    SingleTouchScrollRect& scroll = scrollRect_.Follow();
    Engine::LayoutRect& content = Content();
    Base::LayoutRectExtensions::SetAnchors(content, DirectionToAnchor(direction));
    Base::LayoutRectExtensions::SetPivot(content, DirectionToPivot(direction));
    scroll.horizontal = !vertical_;
    scroll.vertical = vertical_;
    scroll.OnScrolledAsObservable()
        .Subscribe([this](SingleTouchScrollRect* source) { OnContentScrolled(*source); })
        .AddTo(Owner());
    // Set last: when Content throws above, the flag stays false and a later call tries again.
    hasSetup_ = true;
}

void TableView::SetDataSource(ITableViewDataSource* dataSource) {
    dataSource_ = dataSource;
    Setup();
    ReloadData();
}

// The order matters: old cells go first so that no row is taken as present, and the content gets
// its new length before the window is filled. The scroll position is not reset here. With
// useCache, cells come back from the cache with a fresh size but are not filled again.
void TableView::ReloadData() {
    ClearCells();
    UpdateContentSize();
    UpdateContents();
}

// Cells destroyed elsewhere leave empty handles, which are skipped. cachedCells_ is left as it is.
void TableView::ClearCells() {
    for (auto& cell : cells_) {
        if (TableViewCell* alive = cell.Get()) DestroyCell(*alive);
    }
    cells_.clear();
}

std::vector<TableViewCell*> TableView::GetCells() const {
    std::vector<TableViewCell*> result;
    for (const auto& cell : cells_) {
        if (TableViewCell* alive = cell.Get()) result.push_back(alive);
    }
    return result;
}

// Searches by the cell's own index, as cells_ is not sorted by row: scrolling back from rows 3 to
// 5 to rows 2 to 4 leaves the order 3, 4, 2.
TableViewCell* TableView::GetCellAtIndex(int index) const {
    for (const auto& cell : cells_) {
        if (TableViewCell* alive = cell.Get(); alive && alive->Index() == index) return alive;
    }
    return nullptr;
}

// Zero without a data source, which keeps the loops below from reaching the null pointer.
int TableView::NumberOfCells() {
    return dataSource_ ? dataSource_->GetNumberOfCells(*this) : 0;
}

// Padding on the edge where the list starts, for both axes; callers use the component along the
// list.
glm::vec2 TableView::StartPadding() const {
    return {static_cast<float>(forward_ ? contentPadding.left : contentPadding.right),
            static_cast<float>(forward_ ? contentPadding.bottom : contentPadding.top)};
}

// For 20 rows of height 50 with 10 of padding at top and bottom, the content becomes 1020 high.
// The size across the list is read beforehand and written back unchanged.
void TableView::UpdateContentSize() {
    glm::vec2 sum{0};
    const int count = NumberOfCells();
    for (int i = 0; i < count; ++i) sum += dataSource_->GetCellSize(*this, i);
    Engine::LayoutRect& content = Content();
    const glm::vec2 size = content.Size();
    if (vertical_) {
        content.SetSizeWithCurrentAnchors(
            Engine::Axis::Vertical,
            sum.y + static_cast<float>(contentPadding.top + contentPadding.bottom));
        content.SetSizeWithCurrentAnchors(Engine::Axis::Horizontal, size.x);
    } else {
        content.SetSizeWithCurrentAnchors(
            Engine::Axis::Horizontal,
            sum.x + static_cast<float>(contentPadding.left + contentPadding.right));
        content.SetSizeWithCurrentAnchors(Engine::Axis::Vertical, size.y);
    }
}

// With a top padding of 10 and rows of 50, index 2 gives 10 + 50 + 50 = 110. A negative index
// gives the start padding alone.
glm::vec2 TableView::GetOffsetAtIndex(int index) {
    glm::vec2 offset = StartPadding();
    const int end = std::min(index, NumberOfCells());
    for (int i = 0; i < end; ++i) offset += dataSource_->GetCellSize(*this, i);
    (vertical_ ? offset.x : offset.y) = 0;
    return offset;
}

// The reverse of GetOffsetAtIndex: with the same padding of 10 and rows of 50, offset 65 becomes
// 55, row 0 takes off 50, and the remaining 5 falls in row 1. An offset exactly on a border
// belongs to the later row.
int TableView::GetIndexAtOffset(glm::vec2 offset) {
    offset -= StartPadding();
    const int axis = vertical_ ? 1 : 0;
    if (offset[axis] < 0) return TableViewCell::InvalidIndex;
    const int count = NumberOfCells();
    for (int i = 0; i < count; ++i) {
        const glm::vec2 size = dataSource_->GetCellSize(*this, i);
        if (offset[axis] < size[axis]) return i;
        offset -= size;
    }
    return TableViewCell::InvalidIndex;
}

// The content moves against the rows: to show later rows of a LeftToRight list it goes left, so
// offset 110 becomes x = -110, while in a TopToBottom list it goes up, to y = 110.
glm::vec2 TableView::AnchoredPositionOf(glm::vec2 offset) const {
    const float along = forward_ ? -1.0f : 1.0f;
    return vertical_ ? glm::vec2(0, along * offset.y) : glm::vec2(along * offset.x, 0);
}

glm::vec2 TableView::GetOffset() const {
    return glm::abs(Content().AnchoredPosition());
}

// Refreshes the rows itself instead of relying on a scroll event.
void TableView::SetOffset(glm::vec2 offset) {
    scrollRect_->StopMovement();
    Content().SetAnchoredPosition(AnchoredPositionOf(offset));
    UpdateContents();
}

// Brings cells_ in line with the window. With padding 10, rows of 50, a window 120 high and an
// offset of 65, the edges at 65 and 185 fall in rows 1 and 3, so cells 1 to 3 remain or are made.
void TableView::UpdateContents() {
    glm::vec2 position = Content().AnchoredPosition();
    if (forward_) position = -position;
    const glm::vec2 size = RectOf(*this).Size();
    int first = GetIndexAtOffset(position);
    int last = GetIndexAtOffset(position + size);
    const int count = NumberOfCells();
    // Before the first row the window starts at row 0; past the last row it shows nothing, and
    // must not bring every row to life.
    if (first == TableViewCell::InvalidIndex) {
        const int axis = vertical_ ? 1 : 0;
        first = position[axis] < StartPadding()[axis] ? 0 : count;
    }
    // With no rows this gives -1, and the loop below does not run.
    if (last == TableViewCell::InvalidIndex) last = count - 1;

    // Runs before new cells are made; rows still in the window keep their cell and are not filled
    // again.
    std::erase_if(cells_, [&](const Engine::Handle<TableViewCell>& handle) {
        TableViewCell* cell = handle.Get();
        if (!cell) return true;
        if (cell->Index() >= first && cell->Index() <= last) return false;
        DestroyCell(*cell);
        return true;
    });
    for (int index = first; index <= last; ++index) {
        if (GetCellAtIndex(index)) continue;
        TableViewCell& cell = CreateCellForIndex(index);
        const glm::vec2 offset = GetOffsetAtIndex(index);
        // Rows run opposite to the content's shift, hence the reversed sign: row 2 at offset 110
        // sits at y = -110 in a TopToBottom list.
        RectOf(cell).SetAnchoredPosition(forward_ ? offset : -offset);
        cells_.emplace_back(&cell);
    }
}

// A cached handle whose cell has been destroyed counts as a miss, and the new cell replaces it.
TableViewCell& TableView::GetOrCreateCell(int index) {
    if (useCache) {
        auto cached = cachedCells_.find(index);
        if (cached != cachedCells_.end() && cached->second) return *cached->second;
    }
    TableViewCell& original = cellTemplate_.Follow();
    Engine::SceneObject& copy = Engine::Instantiate(original.Owner(), &Content());
    auto* cell = copy.GetComponent<TableViewCell>();
    // The index is set before the data source fills the cell, so it can be read there.
    // GetCellAtIndex does not find the cell yet, as UpdateContents adds it to cells_ afterwards.
    cell->SetIndex(index);
    if (useCache) cachedCells_[index] = cell;
    dataSource_->ImplementCellContent(*this, *cell);
    return *cell;
}

TableViewCell& TableView::CreateCellForIndex(int index) {
    TableViewCell& cell = GetOrCreateCell(index);
    Engine::LayoutRect& rect = RectOf(cell);
    Base::LayoutRectExtensions::SetAnchors(rect, DirectionToAnchor(direction));
    Base::LayoutRectExtensions::SetPivot(rect, DirectionToPivot(direction));
    if (rect.Parent() != &Content()) rect.SetParent(&Content(), false);
    rect.SetSizeDelta(dataSource_->GetCellSize(*this, index));
    // Needed for cached cells, which DestroyCell has deactivated.
    cell.Owner().SetActive(true);
    return cell;
}

void TableView::DestroyCell(TableViewCell& cell) {
    if (useCache) {
        cell.Owner().SetActive(false);
    } else {
        Engine::SceneObject::Destroy(cell.Owner());
    }
}

// Rows are refreshed first, so listeners find the cells of the new position.
void TableView::OnContentScrolled(SingleTouchScrollRect&) {
    UpdateContents();
    onScrolledSubject_.OnNext(this);
}

// The target is worked out once, from the sizes at the time of the call.
void TableView::ScrollTo(int index, float duration, std::function<void()> onCompleted) {
    ScrollTo(GetOffsetAtIndex(index), duration, std::move(onCompleted));
}

void TableView::ScrollTo(glm::vec2 offset, float duration, std::function<void()> onCompleted) {
    SingleTouchScrollRect& scroll = scrollRect_.Follow();
    scroll.StopMovement();
    const auto movement = scroll.movementType;
    // Lifts the scroll view's limits while the tween moves the content; the former type is
    // captured for the end.
    scroll.movementType = Engine::ScrollRect::MovementType::Unrestricted;
    Engine::Handle<Engine::LayoutRect> content(&Content());
    Engine::Handle<SingleTouchScrollRect> scrollHandle(&scroll);
    Engine::Handle<TableView> self(this);
    Engine::Tweens::To([content] { return content->AnchoredPosition(); },
                       [content](glm::vec2 p) { content->SetAnchoredPosition(p); },
                       AnchoredPositionOf(offset), duration)
        .SetLink(Owner())
        // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): not a coroutine
        .OnComplete([self, scrollHandle, movement, onCompleted = std::move(onCompleted)] {
            if (SingleTouchScrollRect* s = scrollHandle.Get()) s->movementType = movement;
            TableView* view = self.Get();
            if (!view) return;
            // The inner function captures nothing and takes its values as parameters, which are
            // copied into the coroutine and so outlast this callback. The view's destroy token
            // ends the wait if the view goes first.
            [](Engine::CancellationToken token, std::function<void()> done) -> Engine::Task<> {
                co_await Engine::Tasks::Yield(Engine::Phase::PostLateUpdate, token);
                if (done) done();
            }(view->DestroyToken(), onCompleted)
                                                                                   .Forget();
        });
}

void TableView::SetScrollEnabled(bool enabled) {
    SingleTouchScrollRect& scroll = scrollRect_.Follow();
    if (!enabled) scroll.StopMovement();
    scroll.SetEnabled(enabled);
}

}  // namespace Orvenna::View::UI

ENGINE_REGISTER_COMPONENT(Orvenna::View::UI::TableView);
ENGINE_REGISTER_COMPONENT(Orvenna::View::UI::TableViewCell);
