// The "External Data" preference page.
#include "Main/ToolFrontEnds/Services/ExternalDataPane.h"

#include "Main/ToolFrontEnds/Services/ExternalDataHome.h"
#include "Main/ToolFrontEnds/Services/ToolDialogWidgets.h"
#include "Main/UIExtensions/FileDialogs.h"
#include "Platform/UI/Quickdraw.h"

#include <cstring>

namespace {

// The explanation's texts are 285 wide; their lines break this wide.
constexpr SInt16 kTextLineWidth = 275;

} // namespace

FolderStructurePicture::FolderStructurePicture(CView* enclosure, CBureaucrat* supervisor, std::int32_t h, std::int32_t v)
    : CPane(enclosure, supervisor, kWidth, kHeight, h, v, kSizeFixed, kSizeFixed)
{
}

void FolderStructurePicture::Draw(const Rect*)
{
    Prepare();
    TextFont(0);
    TextSize(9);
    PenSize(1, 1);
    const auto folder = [](SInt16 h, SInt16 v) {
        const Rect tab{v, h, SInt16(v + 4), SInt16(h + 9)};
        const Rect body{SInt16(v + 3), h, SInt16(v + 16), SInt16(h + 20)};
        EraseRect(&body);
        FrameRect(&tab);
        FrameRect(&body);
    };
    const auto label = [](SInt16 h, SInt16 v, const char* text) {
        MoveTo(h, v);
        DrawText(text, 0, SInt16(std::strlen(text)));
    };
    const SInt16 left = SInt16(frame_.left), top = SInt16(frame_.top);
    // Each level hangs from the one above by an elbow line.
    const struct {
        SInt16 indent;
        const char* name;
    } levels[] = {{2, "Home Directory"}, {22, "Tool Folder"}, {42, "Run Folders"}};
    for (std::size_t level = 0; level < std::size(levels); ++level) {
        const SInt16 h = SInt16(left + levels[level].indent), v = SInt16(top + 2 + 26 * level);
        if (level > 0) {
            MoveTo(SInt16(h - 10), SInt16(v - 7));
            LineTo(SInt16(h - 10), SInt16(v + 9));
            LineTo(SInt16(h - 2), SInt16(v + 9));
        }
        if (level + 1 == std::size(levels))
            folder(SInt16(h + 4), SInt16(v - 3)); // many run folders: one behind the other
        folder(h, v);
        label(SInt16(h + 28), SInt16(v + 13), levels[level].name);
    }
}

ExternalDataPane::ExternalDataPane() : CPrefPane(0, 0) {}

ExternalDataPane::~ExternalDataPane() = default;

void ExternalDataPane::SetUpItems()
{
    const auto text = [this](std::int32_t h, std::int32_t v, const char* words) {
        auto* item = new CStaticText;
        // The lines break a little inside the box: a line measured to fit can draw a few pixels
        // wider in the screen's font, and its last letters were cut off at the box's edge.
        item->InitStaticText(this, this, 285, 100, h, v, kSizeFixed, kSizeFixed, kTextLineWidth);
        item->SetFontSize(10);
        SetStaticText(*item, words);
        return item;
    };
    firstText = text(50, 10,
                     "External data result files are located in unique run folders within a directory structure like the "
                     "one pictured below. These results are linked to data in your project so that you always have access "
                     "to them. If you change the home directory for ");
    // 10 lower than at 60: the first text takes five lines here, and the two read as one sentence.
    secondText = text(50, 70, "Brindle Works, the associated links to data in your projects will update.");
    picture = new FolderStructurePicture(this, this, 120, 100);
    box = std::make_unique<CGroupBox>(this, this, 285, 70, 50, 205, kSizeFixed, kSizeFixed);
    box->SetTitle("Brindle Works Home Directory");
    homeText = std::make_unique<EllidedPath>(this, this, 270, 20, 50 + 10, 205 + 15, kSizeFixed, kSizeFixed);
    homeText->text = GetExternalDataHome().utf8();
    browseButton = new CButton;
    Str255 title;
    browseButton->InitButton(this, this, 75, 20, 50 + 200, 205 + 35, PascalTitle("Browse...", title), true, pushButProc);
    browseButton->SetClickCommand(kBrowse);
}

void ExternalDataPane::OnFolderChosen(const Path& folder)
{
    if (folder.empty())
        return;
    const Path home = TakeChosenExternalDataHome(folder);
    SetExternalDataHome(home);
    homeText->text = home.utf8();
    homeText->InvalidateFrame();
}

void ExternalDataPane::HandleCommand(long command)
{
    if (command == kBrowse) {
        OnFolderChosen(ChooseFolder(GetExternalDataHome()));
        return;
    }
    CPrefPane::HandleCommand(command);
}
