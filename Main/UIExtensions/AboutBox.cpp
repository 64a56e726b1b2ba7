/*
 * Opens the two modeless About windows and the splash, and fills them with version and credit
 * texts read from resources. OpenAbout asks an open window of the same kind to close, places the
 * template, and records the new director in a file-level pointer. A window's destructor clears
 * that pointer only while it still names its own director, so a late close cannot wipe out its
 * successor. The splash uses no director: it is drawn once, directly into its port, and handed to
 * the caller.
 */
#include "Main/UIExtensions/AboutBox.h"

#include "Main/Framework/CDesktop.h"
#include "Main/Framework/CText.h"
#include "Main/UIExtensions/ApplicationResources.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Platform/MacMemory.h"
#include "Platform/PascalStrings.h"
#include "Platform/Resources.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/TextEdit.h"

#include <cstdio>

namespace {

constexpr SInt16 kAboutPlacement = 2;
constexpr SInt16 kAboutFont = 3, kAboutSize = 9, kAboutLineHeight = 11, kAscentCut = 2;
// Used both as pane IDs in the About window and as item numbers in the splash, so the two
// templates must keep these three items at the same numbers.
constexpr DialogItemIndex kVersionItem = 9, kVersionLineItem = 10, kCreditsItem = 11;

// Null while no such window is open. OpenAbout sets them and the window destructors clear them.
CDialogDirector* gAboutDirector = nullptr;
CDialogDirector* gMakerAboutDirector = nullptr;

std::string AboutString(short index)
{
    Str255 text;
    GetApplicationIndString(text, kAboutStringsID, index);
    // In a Pascal string the first byte is the length and the text follows it, with no ending zero
    // to rely on.
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

std::string VersionLine()
{
    Str255 line;
    GetVersionWithBuild(line);
    return std::string(reinterpret_cast<const char*>(line + 1), line[0]);
}

// Tighter than the font's own lines: the About texts are several short lines in small type.
// Called after every change of text, which measures the lines afresh.
void SetCloseLines(TEHandle record)
{
    // The line height is set outright, but the ascent is lowered from its present value: a second
    // call without a new measurement would take off another 2 pixels.
    if (!record)
        return;
    (*record)->lineHeight = kAboutLineHeight;
    (*record)->fontAscent = SInt16((*record)->fontAscent - kAscentCut);
}

void SetAboutItemText(CDialog* dialog, std::int32_t id, const std::string& text)
{
    // An ID that finds no text pane is passed over. The spacing needs the second cast because the
    // text record belongs to CEditText, not to every CAbstractText.
    if (auto* pane = dynamic_cast<CAbstractText*>(dialog->FindSubviewByID(id)))
        pane->SetTextPtr(text.data(), long(text.size()));
    if (auto* edit = dynamic_cast<CEditText*>(dialog->FindSubviewByID(id)))
        SetCloseLines(edit->GetTextRecord());
}

template <typename Window>
CDialogDirector* OpenAbout(CDirectorOwner* supervisor, SInt16 dlogID, CDialogDirector*& open)
{
    if (open)
        open->RequestClose(false);
    auto* director = new CDialogDirector(supervisor);
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), dlogID, nullptr, kAboutPlacement);
    // The director is made first because the window keeps its address, to compare with the
    // file-level pointer when it is destroyed.
    director->SetWindow(new Window(dlogID, director));
    open = director;
    return director;
}

} // namespace

void GetVersionWithBuild(Str255 line)
{
    std::string shortVersion;
    // The short version is a Pascal string at byte 6 of a 'vers' resource, so at least 7 bytes
    // must be there. Its length is also held to what follows: 10 bytes with a claimed length of 20
    // give 3 characters. Without the resource the line begins at " - Build ".
    if (Handle vers = GetResource(FOUR_CHAR_CODE("vers"), 1); vers && GetHandleSize(vers) > 6) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(*vers);
        const std::size_t length = std::min<std::size_t>(bytes[6], std::size_t(GetHandleSize(vers)) - 7);
        shortVersion.assign(reinterpret_cast<const char*>(bytes + 7), length);
    }
    char build[16];
    std::snprintf(build, sizeof build, "%04ld", kBuildNumber);
    StringToPascal(shortVersion + " - Build " + build, line);
}

std::string GetAboutVersionText() { return "\r" + AboutString(2); }

std::string GetAboutCredits() { return AboutString(7) + "\r" + AboutString(8) + "\r" + AboutString(9); }

ReadweaverAboutDialog::ReadweaverAboutDialog(SInt16 dlogID, CDirector* supervisor) : director_(supervisor)
{
    // Made here rather than by the base's constructor, so that its items come from our
    // CreateStaticTextItem.
    InitDLOGDialog(dlogID, supervisor);
}

ReadweaverAboutDialog::~ReadweaverAboutDialog()
{
    // By now the director has let go of this window; its own address is what identifies it.
    if (gAboutDirector == director_)
        gAboutDirector = nullptr;
}

CPane* ReadweaverAboutDialog::CreateStaticTextItem(const Rect* rect, ConstStr255Param text, CView* enclosure)
{
    Rect taller = *rect;
    taller.bottom = SInt16(taller.bottom + 10);
    std::int32_t h = 0, v = 0;
    placeIn(enclosure, &taller, &h, &v);
    auto* pane = new CEditText(enclosure, this, SInt16(taller.right - taller.left), SInt16(taller.bottom - taller.top), h, v,
                               kSizeFixed, kSizeFixed, -1, false);
    pane->SetEditingMode(false, false, false);
    pane->SetFontNumber(kAboutFont);
    pane->SetFontSize(kAboutSize);
    pane->SetAlignmentCommand(cmdAlignCenter);
    // The text goes in before the spacing, since setting it measures the lines again and would
    // undo the closer lines.
    pane->SetTextString(text);
    SetCloseLines(pane->GetTextRecord());
    return pane;
}

BrindleWorksAboutDialog::BrindleWorksAboutDialog(SInt16 dlogID, CDirector* supervisor)
    : CDLOGDialog(dlogID, supervisor), director_(supervisor)
{
}

BrindleWorksAboutDialog::~BrindleWorksAboutDialog()
{
    if (gMakerAboutDirector == director_)
        gMakerAboutDirector = nullptr;
}

void ShowAboutBox(CDirectorOwner* supervisor)
{
    CDialogDirector* director = OpenAbout<ReadweaverAboutDialog>(supervisor, kAboutDialogID, gAboutDirector);
    CDialog* dialog = director->GetDialog();
    // The texts are filled in before BeginDialog, so they replace the template's own.
    SetAboutItemText(dialog, kVersionItem, GetAboutVersionText() + "\r");
    SetAboutItemText(dialog, kVersionLineItem, VersionLine() + "\r");
    SetAboutItemText(dialog, kCreditsItem, GetAboutCredits());
    director->BeginDialog();
}

void ShowMakerAboutBox(CDirectorOwner* supervisor)
{
    OpenAbout<BrindleWorksAboutDialog>(supervisor, kMakerAboutDialogID, gMakerAboutDirector)->BeginDialog();
}

CDialogDirector* OpenAboutDirector() { return gAboutDirector; }
CDialogDirector* OpenMakerAboutDirector() { return gMakerAboutDirector; }

DialogPtr ShowSplashWindow()
{
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kSplashDialogID, nullptr, kAboutPlacement);
    DialogPtr dialog = GetNewDialog(kSplashDialogID, nullptr, kFirstWindowOfClass);
    if (!dialog)
        return nullptr;
    WindowPtr window = GetDialogWindow(dialog);
    SelectWindow(window);
    ShowWindow(window);
    // The caller's port is put back before returning, or its later drawing would land in the
    // splash.
    GrafPtr saved = nullptr;
    GetPort(&saved);
    SetPort(GetDialogPort(dialog));
    DrawDialog(dialog);
    // Set before the texts are drawn, because TENew takes the font and size of the current port
    // into each new record.
    TextFont(kAboutFont);
    TextSize(kAboutSize);
    DrawCentredItemText(dialog, kVersionItem, GetAboutVersionText());
    DrawCentredItemText(dialog, kVersionLineItem, VersionLine());
    DrawCentredItemText(dialog, kCreditsItem, GetAboutCredits());
    SetPort(saved);
    return dialog;
}

void DrawCentredItemText(DialogPtr dialog, DialogItemIndex item, const std::string& text)
{
    DialogItemType type = 0;
    Handle handle = nullptr;
    Rect box;
    GetDialogItem(dialog, item, &type, &handle, &box);
    RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
    RGBBackColor(&white);
    // The box serves as both destination and view, so lines wrap to its width and whatever runs
    // past its bottom is clipped.
    TEHandle record = TENew(&box, &box);
    if (!record)
        return;
    // Left inactive: an active record would draw its caret into the picture.
    TESetAlignment(teCenter, record);
    TESetText(text.data(), long(text.size()), record);
    // After the text: setting it measures the lines afresh.
    SetCloseLines(record);
    TEUpdate(&box, record);
    TEDispose(record);
}
