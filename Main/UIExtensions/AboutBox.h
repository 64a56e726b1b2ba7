// The About windows (the application's and its maker's, each modeless and at most one of its
// kind open) and the splash shown while the application starts. Both show the version text from
// 'STR#' 155, the version line with the build number, and the credits.
#pragma once

#include "Main/Framework/CDialog.h"
#include "Main/UIExtensions/BuildNumber.h"
#include "Platform/UI/Dialogs.h"

#include <string>

constexpr SInt16 kAboutDialogID = 1023;
constexpr SInt16 kSplashDialogID = 1024;
constexpr SInt16 kMakerAboutDialogID = 1950;
constexpr SInt16 kAboutStringsID = 155;

// The short version of the application's 'vers' resource, " - Build " and the build number
// with at least four digits.
void GetVersionWithBuild(Str255 line);
// A return character followed by entry 2 of 'STR#' 155.
std::string GetAboutVersionText();
// Entries 7, 8 and 9 of 'STR#' 155 joined by return characters.
std::string GetAboutCredits();

// Static texts become read-only text panes set close together: small centred type, 11-pixel
// lines, each item 10 pixels taller than its template says.
class ReadweaverAboutDialog : public CDLOGDialog {
public:
    ReadweaverAboutDialog(SInt16 dlogID, CDirector* supervisor);
    ~ReadweaverAboutDialog() override;
    CPane* CreateStaticTextItem(const Rect* rect, ConstStr255Param text, CView* enclosure) override;

private:
    const CDirector* director_;
};

class BrindleWorksAboutDialog : public CDLOGDialog {
public:
    BrindleWorksAboutDialog(SInt16 dlogID, CDirector* supervisor);
    ~BrindleWorksAboutDialog() override;

private:
    const CDirector* director_;
};

// Closes an open one first, so the new window replaces it.
void ShowAboutBox(CDirectorOwner* supervisor);
void ShowMakerAboutBox(CDirectorOwner* supervisor);
// The open directors, none when closed.
CDialogDirector* OpenAboutDirector();
CDialogDirector* OpenMakerAboutDirector();

// The caller disposes the dialog when start-up ends.
DialogPtr ShowSplashWindow();
void DrawCentredItemText(DialogPtr dialog, DialogItemIndex item, const std::string& text);
