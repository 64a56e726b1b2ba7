// The chromatogram information window (see the header).
#include "Main/SequenceEditor/CGetAbiInfoDoc.h"

#include "Main/Documents/ItemPathMenu.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CWindow.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/CDBOriginalData.h"
#include "Main/SequenceEditor/CGetInfoDoc.h"
#include "Main/UIExtensions/ColorIndexes.h"
#include "Main/UIExtensions/ModelBound/LabelMenu.h"
#include "Platform/Resources.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Windows.h"

#include <algorithm>
#include <cstdio>

namespace {
// The item has no chromatogram data.
constexpr std::int16_t kNoChromatogram = 10012;
constexpr short kLabelsId = 2012;
// Get Info (11201): from here it shows the item's information window.
constexpr long kShowItemInfo = 11201;
using Text = CDBOriginalData::Text;

std::string TextOf(CDBOriginalData& record, Text which)
{
    // Zeroed first, so a text that GetText leaves unwritten comes back empty, which GetValueText
    // then shows as not available.
    char buffer[256] = {};
    record.GetText(which, buffer, sizeof buffer);
    return buffer;
}
} // namespace

void CGetAbiInfoDoc::IGetAbiInfoDoc()
{
    // Checked before anything else, so a failure leaves no window behind and does not use up a
    // place in the stagger count.
    if (!GetItem().GetData()->HasChromatogram())
        throw CException(kNoChromatogram);
    const Rect screen = Platform::ScreenBounds();
    const Point place = NextPlace();
    MakeItemWindow(CGetAbiInfoPane::kWidth, CGetAbiInfoPane::kHeight,
                   Rect{place.v, place.h, SInt16(place.v + CGetAbiInfoPane::kHeight), SInt16(place.h + CGetAbiInfoPane::kWidth)},
                   kTitlePrefix + GetItem().GetName());
    pane_ = new CGetAbiInfoPane(window_, this, CGetAbiInfoPane::kWidth, CGetAbiInfoPane::kHeight);
    SetMainPane(pane_);
    // As wide as the widest value needs, but never past the screen's right edge; always 300 high.
    Rect frame{};
    (void)GetWindowBounds(window_->GetMacWindow(), kWindowContentRgn, &frame);
    // The window already stands at its place, so the room left is counted from its own left edge.
    // A widest value of 150 pixels asks for 255; with the left edge at 900 on a screen ending at
    // 1024, the window gets 124.
    const SInt16 width = std::min<SInt16>(CGetAbiInfoPane::WidthFor(WidestValue()), SInt16(screen.right - frame.left));
    const Rect limits = window_->GetSizeLimits();
    // Equal top and bottom limits fix the height, while the width keeps the limits it had.
    window_->SetSizeLimits(Rect{CGetAbiInfoPane::kHeight, limits.left, CGetAbiInfoPane::kHeight, limits.right});
    window_->ChangeSize(width, CGetAbiInfoPane::kHeight);
    // The window shows the item's name and label: it follows their changes, and redraws for any
    // other change but the selection, which it does not show.
    subscription_ = GetItemWindows().Subscribe(this, [this](std::int32_t code, const ChangeNotice&) {
        // A closing item must not be read for a redraw, and neither must one that is no longer
        // attached.
        if (code == ChangeCode::kSelection || code == ChangeCode::kClosing || !IsItemAttached())
            return;
        if (code == ChangeCode::kRenamed && window_)
            window_->SetTitleFromCString((kTitlePrefix + GetItem().GetName()).substr(0, 255).c_str());
        // A rename comes through here as well, because the pane draws the name besides the title.
        ReloadItem();
    });
}

CGetAbiInfoDoc::~CGetAbiInfoDoc()
{
    // The callback holds a pointer to this document, so it must not outlive it. The subscription
    // is 0 when IGetAbiInfoDoc never got as far as subscribing, as for a document used for its
    // text alone.
    if (subscription_ && IsItemAttached())
        GetItemWindows().Unsubscribe(subscription_);
}

void CGetAbiInfoDoc::HandleCommand(long command)
{
    // Without its item the window has nothing of its own to act on, so the base class gets the
    // command.
    if (!IsItemAttached()) {
        CItemTextDocument::HandleCommand(command);
        return;
    }
    CPersistentAlignment& item = GetItem();
    switch (command) {
    case cmdOpenItemEditor: {
        CDirector* editor = nullptr;
        (void)item.OpenEditor(nullptr, true, &editor);
        break;
    }
    case kShowItemInfo:
        GetItemWindows().ShowInfoWindow();
        break;
    case cmdShowItemComment: {
        // The comment window opens beside the icon that stands for the item here.
        Point corner{0, 0};
        if (pane_ && window_) {
            // LocalToGlobal works on the current port, so the window must be prepared before the
            // icon's corner is converted. Without a pane or window the corner stays at 0, 0.
            window_->Prepare();
            corner = Point{pane_->IconRect().top, pane_->IconRect().left};
            LocalToGlobal(&corner);
        }
        GetItemWindows().ShowNotes(corner);
        break;
    }
    default:
        // The label change's notice redraws the pane.
        if (LabelInfoItemFromMenu(window_, command, item))
            return;
        CItemTextDocument::HandleCommand(command);
        break;
    }
}

void CGetAbiInfoDoc::EnableCommands()
{
    CItemTextDocument::EnableCommands();
    if (!gBartender || !IsItemAttached())
        return;
    EnableLabelMenu(true);
    gBartender->EnableCommand(cmdOpenItemEditor);
    gBartender->EnableCommand(kShowItemInfo);
    gBartender->EnableCommand(cmdShowItemComment);
}

Point CGetAbiInfoDoc::NextPlace()
{
    // A reference to the shared count, so the increment below also moves the next item information
    // window. Counts 0, 1, 2 and 3 give left and top 7, 50; 282, 50; 15, 58; and 290, 58.
    int& count = InfoWindowStaggerCount();
    const int step = 8 * (count / 2);
    const Point place{SInt16(step + 50), SInt16((count % 2 ? 282 : 7) + step)};
    ++count;
    return place;
}

bool CGetAbiInfoDoc::TitleClick(EventRecord* event, Point where)
{
    (void)event;
    if (!IsItemAttached())
        return false;
    CDataToUIInterface* windows = &GetItemWindows();
    // The first entry names this window itself and so has no action. The second captures the
    // windows object directly, not the document.
    std::vector<ItemPathEntry> entries{{"Chromatogram Info", 6, nullptr}, {"Info", 6, [windows] { windows->ShowInfoWindow(); }}};
    for (ItemPathEntry& entry : ItemPathChain(&GetItem()))
        entries.push_back(std::move(entry));
    (void)PopUpItemPath(entries, where);
    // The click counts as handled even when nothing was chosen from the pop-up.
    return true;
}

// Null is how the other methods learn that there are no values to show; they test it instead of
// asking the item themselves.
COriginalData* CGetAbiInfoDoc::Original() const
{
    CPersistentAlignmentData& data = *GetItem().GetData();
    return data.HasChromatogram() ? data.GetOriginalData() : nullptr;
}

std::string CGetAbiInfoDoc::GetLabelText(int line)
{
    Str255 label = {};
    // String lists count from 1 and lines from 0. The label starts out empty, so a string that is
    // not found gives an empty label.
    GetIndString(label, kLabelsId, short(line + 1));
    return std::string(reinterpret_cast<const char*>(label + 1), label[0]);
}

bool CGetAbiInfoDoc::GetValueText(int line, std::string& value) const
{
    value.clear();
    COriginalData* original = Original();
    // Answers false with an empty value, so a heading or an item without data is not marked "not
    // available".
    if (!original || IsHeading(line))
        return false;
    CDBOriginalData& record = *original->GetDBRecord();
    auto text = [&](Text which) { value = TextOf(record, which); };
    // Leaves the value empty when the record lacks the number, so that a stored zero and a missing
    // number stay apart.
    auto number = [&](bool has, long n) {
        if (has)
            value = std::to_string(n);
        return has;
    };
    bool available = true;
    switch (line) {
    case 1: text(Text::kFileName); break;
    case 2: text(Text::kSampleName); break;
    case 3:
        // An empty comment shows nothing rather than "not available".
        text(Text::kComment);
        return false;
    case 4: available = number(record.HasLane(), record.GetLane()); break;
    case 5: available = number(record.HasLastDataPoint(), record.GetLastDataPoint()); break;
    // Either sign is enough: the record says it has a count, or bases were called. The number
    // shown is the called count in both cases.
    case 6: available = number(record.HasBaseCount() || original->GetCalledBaseCount() > 0, original->GetCalledBaseCount()); break;
    case 7: text(Text::kRunStartText); break;
    case 8: text(Text::kRunStopText); break;
    case 9: text(Text::kGelName); break;
    case 10: {
        const std::string mobility = TextOf(record, Text::kDye), dye = TextOf(record, Text::kPrimer);
        // One of the two names is enough; with the first one empty and the second "X" the value
        // reads "{X}".
        if (!mobility.empty() || !dye.empty())
            value = mobility + "{" + dye + "}";
        break;
    }
    case 11: text(Text::kCombFile); break;
    case 12: text(Text::kMachineName); break;
    case 13: text(Text::kCollectionSoftware); break;
    case 15: available = number(record.HasFirstBasePoint(), record.GetFirstBasePoint()); break;
    case 16: available = number(record.HasAnalysisStart(), record.GetAnalysisStart()); break;
    case 17: available = number(record.HasAnalysisEnd(), record.GetAnalysisEnd()); break;
    case 18: {
        // The strengths in their stored order, which is the dye order G, A, T, C.
        static constexpr const char* kDyes[4] = {"G:", "A:", "T:", "C:"};
        bool any = false;
        for (std::int32_t channel = 0; channel < 4; ++channel) {
            // One channel with a strength makes the line available, and all four are then listed,
            // as in "G:120  A:98  T:75  C:110  ". With none, the text built here is replaced
            // below.
            any = any || record.HasSignalStrength(channel);
            value += std::string(kDyes[channel]) + std::to_string(record.GetSignalStrength(channel)) + "  ";
        }
        available = any;
        break;
    }
    case 19: text(Text::kMatrixFile); break;
    case 20: available = number(record.HasNavg(), record.GetNavg()); break;
    case 21: text(Text::kAnalysisSoftware); break;
    case 22:
        if (record.HasPeakSpacing()) {
            char spacing[64];
            // Pads to eight characters and cuts what is longer: 9.85 becomes "  9.8500", and
            // 1234.5678 becomes "1234.567".
            std::snprintf(spacing, sizeof spacing, "%8.4f", double(record.GetPeakSpacing()));
            value = std::string(spacing).substr(0, 8);
        } else {
            available = false;
        }
        break;
    default: available = false; break;
    }
    // The text fields have no flag of their own, so an empty one counts as missing here. The
    // numbers come with their flag in available.
    if (!available || value.empty()) {
        value = kNotAvailable;
        return true;
    }
    if (value.size() > 255)
        value.resize(255);
    return false;
}

std::string CGetAbiInfoDoc::WriteText() const
{
    // Measured with the colons still on. For a widest label of 20, headings are padded to 25, and
    // other labels lose their colon, are padded to 24 and get it back as the 25th character, so
    // the tabs fall in one column.
    std::size_t widest = 0;
    for (int line = 0; line < kLineCount; ++line)
        widest = std::max(widest, GetLabelText(line).size());
    const bool withValues = Original() != nullptr;
    std::string out;
    for (int line = 0; line < kLineCount; ++line) {
        std::string label = GetLabelText(line);
        if (IsHeading(line)) {
            label.resize(std::max(label.size(), widest + 5), ' ');
        } else {
            // pop_back on an empty string is undefined, so a label that came back empty is left
            // alone.
            if (!label.empty())
                label.pop_back(); // the colon
            label.resize(std::max(label.size(), widest + 4), ' ');
            label += ':';
        }
        out += label + '\t';
        // A heading has an empty value and still gets its carriage return here. Without original
        // data the output is just padded labels and tabs.
        if (withValues) {
            std::string value;
            (void)GetValueText(line, value);
            out += value + '\r';
        }
    }
    return out;
}

std::int32_t CGetAbiInfoDoc::MeasureText() const
{
    // Builds the whole text to count it, so the length cannot drift from what WriteText returns
    // for the same data.
    return std::int32_t(WriteText().size());
}

void CGetAbiInfoDoc::ReloadItem()
{
    if (pane_ && IsItemAttached())
        pane_->InvalidateFrame();
}

std::vector<std::string> CGetAbiInfoDoc::GetLines() const
{
    std::vector<std::string> lines;
    // Without original data the list is empty, unlike WriteText, which still gives the labels.
    if (Original())
        for (int line = 0; line < kLineCount; ++line) {
            std::string value;
            (void)GetValueText(line, value);
            lines.push_back(IsHeading(line) ? GetLabelText(line) : GetLabelText(line) + " " + value);
        }
    return lines;
}

SInt16 CGetAbiInfoDoc::WidestValue() const
{
    // The same font, size and plain face that the pane's Draw sets, so the measured width suits
    // what is drawn. They stay set in the current port afterwards.
    TextFont(3);
    TextSize(9);
    TextFace(normal);
    SInt16 widest = 0;
    for (int line = 0; line < kLineCount; ++line) {
        std::string value;
        (void)GetValueText(line, value);
        Str255 text;
        text[0] = std::uint8_t(std::min<std::size_t>(value.size(), 255));
        std::copy_n(value.begin(), text[0], text + 1);
        widest = std::max(widest, StringWidth(text));
    }
    return widest;
}

// ---- the pane

CGetAbiInfoPane::CGetAbiInfoPane(CView* enclosure, CGetAbiInfoDoc* document, SInt16 width, SInt16 height)
    : CPane(enclosure, document, width, height, 0, 0, kSizeElastic, kSizeFixed), document_(document)
{
    SetAcceptsClicks(true);
}

SInt16 CGetAbiInfoPane::LineBottom(int line)
{
    int headingsAbove = 0;
    for (int above = 0; above < line; ++above)
        headingsAbove += CGetAbiInfoDoc::IsHeading(above) ? 1 : 0;
    return SInt16(50 + 11 * line + 3 * headingsAbove);
}

namespace {

void DrawInfoText(const std::string& text, SInt16 h, SInt16 v)
{
    Str255 pascal;
    pascal[0] = std::uint8_t(std::min<std::size_t>(text.size(), 255));
    std::copy_n(text.begin(), pascal[0], pascal + 1);
    MoveTo(h, v);
    DrawString(pascal);
}

// Depends on the current face as well as the font, so Draw sets bold and underline before
// measuring a heading.
SInt16 InfoTextWidth(const std::string& text)
{
    Str255 pascal;
    pascal[0] = std::uint8_t(std::min<std::size_t>(text.size(), 255));
    std::copy_n(text.begin(), pascal[0], pascal + 1);
    return StringWidth(pascal);
}

constexpr long kInfoLabelColours[8] = {blackColor, whiteColor, redColor, greenColor, blueColor, cyanColor, magentaColor, yellowColor};

} // namespace

void CGetAbiInfoPane::Draw(const Rect* area)
{
    (void)area;
    if (!document_ || !document_->IsItemAttached())
        return;
    CPersistentAlignment& item = document_->GetItem();
    LongRect frame{};
    GetFrame(&frame);
    Rect drawing{};
    // Everything below is placed from this rectangle's corner, so that it follows the pane's
    // position in drawing coordinates.
    FrameToDrawingRect(&frame, &drawing);
    const SInt16 left = drawing.left, top = drawing.top, width = SInt16(drawing.right - drawing.left);

    std::string label;
    std::int16_t colour = 0;
    item.GetLabel(&label, &colour);
    // Kept for later: HandleClick tests clicks against it, and the comment command opens its
    // window from its corner.
    icon_ = Rect{SInt16(top + 5), SInt16(left + 50), SInt16(top + 37), SInt16(left + 82)};
    // The mask keeps the index within the table's eight entries whatever number the label carries.
    ForeColor(kInfoLabelColours[colour & 7]);
    DrawResourceIconPlain(FOUR_CHAR_CODE("ICN#"), item.GetIconID(), icon_);
    // Back to black, or the texts that follow would take the label's colour.
    ForeColor(blackColor);

    TextFont(3);
    TextSize(9);
    TextFace(normal);
    DrawInfoText(item.GetName(), SInt16(left + 95), SInt16(top + 20));
    if (!label.empty())
        DrawInfoText(label, SInt16(left + 95), SInt16(top + 32));

    // The labels are drawn in either case; without data the value column stays blank.
    const bool hasData = document_->Original() != nullptr;
    for (int line = 0; line < CGetAbiInfoDoc::kLineCount; ++line) {
        const SInt16 bottom = SInt16(top + LineBottom(line));
        const std::string text = CGetAbiInfoDoc::GetLabelText(line);
        if (CGetAbiInfoDoc::IsHeading(line)) {
            TextFace(bold | underline);
            DrawInfoText(text, SInt16(left + (width - InfoTextWidth(text)) / 2), bottom);
            TextFace(normal);
            continue;
        }
        // A label's right edge is at 90 and the values start at 96, leaving six pixels between: a
        // label 60 wide starts at 30.
        DrawInfoText(text, SInt16(left + kLabelRight - InfoTextWidth(text)), bottom);
        if (!hasData)
            continue;
        std::string value;
        const bool missing = document_->GetValueText(line, value);
        TextFace(missing ? italic : normal);
        DrawInfoText(value, SInt16(left + kValueLeft), bottom);
        // The face is reset after each value, or the next label would be measured and drawn in
        // italics.
        TextFace(normal);
    }
}

void CGetAbiInfoPane::HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when)
{
    (void)when;
    // The band of the icon, the name and the label stands for the window's title, whose clicks
    // the window manager keeps: a Command-click there pops up the title's menu under the point.
    if ((modifiers & cmdKey) && document_ && document_->IsItemAttached() && drawingPoint.v < icon_.bottom + 2 &&
        !PtInRect(drawingPoint, &icon_)) {
        // TitleClick takes a point on the screen, so the pane's own port must be current when the
        // click is converted.
        Prepare();
        Point global = drawingPoint;
        LocalToGlobal(&global);
        (void)document_->TitleClick(nullptr, global);
        return;
    }
    // Exactly two clicks are asked for, so a third quick one does not open the editor again.
    // Before the first drawing the icon's rectangle is empty and no click falls inside it.
    if (gClickCount != 2 || !PtInRect(drawingPoint, &icon_) || !document_ || !document_->IsItemAttached())
        return;
    CDirector* editor = nullptr;
    (void)document_->GetItem().OpenEditor(nullptr, true, &editor);
}
