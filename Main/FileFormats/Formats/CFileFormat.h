// CFileFormat: the base of every sequence file format. The registry makes one object of each format
// class at start-up and shares it; the import driver picks one and runs one of the two templates
// here: import (a file into a list of new items) and export (a list of items into one file).
//
// Import: ImportFile / ImportFileToDataList set the import state, make the format's ambiguity set
// current (PrepareAmbiguitySet), run the reader and always restore the shared default manager.
// Export: ExportDataList writes into a temporary file beside the destination and renames it over the
// destination only when every item was written, so a failed export leaves the replaced file as it
// was and no partial file (the older form removed the destination, losing the file it replaced).
//
// A format object keeps no state between operations except the four export options, which the
// driver sets before each export. One operation at a time, on the main thread; a reader may run a
// nested import of an auxiliary file, which ends with the default ambiguity manager current.
#pragma once

#include "Main/FileFormats/Formats/StdFile.h"
#include "Main/ProjectRecords/HXSwizzlerObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CAlignmentDataList;
class CAmbiguityMgr;
class CHXNeoDatabase;
class CPersistentAlignment;
class CPersistentAlignmentData;

// The items an import makes or an export writes, in order, each held by one reference.
#include "Main/ContigModel/CAlignmentList.h"

class CFileFormat {
public:
    CFileFormat() = default;
    CFileFormat(const CFileFormat&) = delete;
    CFileFormat& operator=(const CFileFormat&) = delete;
    virtual ~CFileFormat();

    // Templates.
    virtual void ImportFile(StdFile& file, CAlignmentList& items, CHXNeoDatabase* db);
    virtual void ImportFileToDataList(StdFile& file, CAlignmentDataList& items, CHXNeoDatabase* db);
    virtual void ExportItems(const std::string& destination, const CAlignmentList& items);
    virtual void ExportDataList(const std::string& destination, const CAlignmentDataList& items);

    // Constant answers with defaults.
    virtual std::int16_t GetAmbiguitySetID() const { return 0; }
    virtual std::uint32_t GetExportFileType() const { return 0; }
    virtual bool IgnoresExportOptions() const { return true; }
    virtual bool KeepsFileDates() const { return true; }
    virtual bool ReservedFlagA() const { return false; }
    virtual bool CanExportRange() const { return true; }
    virtual bool WritesGapsAsDash() const { return false; }

    // Constant answers every format gives.
    virtual bool CanImport() const = 0;
    virtual bool CanExport() const = 0;
    virtual bool IsText() const = 0;
    virtual bool ByFinderType() const = 0;
    virtual std::uint32_t GetFileType() const = 0;
    // The key of the format that should read the file, or 0; leaves the read position at the start.
    virtual std::uint32_t RecognizeContents(StdFile& file) = 0;
    virtual bool ByExtension() const = 0;
    virtual std::uint32_t GetSignature() const = 0;
    virtual bool RecognizesExtension(const std::string& fileName) const;

    // Readers and writers.
    virtual void ImportToAlignmentList(StdFile& file, CAlignmentList& items);
    virtual void ImportToDataList(StdFile& file, CAlignmentDataList& items);
    virtual void ExportItem(StdFile& file, CPersistentAlignment& item);
    virtual void WriteItem(StdFile& file, CPersistentAlignmentData& item);
    virtual bool ReservedFlagB() const = 0;
    virtual void PrepareAmbiguitySet(CHXNeoDatabase* db);

    // The letters of count bases from first (trimmed coordinates) prepared for writing under the
    // export options; NUL-terminated in the class-wide letter buffer, valid until the next call.
    const char* GetExportBases(CPersistentAlignmentData& item, std::int32_t first, std::int32_t count);
    // The letters of the export range (when this format honours ranges and one is active) or of the
    // whole kept sequence.
    const char* GetItemExportBases(CPersistentAlignmentData& item);
    // Stores letters read from a file as the item's bases (in place: letters become codes). U is
    // read as T, letters outside the code set as N.
    void StoreBases(CPersistentAlignmentData* item, char* letters, std::int32_t count);
    // Exports count bases of one item from first (clamped to the item).
    void ExportRange(const std::string& destination, CPersistentAlignment& item, std::int32_t first,
                     std::int32_t count);

    static CAmbiguityMgr& CurrentAmbiguityMgr();
    static void ResetAmbiguityMgr();

    // The export options, set by the driver before an export.
    bool originalOrientation = true;
    bool upperCase = true;
    bool ambiguitiesAsN = false;
    bool removeGaps = false;

protected:
    // Writes the items into path through WriteItem, atomically: a temporary file beside the
    // destination is renamed over it only after the last write. For formats that replace
    // ExportDataList and write one file themselves.
    void WriteItemsAtomically(const std::string& destination, const CAlignmentDataList& items,
                              std::uint32_t fileType, const char* mode);
    // The path the current import reads (empty while exporting).
    const std::string& CurrentPath() const { return fCurrentPath; }

    bool importing = false;
    StdFile* file = nullptr;
    std::string destinationPath;
    bool rangeActive = false;
    std::int32_t rangeFirst = 0;
    std::int32_t rangeCount = 0;
    CHXNeoDatabase* database = nullptr;

private:
    // The import template: state set, ambiguity set prepared, the reader run, the default
    // ambiguity manager restored also when the reader throws.
    template <class List, class Reader>
    void RunImport(StdFile& input, List& items, CHXNeoDatabase* db, Reader read);

    std::string fCurrentPath;
};

// Creates path's temporary sibling, lets write fill it and renames it over path; on any failure
// the sibling is removed and path is left untouched. For every writer of files, so that no export
// ever deletes the file it was replacing or leaves a partial one.
class AtomicOutputFile {
public:
    AtomicOutputFile(const std::string& destination, const char* mode, std::uint32_t fileType);
    AtomicOutputFile(const AtomicOutputFile&) = delete;
    AtomicOutputFile& operator=(const AtomicOutputFile&) = delete;
    ~AtomicOutputFile(); // removes the temporary file unless Commit ran
    StdFile& File() { return *fFile; }
    // Closes, syncs and renames over the destination; then sets the type and creator again.
    void Commit();

private:
    std::string fDestination;
    std::string fTemporary;
    std::uint32_t fFileType;
    std::unique_ptr<StdFile> fFile;
    bool fCommitted = false;
};
