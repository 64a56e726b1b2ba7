// CDBAlignment: the record interface of one project item (folder, contig, fragment or
// refrigerator): its bases and per-base values, names, notes, dates, trim window, numbering, place
// in the project window, enzyme selection, children, features and original data.
#pragma once

#include "Main/ProjectRecords/CDBInterface.h"
#include "Main/ProjectRecords/EnzymeSelection.h"
#include "Main/ProjectRecords/RecordView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Item kinds of alignment records and of the items built on them.
namespace ItemKind {
// The kinds start at 1, so 0 is not a kind.
constexpr std::int32_t kFolder = 1;
constexpr std::int32_t kContig = 2;
constexpr std::int32_t kFragment = 3;
constexpr std::int32_t kRefrigerator = 4;
} // namespace ItemKind

// Implementations supply the accessors; CopyFrom, HasField and GetFieldSize are written once on
// top of them. A new stored property therefore needs its accessors here and a line in CopyFrom, or
// copies will lose it.
class CDBAlignment : public CDBInterface {
public:
    // The kind is fixed when the object is made. There is no setter and CopyFrom leaves it alone,
    // so a copy keeps the kind it was constructed with.
    explicit CDBAlignment(std::int32_t itemKind) : fItemKind(itemKind) {}
    std::int32_t GetItemKind() const { return fItemKind; }

    bool CopyFrom(CDBInterface& source, bool copyExperimentalData) override;
    bool HasField(std::int32_t field) override;
    void GetFieldSize(std::int32_t field, std::int32_t& size) override;

    // Has no setter, and CopyFrom does not touch it: a copy keeps its own ID.
    virtual std::int32_t GetRecordID() = 0;
    virtual std::int32_t GetComplemented() = 0;
    virtual void SetComplemented(std::int32_t value) = 0;
    virtual std::int32_t GetNumberingOrigin() = 0;
    virtual void SetNumberingOrigin(std::int32_t value) = 0;
    // Kept apart from the origin, so no origin value has to stand for "not set". CopyFrom carries
    // both across.
    virtual bool GetNumberingOriginSet() = 0;
    virtual void SetNumberingOriginSet(bool value) = 0;
    // CopyFrom hands both dates of the source to the copy, so code that wants the time of copying
    // must set it afterwards.
    virtual std::uint32_t GetCreationDate() = 0;
    virtual void SetCreationDate(std::uint32_t value) = 0;
    virtual std::uint32_t GetModificationDate() = 0;
    virtual void SetModificationDate(std::uint32_t value) = 0;
    virtual std::int16_t GetLabelColor() = 0;
    virtual void SetLabelColor(std::int16_t value) = 0;
    virtual bool IsNumberingReference() = 0;
    virtual void SetNumberingReference(bool value) = 0;
    virtual bool GetNumberingReversed() = 0;
    virtual void SetNumberingReversed(bool value) = 0;
    virtual std::uint32_t GetSourceTag() = 0;
    virtual void SetSourceTag(std::uint32_t value) = 0;
    virtual std::int16_t GetSourceKind() = 0;
    virtual void SetSourceKind(std::int16_t value) = 0;
    // A flag separate from the item kind kRefrigerator: CopyFrom copies this flag but not the
    // kind.
    virtual bool IsRefrigerator() = 0;
    virtual void SetRefrigerator(bool value) = 0;
    virtual std::int32_t GetContigOffset() = 0;
    virtual void SetContigOffset(std::int32_t value) = 0;
    // Icon positions are 16 bits wide. CopyFrom adds 10 to both, so a source at 100, 40 gives a
    // copy at 110, 50.
    virtual std::int16_t GetIconLeft() = 0;
    virtual void SetIconLeft(std::int16_t value) = 0;
    virtual std::int16_t GetIconTop() = 0;
    virtual void SetIconTop(std::int16_t value) = 0;
    virtual bool IsProjectRoot() = 0;
    virtual void SetProjectRoot(bool value) = 0;
    virtual std::int32_t GetSortOrder() = 0;
    virtual void SetSortOrder(std::int32_t value) = 0;

    // Names and label texts cross the interface as Pascal strings (length byte first).
    virtual std::int32_t GetLabelTextLength() = 0;
    // The maximum counts characters without the length byte, so the buffer needs one byte more:
    // CopyFrom passes 255 with a buffer of 256.
    virtual void GetLabelText(std::int32_t maximum, unsigned char* out) = 0;
    virtual void SetLabelText(const unsigned char* text) = 0;
    virtual std::int32_t GetNameLength() = 0;
    virtual void GetName(std::int32_t maximum, unsigned char* out) = 0;
    virtual void SetName(const unsigned char* text) = 0;
    virtual std::string GetNotes() = 0;
    virtual std::int32_t GetNotesLength() = 0;
    virtual void SetNotes(std::int32_t length, const void* bytes) = 0;
    virtual std::int32_t GetSourceAliasLength() = 0;
    // Fills a caller's buffer sized from GetSourceAliasLength; CopyFrom allocates exactly that
    // many bytes, so no room is left for a closing zero. The source file name works the same way.
    virtual void GetSourceAlias(std::int32_t length, void* out) = 0;
    virtual void SetSourceAlias(std::int32_t length, const void* bytes) = 0;
    virtual std::int32_t GetSourceFileNameLength() = 0;
    virtual void GetSourceFileName(std::int32_t length, void* out) = 0;
    virtual void SetSourceFileName(std::int32_t length, const void* bytes) = 0;
    virtual EnzymeSelection GetEnzymeSelection() = 0;
    virtual void SetEnzymeSelection(const EnzymeSelection& selection) = 0;

    virtual std::int32_t GetBaseCount() = 0;
    virtual void ReadAllBases(std::int32_t count, std::uint8_t* out) = 0;
    virtual void SetBases(std::int32_t count, const std::uint8_t* bytes) = 0;
    // Comes before WriteBases when the number of bases changes, as in CopyFrom.
    virtual void ResizeBases(std::int32_t count) = 0;
    // Offsets are 0-based, and the caller's buffer must hold count bytes, one per base.
    virtual void ReadBases(std::int32_t offset, std::int32_t count, std::uint8_t* out) = 0;
    virtual void WriteBases(std::int32_t offset, std::int32_t count, const std::uint8_t* bytes) = 0;
    virtual RecordView ViewTrimmedConfidences() = 0;
    virtual RecordView ViewTrimmedBases() = 0;
    virtual RecordView ViewTrimmedBasesLocked() = 0;
    virtual RecordView ViewBases() = 0;
    virtual std::int32_t GetTrimOffset() = 0;
    virtual RecordView ViewBasesRange(std::int32_t start, std::int32_t end) = 0;
    // The trim window is held as a start and a length, set by separate calls, so change both when
    // moving it.
    virtual std::int32_t GetTrimmedLength() = 0;
    virtual void SetTrimmedLength(std::int32_t value) = 0;
    virtual std::int32_t GetTrimStart() = 0;
    virtual void SetTrimStart(std::int32_t value) = 0;
    virtual std::int32_t GetSpareValue() = 0;
    virtual void SetSpareValue(std::int32_t value) = 0;
    virtual std::uint8_t GetSpareByte() = 0;
    virtual void SetSpareByte(std::uint8_t value) = 0;

    virtual std::int32_t CountFeatures() = 0;
    virtual std::int32_t CountSecondFeatures() = 0;
    virtual void RemoveFeature(CDBInterface* feature) = 0;
    virtual void RemoveSecondFeature(CDBInterface* feature) = 0;
    // CopyFrom asks this before it makes an original-data record in the target, so a source
    // without one does not give the copy an empty one.
    virtual bool HasOriginalData() = 0;
    virtual void DeleteOriginalData(bool really) = 0;
    // Also the size of field 28. CopyFrom does not visit children, so copying a folder's contents
    // takes separate work.
    virtual std::int32_t CountChildren() = 0;
    // A new wrapper around the child at the 0-based index; the caller deletes it.
    virtual CDBAlignment* GetChildAt(std::int32_t index) = 0;
    // Wrappers around all children in order, from one walk of the list: the way to visit every
    // child, where GetChildAt for each index walks the list again each time.
    virtual std::vector<std::unique_ptr<CDBAlignment>> GetChildren() = 0;
    // With deleteIt false the child only leaves the list.
    virtual void RemoveChild(CDBAlignment* child, bool deleteIt) = 0;
    // Every child out of the list, none deleted: RemoveChild of each child in the list's order.
    virtual void RemoveAllChildren() = 0;
    virtual void ClearChildren() = 0;
    virtual bool CanRevertToExperimentalData() = 0;

    // Answers HasField for field 2. CopyFrom does not ask it and goes by the count alone.
    virtual bool HasTracePositions() = 0;
    virtual std::int32_t GetTracePositionCount() = 0;
    // The buffer comes first here, whereas ReadBases and ReadConfidences take offset and count
    // first. The buffer holds count 16-bit values, not count bytes.
    virtual void ReadTracePositions(std::uint16_t* out, std::int32_t first, std::int32_t count) = 0;
    virtual void SetTracePositions(const std::uint16_t* values, std::int32_t count) = 0;
    // CopyFrom reads the confidences only after a true answer here, then sizes its buffer from
    // GetConfidenceCount. The second values follow the same pattern.
    virtual bool HasConfidences() = 0;
    virtual std::int32_t GetConfidenceCount() = 0;
    virtual void SetConfidences(const std::uint8_t* bytes, std::int32_t count) = 0;
    virtual void ReadConfidences(std::int32_t offset, std::int32_t count, std::uint8_t* out) = 0;
    virtual bool HasSecondValues() = 0;
    virtual std::int32_t GetSecondValueCount() = 0;
    virtual void SetSecondValues(const std::uint8_t* bytes, std::int32_t count) = 0;
    virtual void ReadSecondValues(std::int32_t offset, std::int32_t count, std::uint8_t* out) = 0;
    virtual bool SpareFlag() = 0;
    // True means that whoever gets a wrapper from GetRelated or NewRelated for this relation must
    // delete it; false means the caller must not. The two answers below do the same for the
    // feature lists.
    virtual bool CallerDeletesOriginalData() = 0;
    virtual bool CallerDeletesFeatures() = 0;
    virtual bool CallerDeletesSecondFeatures() = 0;
    virtual void SetReferenceOrigin(std::int32_t value) = 0;
    virtual std::int32_t GetReferenceOrigin() = 0;
    virtual bool HasReferenceNumbering() = 0;

private:
    // Held by the object itself; this class does not write it to the stored record.
    std::int32_t fItemKind;
};
