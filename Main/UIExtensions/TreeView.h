// A tree of named nodes shown as a one-column table: one row per node in depth-first order,
// indented by depth, with a disclosure triangle before nodes that have children. A collapsed
// node's subtree rows are kept but given a height of 0, so the view needs no record of its own
// of which nodes are open: a node is expanded when the row after it has a height.
#pragma once

#include "Main/Framework/CTable.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CTreeNode {
public:
    explicit CTreeNode(std::string name) : name(std::move(name)) {}
    virtual ~CTreeNode() = default;

    std::string name;
    // Not owned: the view that shows the nodes owns every one of them through its rows.
    std::vector<CTreeNode*> children;
    std::int32_t depth = 0;
    std::int32_t indexInParent = 0;
    CTreeNode* parent = nullptr;
};

// Hangs child under parent (at the end) and answers the child.
CTreeNode* AddChildNode(CTreeNode* parent, CTreeNode* child);
// The node and all its descendants.
long CountSubtree(const CTreeNode* node);

class CTreeView : public CTable {
public:
    using SelectionListener = std::function<void(CTreeNode*)>;

    CTreeView(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v,
              std::int32_t hSizing, std::int32_t vSizing, bool treeMode = true);
    ~CTreeView() override;

    void OnSelectionChanged(SelectionListener listener) { selectionChanged_.push_back(std::move(listener)); }
    void SetTreeMode(bool on) { treeMode_ = on; }

    // The view owns the node from here on. Rows are added to the table by PrepareRows.
    void AppendRow(CTreeNode* node);
    void ClearRows();
    void PrepareRows();
    const std::vector<CTreeNode*>& GetRows() const { return rows_; }

    // -1 when nothing is selected.
    long GetSelectedRow();
    bool SelectRowAt(long row);
    void SetSubtreeRowHeights(long row, SInt16 height);
    void ToggleNode(long row);
    bool IsRowHidden(long row) { return GetRowHeight(row) == 0; }

    void Draw(const Rect* area) override;
    void DrawCell(Cell cell, const Rect* rect) override;
    void HiliteCell(const Rect* range, bool on) override;
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;
    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override;
    void SelectRect(const Rect* range, bool extend, bool redraw) override;
    void MakeEnvirons() override;

    // Where a node's triangle slot starts, from its cell's left edge: the names of leaves and
    // parents of one depth line up because leaves keep the slot empty.
    std::int32_t TriangleLeft(const CTreeNode* node) const { return textInset_.h + node->depth * kIndent; }
    static constexpr std::int32_t kIndent = 16;

private:
    CTreeNode* nodeAt(long row) const;
    bool isExpanded(long row);
    // The next shown row from row in direction step; -1 past either end.
    long nextShownRow(long row, int step);

    std::vector<SelectionListener> selectionChanged_;
    std::vector<CTreeNode*> rows_;
    bool treeMode_ = true;
};
