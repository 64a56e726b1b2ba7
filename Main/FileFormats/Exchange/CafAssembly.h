// The records of one CAF or ACE parse: every sequence, read or contig named in the file with what
// its lines said about it. The assembly import turns them into project items; nothing here
// touches the project.
//
// Records are owned by the assembly and never freed before it, so a record pointer stays valid
// for its life. The top-level list runs newest first; attaching a record to a parent takes it out
// of that list. Bases are kept as the letters read (the import encodes them with the format's
// ambiguity set); lookups by name use a hash index that gives the same answer as searching the
// top-level records in list order and, under each, its children.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct CafTag {
    std::string type;    // type or vector name, at most 29 characters
    std::string comment; // at most 127 characters
    std::int32_t start = 0, end = 0;
};

// Four integers: read first, read last, contig first, contig last (1-based, as read).
using CafSegment = std::array<std::int32_t, 4>;

enum class CafKind : std::int32_t { Unknown = 0, Read = 1, Contig = 2, Group = 3, Assembly = 4, Vector = 5 };

class CafSequence {
public:
    static constexpr std::int32_t kNoOrigin = std::numeric_limits<std::int32_t>::max();

    const std::string& Name() const { return fName; }
    CafKind Kind() const { return fKind; }
    void SetKind(CafKind kind) { fKind = kind; }

    // Letters as read; a second call warns through the assembly (see CafAssembly::Warnings) and
    // clears the complemented flag. In ACE mode every run of X becomes a masked range.
    void SetBases(std::string letters);
    bool HasBases() const { return fHasBases; }
    const std::string& Bases() const { return fBases; }
    void SetQualities(std::vector<std::uint8_t> values) { fQualities = std::move(values); }
    const std::vector<std::uint8_t>& Qualities() const { return fQualities; }
    void SetBasePositions(std::vector<std::uint16_t> values) { fBasePositions = std::move(values); }
    const std::vector<std::uint16_t>& BasePositions() const { return fBasePositions; }

    bool IsComplemented() const { return fComplemented; }
    void SetComplemented(bool flag) { fComplemented = flag; }
    bool IsReverseStrand() const { return fReverseStrand; }
    void SetReverseStrand(bool flag) { fReverseStrand = flag; }

    void AddSegment(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);
    const std::vector<CafSegment>& Segments() const { return fSegments; }
    void AddScfAlignment(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);
    const std::vector<CafSegment>& ScfAlignments() const { return fScfAlignments; }
    bool IsScfAlignmentReversed() const { return fScfAlignmentReversed; }
    void SetScfAlignmentReversed(bool flag) { fScfAlignmentReversed = flag; }
    // 0-based first and last of each ACE run of X.
    const std::vector<std::array<std::int32_t, 2>>& MaskedRanges() const { return fMaskedRanges; }

    // The texts of at most 39 characters, by field.
    enum Text { ProcessStatus, AspedDate, Template, Ligation, SequencingVectorName, BaseCaller, Stolen,
                StadenId, Dye, Primer, kTextCount };
    void SetText(Text field, const std::string& text);
    const std::string& GetText(Text field) const { return fTexts[field]; }
    void SetScfFile(const std::string& name); // at most 63 characters
    const std::string& ScfFile() const { return fScfFile; }

    // Takes a folder name from a leading "</X-ReadweaverRefrigerator name>".
    void SetComment(const std::string& text);
    const std::string& Comment() const { return fComment; }
    const std::string& FolderName() const { return fFolderName; }

    void SetCloneVectorClip(CafTag tag) { fCloneVectorClip = std::move(tag); }
    void SetSequencingVectorClip(CafTag tag) { fSequencingVectorClip = std::move(tag); }
    const std::optional<CafTag>& CloneVectorClip() const { return fCloneVectorClip; }
    const std::optional<CafTag>& SequencingVectorClip() const { return fSequencingVectorClip; }
    void AddClipping(CafTag tag);
    void AddTag(CafTag tag);
    const std::vector<CafTag>& Clippings() const { return fClippings; }
    const std::vector<CafTag>& Tags() const { return fTags; }

    void SetInsertSize(std::int32_t first, std::int32_t second) { fInsertSize = {first, second}; }
    const std::optional<std::array<std::int32_t, 2>>& InsertSize() const { return fInsertSize; }
    bool IsReference() const { return fReference; }
    void SetReference(bool flag) { fReference = flag; }
    std::int32_t Origin() const { return fOrigin; }
    void SetOrigin(std::int32_t origin) { fOrigin = origin; }
    bool IsNumberingReversed() const { return fNumberingReversed; }
    void SetNumberingReversed(const std::string& text) { fNumberingReversed = text == "reverse"; }

    // Resets what a Sequence header restates; bases, qualities, segments, positions, the
    // complemented and numbering flags, the folder name and the children stay.
    void ClearTags();

    const std::vector<CafSequence*>& Children() const { return fChildren; }
    CafSequence* Parent() const { return fParent; }

    // Frees the bulk data of a record that has been converted.
    void ReleaseBuffers();

private:
    friend class CafAssembly;
    CafSequence(class CafAssembly& owner, std::string name, std::uint64_t serial);

    CafAssembly& fOwner;
    std::string fName;
    std::uint64_t fSerial; // creation order, newest largest
    CafKind fKind = CafKind::Unknown;
    bool fHasBases = false;
    std::string fBases;
    std::vector<std::uint8_t> fQualities;
    std::vector<std::uint16_t> fBasePositions;
    bool fComplemented = false, fReverseStrand = false, fScfAlignmentReversed = false;
    std::vector<CafSegment> fSegments, fScfAlignments;
    std::vector<std::array<std::int32_t, 2>> fMaskedRanges;
    std::array<std::string, kTextCount> fTexts;
    std::string fScfFile, fComment, fFolderName;
    std::optional<CafTag> fCloneVectorClip, fSequencingVectorClip;
    std::vector<CafTag> fClippings, fTags;
    std::optional<std::array<std::int32_t, 2>> fInsertSize;
    bool fReference = false, fNumberingReversed = false;
    std::int32_t fOrigin = kNoOrigin;
    std::vector<CafSequence*> fChildren;
    CafSequence* fParent = nullptr;
    std::uint64_t fAttachSerial = 0; // order among its parent's children
    bool fTopLevel = true;
};

class CafAssembly {
public:
    // caf: true for CAF, false for ACE; fixed for the whole parse.
    explicit CafAssembly(bool caf) : fCaf(caf) {}
    CafAssembly(const CafAssembly&) = delete;
    CafAssembly& operator=(const CafAssembly&) = delete;

    bool IsCaf() const { return fCaf; }

    // The record whose name equals `name` on at most 255 characters: the first found searching the
    // top-level records newest first and, under each, its children; none when absent.
    CafSequence* FindByName(const std::string& name) const;
    // The same, creating a new top-level record (at the head of the list) when nothing matches.
    CafSequence* FindOrCreate(const std::string& name);
    // A new top-level record under `name` even when one exists: ACE names a read once per line of
    // its contig, and assemblers do give two reads of one contig the same name.
    CafSequence* Create(const std::string& name);
    // ACE: the read of that name that its contig lists and that has no bases yet, the first
    // listed; otherwise what FindOrCreate gives.
    CafSequence* FindAwaitingBasesOrCreate(const std::string& name);
    // Attaches the child at the end of the parent's children and takes it out of the top-level
    // list. Does nothing when the child already has a parent, or when the child is the parent or
    // one of its ancestors (a file could otherwise make a cycle).
    void Attach(CafSequence* parent, CafSequence* child);

    // The top-level records, newest first.
    std::vector<CafSequence*> TopLevel() const;

    // Warnings the parse gave (a second sequence under one name), for the user notice window.
    const std::vector<std::string>& Warnings() const { return fWarnings; }
    void AddWarning(std::string text) { fWarnings.push_back(std::move(text)); }

    std::size_t RecordCount() const { return fRecords.size(); }

private:
    static std::string Key(const std::string& name) { return name.substr(0, 255); }
    bool Found(const CafSequence* record) const;

    bool fCaf;
    std::deque<std::unique_ptr<CafSequence>> fRecords; // creation order
    std::unordered_map<std::string, std::vector<CafSequence*>> fByName;
    std::vector<std::string> fWarnings;
    std::uint64_t fNextSerial = 1;
};
