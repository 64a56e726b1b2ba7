// Conditions and their replicate files for the Cuffdiff and Cuffnorm dialogs: the value and its row
// form, the modal "Add Conditions and Replicates" editor over the rows, the one-line prompt it
// renames labels with, and the two read-only displays the input boxes show of the result.
//
// Input files are all SAM/BAM or all CXB: a name ending in "cxb" (any case) is CXB, any other
// name SAM/BAM. The editor refuses a choice that mixes the kinds, or that differs from the kind
// accepted first, with an alert, and adds nothing of it. Rows are kept sorted by label alone
// (byte order, so "Condition 10" comes before "Condition 2"); the table's selection stays on its
// row positions. A location already listed is skipped without a word.
#pragma once

#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CTable.h"
#include "Main/ToolFrontEnds/Services/CufflinksFrontEnd.h"
#include "Main/ToolFrontEnds/Services/FileListWidgets.h"
#include "Main/ToolFrontEnds/Services/FunctionControls.h"
#include "Main/Translation/Dialogs/TextAlert.h"
#include "Main/UIExtensions/DialogKit.h"
#include "Main/UIExtensions/FileDialogs.h"
#include "Main/UIExtensions/Path.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct ConditionRow {
    std::string label;
    std::string path;
};
using ConditionRows = std::vector<ConditionRow>;

ConditionRows ToConditionRows(const ConditionsAndReplicates& conditions);
// The distinct labels in ascending byte order, each with its rows' paths in row order.
ConditionsAndReplicates FromConditionRows(const ConditionRows& rows);
// Some condition has two or more files.
bool HasReplicates(const ConditionsAndReplicates& conditions);

enum class ConditionFileKind { None = 0, SamBam = 1, Cxb = 2 };
ConditionFileKind InputFileKind(const Path& path);

FileTypeFilter MakeSamBamFilter();
FileTypeFilter MakeCxbFilter();
FileTypeFilterList MakeSamBamAndCxbFilters();
FileTypeFilterList MakeCxbFilters();
// Both kinds for no rows; otherwise only the first row's kind.
FileTypeFilterList InitialConditionFileFilters(const ConditionRows& rows);
// Tab, '"' and ',': a label holding them would break the tool's comma-separated arguments.
bool IsRefusedInConditionLabel(char character);

// A modal one-line prompt whose field swallows the characters the filter names.
class SimplePromptDialog : public DialogController {
public:
    SimplePromptDialog(CDirectorOwner* supervisor, const std::string& title, const std::string& prompt,
                       const std::string& initialText, CharacterFilter reject);
    ~SimplePromptDialog() override;
    std::string Text() { return dlg.field.GetTextAsString(); }

    class Dlg : public Dialog {
    public:
        Dlg(CDirector* controller, const std::string& title, const std::string& prompt, const std::string& initialText,
            CharacterFilter reject);
        CStaticText prompt;
        FilteredTextEdit field;
        CancelButton cancel;
        OkButton ok;
    };
    Dlg dlg;
};

// A one-column table 664 wide whose cells clip their drawing.
class EditorTable : public CTable {
public:
    EditorTable(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v);
};

class ConditionEditorTable : public EditorTable {
public:
    // Asks for a label starting from the given one: true with the text on "OK".
    using LabelPrompt = std::function<bool(const std::string& initial, std::string& label)>;

    ConditionEditorTable(ConditionRows& rows, CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                         std::int32_t h, std::int32_t v);
    // False, and nothing changes, for a path at a location already listed.
    bool AddRow(const ConditionRow& row);
    void RemoveSelectedRows();
    // The row gets the label, which becomes the one added files receive.
    void RenameRow(const std::string& label, long row);
    // Asks for the label (starting from the first selected row's) and gives it to every selected row.
    void RenameSelectedRows();
    std::vector<long> SelectedRows();
    std::string CellText(Cell cell) const;

    std::string GetHelpText(Point drawingPoint) override;
    void DoubleClickCell(Cell cell, EventModifiers modifiers, UInt32 when) override;
    void DrawCell(Cell cell, const Rect* rect) override;
    void GetCellText(Cell cell, SInt16 width, Str255 text) override;

    std::string currentLabel = "Condition 1";
    LabelPrompt askLabel;

private:
    void SortRows();
    ConditionRows& fRows;
};

class ConditionEditorTableHeader : public CTable {
public:
    ConditionEditorTableHeader(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                               std::int32_t v);
    void DrawCell(Cell cell, const Rect* rect) override;
    void GetCellText(Cell cell, SInt16 width, Str255 text) override;
};

// The header over a scroll pane of the rows: the header stays put while the rows scroll.
class ConditionEditorTableWidget {
public:
    ConditionEditorTableWidget(ConditionRows& rows, CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                               std::int32_t h, std::int32_t v);
    ConditionEditorTableHeader header;
    CScrollPane scrollPane;
    ConditionEditorTable* table; // the scroll pane's panorama, owned by it
};

class ConditionEditorDialog : public DialogController {
public:
    static constexpr long kAddInputFile = FOUR_CHAR_CODE("AdIF");

    // Works on a copy of the rows; the caller reads `rows` after an "OK" (100).
    ConditionEditorDialog(const ConditionRows& rows, CDirectorOwner* supervisor);
    ~ConditionEditorDialog() override;
    void HandleCommand(long command) override;

    ConditionRows rows;

    class Dlg : public Dialog {
    public:
        explicit Dlg(ConditionEditorDialog* controller);
        void AddInputFiles(const std::vector<Path>& paths);
        void RemoveInputFile();
        void RenameCondition();

        CStaticText instruction;
        ConditionEditorTableWidget widget;
        CButton addButton;
        FunctionButton removeButton;
        FunctionButton renameButton;
        OkButton ok;
        CancelButton cancel;
        ConditionFileKind acceptedKind = ConditionFileKind::None;
        // What "Add Input File" offers and where it starts.
        FileTypeFilterList filters;
        Path startFolder;
    };
    Dlg dlg;
};

// "There are n conditions in your data set." and whether there are replicates.
class ConditionsAndReplicatesReportWidget {
public:
    ConditionsAndReplicatesReportWidget(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                                        std::int32_t h, std::int32_t v);
    virtual ~ConditionsAndReplicatesReportWidget() = default;
    void SetConditionCount(std::size_t count);
    void SetReplicates(bool replicates);

    CGroupBox box;
    CStaticText conditionLine;
    CStaticText replicatesLine;
};

// Every input file of every condition, read-only, under a title line.
class FileListPreviewWidget {
public:
    FileListPreviewWidget(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                          std::int32_t v, std::shared_ptr<FileList> list);
    virtual ~FileListPreviewWidget() = default;
    FileListPreviewWidget(const FileListPreviewWidget&) = delete;
    FileListPreviewWidget& operator=(const FileListPreviewWidget&) = delete;
    // Replaces the shown files with the other list's (a location listed twice shows once).
    void ShowFiles(const FileList& other);
    const std::vector<Path>& Files() const { return list->files; }

    CGroupBox box;
    std::shared_ptr<FileList> list;
    FileListTable* table; // the scroll pane's panorama, owned by it
    CStaticText title;
    CScrollPane scrollPane;
};
