// Two single-instance text windows, each a document of its own so that it takes part in the chain
// of command and the window menu: the user notice window, which collects messages that should not
// interrupt the user with an alert (one line each, created on the first message, saved as text or
// printed), and the tutorial window, which shows one page of tutorial text under a title line.
//
// Past 30000 characters the notice window takes no more messages, after one warning line. Saving
// never deletes the existing file before the new text is written: the new file replaces it whole.
// The window prints through a print layout set of the reports library, which sits above this one
// and installs its maker here (SetDocumentPrintLayoutMaker); without one the text pane prints the
// document's own way. Not supported: the system's check whether a font exists in a size (the
// settings' font is used as given).
#pragma once

#include "Main/Framework/CDocument.h"
#include "Main/Framework/CPane.h"

#include <cstdint>
#include <string>

class CIconPane;
class CScrollPane;
class CStaticText;

inline constexpr long cmdSaveNoticeText = 18999;
inline constexpr long cmdNoticeCheckedCommand = 11180;

// A document's printing through a page layout: the Print command and the print loop's page count,
// range check, pages and end, which replace the document's own. Owned by the document.
class CDocumentPrintLayout {
public:
    virtual ~CDocumentPrintLayout() = default;
    virtual void DoPrintCommand() = 0;
    virtual long CountPages() = 0;
    virtual void StartPrinting(SInt16* first, SInt16* last) = 0;
    virtual void PrintPage(SInt16 page) = 0;
    virtual void FinishPrinting() = 0;
};
// Makes the layout printing of a document whose text pane is pane; may return null.
using DocumentPrintLayoutMaker = CDocumentPrintLayout* (*)(CDocument* document, CPane* pane);
// Returns the maker installed before.
DocumentPrintLayoutMaker SetDocumentPrintLayoutMaker(DocumentPrintLayoutMaker maker);
DocumentPrintLayoutMaker GetDocumentPrintLayoutMaker();

class CUserNoticeDoc : public CDocument {
public:
    struct Settings {
        bool showIcon = true;
        SInt16 iconId = 1;
        SInt16 font = 3;
        SInt16 size = 9;
        SInt16 windId = 2505;
        WindowPtr parent = nullptr;
        SInt16 positionCode = 2;
        std::string title; // empty: the template's
    };

    CUserNoticeDoc();
    ~CUserNoticeDoc() override;

    void InitUserNoticeDoc(const Settings& settings);
    void HandleCommand(long command) override;
    // As a printable document; Save Notices when there is text; Command 11180 unchecked.
    void EnableCommands() override;
    // The application's printer, which starts from the shared page set-up.
    void MakePrinter() override;
    virtual void BuildWindow();
    // Through the print layout when there is one, else the document's own.
    long CountPages() override;
    void CheckPageRange(SInt16* first, SInt16* last) override;
    void PrintPage(SInt16 page) override;
    void FinishPrinting() override;
    CDocumentPrintLayout* GetPrintLayout() const { return printLayout_; }

    CStaticText* GetTextPane() const { return text_; }
    CScrollPane* GetScrollPane() const { return scrollPane_; }
    CIconPane* GetIconPane() const { return icon_; }
    bool TooLongWarned() const { return tooLongWarned_; }
    void SetTooLongWarned() { tooLongWarned_ = true; }
    const Settings& GetSettings() const { return settings_; }

private:
    Settings settings_;
    CScrollPane* scrollPane_ = nullptr;
    CStaticText* text_ = nullptr;
    CIconPane* icon_ = nullptr;
    CDocumentPrintLayout* printLayout_ = nullptr;
    bool tooLongWarned_ = false;
};

// The one notice document, or null.
extern CUserNoticeDoc* gUserNoticeDoc;

void EnsureUserNotice();
// Appends the message (at most 255 characters) and a return, then shows the window placed at the
// top of the main screen when placeAtTop is set, centred otherwise. Nothing happens when the window
// cannot be made (no application to make it under).
void ShowUserNotice(const char* message, bool placeAtTop);
// The same for a string (also cut at 255 characters), always centred.
void ShowUserNoticeString(const std::string& text);

// Every program that links this library shows the format library's import and export notices in
// this window: a static initialiser of this file installs the sink, and the library's link options
// name RwUserNoticeWindowLinked so that this file is always linked. The same initialiser answers
// the format library's question whether the window exists (UserNoticeWindowExists). True while
// that sink is the one installed.
bool UserNoticeWindowIsFormatSink();
extern "C" void RwUserNoticeWindowLinked();
void AppendNoticeText(long length, const char* characters);
void AppendNoticeReturn();
// Five length-prefixed strings, each may be null or empty.
void AppendNoticePStrings(ConstStr255Param a, ConstStr255Param b, ConstStr255Param c, ConstStr255Param d,
                          ConstStr255Param e);
void AppendNoticeCStrings(const char* a, const char* b, const char* c, const char* d, const char* e);
void ShowNoticeCentred();
void ShowNoticeAtTop();
// The last line at the top of the view; nothing for an empty text.
void ScrollNoticeToEnd();
// Asks for a file and writes the text there: 0 when saved or cancelled, else the error code,
// which has been reported.
std::int32_t SaveNoticeText();

class CTutorialTitlePane : public CPane {
public:
    CTutorialTitlePane(CView* enclosure, CBureaucrat* supervisor);
    ~CTutorialTitlePane() override = default;
    void Draw(const Rect* area) override;
    void SetTitle(const std::string& title) { title_ = title; }
    const std::string& GetTitle() const { return title_; }

private:
    std::string title_;
};

class CTutorialDoc : public CDocument {
public:
    CTutorialDoc();
    ~CTutorialDoc() override;
    void BuildWindow();
    CStaticText* GetTextPane() const { return text_; }
    CTutorialTitlePane* GetTitlePane() const { return title_; }

private:
    CStaticText* text_ = nullptr;
    CTutorialTitlePane* title_ = nullptr;
};

extern CTutorialDoc* gTutorialDoc;

void EnsureTutorialDoc();
// Replaces the page's text and title and redraws both.
void SetTutorialPage(const std::string& text, const std::string& title);
void ShowTutorialWindow();
