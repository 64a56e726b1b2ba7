// The chosen-files list of the RNA-Seq and quality-control dialogs: the list itself (paths in the
// order added, never two at one location, the folder the next choice starts in), the one-column
// table that draws it, and the titled box with "Add Files" and "Remove File" around the table.
//
// Not here: the preview widget of the Cuffdiff and Cuffnorm dialogs.
#pragma once

#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CTable.h"
#include "Main/UIExtensions/DialogKit.h"
#include "Main/UIExtensions/FileDialogs.h"
#include "Main/UIExtensions/Path.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class FileList {
public:
    FileList(std::string title, FileTypeFilterList filters, std::string startFolder);
    // The path at the index, or empty for an index past the end.
    std::string FileAt(std::size_t index) const;
    // A listed file at the same location (equal once a leading "/private" is dropped on each side).
    bool Contains(const Path& path) const;
    // Appends a path not listed yet; the next choice then starts in its folder.
    void Add(const Path& path);
    void RemoveAt(std::size_t index);

    std::vector<Path> files;
    std::string startFolder;
    std::string title;
    FileTypeFilterList filters;
};

class FileListTable : public CTable {
public:
    explicit FileListTable(std::shared_ptr<FileList> list) : fList(std::move(list)) {}
    void DrawCell(Cell cell, const Rect* rect) override;
    void GetCellText(Cell cell, SInt16 width, Str255 text) override;
    void ResizeByDelta(const Rect* delta, bool redraw) override;

private:
    std::shared_ptr<FileList> fList;
};

class FileListSelectionWidget {
public:
    static constexpr long kAddFiles = FOUR_CHAR_CODE("AddF");
    static constexpr long kRemoveFile = FOUR_CHAR_CODE("RemF");

    FileListSelectionWidget(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t left,
                            std::int32_t top, std::shared_ptr<FileList> list);
    virtual ~FileListSelectionWidget() = default;
    FileListSelectionWidget(const FileListSelectionWidget&) = delete;
    FileListSelectionWidget& operator=(const FileListSelectionWidget&) = delete;

    void SetNotifications(std::function<void()> onFilesAdded, std::function<void()> onFileRemoved);
    std::vector<Path> Files() const { return fList->files; }
    // The owner's handling of the two buttons' commands; true when the command was theirs.
    bool HandleCommand(long command);
    // Adds in order until a path already listed (silently) or, with uniqueFileNames, a path whose
    // file name is listed (with an alert); the paths before it stay.
    void AddChosenFiles(const std::vector<Path>& paths);
    void RemoveSelectedFile();
    bool HasFileNamed(const Path& path) const;

    bool uniqueFileNames = false;
    CGroupBox box;
    CScrollPane scrollPane;
    FileListTable* table; // the scroll pane's panorama, owned by it
    CButton addButton;
    CButton removeButton;

private:
    std::shared_ptr<FileList> fList;
    std::function<void()> fOnFilesAdded = [] {};
    std::function<void()> fOnFileRemoved = [] {};
};
