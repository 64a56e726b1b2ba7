// The reference library: reference sequences kept as one-record FASTA files in eight numbered
// segment folders ("ReferenceLibrary/1" to "/8" beside the application). A candidate's name says
// its segment; the library loads that segment's files as reference-sequence fragments of the
// current project (not placed in any folder or contig) and names the files that failed to load.
//
// Segment of a name: the character before the first "-", or when there is none the character
// after the last "_"; it must be 1 to 8. One library lives for one run of the alignment dialog and
// reads the disk again only for a candidate of another segment.
//
// Failures: NoSegmentInNameException and IllegalSegmentException (text: the name) leave the state
// as it was; a missing segment folder raises std::runtime_error "Folder does not exist" after the
// references were emptied (the folder counts as loaded). A file that is not exactly one record
// with at least one letter goes to the failed files and the others still load; a CException
// (a file that cannot be read, an item that cannot be made) ends the load and reaches the caller.
#pragma once

#include "Main/ContigModel/CAlignmentList.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

class CHXNeoDatabase;

class NoSegmentInNameException : public std::logic_error {
public:
    explicit NoSegmentInNameException(const std::string& name) : std::logic_error(name) {}
};

class IllegalSegmentException : public std::logic_error {
public:
    explicit IllegalSegmentException(const std::string& name) : std::logic_error(name) {}
};

class ReferenceLibrary {
public:
    virtual ~ReferenceLibrary() = default;
    virtual void LoadSegmentFor(const std::string& candidateName) = 0;
    virtual CAlignmentList& GetReferences() = 0;
    virtual std::vector<std::string> GetFailedFiles() const = 0;
    virtual std::string GetLibraryFolder() const = 0;
};

// One file's record as a reference-sequence fragment. Throws std::runtime_error "More than one
// sequence found", "No sequence data found" (a record without letters) or, from TakeItem, "No
// sequence found". Gap characters become gap letters (":") of the item.
class ReferenceLibraryItem {
public:
    ReferenceLibraryItem(const char* begin, const char* end, CHXNeoDatabase* database);
    HXCounted<CPersistentAlignment> TakeItem();

private:
    void EndRecord();

    CHXNeoDatabase* fDatabase;
    HXCounted<CPersistentAlignment> fItem;
    std::string fName;
    std::string fDescription;
    std::vector<char> fLetters;
};

class QrvReferenceLibrary final : public ReferenceLibrary {
public:
    // The library folder: `folder`, or when empty "ReferenceLibrary" in the application's folder.
    // New items go into `database` (the current project's).
    explicit QrvReferenceLibrary(CHXNeoDatabase* database, std::string folder = {});
    ~QrvReferenceLibrary() override;

    static char GetSegmentId(const std::string& candidateName);
    std::string GetSegmentFolder(const std::string& candidateName) const;

    void LoadSegmentFor(const std::string& candidateName) override;
    CAlignmentList& GetReferences() override { return fReferences; }
    std::vector<std::string> GetFailedFiles() const override { return fFailedFiles; }
    std::string GetLibraryFolder() const override;
    // How many folders have been read (a test's view of "does not read the disk again").
    int LoadCount() const { return fLoadCount; }

private:
    void LoadFolder(const std::string& folder);
    void LoadFile(const std::string& path);

    CHXNeoDatabase* fDatabase;
    std::string fFolder;
    std::string fLoadedFolder;
    CAlignmentList fReferences;
    std::vector<std::string> fFailedFiles;
    int fLoadCount = 0;
};
