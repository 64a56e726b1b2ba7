// CRestEnzMgr: the application's one restriction enzyme manager. It holds the enzyme table (sorted
// by name, case ignored), the current selection, and the name of the enzyme file last read or
// written; it reads and writes enzyme files and hands the selection out as an EnzymeSet. It is a
// document of the framework that never has a window: it supervises the enzyme dialog and keeps
// the document's modified flag.
//
// Enzyme files (".rst", type 0xA4527374) have no header: the file is the table, its size a
// multiple of 52, one RestEnzEntry after the other with the four 16-bit fields (cuts,
// nextSelected, position) big-endian and every other byte as in memory. The file keeps the
// selection. A file that fails to read leaves the table as it was.
//
// Invariants after Reindex: entry k has position k + 1; the selected entries form a chain in
// table order from firstSelected along nextSelected to -1; an unselected entry has nextSelected -1.
#pragma once

#include "Main/Framework/CDocument.h"
#include "Main/ProjectRecords/EnzymeSelection.h"
#include "Main/Restriction/RestEnzEntry.h"
#include "Main/UIExtensions/FileDialogs.h"

#include <cstdint>
#include <string>
#include <vector>

// Enzyme selections travel between the manager, alignments and maps in the record layer's form:
// `present` is the set's "isSet" flag.
using EnzymeSet = EnzymeSelection;

inline constexpr OSType kRestrictionEnzymeFileType = 0xA4527374; // bytes A4 'R' 's' 't'
inline constexpr std::int16_t kEnzymeFileSizeError = 13;         // size not a multiple of 52
inline constexpr std::int16_t kBadEnzymeEntryError = 10000;
inline constexpr std::int16_t kEnzymeSaveFailedAlert = 2700;
inline constexpr std::size_t kEnzymeFileEntrySize = sizeof(RestEnzEntry);

// What open and save dialogs offer for enzyme files: "Restriction Enzymes", ".rst", the file type.
FileTypeFilter MakeEnzymeFileFilter();

class CRestEnzMgr : public CDocument {
public:
    // The start-up manager: "Default Enzymes.rst" in the folder, else "Default Enzymes", else the
    // built-in table; nothing is shown on this road.
    explicit CRestEnzMgr(const std::string& folderPath);
    // The built-in table and no file name: a scratch manager for reading a file.
    CRestEnzMgr();
    // The start-up manager made last and still alive (the application's), or null. The editor
    // windows' map views reach the enzyme table through it, since they sit below the application.
    static CRestEnzMgr* ApplicationManager();
    ~CRestEnzMgr() override;

    // Replaces the table by the file's entries; 0, or the error code with the table unchanged:
    // 13 for a size that is no multiple of 52 (or more entries than positions can number),
    // 10000 for a bad entry, -43 for a missing file, -36 for a failed read, -108 for memory.
    std::int16_t LoadEnzymeFile(const std::string& path);
    // Writes the table atomically (an existing file is replaced only once its successor is
    // complete); false after reporting the error and alert 2700. The table stays in host order.
    bool SaveEnzymeFile(const std::string& path);

    // 0-based index of the name (case ignored, first 11 characters) or -1. Clears *out to zero
    // with nextSelected and position -1 first, then copies the entry found; on an empty table
    // *out is left as it was.
    std::int16_t FindEnzyme(const char* name, RestEnzEntry* out) const;
    // The selected names in table order, marked present.
    EnzymeSet GetSelectedNames() const;
    // Selects exactly the entries named in the set (case ignored) and re-indexes; names the
    // table lacks are ignored.
    void SelectEnzymes(const EnzymeSet& set);
    // The site codes and length of the enzyme named by the length-prefixed text (cut to 11).
    bool FindSiteByName(const unsigned char* pascalName, std::uint8_t codes[16], std::int16_t* length) const;

    std::int16_t GetEntryCount() const { return static_cast<std::int16_t>(entries.size()); }
    const RestEnzEntry* FirstEntry() const { return entries.empty() ? nullptr : entries.data(); }
    const RestEnzEntry* EndOfEntries() const { return entries.empty() ? nullptr : entries.data() + entries.size(); }
    std::int16_t FirstSelected() const { return firstSelected; }
    const std::string& FileName() const { return fileName; }

    void ResetEntries(std::int16_t count);
    // Index out of range: CException -50, table unchanged.
    void ReplaceEntry(std::int16_t index, const RestEnzEntry& entry);
    void RemoveEntry(std::int16_t index);
    void SortAndReindex();
    void Reindex();
    // Throws CException 10000 at the first entry that a file may not hold.
    void ValidateEntries() const;
    void LoadBuiltInEnzymes();

    // The enzyme dialog over the table, started from the set (its names marked, the rest not; the
    // table keeps these marks whatever the outcome). True with OK: the set then holds the new
    // marks. A failure is reported to the user and answers false.
    bool ChooseEnzymes(EnzymeSet& set, const std::string& firstName);
    // The dialog for editing the marks, titled with the file name when there is one.
    void EditEnzymes();

    // Sub-directors (the enzyme dialog) leave the list; the manager, which has no window, stays.
    void RemoveDirector(CDirector* director) override;
    // Closes the enzyme dialog when one is open, but never the manager itself: the application
    // owns it and deletes it at its end (closing it here as well deleted it twice).
    bool RequestClose(bool quitting) override;

private:
    std::vector<RestEnzEntry> entries;
    std::int16_t firstSelected = -1;
    std::string fileName;
};
