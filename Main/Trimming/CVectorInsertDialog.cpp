#include "Main/Trimming/CVectorInsertDialog.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/Trimming/CVectorEntryDoc.h"
#include "Main/UIExtensions/Alerts.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>

namespace {

constexpr Rect kBounds{80, 80, 390, 620};
constexpr Rect kPaneRect{10, 10, 250, 530};
constexpr SInt16 kMonaco = 4;
constexpr SInt16 kSequenceBaseLines[3] = {30, 72, 114};
constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kBlue{0, 0, 0xDDDD};
constexpr RGBColor kGreen{0, 0x8000, 0};

void InitButton(CButton& button, CView* enclosure, CBureaucrat* supervisor, const Rect& rect, const char* title,
                long command)
{
    Str255 pascal;
    StringToPascal(title, pascal);
    button.InitButton(enclosure, supervisor, SInt16(rect.right - rect.left), SInt16(rect.bottom - rect.top), rect.left,
                      rect.top, pascal, true, pushButProc);
    button.SetClickCommand(command);
}

void DrawLine(const std::string& text)
{
    DrawText(text.data(), 0, SInt16(std::min<std::size_t>(text.size(), 255)));
}

} // namespace

CVectorInsertionPane::CVectorInsertionPane(CView* enclosure, CBureaucrat* supervisor, const Rect& rect)
    : CPane(enclosure, supervisor, SInt16(rect.right - rect.left), SInt16(rect.bottom - rect.top), rect.left, rect.top,
            kSizeFixed, kSizeFixed)
{
    SetAcceptsClicks(true);
}

void CVectorInsertionPane::SetVector(const std::string& name, std::vector<VectorSite>* sites,
                                     const std::string& message, std::vector<std::uint8_t>* window)
{
    fSites = sites;
    fWindow = window;
    fName = name.substr(0, 255);
    SortSites(*fSites, fForward);
    fMessage = message;
    if (fSites->empty())
        fMessage += (fMessage.empty() ? "" : "\r") + std::string(VectorSiteTexts::kNoSitesShown);
}

std::int16_t CVectorInsertionPane::CutX(std::int32_t position, std::int16_t left, std::int16_t charWidth) const
{
    return std::int16_t(left - 1 + ((position - 1) % 70 + 1) * charWidth);
}

void CVectorInsertionPane::Draw(const Rect* area)
{
    if (area)
        EraseRect(area);
    if (!fWindow || !fSites || fWindow->size() < std::size_t(kVectorWindowLength))
        return;
    TextFont(kMonaco);
    TextSize(9);
    TextFace(normal);
    const SInt16 charWidth = std::max<SInt16>(CharWidth('m'), 1);
    LongRect frame;
    GetFrame(&frame);
    const auto left = std::int16_t((frame.right - frame.left - 70 * charWidth) / 2);

    std::vector<std::uint8_t> letters(fWindow->begin() + kVectorShownStart,
                                      fWindow->begin() + kVectorShownStart + kVectorShownLength);
    for (std::uint8_t& code : letters)
        code &= 0x3F;
    CAmbiguityMgr::Instance()->DecodeToLetters(letters.data(), std::int32_t(letters.size()), true, false);
    RGBForeColor(&kBlack);
    for (int line = 0; line < 3; ++line) {
        MoveTo(left, kSequenceBaseLines[line]);
        DrawText(letters.data(), SInt16(line * 70), 70);
    }

    for (std::size_t i = 0; i < fSites->size(); ++i) {
        VectorSite& site = (*fSites)[i];
        if (site.forwardCut < 0 || site.reverseCut < 0)
            continue;
        const std::int32_t p = std::clamp(site.CutIn(fForward), 1, kVectorShownLength);
        const int line = (p - 1) / 70;
        const std::int16_t x = CutX(p, left, charWidth);
        const bool above = i % 2 == 0;
        const SInt16 sequenceLine = kSequenceBaseLines[line];
        const SInt16 baseLine = SInt16(above ? sequenceLine - 12 : sequenceLine + 12);
        TextFace(site.selected ? bold : normal);
        RGBForeColor(site.selected ? &kGreen : &kBlue);
        const std::string& name = site.enzyme;
        const SInt16 width = TextWidth(name.data(), 0, SInt16(name.size()));
        const auto labelLeft = SInt16(x - width / 2);
        MoveTo(labelLeft, baseLine);
        DrawLine(name);
        PenSize(1, site.selected ? 2 : 1);
        MoveTo(labelLeft, SInt16(baseLine + 1));
        LineTo(SInt16(labelLeft + width), SInt16(baseLine + 1));
        PenSize(1, 1);
        // The stroke runs from the label's line (above) or top (below) to the cut, beside the letters.
        MoveTo(x, SInt16(above ? baseLine + 1 : baseLine - 10));
        LineTo(x, SInt16(above ? sequenceLine - 8 : sequenceLine + 2));
        site.label[0] = SInt16(baseLine - 10);
        site.label[1] = labelLeft;
        site.label[2] = baseLine;
        site.label[3] = SInt16(labelLeft + width);
        if (site.selected) {
            const Rect around{SInt16(site.label[0] - 2), SInt16(site.label[1] - 2), SInt16(site.label[2] + 2),
                              SInt16(site.label[3] + 2)};
            FrameRect(&around);
        }
        TextFace(normal);
    }

    // The vector as a circle, joined to both ends of the bases, its name beside it.
    RGBForeColor(&kBlack);
    const Rect outer{160, 240, 214, 294};
    const Rect inner{163, 243, 211, 291};
    FrameOval(&outer);
    FrameOval(&inner);
    MoveTo(267, 160);
    LineTo(left, SInt16(kSequenceBaseLines[2] + 4));
    MoveTo(267, 160);
    LineTo(SInt16(left + 70 * charWidth), SInt16(kSequenceBaseLines[2] + 4));
    RGBForeColor(&kGreen);
    MoveTo(SInt16(left - 23), kSequenceBaseLines[0]);
    DrawLine("5'");
    MoveTo(SInt16(left + 70 * charWidth + 15), kSequenceBaseLines[2]);
    DrawLine("3'");
    TextFont(0);
    TextSize(12);
    if (!fForward) {
        MoveTo(299, 167);
        DrawLine(VectorSiteTexts::kReversed);
    }
    MoveTo(299, 187);
    DrawLine(fName);

    // What the site search has to report, below the circle's left.
    RGBForeColor(&kBlack);
    TextFont(kMonaco);
    TextSize(9);
    SInt16 v = 170;
    std::size_t from = 0;
    while (from < fMessage.size() && v < frame.bottom - frame.top) {
        std::size_t end = fMessage.find('\r', from);
        if (end == std::string::npos)
            end = fMessage.size();
        // Short lines: the message area is 200 pixels wide.
        const std::size_t perLine = std::size_t(std::max(200 / charWidth, 1));
        for (std::size_t at = from; at < end && v < frame.bottom - frame.top; at += perLine, v = SInt16(v + 11)) {
            MoveTo(4, v);
            DrawLine(fMessage.substr(at, std::min(perLine, end - at)));
        }
        from = end + 1;
    }
}

void CVectorInsertionPane::HandleClick(Point drawingPoint, EventModifiers, UInt32)
{
    if (!fSites)
        return;
    for (VectorSite& site : *fSites) {
        if (drawingPoint.v >= site.label[0] && drawingPoint.v < site.label[2] && drawingPoint.h >= site.label[1]
            && drawingPoint.h < site.label[3]) {
            site.selected = !site.selected;
            InvalidateFrame();
            return;
        }
    }
}

void CVectorInsertionPane::HandleCommand(long command)
{
    if (!fSites || !fWindow)
        return;
    switch (command) {
    case cmdSelectAllSites:
    case cmdDeselectAllSites:
        for (VectorSite& site : *fSites)
            site.selected = command == cmdSelectAllSites;
        InvalidateFrame();
        return;
    case cmdFlipVector:
        fForward = !fForward;
        FlipVectorWindow(*fWindow);
        SortSites(*fSites, fForward);
        InvalidateFrame();
        return;
    default: return;
    }
}

VectorPolylinker CVectorInsertionPane::MakePolylinker() const
{
    return ::MakePolylinker(fWindow->data() + kVectorShownStart, *fSites, fForward, fName);
}

CVectorInsertDialog::Dlg::Dlg(CDirector* controller)
    : Dialog(controller, kBounds, "Vector Insertion Sites"), pane(GetContents(), this, kPaneRect),
      cancel(GetContents(), this, Rect{270, 350, 290, 430}), ok(GetContents(), this, Rect{270, 440, 290, 520}, "OK")
{
    InitButton(flip, GetContents(), this, Rect{270, 10, 290, 90}, "Flip", cmdFlipVector);
    InitButton(selectAll, GetContents(), this, Rect{270, 100, 290, 180}, "Select All", cmdSelectAllSites);
    InitButton(deselectAll, GetContents(), this, Rect{270, 190, 290, 290}, "Deselect All", cmdDeselectAllSites);
}

CVectorInsertDialog::CVectorInsertDialog(CDirectorOwner* supervisor, const std::string& name,
                                         std::vector<VectorSite> sites, const std::string& message,
                                         std::vector<std::uint8_t> window)
    : DialogController(supervisor), fSites(std::move(sites)), fWindow(std::move(window)), dlg(this)
{
    fWindow.resize(std::size_t(kVectorWindowLength), 0);
    SetWindow(&dlg);
    dlg.pane.SetVector(name, &fSites, message, &fWindow);
}

void CVectorInsertDialog::HandleCommand(long command)
{
    switch (command) {
    case cmdFlipVector:
    case cmdSelectAllSites:
    case cmdDeselectAllSites: dlg.pane.HandleCommand(command); return;
    case kCommandOK:
        if (std::none_of(fSites.begin(), fSites.end(), [](const VectorSite& site) { return site.selected; })) {
            ShowMessageAlertString(VectorSiteTexts::kChooseASite);
            return;
        }
        fResult = dlg.pane.MakePolylinker();
        if (CVectorEntryDoc* entry = GetVectorEntryWindow())
            entry->SetCurrentRow(fResult.name, fResult.codes);
        break;
    default: break;
    }
    DialogController::HandleCommand(command);
}
