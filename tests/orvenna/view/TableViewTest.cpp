/*
 * Drives a table of 100-high rows through a 500-high window and checks which rows exist, where
 * they sit, and when they are filled, reused or destroyed. The fixture pads the list by 20 above
 * and 10 below, so row i starts at 20 + 100 * i, and the expected numbers follow from that.
 * Scrolling is done three ways: by finger, by setting the offset, and by an animated jump. The
 * data source records each fill, which tells a row that was kept from one that was built again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TableViewFixture.h"
#include "engine/scene/Runtime.h"

using Orvenna::View::UI::TableView;
using Orvenna::View::UI::TableViewCell;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class TableViewTest : public Testing::TableViewFixture {
protected:
    TableViewTest() {
        view->contentPadding.top = 20;
        view->contentPadding.bottom = 10;
        rig.Frame();
    }
    // Drags one finger from the table's middle by `dy` screen pixels (up is positive).
    void Drag(float dy, int finger = 0) {
        // The table covers 290 to 790 across and 710 to 1210 up, so this is its centre.
        const glm::vec2 from{540, 960};
        Press(from, finger);
        // Ten equal moves, not one jump, so the scroll view sees a gradual drag: for 260 the
        // finger goes up 26 at a time.
        for (int step = 1; step <= 10; ++step) Move(from + glm::vec2(0, dy * step / 10), finger);
        Release(from + glm::vec2(0, dy), finger);
        rig.Frame();
    }
    // The rows a 500-high window at this offset shows, from the sizes alone.
    std::vector<int> Expected(float offset) {
        std::vector<int> rows;
        // At offset 260 the first row is floor(2.4) = 2 and the last is 740 / 100 = 7. A row whose
        // top just touches the window's lower edge counts as shown: at offset 5020 the last is row
        // 55, which starts at 5520. Above the first row the result is negative and is clamped to
        // 0.
        const int first = std::max(0, static_cast<int>(std::floor((offset - 20) / 100)));
        const int last = std::min(rows_.count - 1, static_cast<int>((offset + 500 - 20) / 100));
        for (int i = first; i <= last; ++i) rows.push_back(i);
        return rows;
    }
    Testing::Rows rows_;
};

TEST_F(TableViewTest, OnlyTheRowsInsideTheWindowExistPlacedDownTheContent) {
    view->SetDataSource(&rows_);
    // Row 4 spans 420 to 520 and is cut by the window's edge at 500, yet it must exist; row 5
    // starts at 520 and must not.
    EXPECT_THAT(Indexes(), ElementsAre(0, 1, 2, 3, 4));
    EXPECT_EQ(CellObjects(), 5);
    EXPECT_EQ(view->GetCellAtIndex(0)->Owner().GetTransform().LocalPosition().y, -20);
    auto& third = dynamic_cast<Engine::LayoutRect&>(view->GetCellAtIndex(3)->GetTransform());
    // 20 of padding and three rows of 100 give 320, negative because the content grows downwards.
    EXPECT_EQ(third.AnchoredPosition(), glm::vec2(0, -320));
    EXPECT_EQ(third.Size(), glm::vec2(500, 100));
    EXPECT_EQ(content->Size().y, 10000 + 20 + 10);
    EXPECT_THAT(rows_.filled, ElementsAre(0, 1, 2, 3, 4));
    // An index beyond the last row gives the end of the rows, without the bottom padding.
    EXPECT_EQ(view->GetOffsetAtIndex(1000), glm::vec2(0, 20 + 10000)) << "past the end";
    // Padding belongs to no row: 19 is still above row 0, 120 is the very start of row 1, and
    // 10020 is the first point after row 99.
    EXPECT_EQ(view->GetIndexAtOffset({0, 19}), TableViewCell::InvalidIndex);
    EXPECT_EQ(view->GetIndexAtOffset({0, 120}), 1);
    EXPECT_EQ(view->GetIndexAtOffset({0, 20 + 10000}), TableViewCell::InvalidIndex);
}

TEST_F(TableViewTest, ADragScrollsRowsInAndOutAndBackAgain) {
    for (bool cache : {false, true}) {
        SCOPED_TRACE(cache ? "cache" : "no cache");
        view->useCache = cache;
        rows_.filled.clear();
        view->SetOffset({0, 0});
        view->SetDataSource(&rows_);
        rig.Frame();
        // The index alone can't tell a kept row from a rebuilt one, so the object's id is
        // remembered.
        const std::uint64_t firstRow = view->GetCellAtIndex(0)->Owner().InstanceId();

        Drag(260);
        const float down = view->GetOffset().y;
        EXPECT_GT(down, 200);
        EXPECT_EQ(Indexes(), Expected(down)) << "offset " << down;
        EXPECT_EQ(view->GetCellAtIndex(0), nullptr);

        // Farther down than the first drag went up, so the list would pass its top if the movement
        // were not clamped.
        Drag(-400);
        EXPECT_EQ(view->GetOffset().y, 0) << "clamped at the top";
        ASSERT_NE(view->GetCellAtIndex(0), nullptr);
        const bool sameRow = view->GetCellAtIndex(0)->Owner().InstanceId() == firstRow;
        EXPECT_EQ(sameRow, cache);
        // The first fill on setting the data source counts too, so 1 means that the row was never
        // filled again.
        const auto fills = std::count(rows_.filled.begin(), rows_.filled.end(), 0);
        EXPECT_EQ(fills, cache ? 1 : 2) << "row 0 filled again only without the cache";
        if (cache) {
            EXPECT_GT(CellObjects(), 5) << "rows out of view stay, inactive";
        } else {
            EXPECT_EQ(CellObjects(), 5) << "rows out of view are destroyed";
        }
        // Empties the table, so that the pass with the cache doesn't start from the rows of the
        // pass without it.
        view->ClearCells();
        rig.Frame();
    }
}

TEST_F(TableViewTest, ASecondFingerDoesNotMoveTheListWhileTheFirstIsTracked) {
    view->SetDataSource(&rows_);
    Press({540, 960}, 0);  // a press that never becomes a drag keeps its finger tracked
    Drag(300, 1);
    EXPECT_EQ(view->GetOffset().y, 0);
    EXPECT_EQ(scroll->TrackingPointerId(), 0);
    Release({540, 960}, 0);
    Drag(300, 1);
    EXPECT_EQ(view->GetOffset().y, 0) << "still tracked until finger 0 ends a drag";
    Drag(300, 0);
    EXPECT_GT(view->GetOffset().y, 200);
    // -1 stands for no tracked finger.
    EXPECT_EQ(scroll->TrackingPointerId(), -1);
}

TEST_F(TableViewTest, EmptyListsAndWindowsPastTheEnds) {
    rows_.count = 0;
    view->SetDataSource(&rows_);
    EXPECT_THAT(Indexes(), IsEmpty());
    // With no rows, the two paddings, 20 + 10, are all that is left.
    EXPECT_EQ(content->Size().y, 30);

    rows_.count = 3;
    view->ReloadData();
    EXPECT_THAT(Indexes(), ElementsAre(0, 1, 2)) << "the window ends after the last row";
    // Row 1 ends at 220 and row 2 spans 220 to 320, so from 250 on only row 2 is in the window.
    view->SetOffset({0, 250});
    EXPECT_THAT(Indexes(), ElementsAre(2));
    view->SetOffset({0, 10020});
    EXPECT_THAT(Indexes(), IsEmpty()) << "a window past the end shows no row";
}

TEST_F(TableViewTest, ScrollToAnimatesAndReportsUnlessTheTableGoesFirst) {
    view->SetDataSource(&rows_);
    int completed = 0;
    int scrolled = 0;
    auto subscription = view->OnScrolledAsObservable().Subscribe([&](TableView*) { ++scrolled; });
    // Row 50 starts at 20 + 50 * 100 = 5020. The first check comes half way through the 0.5
    // seconds, the second after 0.75, when the scroll has ended.
    view->ScrollTo(50, 0.5f, [&] { ++completed; });
    rig.RunFor(0.25);
    EXPECT_GT(view->GetOffset().y, 0);
    EXPECT_LT(view->GetOffset().y, 5020);
    rig.RunFor(0.5);
    EXPECT_EQ(view->GetOffset().y, 5020);
    EXPECT_EQ(completed, 1);
    // More than one report is wanted, because listeners must hear of the steps on the way and not
    // just of the arrival.
    EXPECT_GT(scrolled, 5);
    EXPECT_EQ(Indexes(), Expected(5020));
    EXPECT_EQ(scroll->movementType, Engine::ScrollRect::MovementType::Clamped) << "restored";

    view->ScrollTo(0, 0.5f, [&] { ++completed; });
    rig.RunFor(0.25);
    // Destroyed half way through the second scroll. The second that follows is longer than the
    // scroll had left, so a completion still pending would have raised the count to 2.
    Engine::SceneObject::Destroy(view->Owner());
    rig.RunFor(1);
    EXPECT_EQ(completed, 1);
}

}  // namespace
