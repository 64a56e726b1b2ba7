// The tree view in a headless window: nodes hung under their parents, subtrees hidden and shown,
// the arrow keys, the selection event, clicks routed from the window root (on a disclosure
// triangle and on a name) and the rows as drawn on the recording canvas.
#include "Main/UIExtensions/TreeView.h"

#include "Main/UIExtensions/tests/HeadlessWindowTest.h"
#include "Platform/UI/Quickdraw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Rows: 0 Features, 1 Gene, 2 CDS, 3 mRNA, 4 Repeat, 5 Sites (a second root).
class TreeView : public HeadlessWindowTest {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        view = new CTreeView(root.get(), nullptr, 200, 150, 0, 0, kSizeFixed, kSizeFixed);
        auto* features = new CTreeNode("Features");
        auto* gene = AddChildNode(features, new CTreeNode("Gene"));
        auto* cds = AddChildNode(gene, new CTreeNode("CDS"));
        auto* mrna = AddChildNode(gene, new CTreeNode("mRNA"));
        auto* repeat = AddChildNode(features, new CTreeNode("Repeat"));
        for (CTreeNode* node : {features, gene, cds, mrna, repeat, new CTreeNode("Sites")})
            view->AppendRow(node);
        view->PrepareRows();
        view->OnSelectionChanged([this](CTreeNode* node) { changes.push_back(node->name); });
    }

    std::vector<bool> Hidden()
    {
        std::vector<bool> hidden;
        for (long row = 0; row < view->GetRowCount(); ++row)
            hidden.push_back(view->IsRowHidden(row));
        return hidden;
    }
    void Key(std::uint8_t code, char character = 0) { view->HandleKeyDown(character, code, nullptr); }

    // The view belongs to the window root, which deletes it.
    CTreeView* view = nullptr;
    std::vector<std::string> changes;
};

constexpr std::uint8_t kLeft = 123, kRight = 124, kDown = 125, kUp = 126;

TEST_F(TreeView, NodesKnowTheirPlaceAndTheViewOneRowEach)
{
    const std::vector<CTreeNode*>& rows = view->GetRows();
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(view->GetRowCount(), 6);
    EXPECT_EQ(view->GetRowHeight(0), 18);
    EXPECT_EQ(rows[3]->depth, 2);
    EXPECT_EQ(rows[3]->indexInParent, 1);
    EXPECT_EQ(rows[3]->parent, rows[1]);
    EXPECT_EQ(rows[4]->indexInParent, 1);
    EXPECT_EQ(rows[5]->parent, nullptr);
    EXPECT_EQ(CountSubtree(rows[0]), 5);
    EXPECT_EQ(CountSubtree(rows[4]), 1);
    // The column fits the deepest indented name: inset + name + (inset + 16) per level.
    TextFont(systemFont);
    TextSize(12);
    TextFace(normal);
    EXPECT_GE(view->GetColumnWidth(0), 3 + StringWidth(PString("mRNA")) + (3 + 16) * 2);

    // Refilling after a clear leaves one table row per new node.
    view->ClearRows();
    EXPECT_EQ(view->GetRowCount(), 0);
    view->AppendRow(new CTreeNode("Only"));
    view->PrepareRows();
    EXPECT_EQ(view->GetRowCount(), 1);
}

TEST_F(TreeView, TogglingHidesAndShowsWholeSubtrees)
{
    const struct {
        const char* name;
        std::vector<long> toggles;
        long selectedBefore;
        std::vector<bool> hidden;
        long selectedAfter;
    } cases[] = {
        {"collapse a parent", {1}, -1, {false, false, true, true, false, false}, -1},
        {"a leaf does nothing", {4}, 4, {false, false, false, false, false, false}, 4},
        {"collapse the root hides every descendant", {0}, -1, {false, true, true, true, true, false}, -1},
        {"expanding shows descendants a collapse had hidden", {1, 0, 0}, -1,
         {false, false, false, false, false, false}, -1},
        {"a selected direct child moves to the parent", {1}, 2, {false, false, true, true, false, false}, 1},
        {"a selected grandchild beyond the children count stays, hidden", {0}, 3,
         {false, true, true, true, true, false}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view->SetSubtreeRowHeights(0, 18);
        view->DeselectAll(false);
        if (c.selectedBefore >= 0)
            view->SelectRowAt(c.selectedBefore);
        for (long row : c.toggles)
            view->ToggleNode(row);
        EXPECT_EQ(Hidden(), c.hidden);
        EXPECT_EQ(view->GetSelectedRow(), c.selectedAfter);
    }
    EXPECT_FALSE(view->SelectRowAt(6));
    EXPECT_FALSE(view->SelectRowAt(-1));
}

TEST_F(TreeView, ArrowKeysMoveAndOpenAndClose)
{
    const struct {
        const char* name;
        long collapse; // row collapsed first, -1 none
        long start;    // -1 nothing selected
        std::uint8_t code;
        char character;
        long selected;
        bool geneOpen;
    } cases[] = {
        {"nothing selected picks the first row", -1, -1, kDown, 0, 0, true},
        {"right opens a closed parent", 1, 1, kRight, 0, 1, true},
        {"right on an open parent moves down", -1, 1, kRight, 0, 2, true},
        {"left closes an open parent", -1, 1, kLeft, 0, 1, false},
        {"left on a leaf moves up", -1, 2, kLeft, 0, 1, true},
        {"left on a closed parent moves up", 1, 1, kLeft, 0, 0, false},
        {"down skips hidden rows", 1, 1, kDown, 0, 4, false},
        {"up skips hidden rows", 1, 4, kUp, 0, 1, false},
        {"up at the top stays", -1, 0, kUp, 0, 0, true},
        {"down at the bottom stays", -1, 5, kDown, 0, 5, true},
        {"down by character", -1, 2, 0, 31, 3, true},
        {"up by character", -1, 2, 0, 30, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view->SetSubtreeRowHeights(0, 18);
        view->DeselectAll(false);
        if (c.collapse >= 0)
            view->ToggleNode(c.collapse);
        if (c.start >= 0)
            view->SelectRowAt(c.start);
        Key(c.code, c.character);
        EXPECT_EQ(view->GetSelectedRow(), c.selected);
        EXPECT_EQ(view->IsRowHidden(2), !c.geneOpen);
    }
}

TEST_F(TreeView, SelectionChangesAreAnnouncedOnce)
{
    view->SelectRowAt(1);
    view->SelectRowAt(1);
    view->SelectRowAt(4);
    Key(kUp);
    EXPECT_EQ(changes, (std::vector<std::string>{"Gene", "Repeat", "mRNA"}));
}

TEST_F(TreeView, ClicksSelectOneRowWhateverTheModifiers)
{
    // Row 4 (Repeat) spans v 72..90; its name starts past the triangle slot.
    ClickAt(Point{80, 60});
    EXPECT_EQ(view->GetSelectedRow(), 4);
    EventRecord press{};
    press.what = mouseDown;
    press.where = Point{44, 60}; // row 2, CDS
    press.modifiers = shiftKey | cmdKey;
    Post(mouseUp, Global(press.where));
    root->DispatchClick(&press);
    EXPECT_EQ(view->GetSelectedRow(), 2);
    Rect box;
    GetRegionBounds(view->GetSelectionRegion(), &box);
    EXPECT_EQ(box.bottom - box.top, 1);
    EXPECT_EQ(changes, (std::vector<std::string>{"Repeat", "CDS"}));
}

TEST_F(TreeView, ClickingATriangleTogglesItsNode)
{
    // Gene's triangle: row 1 (v 18..36), slot from inset 3 + 16 = 19 to 35.
    const Point triangle{25, 25};
    ClickAt(triangle, Point{300, 400}); // released outside: nothing
    EXPECT_FALSE(view->IsRowHidden(2));
    ClickAt(triangle);
    EXPECT_TRUE(view->IsRowHidden(2));
    EXPECT_TRUE(view->IsRowHidden(3));
    EXPECT_EQ(view->GetSelectedRow(), -1); // the triangle does not select
    ClickAt(triangle);
    EXPECT_FALSE(view->IsRowHidden(2));

    // The triangle slot of a leaf is an ordinary click.
    ClickAt(Point{80, 25});
    EXPECT_EQ(view->GetSelectedRow(), 4);

    // Without tree mode the triangle is part of the row.
    view->SetTreeMode(false);
    ClickAt(triangle);
    EXPECT_FALSE(view->IsRowHidden(2));
    EXPECT_EQ(view->GetSelectedRow(), 1);
}

TEST_F(TreeView, RowsAreIndentedNamesWithTrianglesBeforeParents)
{
    // An empty name draws nothing at all, even for a parent.
    view->ClearRows();
    auto* top = new CTreeNode("Top");
    auto* unnamed = AddChildNode(top, new CTreeNode(""));
    auto* below = AddChildNode(unnamed, new CTreeNode("Below"));
    auto* leaf = AddChildNode(top, new CTreeNode("Leaf"));
    auto* parent = AddChildNode(top, new CTreeNode("Parent"));
    auto* child = AddChildNode(parent, new CTreeNode("Child"));
    for (CTreeNode* node : {top, unnamed, below, leaf, parent, child})
        view->AppendRow(node);
    view->PrepareRows();

    screen.clear();
    const Rect everywhere{0, 0, 150, 200};
    view->DrawNow(&everywhere);
    std::vector<std::string> names;
    SInt16 leafLeft = -1, parentLeft = -1, topLeft = -1;
    for (const auto& op : screen.ops) {
        if (op.kind != Platform::DrawKind::Text)
            continue;
        names.push_back(op.text);
        if (op.text == "Leaf")
            leafLeft = op.local.left;
        if (op.text == "Parent")
            parentLeft = op.local.left;
        if (op.text == "Top")
            topLeft = op.local.left;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Top", "Below", "Leaf", "Parent", "Child"}));
    EXPECT_EQ(topLeft, 3 + 16 + 2);
    EXPECT_EQ(parentLeft, topLeft + 16);
    EXPECT_EQ(leafLeft, parentLeft);

    // Triangles are painted in front of Top (row 0) and Parent (row 4), none in the unnamed row 1.
    auto paintedInRow = [this](int row) {
        for (const auto& op : screen.ops)
            if (op.kind == Platform::DrawKind::PaintRect && op.global.top >= 100 + row * 18 &&
                op.global.bottom <= 100 + (row + 1) * 18 && op.global.left < 100 + 3 + 16 * 3)
                return true;
        return false;
    };
    EXPECT_TRUE(paintedInRow(0));
    EXPECT_FALSE(paintedInRow(1));
    EXPECT_FALSE(paintedInRow(3));
    EXPECT_TRUE(paintedInRow(4));
}

} // namespace

namespace {

TEST_F(TreeView, TheHighlightCoversTheNameOnly)
{
    TextFont(systemFont);
    TextSize(12);
    TextFace(normal);
    const SInt16 nameWidth = StringWidth(PString("Gene"));
    screen.clear();
    view->SelectRowAt(1);
    std::vector<Rect> inverted;
    for (const auto& op : screen.ops)
        if (op.kind == Platform::DrawKind::InvertRect)
            inverted.push_back(op.local);
    ASSERT_EQ(inverted.size(), 1u);
    // Row 1 of depth 1: from inset 3 + 16 + 14 to past the name.
    EXPECT_EQ(inverted[0].left, 3 + 16 + 14);
    EXPECT_EQ(inverted[0].right - inverted[0].left, nameWidth + 4);
    EXPECT_EQ(inverted[0].top, 18);
    EXPECT_EQ(inverted[0].bottom, 36);
    EXPECT_TRUE(Shown("Gene")); // the row is drawn again under the highlight
}

} // namespace
