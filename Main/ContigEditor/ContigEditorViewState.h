// What a contig editor shows, kept while its window is made again (after the contig preferences
// change, say): the current view, the selection, the names column's width, the rows' scroll
// position and the window's frame. The items are counted, so a capture never outlives them.
//
// Not kept: the window's zoom state (the platform's windows do not report it) and the text view
// (the editor has none).
#pragma once

#include "Main/ProjectRecords/HXSwizzlerObject.h"

#include <cstdint>
#include <functional>
#include <vector>

class CConcensusDoc;
class CPersistentAlignment;

struct ContigEditorViewState {
    // The command that makes the view current: 11251 bases, 11250 overview, 11252 restriction
    // map; 0 for none.
    std::int16_t viewCommand = 0;
    std::uint8_t rulerHidden = 0;
    std::int16_t selectionKind = 0;
    HXCounted<CPersistentAlignment> item;
    std::int32_t start = 0, end = 0;
    std::int16_t divider = 0;
    std::int32_t topRow = 0, leftColumn = 0;
    std::uint8_t zoomed = 0;
    std::vector<HXCounted<CPersistentAlignment>> selectedRows;
    // Content rectangle in global coordinates; all 0 without a window.
    std::int16_t frameTop = 0, frameLeft = 0, frameBottom = 0, frameRight = 0;
};

// Every open contig editor, front window first. The editors are collected before the first call,
// so the operation may close or reopen windows.
void ForEachOpenContigEditor(const std::function<void(CConcensusDoc&)>& operation);
// Each open editor closed and opened again on its contig with its view state.
void ReopenAllContigEditors();
