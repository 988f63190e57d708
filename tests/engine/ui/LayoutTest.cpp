/*
 * Builds layout groups under a canvas, lets a frame or a forced rebuild lay them out, and compares
 * each child's box with numbers worked out by hand. Boxes are converted from the engine's y-up,
 * pivot-based rects to offsets from the parent's top-left corner, which keeps the expected tables
 * readable. The table tests share one canvas across their cases and destroy each group before
 * building the next. The last two tests cover fitters that resize the group itself and the
 * size-change notice that follows.
 */
#include "UiFixture.h"

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <vector>

using namespace eng;

namespace {

struct Box2 {
    float left, top, width, height;  // from the parent's top-left corner, y down
};

// Where a child sits inside its parent, measured from the parent's top-left corner.
Box2 Placed(const GameObject* child) {
    Rect pr = child->rectTransform()->parentRect();
    Rect r = child->rectTransform()->rect();
    Vec3 p = child->rectTransform()->localPosition();
    // localPosition is where the pivot lies, and rect() is measured from the pivot with y up, so
    // adding them gives the child's lower-left corner. With centred pivots, a 50x20 child at
    // (-215, 35) in a 500x100 parent has left = -215 - 25 + 250 = 10 and top = 50 - (35 - 10 + 20)
    // = 5.
    return {p.x + r.x - pr.x, (pr.y + pr.height) - (p.y + r.y + r.height), r.width, r.height};
}

struct Counter : UIBehaviour {
    int changes = 0;
    void OnRectTransformDimensionsChange() override { changes++; }
};

class LayoutTest : public ui_test::UiFixture {
protected:
    GameObject* Parent(Vec2 size) { return Rect("Group", canvas, {360, 640}, size); }
    // A child sized by its rect (for groups that do not control sizes) and by a LayoutElement.
    static GameObject* Child(GameObject* parent, Vec2 size, float minW = -1, float flexW = -1) {
        GameObject* g = Rect("Item", parent, {0, 0}, size);
        auto* e = g->AddComponent<LayoutElement>();
        // Preferred size equals rect size, so the expected numbers follow from one size whichever
        // of the two a group reads. A min or flexible width of -1 leaves that value unset.
        e->preferredWidth = size.x;
        e->preferredHeight = size.y;
        e->minWidth = minW;
        e->flexibleWidth = flexW;
        return g;
    }
};

// Compares active direct children named "Item", in sibling order; children under other names are
// skipped, so tests must use that name for what they want checked. The size ASSERT leaves only
// this helper, which keeps laid[i] in range while the calling test goes on to its cleanup.
void ExpectBoxes(const GameObject* parent, const std::vector<Box2>& want) {
    std::vector<const GameObject*> laid;
    for (auto& c : parent->children())
        if (c->activeSelf() && c->name == "Item") laid.push_back(c.get());
    ASSERT_EQ(laid.size(), want.size());
    for (size_t i = 0; i < want.size(); i++) {
        SCOPED_TRACE(i);
        Box2 got = Placed(laid[i]);
        // The tolerance is needed for widths such as 143.333, which are rounded thirds.
        EXPECT_NEAR(got.left, want[i].left, 0.01);
        EXPECT_NEAR(got.top, want[i].top, 0.01);
        EXPECT_NEAR(got.width, want[i].width, 0.01);
        EXPECT_NEAR(got.height, want[i].height, 0.01);
    }
}

}  // namespace

TEST_F(LayoutTest, RowsAndColumnsPlaceChildrenByPaddingSpacingAlignmentAndSizes) {
    struct Case {
        const char* name;
        bool vertical;
        Vec2 parent;
        // Order is left, right, top, bottom.
        RectOffset padding;
        float spacing;
        TextAnchor align;
        bool control, expand;
        std::vector<Vec2> children;
        float minW, flexW;  // LayoutElement min and flexible width of every child (-1: unset)
        std::vector<Box2> want;
    };
    // Centred row: 480 is free inside the padding and the content takes 50 + 60 + 70 + 20 = 200,
    // so it starts at 10 + 140 = 150. Expanded row: the 280 left over gives each child 93.333, so
    // 50 becomes 143.333. Too narrow: 200 lies between the minimum total of 60 and the preferred
    // 300, so each child gets 20 + 80 * 140 / 240 = 66.667. Lower center column: 500 - 10 - 150 =
    // 340.
    const Case cases[] = {
        {"row, own sizes, upper left", false, {500, 100}, {10, 10, 5, 5}, 10, TextAnchor::UpperLeft, false, false,
         {{50, 20}, {60, 30}, {70, 40}}, -1, -1,
         {{10, 5, 50, 20}, {70, 5, 60, 30}, {140, 5, 70, 40}}},
        {"row, own sizes, middle center", false, {500, 100}, {10, 10, 5, 5}, 10, TextAnchor::MiddleCenter, false, false,
         {{50, 20}, {60, 30}, {70, 40}}, -1, -1,
         {{150, 40, 50, 20}, {210, 35, 60, 30}, {280, 30, 70, 40}}},
        {"row, controlled and expanded", false, {500, 100}, {10, 10, 5, 5}, 10, TextAnchor::UpperLeft, true, true,
         {{50, 20}, {60, 30}, {70, 40}}, -1, -1,
         {{10, 5, 143.333f, 90}, {163.333f, 5, 153.333f, 90}, {326.667f, 5, 163.333f, 90}}},
        {"row, controlled, too narrow: between min and preferred", false, {200, 50}, {}, 0, TextAnchor::UpperLeft, true,
         false, {{100, 50}, {100, 50}, {100, 50}}, 20, -1,
         {{0, 0, 66.667f, 50}, {66.667f, 0, 66.667f, 50}, {133.333f, 0, 66.667f, 50}}},
        {"row, controlled, one flexible share each", false, {300, 50}, {}, 0, TextAnchor::UpperLeft, true, false,
         {{50, 50}, {50, 50}}, -1, 1,
         {{0, 0, 150, 50}, {150, 0, 150, 50}}},
        {"column, own sizes, upper right", true, {100, 500}, {0, 0, 20, 0}, 5, TextAnchor::UpperRight, false, false,
         {{20, 50}, {30, 60}, {40, 70}}, -1, -1,
         {{80, 20, 20, 50}, {70, 75, 30, 60}, {60, 140, 40, 70}}},
        {"column, own sizes, lower center", true, {100, 500}, {0, 0, 0, 10}, 0, TextAnchor::LowerCenter, false, false,
         {{20, 50}, {40, 100}}, -1, -1,
         {{40, 340, 20, 50}, {30, 390, 40, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = Parent(c.parent);
        // The cast gives both branches a common type; pointers to two sibling classes do not
        // convert to each other.
        HorizontalOrVerticalLayoutGroup* g = c.vertical ? static_cast<HorizontalOrVerticalLayoutGroup*>(parent->AddComponent<VerticalLayoutGroup>())
                                                        : parent->AddComponent<HorizontalLayoutGroup>();
        g->padding = c.padding;
        g->spacing = c.spacing;
        g->childAlignment = c.align;
        g->childControlWidth = g->childControlHeight = c.control;
        g->childForceExpandWidth = g->childForceExpandHeight = c.expand;
        for (Vec2 s : c.children) Child(parent, s, c.minW, c.flexW);
        // Children that take no part: inactive, or ignoring layout.
        Rect("Hidden", parent, {0, 0}, {10, 10})->SetActive(false);
        // Neither child is compared itself; it shows only by moving the others. If this one
        // counted in the centred row, the content would be 220 wide and start at 140 instead of
        // 150.
        Rect("Free", parent, {0, 0}, {10, 10})->AddComponent<LayoutElement>()->ignoreLayout = true;
        Frames(1);
        ExpectBoxes(parent, c.want);
        GameObject::Destroy(parent);
        // The frame lets the destroyed group go before the next case builds on the same canvas.
        Frames(1);
    }
}

TEST_F(LayoutTest, GridFillsRowsOfAFixedColumnCountFromItsStartCorner) {
    struct Case {
        const char* name;
        GridLayoutGroup::Corner corner;
        GridLayoutGroup::Axis axis;
        // cell column and row of each of the 7 children
        std::vector<std::pair<int, int>> cells;
    };
    using C = GridLayoutGroup::Corner;
    using A = GridLayoutGroup::Axis;
    // Seven children in 3 columns need 3 rows, and filling by columns therefore also puts 3 in
    // each. The corner changes only the order within the block: from the upper right the first
    // child is at left 5 + 2 * 110 = 225, although the parent is 400 wide.
    const Case cases[] = {
        {"rows from the upper left", C::UpperLeft, A::Horizontal, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}}},
        {"rows from the upper right", C::UpperRight, A::Horizontal, {{2, 0}, {1, 0}, {0, 0}, {2, 1}, {1, 1}, {0, 1}, {2, 2}}},
        {"rows from the lower left", C::LowerLeft, A::Horizontal, {{0, 2}, {1, 2}, {2, 2}, {0, 1}, {1, 1}, {2, 1}, {0, 0}}},
        {"columns from the upper left", C::UpperLeft, A::Vertical, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = Parent({400, 300});
        auto* grid = parent->AddComponent<GridLayoutGroup>();
        grid->cellSize = {100, 50};
        grid->spacing = {10, 5};
        grid->padding = {5, 0, 5, 0};
        grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = 3;
        grid->startCorner = c.corner;
        grid->startAxis = c.axis;
        // Grown to its rows by a fitter: 5 + 3 rows of 50 + 2 gaps of 5.
        parent->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        // The 10x10 rects differ from the cell size on purpose of the check: the grid must set
        // 100x50 on each.
        for (int i = 0; i < 7; i++) Rect("Item", parent, {0, 0}, {10, 10});
        Frames(1);
        EXPECT_FLOAT_EQ(parent->rectTransform()->rect().height, 165);
        std::vector<Box2> want;
        // The step is cell plus gap, 110 across and 55 down, so cell (2, 1) is at left 225, top
        // 60.
        for (auto [col, row] : c.cells) want.push_back({5 + 110.0f * col, 5 + 55.0f * row, 100, 50});
        ExpectBoxes(parent, want);
        GameObject::Destroy(parent);
        Frames(1);
    }
}

TEST_F(LayoutTest, ContentSizeFitterGrowsWithNestedGroupsAndForcedRebuildIsImmediate) {
    GameObject* list = Parent({10, 10});
    auto* column = list->AddComponent<VerticalLayoutGroup>();
    column->padding = {4, 6, 5, 5};
    column->spacing = 10;
    column->childControlWidth = column->childControlHeight = true;
    column->childForceExpandWidth = column->childForceExpandHeight = false;
    auto* fit = list->AddComponent<ContentSizeFitter>();
    fit->horizontalFit = fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;

    // A row whose preferred width comes from its own children: 30 + 5 + 40.
    GameObject* row = Rect("Item", list, {0, 0}, {1, 1});
    auto* h = row->AddComponent<HorizontalLayoutGroup>();
    h->spacing = 5;
    h->childForceExpandWidth = h->childForceExpandHeight = false;
    Child(row, {30, 20});
    Child(row, {40, 25});
    Child(list, {50, 40});

    // No frame has run yet, so this call alone must measure the nested row before the column can
    // use its 75x25.
    LayoutRebuilder::ForceRebuildLayoutImmediate(list->rectTransform());
    // The widest child decides the width: 75 from the row, not 50. Heights add up with the spacing
    // instead.
    EXPECT_FLOAT_EQ(list->rectTransform()->rect().width, 4 + 75 + 6);
    EXPECT_FLOAT_EQ(list->rectTransform()->rect().height, 5 + 25 + 10 + 40 + 5);
    ExpectBoxes(list, {{4, 5, 75, 25}, {4, 40, 50, 40}});

    Child(list, {20, 30});
    LayoutRebuilder::ForceRebuildLayoutImmediate(list->rectTransform());
    EXPECT_FLOAT_EQ(list->rectTransform()->rect().height, 5 + 25 + 10 + 40 + 10 + 30 + 5) << "no frame needed";
    ExpectBoxes(list, {{4, 5, 75, 25}, {4, 40, 50, 40}, {4, 90, 20, 30}});
}

TEST_F(LayoutTest, SizeChangesAreAnnouncedOnceAfterTheLayoutPass) {
    GameObject* list = Parent({100, 10});
    list->AddComponent<VerticalLayoutGroup>()->childForceExpandHeight = false;
    list->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto* counter = list->AddComponent<Counter>();
    Child(list, {100, 40});
    Frames(1);
    // Only the difference from this count is checked, so the number of notices during the first
    // layout is left open.
    int first = counter->changes;
    Frames(2);
    EXPECT_EQ(counter->changes, first) << "nothing changed";
    Child(list, {100, 40});
    Frames(1);
    // The new child grows the list from 40 to 80, and that must be reported once, not once for
    // each layout step.
    EXPECT_EQ(counter->changes, first + 1);
    EXPECT_FLOAT_EQ(list->rectTransform()->rect().height, 80);
    // A further frame shows that the notice does not set off another round.
    Frames(1);
    EXPECT_EQ(counter->changes, first + 1);
}
