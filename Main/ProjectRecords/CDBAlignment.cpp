// The operations the alignment record interface implements itself: copying one record into
// another, and the generic field queries of the item icons.
#include "Main/ProjectRecords/CDBAlignment.h"

#include "Main/ProjectRecords/CDBOriginalData.h"

#include <memory>
#include <vector>

namespace {

// Owns a related-record wrapper when the record that handed it out says the caller deletes it.
std::unique_ptr<CDBInterface> OwnIf(bool callerDeletes, CDBInterface* record)
{
    // When the caller does not own the record the result is empty and deletes nothing, while the
    // raw pointer stays usable. Deleting through CDBInterface works because its destructor is
    // virtual.
    return std::unique_ptr<CDBInterface>(callerDeletes ? record : nullptr);
}

// Makes one new related record in target for each one that source hands out, in index order.
// Records that target already has under this relation are not removed here, so copying onto a
// record with features adds to them.
void CopyFeatureList(CDBAlignment& source, CDBAlignment& target, std::int32_t relation, bool withAttributes)
{
    // Starts at 0 so that a source which leaves the count untouched makes the loop do nothing.
    std::int32_t count = 0;
    source.CountRelated(relation, count);
    const bool sourceDeletes = relation == RecordRelation::kFeatures ? source.CallerDeletesFeatures()
                                                                     : source.CallerDeletesSecondFeatures();
    // Ownership is asked of each side separately, since source and target may be different
    // implementations with different answers.
    const bool targetDeletes = relation == RecordRelation::kFeatures ? target.CallerDeletesFeatures()
                                                                     : target.CallerDeletesSecondFeatures();
    for (std::int32_t index = 0; index < count; ++index) {
        CDBInterface* from = nullptr;
        source.GetRelated(relation, index, from);
        // Ownership is taken before the null test and the copy, so the wrapper is released at the
        // end of each pass, also on continue or when something throws.
        const auto ownFrom = OwnIf(sourceDeletes, from);
        if (!from)
            continue;
        // Loading comes before CopyFrom and saving after it, so that the source's attributes are
        // in memory for the copy and the target's are written once it is complete.
        if (withAttributes)
            from->LoadAttributes();
        CDBInterface* to = nullptr;
        target.NewRelated(relation, &to);
        const auto ownTo = OwnIf(targetDeletes, to);
        if (!to)
            continue;
        to->CopyFrom(*from, true);
        if (withAttributes)
            to->SaveAttributes();
    }
}

} // namespace

// Copies through the virtual getters and setters only, so the two records need not share an
// implementation. The item kind, the record ID and the children are not copied. A false result
// comes before the first setter call, so the target is then unchanged.
bool CDBAlignment::CopyFrom(CDBInterface& sourceRecord, bool copyExperimentalData)
{
    auto* sourcePointer = dynamic_cast<CDBAlignment*>(&sourceRecord);
    if (!sourcePointer)
        return false; // a programming error: records of another interface are never copied here
    CDBAlignment& source = *sourcePointer;

    // One length byte plus 255 characters, the longest Pascal string; the same buffer serves the
    // name and then the label text.
    unsigned char text[256];
    source.GetName(255, text);
    SetName(text);
    source.GetLabelText(255, text);
    SetLabelText(text);

    SetNumberingOrigin(source.GetNumberingOrigin());
    SetNumberingOriginSet(source.GetNumberingOriginSet());
    SetCreationDate(source.GetCreationDate());
    SetModificationDate(source.GetModificationDate());
    SetLabelColor(source.GetLabelColor());
    SetNumberingReference(source.IsNumberingReference());
    SetNumberingReversed(source.GetNumberingReversed());
    SetSourceTag(source.GetSourceTag());
    SetSourceKind(source.GetSourceKind());

    // A copy is placed beside its source in the icon view.
    SetIconLeft(static_cast<std::int16_t>(source.GetIconLeft() + 10));
    SetIconTop(static_cast<std::int16_t>(source.GetIconTop() + 10));

    SetRefrigerator(source.IsRefrigerator());
    SetContigOffset(source.GetContigOffset());
    SetSortOrder(source.GetSortOrder());
    SetProjectRoot(source.IsProjectRoot());
    SetSpareValue(source.GetSpareValue());
    SetTrimmedLength(source.GetTrimmedLength());
    SetTrimStart(source.GetTrimStart());
    SetSpareByte(source.GetSpareByte());

    // The length travels beside the bytes, so the copy does not depend on a closing zero.
    const std::string notes = source.GetNotes();
    SetNotes(static_cast<std::int32_t>(notes.size()), notes.data());
    SetEnzymeSelection(source.GetEnzymeSelection());

    // When the source has no confidences no setter is called, and values the target already holds
    // stay. The second values below follow the same rule.
    if (source.HasConfidences()) {
        std::vector<std::uint8_t> values(static_cast<std::size_t>(source.GetConfidenceCount()));
        source.ReadConfidences(0, static_cast<std::int32_t>(values.size()), values.data());
        SetConfidences(values.data(), static_cast<std::int32_t>(values.size()));
    }
    if (source.HasSecondValues()) {
        std::vector<std::uint8_t> values(static_cast<std::size_t>(source.GetSecondValueCount()));
        source.ReadSecondValues(0, static_cast<std::int32_t>(values.size()), values.data());
        SetSecondValues(values.data(), static_cast<std::int32_t>(values.size()));
    }

    {
        // Copied without a Has test, unlike the confidences: an empty source name reaches the
        // setter as length 0. The alias below is handled alike.
        std::vector<char> bytes(static_cast<std::size_t>(source.GetSourceFileNameLength()));
        source.GetSourceFileName(static_cast<std::int32_t>(bytes.size()), bytes.data());
        SetSourceFileName(static_cast<std::int32_t>(bytes.size()), bytes.data());
    }
    {
        std::vector<char> bytes(static_cast<std::size_t>(source.GetSourceAliasLength()));
        source.GetSourceAlias(static_cast<std::int32_t>(bytes.size()), bytes.data());
        SetSourceAlias(static_cast<std::int32_t>(bytes.size()), bytes.data());
    }

    // Each wrapper is owned according to the answer of the record that produced it. The
    // copyExperimentalData flag is passed on, so the original data's own CopyFrom decides what it
    // means there.
    if (source.HasOriginalData()) {
        CDBInterface* mine = nullptr;
        NewRelated(RecordRelation::kOriginalData, &mine);
        const auto ownMine = OwnIf(CallerDeletesOriginalData(), mine);
        CDBInterface* theirs = nullptr;
        source.GetRelated(RecordRelation::kOriginalData, 0, theirs);
        const auto ownTheirs = OwnIf(source.CallerDeletesOriginalData(), theirs);
        if (mine && theirs)
            mine->CopyFrom(*theirs, copyExperimentalData);
    }

    // Trace positions are copied only on request, and an empty list is then passed on with count
    // 0.
    if (copyExperimentalData) {
        std::vector<std::uint16_t> positions(static_cast<std::size_t>(source.GetTracePositionCount()));
        source.ReadTracePositions(positions.data(), 0, static_cast<std::int32_t>(positions.size()));
        SetTracePositions(positions.data(), static_cast<std::int32_t>(positions.size()));
    }

    // The target is resized before the write, because WriteBases gets the range 0 to count - 1 and
    // that range has to exist. With a count of 0 neither call is made and the target's bases stay.
    if (const std::int32_t count = source.GetBaseCount(); count > 0) {
        std::vector<std::uint8_t> bases(static_cast<std::size_t>(count));
        source.ReadBases(0, count, bases.data());
        ResizeBases(count);
        WriteBases(0, count, bases.data());
    }
    SetComplemented(source.GetComplemented());

    // The attributes of the first feature list are loaded and saved around each copy; the second
    // list is copied without either step.
    CopyFeatureList(source, *this, RecordRelation::kFeatures, true);
    CopyFeatureList(source, *this, RecordRelation::kSecondFeatures, false);

    SetReferenceOrigin(source.GetReferenceOrigin());
    // The attributes go across as text, so the target builds a store of its own and the two
    // records share nothing. The target's earlier attributes are replaced, not merged.
    SetAttributeText(source.GetAttributeText());
    // Has to follow SetAttributeText, which changes only the attributes held in memory.
    SaveAttributes();
    return true;
}

// Some fields answer true whatever the record holds, such as 26, the bases, even when there are
// none. The optional ones depend on the record: 22 is true only when the notes are not empty.
// Numbers not listed give false.
bool CDBAlignment::HasField(std::int32_t field)
{
    switch (field) {
    case 0: return true;
    case 2: return HasTracePositions();
    case 3: return HasConfidences();
    case 4: return HasSecondValues();
    case 6: case 7: case 8: case 9: case 13: case 16: case 17: case 18: case 20:
    case 10: case 14:
    case 11: case 15: case 19:
    case 21: case 26: case 33: case 34:
        return true;
    case 22: return GetNotesLength() != 0;
    case 23: return GetSourceAliasLength() != 0;
    case 24: return GetSourceFileNameLength() != 0;
    case 30: return HasOriginalData();
    default: return false;
    }
}

// Sizes of array fields count elements, not bytes: ten 16-bit trace positions give 10 for field 2.
// Fixed fields give their width of 4, 2 or 1. An unlisted field leaves size as the caller set it,
// so set it before the call.
void CDBAlignment::GetFieldSize(std::int32_t field, std::int32_t& size)
{
    switch (field) {
    case 0: size = GetNameLength(); break;
    case 2: size = GetTracePositionCount(); break;
    case 3: size = GetConfidenceCount(); break;
    case 4: size = GetSecondValueCount(); break;
    case 6: case 7: case 8: case 9: case 13: case 16: case 17: case 18: case 20: size = 4; break;
    case 10: case 14: size = 2; break;
    case 11: case 15: case 19: case 12: size = 1; break;
    case 21: size = GetLabelTextLength(); break;
    case 22: size = GetNotesLength(); break;
    case 23: size = GetSourceAliasLength(); break;
    case 24: size = GetSourceFileNameLength(); break;
    case 26: size = GetBaseCount(); break;
    // Fields 28 and 30 have the same numbers as the relations kChildAlignments and kOriginalData;
    // their size is a number of related records.
    case 28: size = CountChildren(); break;
    case 30: size = HasOriginalData() ? 1 : 0; break;
    default: break; // untouched
    }
}
