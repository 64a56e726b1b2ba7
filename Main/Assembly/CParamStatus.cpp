/*
 * Draws a one-line status strip: the assembly parameters on the left and the selection count on
 * the right. The texts are built from the project settings and the folder at each draw, so nothing
 * is cached and a repaint is enough to show new values.
 */
#include "Main/Assembly/CParamStatus.h"

#include "Main/Assembly/AssemblyProject.h"
#include "Main/ContigModel/CParameterMgr.h"
#include "Main/Assembly/TextWidth.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <array>

namespace {
constexpr SInt16 kSummaryFont = 4;
constexpr SInt16 kSummarySize = 9;
constexpr SInt16 kHandleRoom = 160; // pixels for the handle's name
constexpr std::size_t kHandleCharacters = 31;
} // namespace

void CParamStatus::SetShowHandle(bool show)
{
    fShowHandle = show;
    InvalidateFrame();
}

// The width fitting is passed in, so the wording itself does not depend on drawing. With algorithm
// 1, the realigner on, an overlap of 25 and a match of 80, the pieces join to "Parameters: (Clean
// Data, With ReAligner): Min Overlap = 25, Min Match = 80%".
std::vector<std::string> CParamStatus::SummaryPieces(bool showHandle,
                                                     const std::function<std::string(const std::string&)>& fitHandle)
{
    std::vector<std::string> pieces{"Parameters: "};
    if (showHandle) {
        // Cut by character count first; fitHandle then shortens by its own measure.
        const std::string name = GetEffectiveHandleName(GetEffectiveActiveHandle()).substr(0, kHandleCharacters);
        pieces.push_back("Assemble by " + fitHandle(name) + ", ");
    }
    const std::int16_t algorithm = GetProjectAssemblyAlgorithm();
    pieces.push_back(algorithm == 1 ? "(Clean Data" : algorithm == 2 ? "(Large Gaps" : "(Dirty Data");
    if (GetProjectUseRealigner()) {
        pieces.push_back(", With ReAligner");
        // The gap placement is mentioned only while the realigner is on, even if its setting is
        // stored.
        if (GetProjectPrefer3PrimeGap())
            pieces.push_back(", 3' gap placement");
    }
    pieces.push_back("): Min Overlap = ");
    pieces.push_back(std::to_string(GetProjectMinOverlap()));
    pieces.push_back(", Min Match = ");
    pieces.push_back(std::to_string(GetProjectMinMatchPercentage()));
    pieces.push_back("%");
    return pieces;
}

std::string CParamStatus::SelectionText(CPersistentAlignment* folder)
{
    const std::int32_t selected = folder ? folder->CountSelectedChildren() : 0;
    const std::int32_t children = folder ? folder->CountChildren() : 0;
    return "(" + std::to_string(selected) + " items selected out of " + std::to_string(children) + ")";
}

void CParamStatus::Draw(const Rect*)
{
    // Set before any text is handled, since QuickDraw draws and measures with the port's current
    // font, size and face.
    TextFont(kSummaryFont);
    TextSize(kSummarySize);
    TextFace(0);
    Rect frame;
    LongRectToQDRect(&frame_, &frame);
    EraseRect(&frame);
    MoveTo(frame.left, SInt16(frame.bottom - 1));
    LineTo(frame.right, SInt16(frame.bottom - 1));

    MoveTo(SInt16(frame.left + 5), SInt16(frame.top + 11));
    for (const std::string& piece :
         SummaryPieces(fShowHandle, [](const std::string& name) { return FitTextToWidth(name, kHandleRoom); }))
        DrawTextAtPen(piece);

    const std::string right = SelectionText(HasAssemblyProjectRoot() ? &GetAssemblyProjectRoot() : nullptr);
    Point pen;
    // Read after the left text is drawn, so the pen marks where that text ended.
    GetPen(&pen);
    // Right-aligned with a margin of 5, but at least 15 pixels after the left text. With a right
    // edge of 600 and a width of 180 it starts at 415; if the pen stands at 420 it starts at 435
    // and runs past the edge.
    const SInt16 at = std::max<SInt16>(SInt16(pen.h + 15), SInt16(frame.right - TextWidthOf(right) - 5));
    MoveTo(at, SInt16(frame.top + 11));
    DrawTextAtPen(right);
}
