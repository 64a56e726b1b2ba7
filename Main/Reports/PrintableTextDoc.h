// A small read-only window presenting a finished plain-text report, with the buttons "Print Report"
// and "Save Report to File". It prints its text pane the framework document's way (no header,
// footer or margins of the layout printing) and saves the whole text, byte for byte, to a ".txt"
// file the user picks (starting in the last forensic-export folder).
//
// The window shows and prints at most the first 32000 characters, line feeds shown as line
// breaks; the saved file holds all of the text with its own line ends. A file that cannot be
// written is not reported (callers of long reports tell the user beforehand); an existing file is
// replaced whole, never left half written.
#pragma once

#include "Main/Framework/CDocument.h"
#include "Main/UIExtensions/Path.h"

#include <string>

class CButtonGroupPane;
class CScrollPane;
class CStaticText;
class CToolPane;

inline constexpr long cmdSelectAllReportText = 10000;
inline constexpr long cmdSelectNoReportText = 10001;
inline constexpr long cmdReportToolStrip = 10031;
inline constexpr SInt16 kReportTextWindow = 2505;
inline constexpr SInt16 kPrintReportButton = 800;
inline constexpr SInt16 kSaveReportButton = 801;
inline constexpr long kShownReportTextLimit = 32000;

class PrintableTextDoc : public CDocument {
public:
    // Copies both texts and opens the window at once, in front.
    PrintableTextDoc(const std::string& title, const std::string& text);
    ~PrintableTextDoc() override;

    void HandleCommand(long command) override;
    void EnableCommands() override;
    // The Save command: the save dialog, then the whole text into the chosen ".txt" file.
    void SaveReportToFile();

    const std::string& GetText() const { return text_; }
    CStaticText* GetTextPane() const { return textPane_; }
    CButtonGroupPane* GetButtons() const { return buttons_; }

private:
    std::string text_;
    CToolPane* toolPane_ = nullptr;
    CScrollPane* scrollPane_ = nullptr;
    CStaticText* textPane_ = nullptr;
    CButtonGroupPane* buttons_ = nullptr;
};

// What the window shows of a text: line feeds as carriage returns, cut to 32000 characters.
std::string ShownReportText(const std::string& text);
