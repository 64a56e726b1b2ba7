// The chosen-files list and its widgets.
#include "Main/ToolFrontEnds/Services/FileListWidgets.h"

#include "Main/UIExtensions/Alerts.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Quickdraw.h"
#include "Main/UIExtensions/TextFitting.h"

#include <algorithm>

namespace {

// Keeps a list of chosen paths and the table rows that show it in step. Adding a file tests its
// location, then if asked its name, appends it to the list, inserts a row and notifies the owner;
// removing takes the same index out of both and notifies. The table asks the shared FileList for a
// path by row number whenever it draws, so row n must stay files[n], and code that changes the
// list directly has to change the rows too.
std::string WithoutPrivate(const std::string& path)
{
    constexpr std::string_view kPrivate = "/private";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // "/private/tmp/a.fq" becomes "/tmp/a.fq". On macOS /tmp is a link into /private, so one file
    // can arrive under both spellings.
    return path.rfind(kPrivate, 0) == 0 ? path.substr(kPrivate.size()) : path;
}

// Takes what follows the last slash: "/runs/a.fq" gives "a.fq", and a text without a slash comes
// back whole.
std::string FileNameOf(const Path& path)
{
    const std::string text = path.utf8();
    const std::size_t slash = text.rfind('/');
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

} // namespace

FileList::FileList(std::string title, FileTypeFilterList filters, std::string startFolder)
    : startFolder(std::move(startFolder)), title(std::move(title)), filters(std::move(filters))
{
}

std::string FileList::FileAt(std::size_t index) const
{
    return index < files.size() ? files[index].utf8() : std::string();
}

bool FileList::Contains(const Path& path) const
{
    const std::string wanted = WithoutPrivate(path.utf8());
    return std::any_of(files.begin(), files.end(), [&](const Path& file) { return WithoutPrivate(file.utf8()) == wanted; });
}

void FileList::Add(const Path& path)
{
    if (Contains(path))
        return;
    // The path is kept as it was given; a leading "/private" is dropped only for comparing.
    files.push_back(path);
    const std::string text = path.utf8();
    const std::size_t slash = text.rfind('/');
    startFolder = slash == std::string::npos ? std::string() : text.substr(0, slash);
}

void FileList::RemoveAt(std::size_t index)
{
    if (index < files.size())
        files.erase(files.begin() + std::ptrdiff_t(index));
}

void FileListTable::GetCellText(Cell cell, SInt16 /*width*/, Str255 text)
{
    // A negative row is turned into the list's size, an index past the end, for which FileAt
    // returns an empty text.
    std::string path = fList->FileAt(std::size_t(cell.v < 0 ? fList->files.size() : std::size_t(cell.v)));
    // A Pascal string holds its length in one byte, so 255 bytes is the most the cell text can
    // take.
    if (path.size() > 255)
        path.resize(255);
    StringToPascal(path.c_str(), text);
}

void FileListTable::DrawCell(Cell cell, const Rect* rect)
{
    if (!rect || cell.v < 0)
        return;
    Prepare();
    std::string shown = fList->FileAt(std::size_t(cell.v));
    // The table is fitted to its scroll pane, scroll bar included, while its one column stops at
    // the bar: a path shortened to the table's width ran under the bar, which hid the end of the
    // file's name. The narrower of the two keeps the whole name in sight.
    const std::int64_t width = std::min<std::int64_t>(frame_.right - frame_.left, rect->right - rect->left);
    (void)TruncateTextMiddle(shown, std::int32_t(std::max<std::int64_t>(0, width - 10)));
    // The text starts 5 in from the left; having been shortened to the width less 10, it also
    // keeps 5 free at the right.
    MoveTo(SInt16(rect->left + 5), SInt16(rect->bottom - 5));
    DrawText(shown.data(), 0, SInt16(std::min<std::size_t>(shown.size(), 32767)));
}

void FileListTable::ResizeByDelta(const Rect* delta, bool redraw)
{
    // The base class goes first so that frame_ has its new size when the column is fitted to it.
    // The count test covers a resize that comes before the constructor has inserted the column.
    CTable::ResizeByDelta(delta, redraw);
    if (GetColumnCount() == 1)
        SetColumnWidth(0, SInt16(frame_.right - frame_.left));
}

FileListSelectionWidget::FileListSelectionWidget(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                                                 std::int32_t left, std::int32_t top, std::shared_ptr<FileList> list)
    : box(enclosure, supervisor, width, height, left, top, kSizeFixed, kSizeFixed), fList(std::move(list))
{
    // For a width of 540 the scroll pane is 410 wide and the column 394, which leaves 16 for the
    // vertical scroll bar; the buttons stand to the right of the pane.
    scrollPane.InitScrollPane(enclosure, supervisor, SInt16(width - 130), SInt16(height - 30), left + 10, top + 20, kSizeFixed,
                              kSizeFixed, false, true, false);
    table = new FileListTable(fList);
    table->InitTable(&scrollPane, supervisor, 0, 0, 0, 0, kSizeElastic, kSizeElastic);
    table->SetDefaultCellSize(SInt16(width - 146), 16);
    table->InsertColumns(1, 0);
    table->SetSelectionFlags(1);
    table->FitToEnclosureFrame(true, true);
    // Fitting the table can widen the column through ResizeByDelta, so the width that stops at the
    // scroll bar is set again afterwards.
    table->SetColumnWidth(0, SInt16(width - 146));
    scrollPane.SetPanorama(table);
    Str255 title;
    StringToPascal("Add Files", title);
    addButton.InitButton(enclosure, supervisor, 100, 20, left + width - 110, top + 20, title, true, pushButProc);
    addButton.SetClickCommand(kAddFiles);
    StringToPascal("Remove File", title);
    removeButton.InitButton(enclosure, supervisor, 100, 20, left + width - 110, top + 50, title, true, pushButProc);
    removeButton.SetClickCommand(kRemoveFile);
    box.SetTitle(fList->title.c_str());
}

void FileListSelectionWidget::SetNotifications(std::function<void()> onFilesAdded, std::function<void()> onFileRemoved)
{
    // An empty std::function throws when called, so a missing callback is replaced by one that
    // does nothing and the callers need no test.
    fOnFilesAdded = onFilesAdded ? std::move(onFilesAdded) : [] {};
    fOnFileRemoved = onFileRemoved ? std::move(onFileRemoved) : [] {};
}

bool FileListSelectionWidget::HandleCommand(long command)
{
    if (command == kAddFiles) {
        AddChosenFiles(ChooseFilesToOpen(fList->filters, Path(fList->startFolder)));
        return true;
    }
    if (command == kRemoveFile) {
        RemoveSelectedFile();
        return true;
    }
    return false;
}

bool FileListSelectionWidget::HasFileNamed(const Path& path) const
{
    const std::string name = FileNameOf(path);
    return std::any_of(fList->files.begin(), fList->files.end(), [&](const Path& file) { return FileNameOf(file) == name; });
}

void FileListSelectionWidget::AddChosenFiles(const std::vector<Path>& paths)
{
    for (const Path& path : paths) {
        // The location is tested before the name: a file already listed would also match its own
        // name and bring up the alert.
        if (fList->Contains(path))
            return;
        if (uniqueFileNames && HasFileNamed(path)) {
            ShowMessageAlertString("You have already chosen a file with the name " + FileNameOf(path) +
                                   ".  Please rename the file you just chose and select it again.");
            return;
        }
        fList->Add(path);
        // The row goes in at the end, matching the append in FileList::Add. The callback then runs
        // once per file added, not once per choice.
        table->InsertRows(1, table->GetRowCount());
        fOnFilesAdded();
    }
}

void FileListSelectionWidget::RemoveSelectedFile()
{
    Cell cell{0, 0};
    // With no rows or no selection the list stays unchanged and the owner is not notified.
    if (table->GetRowCount() == 0 || !table->FindSelectedCell(true, &cell))
        return;
    fList->RemoveAt(std::size_t(cell.v));
    table->DeleteRows(1, cell.v);
    fOnFileRemoved();
}
