// The Validate mtDNA Profiles window ('DLOG' 4005): whether the two profiles agree and whether
// their ranges on the two halves of the genome agree, the reference's and profiles' names, each
// profile's HV1-side and HV2-side ranges and coverage message, the position table, the warnings
// of the reference check, and two buttons: the analyst report (18991) and the export of the
// profiles (18992). Modeless; one window per command.
//
// The texts are set once when the window is built and are not refreshed when the compared data
// change: only the table redraws (11602), and both buttons ask before acting on changed data.
// The names, ranges and coverage messages carry help tags (the coverage message's tag is the
// extent of HV1 and HV2).
//
// Closing destroys the window (and the table whose adapters read the validation) before the
// validation. The window closes with the project whose items it compares.
#pragma once

#include "Main/Framework/CDialog.h"
#include "Main/Framework/CTable.h"
#include "Main/Variance/MitoValidation.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class CApplication;
class CButtonGroupPane;
class CPane;
class MitoValidationTable;

inline constexpr SInt16 kMitoValidateDialog = 4005;
inline constexpr long cmdMitoAnalystReport = 18991, cmdMitoExport = 18992, cmdMitoRefresh = 11602;
// Reports longer than this are announced before they are shown.
inline constexpr std::size_t kMitoReportShownLimit = 32000;

// The warnings of the reference check, each wrapped at its blanks into rows as wide as the list
// (less a margin of 10 pixels); one column, as wide as the list. Rows outside the list give no text.
class CWarningTable : public CTable {
public:
    CWarningTable(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, const std::vector<std::string>& warnings);
    void GetCellText(Cell cell, SInt16 width, Str255 text) override;
    // The plain pane's resizing: the column keeps the width it was wrapped to.
    void ResizeByDelta(const Rect* delta, bool redraw) override;
    // The whole warning (at most 255 characters) the row's line belongs to.
    std::string WarningText(long row) const;
    // The row's line of its warning, as the cell shows it.
    std::string LineText(long row) const;

private:
    struct Line {
        std::string text;
        std::size_t warning;
    };
    const std::vector<std::string>& warnings_;
    std::vector<Line> lines_;
};

class CMitoValidateDirector;

class CMitoValidateDialog : public CDLOGDialog {
public:
    CMitoValidateDialog(CMitoValidateDirector* director, const MitoValidation& validation);
    CPane* CreateUserItem(const Rect* rect, CView* enclosure) override;
    CPane* CreateStaticTextItem(const Rect* rect, ConstStr255Param text, CView* enclosure) override;
    // The help tag of the first tagged pane under the point; the framework's without a director.
    std::string FindHelpText(Point windowPoint) override;
    // Erases with the background colour now in force.
    void EraseArea(const Rect* area) override;

    MitoValidationTable* GetTable() const { return table_; }
    CWarningTable* GetWarningTable() const { return warnings_; }
    CButtonGroupPane* GetButtons() const { return buttons_; }

private:
    CMitoValidateDirector* director_;
    const MitoValidation& validation_;
    MitoValidationTable* table_ = nullptr;
    CWarningTable* warnings_ = nullptr;
    CButtonGroupPane* buttons_ = nullptr;
};

class CMitoValidateDirector : public CDialogDirector {
public:
    // Builds the validation (which throws std::string with the user's message when the items are
    // not two contigs with the same reference), then the window, then fills it. The rCRS text is
    // the caller's (see RcrsReferenceFile.h).
    CMitoValidateDirector(CApplication* application, CWindow* parent, const CAlignmentList& selection, const std::string& rcrsText);
    ~CMitoValidateDirector() override;

    void BeginDialog() override;
    void HandleCommand(long command) override;
    // The window closes when the project document announces that the project closes (10072): the
    // validation reads that project's items.
    void WatchProject(CCollaborator* project);
    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;

    const MitoValidation& GetValidation() const { return *validation_; }
    MitoValidation& Validation() { return *validation_; }
    CMitoValidateDialog* GetDialog() const { return dialog_; }
    // The text of a static-text item of the window ("" for another item).
    std::string ItemText(SInt16 item) const;
    const std::vector<std::pair<CPane*, std::string>>& GetHelpTags() const { return helpTags_; }
    std::string FindHelpTag(Point windowPoint) const;

private:
    void FillTexts();
    void SetItemText(SInt16 item, const std::string& text, bool red = false);
    // True to go on: the data are unchanged or the user said OK.
    bool ConfirmStaleData();
    void ShowAnalystReport();
    void ExportProfiles();

    std::unique_ptr<MitoValidation> validation_;
    CCollaborator* project_ = nullptr;
    std::vector<std::pair<CPane*, std::string>> helpTags_;
    CMitoValidateDialog* dialog_ = nullptr;
};

// "Validate mtDNA Profiles @ " and the time stamp by the pattern "M/DD/YY, H:mm TT" (a 24-hour
// hour before the AM/PM mark, as the window has always shown it), at most 255 characters.
std::string MitoValidateTitle(const DateTimeFields& created);
