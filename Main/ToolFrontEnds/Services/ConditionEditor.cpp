// The condition editor and its displays.
#include "Main/ToolFrontEnds/Services/ConditionEditor.h"

#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/ToolFrontEnds/Services/ExternalDataHome.h"
#include "Main/ToolFrontEnds/Services/ToolDialogWidgets.h"
#include "Main/UIExtensions/TextFitting.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace {

// Everything after the last slash; a path without one is returned whole, and one ending in a slash
// gives an empty name.
std::string ConditionFileNameOf(const Path& path)
{
    const std::string text = path.utf8();
    const std::size_t slash = text.rfind('/');
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

// On macOS /tmp and /var are links into /private, so one file can arrive under two spellings:
// "/private/tmp/a.bam" and "/tmp/a.bam" both become "/tmp/a.bam". Used for comparing only; rows
// keep the path as given.
std::string WithoutPrivatePrefix(const std::string& path)
{
    constexpr std::string_view kPrivate = "/private";
    return path.rfind(kPrivate, 0) == 0 ? path.substr(kPrivate.size()) : path;
}

// The argument is the kind that stays in force, and the message explains why the other kind is
// turned down.
void ShowInputKindConflict(ConditionFileKind chosen)
{
    ShowTextAlert(std::string("All input file types must match (either CXB or SAM/BAM). ") +
                  (chosen == ConditionFileKind::Cxb
                       ? "Since your previous selection included CXB files, SAM or BAM files cannot be included in your selection."
                       : "Since your previous selection included SAM or BAM files, CXB files cannot be included in your selection."));
}

// The stored folder of the last choice, or the product's folder when it is gone.
Path ConditionEditorStartFolder()
{
    CentralizedPreferenceManager& table = CentralizedPreferenceManager::Instance();
    const Path stored(table.GetUserStore() ? table.GetString("MRUforRnaSeqConditionEditor") : std::string());
    return !stored.empty() && stored.exists() ? stored : GetProductSupportFolder();
}

void DrawTextAt(const std::string& text, SInt16 h, SInt16 v)
{
    MoveTo(h, v);
    // DrawText takes a 16-bit count, so the length is capped before the cast; a larger size would
    // turn negative.
    DrawText(text.data(), 0, SInt16(std::min<std::size_t>(text.size(), 32767)));
}

void CellTextToPascal(std::string text, Str255 out)
{
    // A Str255 has one length byte and room for 255 characters, so longer text loses its end.
    if (text.size() > 255)
        text.resize(255);
    StringToPascal(text.c_str(), out);
}

} // namespace

// Flattens the nested lists into one row per file, repeating the label: labels {A, B} with files
// {{1, 2}, {3}} give A-1, A-2, B-3. A condition without files yields no row, and the shorter of
// the two outer lists sets the limit.
ConditionRows ToConditionRows(const ConditionsAndReplicates& conditions)
{
    ConditionRows rows;
    for (std::size_t i = 0; i < conditions.conditionLabels.size() && i < conditions.replicateFiles.size(); ++i)
        for (const std::string& file : conditions.replicateFiles[i])
            rows.push_back({conditions.conditionLabels[i], file});
    return rows;
}

// Groups rows by label wherever they stand in the list. The map brings the labels out in sorted
// order, while the files of one label keep the order of their rows; index i of both result lists
// describes the same condition.
ConditionsAndReplicates FromConditionRows(const ConditionRows& rows)
{
    std::map<std::string, std::vector<std::string>> byLabel;
    for (const ConditionRow& row : rows)
        byLabel[row.label].push_back(row.path);
    ConditionsAndReplicates conditions;
    for (auto& [label, files] : byLabel) {
        conditions.conditionLabels.push_back(label);
        conditions.replicateFiles.push_back(std::move(files));
    }
    return conditions;
}

// One condition with two or more files is enough; the others may have a single file.
bool HasReplicates(const ConditionsAndReplicates& conditions)
{
    return std::any_of(conditions.replicateFiles.begin(), conditions.replicateFiles.end(),
                       [](const std::vector<std::string>& files) { return files.size() >= 2; });
}

// Judges by the last three characters of the name, ignoring case, so "reads.CXB" is Cxb. Anything
// else, including a name too short to hold an extension, counts as SamBam; None is never returned.
ConditionFileKind InputFileKind(const Path& path)
{
    std::string name = ConditionFileNameOf(path);
    if (name.size() < 3)
        return ConditionFileKind::SamBam;
    std::string tail = name.substr(name.size() - 3);
    // The lambda takes unsigned char because tolower is undefined for negative values, which bytes
    // of non-ASCII names can be where char is signed.
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return tail == "cxb" ? ConditionFileKind::Cxb : ConditionFileKind::SamBam;
}

FileTypeFilter MakeSamBamFilter()
{
    return FileTypeFilter("SAM BAM Files", MakeFileExtensionSet({"sam", "bam"}));
}

FileTypeFilter MakeCxbFilter()
{
    return FileTypeFilter("CXB Files", MakeFileExtensionSet({"cxb"}));
}

FileTypeFilterList MakeSamBamAndCxbFilters()
{
    return {MakeSamBamFilter(), MakeCxbFilter()};
}

FileTypeFilterList MakeCxbFilters()
{
    return {MakeCxbFilter()};
}

// The first row stands for the whole list when the filters are chosen, which relies on the rows
// all being of one kind. An empty list leaves both kinds open.
FileTypeFilterList InitialConditionFileFilters(const ConditionRows& rows)
{
    if (rows.empty())
        return MakeSamBamAndCxbFilters();
    if (InputFileKind(Path(rows.front().path)) == ConditionFileKind::Cxb)
        return MakeCxbFilters();
    return {MakeSamBamFilter()};
}

// True means the character is refused. The label prompt is given this function as its reject
// filter.
bool IsRefusedInConditionLabel(char character)
{
    return character == '\t' || character == '"' || character == ',';
}

// ---- the prompt

SimplePromptDialog::Dlg::Dlg(CDirector* controller, const std::string& title, const std::string& promptText,
                             const std::string& initialText, CharacterFilter reject)
    : Dialog(controller, Rect{200, 200, 270, 600}, title),
      field(GetContents(), this, 200, 20, 110, 10, initialText, std::move(reject)),
      cancel(GetContents(), this, Rect{40, 100, 60, 250}), ok(GetContents(), this, Rect{40, 260, 60, 390}, "OK")
{
    prompt.InitStaticText(GetContents(), this, 100, 20, 10, 10, kSizeFixed, kSizeFixed, -1);
    SetStaticText(prompt, promptText);
    SetAcceptsClicks(true);
}

SimplePromptDialog::SimplePromptDialog(CDirectorOwner* supervisor, const std::string& title, const std::string& prompt,
                                       const std::string& initialText, CharacterFilter reject)
    : DialogController(supervisor), dlg(this, title, prompt, initialText, std::move(reject))
{
    SetWindow(&dlg);
}

SimplePromptDialog::~SimplePromptDialog() = default;

// ---- the tables

EditorTable::EditorTable(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v)
{
    InitTable(enclosure, supervisor, width, height, h, v, kSizeElastic, kSizeElastic);
    textInset_.h = SInt16(textInset_.h * 2);
    SetDefaultCellSize(664, 16);
    // One column holds both path and label: DrawCell paints them side by side, so a selection
    // covers the whole row. Its 664 is the dialog's widget width of 680 less 16 for the scroll
    // bar.
    InsertColumns(1, 0);
    SetColumnWidth(0, 664);
    SetSelectionFlags(0);
    SetClipEachCell(true);
}

ConditionEditorTable::ConditionEditorTable(ConditionRows& rows, CView* enclosure, CBureaucrat* supervisor, SInt16 width,
                                           SInt16 height, std::int32_t h, std::int32_t v)
    : EditorTable(enclosure, supervisor, width, height, h, v), fRows(rows)
{
    // The table view keeps its own row count, which must equal fRows.size(); each method that adds
    // or deletes rows changes both together.
    if (!fRows.empty())
        InsertRows(long(fRows.size()), 0);
}

// Answers false, and changes nothing, when the file is already listed under any label. The new row
// goes in at the end and the sort then carries it to its label, behind the rows already there.
bool ConditionEditorTable::AddRow(const ConditionRow& row)
{
    const std::string wanted = WithoutPrivatePrefix(row.path);
    for (const ConditionRow& existing : fRows)
        if (WithoutPrivatePrefix(existing.path) == wanted)
            return false;
    InsertRows(1, GetRowCount());
    fRows.push_back(row);
    SortRows();
    InvalidateFrame();
    return true;
}

void ConditionEditorTable::RemoveSelectedRows()
{
    std::vector<long> selected = SelectedRows();
    // Deletes from the highest index down, since each removal shifts the rows below it. With rows
    // 1 and 3 selected, removing 3 first leaves index 1 pointing at the same row.
    for (auto row = selected.rbegin(); row != selected.rend(); ++row) {
        if (*row < 0 || std::size_t(*row) >= fRows.size())
            continue;
        DeleteRows(1, *row);
        fRows.erase(fRows.begin() + *row);
    }
    ScrollToSelection();
    InvalidateFrame();
}

void ConditionEditorTable::RenameRow(const std::string& label, long row)
{
    // The label is remembered even if the row is out of range: AddInputFiles gives currentLabel to
    // the files it adds, so new files join the condition named last.
    currentLabel = label;
    if (row >= 0 && std::size_t(row) < fRows.size())
        fRows[std::size_t(row)].label = currentLabel;
    SortRows();
    InvalidateFrame();
}

// Asks once, offering the label of the first selected row, and gives the answer to every selected
// row. Renaming rows to a label already in use merges them into that condition. A cancelled prompt
// leaves rows and currentLabel as they were.
void ConditionEditorTable::RenameSelectedRows()
{
    const std::vector<long> selected = SelectedRows();
    if (selected.empty() || !askLabel)
        return;
    std::string label;
    if (!askLabel(fRows[std::size_t(selected.front())].label, label))
        return;
    currentLabel = label;
    for (long row : selected)
        fRows[std::size_t(row)].label = currentLabel;
    // Sorting has to wait until all labels are written, because the collected indices refer to the
    // order before it.
    SortRows();
    InvalidateFrame();
}

std::vector<long> ConditionEditorTable::SelectedRows()
{
    std::vector<long> rows;
    // The smaller of the two counts bounds the loop, so each index returned is valid for fRows.
    // Indices come out ascending, which RemoveSelectedRows depends on.
    const long count = std::min<long>(GetRowCount(), long(fRows.size()));
    for (long row = 0; row < count; ++row)
        if (IsCellSelected(Cell{SInt16(row), 0}))
            rows.push_back(row);
    return rows;
}

std::string ConditionEditorTable::CellText(Cell cell) const
{
    if (cell.v < 0 || std::size_t(cell.v) >= fRows.size())
        return std::string();
    const ConditionRow& row = fRows[std::size_t(cell.v)];
    return cell.h == 0 ? row.path : row.label;
}

std::string ConditionEditorTable::GetHelpText(Point drawingPoint)
{
    if (fRows.empty())
        return std::string();
    LongPoint framePoint;
    DrawingToFramePoint(drawingPoint, &framePoint);
    // Starts as no cell, so if the lookup sets nothing, the general hint is shown instead of the
    // text for row 0.
    Cell cell{-1, -1};
    PointToCell(&framePoint, &cell);
    if (cell.v < 0 || cell.h < 0 || std::size_t(cell.v) >= fRows.size())
        return "Double-click on a condition label to edit its name.";
    const ConditionRow& row = fRows[std::size_t(cell.v)];
    return row.label + ": " + row.path;
}

void ConditionEditorTable::DoubleClickCell(Cell cell, EventModifiers, UInt32)
{
    if (cell.v < 0 || std::size_t(cell.v) >= fRows.size() || !askLabel)
        return;
    std::string label;
    // Goes through RenameRow, so a double-click also sets the label for files added later. Only
    // the clicked row changes, whatever else is selected.
    if (askLabel(fRows[std::size_t(cell.v)].label, label))
        RenameRow(label, cell.v);
}

void ConditionEditorTable::DrawCell(Cell cell, const Rect* rect)
{
    if (!rect || cell.v < 0 || std::size_t(cell.v) >= fRows.size())
        return;
    const ConditionRow& row = fRows[std::size_t(cell.v)];
    // A copy is shortened, so the stored path stays whole and the help text can still show it in
    // full. The path starts at 5 and is held to 470, ending by 475; the label starts at 485.
    std::string path = row.path;
    (void)TruncateTextMiddle(path, 470);
    DrawTextAt(path, SInt16(rect->left + 5), SInt16(rect->bottom - 5));
    DrawTextAt(row.label, SInt16(rect->left + 485), SInt16(rect->bottom - 5));
}

void ConditionEditorTable::GetCellText(Cell cell, SInt16, Str255 text)
{
    CellTextToPascal(CellText(cell), text);
}

void ConditionEditorTable::SortRows()
{
    // By label alone; rows of one label keep their order (the earlier row first).
    std::vector<std::size_t> order(fRows.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Sorts indices rather than rows, so that the original position can break ties; std::sort
    // alone does not keep equal elements in order.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return fRows[a].label != fRows[b].label ? fRows[a].label < fRows[b].label : a < b;
    });
    ConditionRows sorted;
    sorted.reserve(fRows.size());
    // Rows may be moved out only now, as the comparison above still reads their labels. Each index
    // occurs once, so no row is moved twice.
    for (std::size_t i : order)
        sorted.push_back(std::move(fRows[i]));
    fRows = std::move(sorted);
}

ConditionEditorTableHeader::ConditionEditorTableHeader(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                                                       std::int32_t h, std::int32_t v)
{
    InitTable(enclosure, supervisor, width, height, h, v, kSizeElastic, kSizeElastic);
    textInset_.h = SInt16(textInset_.h * 2);
    SetDefaultCellSize(480, 16);
    InsertColumns(2, 0);
    InsertRows(1, 0);
    // The second column begins at 480, and the rows draw their labels at 485, so title and labels
    // share a column although the rows' table has only one. A change to either number needs the
    // other adjusted.
    SetColumnWidth(0, 480);
    SetColumnWidth(1, 200);
    Pattern black;
    // All bits set makes a solid pattern, so the separator lines are unbroken.
    std::fill(std::begin(black.pat), std::end(black.pat), 0xFF);
    const RGBColor lineColour{0, 0, 0};
    SetRowLines(1, patCopy, &black, &lineColour);
    SetColumnLines(1, patCopy, &black, &lineColour);
    SetAcceptsClicks(false);
}

void ConditionEditorTableHeader::DrawCell(Cell cell, const Rect* rect)
{
    if (!rect)
        return;
    RGBColor previous;
    // The grey is used for the background alone; the former colour is restored before the title is
    // drawn, and nothing drawn later inherits the grey.
    GetForeColor(&previous);
    const RGBColor grey{0xE000, 0xE000, 0xE000};
    RGBForeColor(&grey);
    PaintRect(rect);
    RGBForeColor(&previous);
    const std::string title = cell.h == 0 ? "Input File Name" : "Condition Label";
    const SInt16 width = TextWidth(title.data(), 0, SInt16(title.size()));
    // On the baseline 4 above the cell's bottom: the rows' pane begins right under the header.
    DrawTextAt(title, SInt16(rect->left + (rect->right - rect->left - width) / 2), SInt16(rect->bottom - 4));
}

void ConditionEditorTableHeader::GetCellText(Cell cell, SInt16, Str255 text)
{
    CellTextToPascal(cell.h == 0 ? "Input File Name" : "Condition Label", text);
}

ConditionEditorTableWidget::ConditionEditorTableWidget(ConditionRows& rows, CView* enclosure, CBureaucrat* supervisor,
                                                       SInt16 width, SInt16 height, std::int32_t h, std::int32_t v)
    : header(enclosure, supervisor, SInt16(width - 16), 17, h, v)
{
    // The header takes the top 17 and the scrolling pane the rest, so the titles stay put while
    // rows scroll. At 680 by 270, the pane is 680 by 253 and the table 664 by 253, leaving 16 for
    // the vertical scroll bar.
    scrollPane.InitScrollPane(enclosure, supervisor, width, SInt16(height - 17), h, v + 17, kSizeFixed, kSizeFixed, false, true,
                              false);
    table = new ConditionEditorTable(rows, &scrollPane, supervisor, SInt16(width - 16), SInt16(height - 17), 0, 0);
    scrollPane.SetPanorama(table);
}

// ---- the dialog

ConditionEditorDialog::Dlg::Dlg(ConditionEditorDialog* controller)
    : Dialog(controller, Rect{200, 200, 540, 900}, "Add Conditions and Replicates"),
      widget(controller->rows, GetContents(), this, 680, 270, 10, 30),
      removeButton(GetContents(), this, 140, 20, 160, 310, "Remove Input File", [this] { RemoveInputFile(); }),
      renameButton(GetContents(), this, 140, 20, 310, 310, "Rename Condition", [this] { RenameCondition(); }),
      ok(GetContents(), this, Rect{310, 600, 330, 690}, "OK"), cancel(GetContents(), this, Rect{310, 480, 330, 590}),
      filters(InitialConditionFileFilters(controller->rows)), startFolder(ConditionEditorStartFolder())
{
    instruction.InitStaticText(GetContents(), this, 680, 20, 10, 10, kSizeFixed, kSizeFixed, -1);
    SetStaticText(instruction,
                  "You need to specify at least 2 conditions. Double-click on a condition label to edit its name.");
    Str255 title;
    addButton.InitButton(GetContents(), this, 140, 20, 10, 310, PascalTitle("Add Input File", title), true, pushButProc);
    // This button sends a command that ConditionEditorDialog::HandleCommand picks up, unlike
    // Remove and Rename, which call their methods directly.
    addButton.SetClickCommand(kAddInputFile);
    // The table knows nothing of dialogs and asks for labels through this callback. On cancel it
    // returns false without writing label, and the callers then change nothing.
    widget.table->askLabel = [controller](const std::string& initial, std::string& label) {
        SimplePromptDialog prompt(controller, "Edit Condition Label", "Condition Label:", initial, IsRefusedInConditionLabel);
        if (prompt.RunModal(kCommandOK) != kCommandOK)
            return false;
        label = prompt.Text();
        return true;
    };
    SetAcceptsClicks(true);
}

void ConditionEditorDialog::Dlg::AddInputFiles(const std::vector<Path>& paths)
{
    if (paths.empty())
        return;
    const ConditionFileKind kind = InputFileKind(paths.front());
    // The whole choice is checked before any row is added, so a mixed selection adds none of its
    // files, not just those of the wrong kind.
    for (const Path& path : paths)
        if (InputFileKind(path) != kind) {
            ShowInputKindConflict(kind);
            return;
        }
    if (acceptedKind != ConditionFileKind::None && acceptedKind != kind) {
        ShowInputKindConflict(acceptedKind);
        return;
    }
    // The first accepted choice settles the kind, and the file chooser offers only that kind from
    // then on. RemoveInputFile lifts this when the last row goes.
    if (acceptedKind == ConditionFileKind::None) {
        acceptedKind = kind;
        filters = kind == ConditionFileKind::Cxb ? MakeCxbFilters() : FileTypeFilterList{MakeSamBamFilter()};
    }
    ConditionEditorTable& table = *widget.table;
    // AddRow's answer is dropped on purpose: a file already in the table is skipped without a
    // message, and the rest of the choice is still added.
    for (const Path& path : paths)
        (void)table.AddRow({table.currentLabel, path.utf8()});
    // The first file's folder becomes the start folder for the next choice in this dialog, and is
    // also saved for later dialogs when a user store exists.
    startFolder = paths.front().parent();
    CentralizedPreferenceManager& preferences = CentralizedPreferenceManager::Instance();
    if (preferences.GetUserStore())
        preferences.SetString("MRUforRnaSeqConditionEditor", startFolder.utf8());
}

void ConditionEditorDialog::Dlg::RemoveInputFile()
{
    ConditionEditorTable& table = *widget.table;
    if (table.GetRowCount() == 0) {
        ShowTextAlert("There are no input files to remove.");
        return;
    }
    if (table.SelectedRows().empty()) {
        ShowTextAlert("Please make a selection in the table to remove.");
        return;
    }
    table.RemoveSelectedRows();
    // An empty table has no kind to match, so both kinds can be chosen again. After a partial
    // removal the restriction stays.
    if (table.GetRowCount() == 0) {
        filters = MakeSamBamAndCxbFilters();
        acceptedKind = ConditionFileKind::None;
    }
}

void ConditionEditorDialog::Dlg::RenameCondition()
{
    ConditionEditorTable& table = *widget.table;
    // The empty table is tested first, since it has no selection either and would otherwise get
    // the message about selecting a row.
    if (table.GetRowCount() == 0) {
        ShowTextAlert("There are no conditions to rename.");
        return;
    }
    if (table.SelectedRows().empty()) {
        ShowTextAlert("Please make a selection in the table to rename.");
        return;
    }
    table.RenameSelectedRows();
}

// Works on its own copy of the rows, so the caller's list is untouched by editing. Dlg's
// constructor reads controller->rows, so rows must be constructed before dlg, which means declared
// before it.
ConditionEditorDialog::ConditionEditorDialog(const ConditionRows& initialRows, CDirectorOwner* supervisor)
    : DialogController(supervisor), rows(initialRows), dlg(this)
{
    SetWindow(&dlg);
}

ConditionEditorDialog::~ConditionEditorDialog() = default;

void ConditionEditorDialog::HandleCommand(long command)
{
    if (command == kAddInputFile) {
        // Choosing no files hands over an empty list, which AddInputFiles ignores.
        dlg.AddInputFiles(ChooseFilesToOpen(dlg.filters, dlg.startFolder));
        return;
    }
    DialogController::HandleCommand(command);
}

// ---- the displays

ConditionsAndReplicatesReportWidget::ConditionsAndReplicatesReportWidget(CView* enclosure, CBureaucrat* supervisor,
                                                                         SInt16 width, SInt16 height, std::int32_t h,
                                                                         std::int32_t v)
    : box(enclosure, supervisor, width, height, h, v, kSizeFixed, kSizeFixed)
{
    // The box stays untitled and undrawn: the two lines read as part of the input box.
    for (auto [line, top] : {std::pair<CStaticText*, std::int32_t>{&conditionLine, 5}, {&replicatesLine, 20}}) {
        line->InitStaticText(enclosure, supervisor, width, 18, h, v + top, kSizeFixed, kSizeFixed, -1);
        line->SetFontSize(10);
        line->SetFontStyle(bold);
    }
    // Gives both lines a text from the start: no replicates and 0 conditions, until the owner
    // reports real values.
    SetReplicates(false);
    SetConditionCount(0);
}

void ConditionsAndReplicatesReportWidget::SetConditionCount(std::size_t count)
{
    // Only 1 takes the singular; 0 reads "There are 0 conditions in your data set."
    SetStaticText(conditionLine, count == 1 ? std::string("There is 1 condition in your data set.")
                                            : "There are " + std::to_string(count) + " conditions in your data set.");
}

void ConditionsAndReplicatesReportWidget::SetReplicates(bool replicates)
{
    SetStaticText(replicatesLine, replicates ? "Your data includes replicates." : "Your data includes no replicates.");
}

FileListPreviewWidget::FileListPreviewWidget(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                                             std::int32_t h, std::int32_t v, std::shared_ptr<FileList> sharedList)
    : box(enclosure, supervisor, width, height, h, v, kSizeFixed, kSizeFixed), list(std::move(sharedList))
{
    // Untitled and undrawn, as the report's box: the title line names the list.
    title.InitStaticText(enclosure, supervisor, SInt16(width - 20), 20, h, v, kSizeFixed, kSizeFixed, -1);
    // The list is read here and below without a test, so a non-null one must be passed in. The
    // table gets the same shared list, so both see one set of files.
    SetStaticText(title, list->title);
    scrollPane.InitScrollPane(enclosure, supervisor, SInt16(width - 20), SInt16(height - 30), h + 5, v + 20, kSizeFixed,
                              kSizeFixed, false, true, false);
    table = new FileListTable(list);
    table->InitTable(&scrollPane, supervisor, 0, 0, 0, 0, kSizeElastic, kSizeElastic);
    // The pane is width - 20 and its scroll bar takes 16 more, hence width - 36: a widget 300 wide
    // has a pane of 280 and a column of 264.
    table->SetDefaultCellSize(SInt16(width - 36), 16);
    table->InsertColumns(1, 0);
    table->SetSelectionFlags(1);
    table->FitToEnclosureFrame(true, true);
    table->SetColumnWidth(0, SInt16(width - 36));
    // Files already in the list need their rows here, as the table starts with none.
    if (!list->files.empty())
        table->InsertRows(long(list->files.size()), 0);
    scrollPane.SetPanorama(table);
}

// Replaces the contents of the shared list in place, so other holders of it see the new files as
// well. The argument must be a different list, since the first loop empties this one. The title
// line is not changed.
void FileListPreviewWidget::ShowFiles(const FileList& other)
{
    while (!list->files.empty()) {
        list->RemoveAt(0);
        table->DeleteRows(1, 0);
    }
    for (const Path& path : other.files) {
        const std::size_t before = list->files.size();
        list->Add(path);
        // Add may leave the list as it was, so a row is inserted only when the list has really
        // grown; otherwise the table would have more rows than files.
        if (list->files.size() > before)
            table->InsertRows(1, table->GetRowCount());
    }
    if (table->GetRowCount() > 0) {
        table->SelectCell(Cell{0, 0}, false, false);
        table->ScrollToSelection();
    }
    table->InvalidateFrame();
}
