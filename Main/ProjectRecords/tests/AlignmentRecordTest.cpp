// The alignment record: scalars, texts, enzyme selections, per-base data and views, copying, the
// field queries, version-1 inline texts and the upgrade, in memory and through real project files.
#include "Main/ProjectRecords/CNeoAlignment.h"
#include "Main/ProjectRecords/CNeoFeature.h"
#include "Main/ProjectRecords/CNeoOriginalData.h"
#include "Main/ProjectRecords/CRwNeoApp.h"
#include "Main/ProjectRecords/tests/ProjectFileFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds a length-prefixed string: the vector is first filled with the length in each of its
// bytes, then the text overwrites all but the first. "read 1" becomes the byte 6 followed by six
// characters. The length is narrowed to one byte, so text must hold at most 255 characters.
std::vector<std::uint8_t> Pascal(const std::string& text)
{
    std::vector<std::uint8_t> out(text.size() + 1, std::uint8_t(text.size()));
    std::copy(text.begin(), text.end(), out.begin() + 1);
    return out;
}

// Reads the name through the public getter and turns it into a std::string, so that tests compare
// text and not buffers.
std::string NameOf(CNeoDBAlignment& record)
{
    // One length byte plus the 255 characters asked for below fill this buffer exactly; raising
    // the limit in the call needs a larger array.
    unsigned char name[256];
    record.GetName(255, name);
    // The characters start after the length byte, and that byte gives their number, so no
    // terminating zero is relied on.
    return std::string(reinterpret_cast<char*>(name + 1), name[0]);
}

// Each test gets a new fixture object, so fRecord starts without the values another test set. As a
// member, fRecord is constructed before the constructor body runs EnsureApplication.
class AlignmentRecord : public testing::Test {
protected:
    AlignmentRecord() { CRwNeoApp::EnsureApplication(); }
    CNeoDBAlignment fRecord{ItemKind::kFragment};
};

// The trim start is counted from the read's own beginning, while the offset is counted in the
// direction the read is shown, so complementing has to mirror it.
TEST_F(AlignmentRecord, TrimOffsetFollowsTheStrand)
{
    std::vector<std::uint8_t> bases(100, 1);
    fRecord.SetBases(100, bases.data());
    fRecord.SetTrimStart(10);
    fRecord.SetTrimmedLength(70);
    EXPECT_EQ(fRecord.GetTrimOffset(), 10);
    fRecord.SetComplemented(1);
    // With 100 bases, 10 are cut before the trimmed 70 and 100 - 10 - 70 = 20 after them.
    // Complementing swaps the ends, so the offset goes from 10 to 20.
    EXPECT_EQ(fRecord.GetTrimOffset(), 20);
    const RecordView view = fRecord.ViewTrimmedBases();
    // The end of a view is one past its last base: 20 + 70 = 90.
    EXPECT_EQ(view.start, 20);
    EXPECT_EQ(view.end, 90);
    // view is still in scope here, and it is what keeps the blob locked.
    EXPECT_TRUE(fRecord.GetRecord()->fBases.IsLocked());
    // No confidences were set, so the trimmed view of them is empty: its end is 0 and not the 90
    // that the trim values alone would give.
    EXPECT_EQ(fRecord.ViewTrimmedConfidences().end, 0);
}

// The braces decide when each view is destroyed, and the lock is looked at after each step. Moving
// a declaration out of its block changes what is tested.
TEST_F(AlignmentRecord, ViewsHoldTheBlobBusyUntilTheLastCopyEnds)
{
    const std::uint8_t bases[] = {1, 2, 4};
    fRecord.SetBases(3, bases);
    ENeoBlob& blob = fRecord.GetRecord()->fBases;
    {
        RecordView first = fRecord.ViewBases();
        {
            // The copy shares the hold on the blob. Its end at the closing brace must not release
            // the lock, because first still refers to the bytes.
            RecordView copy = first;
            EXPECT_TRUE(blob.IsLocked());
        }
        EXPECT_TRUE(blob.IsLocked());
        EXPECT_EQ(first.bytes[2], 4);
    }
    EXPECT_FALSE(blob.IsLocked());
    // The lock is now set by hand, before a view exists, so the view that follows has an earlier
    // state to restore.
    blob.SetLocked(true);
    { RecordView view = fRecord.ViewBases(); }
    EXPECT_TRUE(blob.IsLocked()); // a blob busy before the view stays busy
}

TEST_F(AlignmentRecord, NamesLabelsAndRawTexts)
{
    const auto name = Pascal(std::string(40, 'n'));
    fRecord.SetName(name.data());
    // The stored length includes the length byte: 40 characters give 41.
    EXPECT_EQ(fRecord.GetNameLength(), 41);
    EXPECT_EQ(NameOf(fRecord), std::string(40, 'n'));
    unsigned char shortName[256];
    // The limit counts characters without the length byte. The 40-character name is cut to 5, and
    // the length byte is set to the shortened number, not to the stored one.
    fRecord.GetName(5, shortName);
    EXPECT_EQ(shortName[0], 5);
    // An empty Pascal string is still one byte, a zero. The record reports length 0 for it, not 1,
    // so an empty name looks the same as no name.
    const auto empty = Pascal("");
    fRecord.SetName(empty.data());
    EXPECT_EQ(fRecord.GetNameLength(), 0);
    // Notes are passed with an explicit length, and the 5 leaves out the literal's terminating
    // zero. A length of 0 with a null pointer, as used below, clears them.
    fRecord.SetNotes(5, "notes");
    EXPECT_EQ(fRecord.GetNotes(), "notes");
    fRecord.SetNotes(0, nullptr);
    EXPECT_EQ(fRecord.GetNotesLength(), 0);
    // The alias is binary and begins with a zero byte, so handling it as a C string would lose all
    // of it. That is why it goes in with a length and is compared with memcmp.
    const char alias[] = {0, 1, 2, 3};
    fRecord.SetSourceAlias(4, alias);
    char back[8] = {};
    // The buffer offers 8 bytes although 4 are stored. Only the 4 stored bytes are compared.
    fRecord.GetSourceAlias(8, back);
    EXPECT_EQ(std::memcmp(back, alias, 4), 0);
}

TEST_F(AlignmentRecord, EnzymeSelectionAndTracePositions)
{
    // Fifteen names are given and thirty come back: the list has a fixed number of places, and the
    // unused ones read as empty strings. Index 14 is the last name given and index 15 the first
    // empty place. Names are also turned to upper case on the way.
    fRecord.SetEnzymeSelection({std::vector<std::string>(15, "EcoRI"), true});
    EXPECT_EQ(fRecord.GetRecord()->fEnzymeSelection.GetSize(), 370);
    const EnzymeSelection back = fRecord.GetEnzymeSelection();
    EXPECT_EQ(back.names.size(), 30u);
    EXPECT_EQ(back.names[14], "ECORI");
    EXPECT_EQ(back.names[15], "");
    // The present flag is kept apart from the names: a selection that has a name but is marked
    // absent reads back as absent.
    fRecord.SetEnzymeSelection({{"x"}, false});
    EXPECT_FALSE(fRecord.GetEnzymeSelection().present);

    const std::uint16_t positions[] = {0x0102, 300, 65535};
    fRecord.SetTracePositions(positions, 3);
    EXPECT_EQ(fRecord.GetTracePositionCount(), 3);
    std::uint16_t out[4] = {};
    // Reading starts at index 1 and the request runs past the end of the three stored positions.
    // Only 300 and 65535 are delivered, at the front of out, and out[2] is still 0.
    fRecord.ReadTracePositions(out, 1, 4);
    EXPECT_EQ(out[0], 300);
    EXPECT_EQ(out[1], 65535);
    EXPECT_EQ(out[2], 0);
}

TEST_F(AlignmentRecord, BasesResizeAndWrite)
{
    const std::uint8_t bases[] = {1, 2, 4, 8};
    fRecord.SetBases(4, bases);
    // Shrinking to 2 drops the bases 4 and 8. Growing to 3 afterwards adds a place whose content
    // is not checked until it has been overwritten below.
    fRecord.ResizeBases(2);
    EXPECT_EQ(fRecord.GetBaseCount(), 2);
    fRecord.ResizeBases(3);
    const std::uint8_t replacement[] = {15, 15};
    // The range asked for goes beyond the 3 bases, so the write is clipped to indexes 1 and 2. The
    // clipping also keeps the read inside replacement, which has just two elements. The result is
    // 1, 15, 15.
    fRecord.WriteBases(1, 5, replacement);
    std::uint8_t out[3] = {};
    fRecord.ReadAllBases(3, out);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 15);
    EXPECT_EQ(out[2], 15);
}

// Builds a fragment with a chromatogram as original data and a feature below that, then copies the
// fragment. This one copy exercises the alignment's own fields, the related record and the record
// related to that one.
TEST_F(AlignmentRecord, CopyingMovesTheIconAndTurnsChromatogramsIntoBases)
{
    fRecord.SetIconLeft(40);
    fRecord.SetIconTop(50);
    const std::uint8_t bases[] = {1, 2, 4, 8};
    fRecord.SetBases(4, bases);
    const std::uint16_t positions[] = {1, 2, 3, 4};
    fRecord.SetTracePositions(positions, 4);
    // The 8 bytes are the length byte 7 and the seven characters of the name, which is why the
    // copy later reports a length of 8.
    fRecord.SetSourceFileName(8, "\x07" "read.ab");
    CDBInterface* created = nullptr;
    // NewRelated hands the new record back through a raw pointer. The unique_ptr takes it over at
    // once, so a failed cast or assertion below does not leak it.
    fRecord.NewRelated(RecordRelation::kOriginalData, &created);
    std::unique_ptr<CDBInterface> original(created);
    auto& data = dynamic_cast<CNeoDBOriginalData&>(*original);
    // The kind starts as chromatogram so that the packed bases found in the copy can only come
    // from the copying.
    data.SetDataKind(DataKind::kChromatogram);
    data.WriteBases(4, bases);
    data.SetBaseCount(4);
    CDBInterface* feature = nullptr;
    data.NewRelated(RecordRelation::kFeatures, &feature);
    std::unique_ptr<CDBInterface> ownFeature(feature);
    dynamic_cast<CNeoDBFeature&>(*feature).SetName("vector");

    CNeoDBAlignment copy(ItemKind::kFragment);
    ASSERT_TRUE(copy.CopyFrom(fRecord, false));
    // The copy's icon is moved by 10 in both directions, from 40 and 50 to 50 and 60, so it does
    // not lie exactly on the source's icon.
    EXPECT_EQ(copy.GetIconLeft(), 50);
    EXPECT_EQ(copy.GetIconTop(), 60);
    EXPECT_EQ(copy.GetBaseCount(), 4);
    // Trace positions belong to a chromatogram. The copied original data holds bases instead, so
    // the positions are dropped while the base count stays 4.
    EXPECT_FALSE(copy.HasTracePositions());
    EXPECT_EQ(copy.GetSourceFileNameLength(), 8);
    ASSERT_TRUE(copy.HasOriginalData());
    CDBInterface* copiedData = nullptr;
    // The record comes back through the reference argument and is then owned by ownCopied.
    // copiedOriginal is only a typed reference to it and must not outlive it.
    copy.GetRelated(RecordRelation::kOriginalData, 0, copiedData);
    std::unique_ptr<CDBInterface> ownCopied(copiedData);
    auto& copiedOriginal = dynamic_cast<CNeoDBOriginalData&>(*copiedData);
    EXPECT_EQ(copiedOriginal.GetDataKind(), DataKind::kPackedBases);
    // The feature hangs on the original data, not on the alignment, so finding it here shows that
    // copying goes down a second level.
    EXPECT_EQ(copiedOriginal.CountFeatures(), 1);

    // Starts at 0 so that the 1 expected below has to be written by GetFieldSize, which answers
    // through this argument. The field queries identify fields by number.
    std::int32_t size = 0;
    copy.GetFieldSize(30, size);
    EXPECT_EQ(size, 1);
    EXPECT_TRUE(copy.HasField(24));
    EXPECT_FALSE(copy.HasField(22));
}

TEST_F(AlignmentRecord, ScalarSettersMarkOnlyRealChanges)
{
    CNeoAlignment& record = *fRecord.GetRecord();
    record.fMark = 64; // as if stored, so that changes are recorded
    record.SetDirtyBits(kNeoClean);
    // 0 is the value a new record already has, so setting it must leave the record clean. Marking
    // it dirty here would make an untouched record look changed.
    fRecord.SetSortOrder(0);
    EXPECT_EQ(record.GetDirty(), kNeoClean);
    // Ends the pretence that the record is stored before the remaining setters run.
    record.fMark = 0;
    // The first answer is taken before anything is set, so the later true has to result from the
    // two setters between the checks.
    EXPECT_FALSE(fRecord.HasReferenceNumbering());
    fRecord.SetNumberingReference(true);
    fRecord.SetReferenceOrigin(5);
    EXPECT_TRUE(fRecord.HasReferenceNumbering());
    fRecord.SetNumberingReversed(true);
    // Both settings share one field. The value 3 has the two lowest bits set, so turning on the
    // reversed direction must keep the bit that the numbering reference had set.
    EXPECT_EQ(record.fNumberingFlags, 3);
}

TEST(AlignmentRecordFile, EveryVersionRoundTripsAndVersion1KeepsThirtyFiveCharacters)
{
    // The same record is written in each file version, and the branches below spell out what a
    // version cannot carry.
    for (const int version : {1, 2, 3}) {
        ProjectFileFixture file(version);
        CNeoDBAlignment record(ItemKind::kFragment);
        // Forty characters are more than the 35 that version 1 keeps, so the cut becomes visible.
        const auto name = Pascal(std::string(40, 'x'));
        record.SetName(name.data());
        const auto label = Pascal("label");
        record.SetLabelText(label.data());
        const std::uint8_t bases[] = {1, 2, 4, 8, 16};
        record.SetBases(5, bases);
        record.SetTrimmedLength(5);
        record.SetContigOffset(-3);
        record.SetNumberingReversed(true);
        record.SetAttributeString("MID", "m1");
        // Setting an attribute changes only the attributes held in memory. SaveAttributes puts
        // them into the record's blob, so it has to come before the write.
        record.SaveAttributes();
        file.Write(*record.GetRecord());
        file.Reopen();

        // The mark identifies the stored record in the file, so it is taken from the original
        // after the write and used to find the record again after reopening.
        auto read = file.Read<CNeoAlignment>(record.GetRecord()->GetMark());
        CNeoDBAlignment back(ItemKind::kFragment, read.Get());
        // A version 1 record arrives with its name in an inline field and without numbering flags,
        // although the reversed direction was set before writing. These two checks must precede
        // UpgradeTree, which brings the record to the current layout.
        if (version == 1) {
            EXPECT_EQ(read->fVersion1Name, std::string(35, 'x'));
            EXPECT_EQ(read->fNumberingFlags, 0);
            // After the upgrade the ordinary getters work: the name is the 35 characters that were
            // kept, and the trimmed part covers all 5 bases from start 0.
            back.UpgradeTree(1);
            EXPECT_EQ(NameOf(back), std::string(35, 'x'));
            EXPECT_EQ(back.GetTrimmedLength(), 5);
            EXPECT_EQ(back.GetTrimStart(), 0);
        } else {
            EXPECT_EQ(NameOf(back), std::string(40, 'x'));
            EXPECT_TRUE(back.GetNumberingReversed());
        }
        // Offset and bases survive in all three versions. The negative offset also shows that the
        // sign is kept.
        EXPECT_EQ(back.GetContigOffset(), -3);
        EXPECT_EQ(back.GetBaseCount(), 5);
        // Only version 3 stores attributes. In versions 1 and 2 the value reads as empty, without
        // an error, although it was saved before the write.
        EXPECT_EQ(back.GetAttributeString("MID"), version == 3 ? "m1" : "");
    }
}

} // namespace

#include "Main/ProjectRecords/tests/RecordManifest.h"

namespace {

// Copies a blob's raw content. An empty blob gives an empty string without a call to ReadBytes.
std::string StoredBytes(ENeoBlob& blob)
{
    std::string bytes(std::size_t(blob.GetSize()), '\0');
    if (!bytes.empty())
        blob.ReadBytes(0, blob.GetSize(), bytes.data());
    return bytes;
}

// Alignment and original data records written by the store into project files of each version,
// decoded from the files by the independent reader.
TEST(AlignmentRecordFile, IndependentReaderDecodesTheStoredRecords)
{
    for (const int version : {1, 2, 3}) {
        ProjectFileFixture file(version);
        // The manifest lists the values expected in the file. The independent reader gets it as
        // text and compares it with what it decodes.
        Manifest manifest;

        CNeoDBAlignment record(ItemKind::kFragment);
        const auto name = Pascal("read 1");
        record.SetName(name.data());
        const std::uint8_t bases[] = {1, 2, 4, 8};
        record.SetBases(4, bases);
        record.SetTrimmedLength(4);
        // This date is above 2,147,483,647, the largest signed 32-bit number, but fits an unsigned
        // one, so a signed reading would show as a wrong value.
        record.SetCreationDate(3'900'000'000u);
        record.SetIconLeft(12);
        record.SetEnzymeSelection({{"BamHI"}, true});
        record.SetNotes(5, "notes");
        file.Write(*record.GetRecord());
        // The manifest entry is begun after the write because it names the record by the mark it
        // has in the file.
        CNeoAlignment& a = *record.GetRecord();
        manifest.Begin("alignment", "alignment", version, a.GetMark());
        manifest.Number("creationDate", 3'900'000'000u);
        manifest.Number("iconLeft", 12);
        // Bases and enzyme selection are compared with the blob as it stands in memory, so the
        // check is that the file holds the same bytes. The notes are given as a literal instead.
        manifest.Bytes("bases", StoredBytes(a.fBases));
        manifest.Bytes("notes", "notes");
        manifest.Bytes("enzymeSelection", StoredBytes(a.fEnzymeSelection));
        // Version 1 gives the bare six characters. Later versions store a terminating zero as
        // well, and the length 7 takes the literal's own zero into the string.
        manifest.Bytes("name", version == 1 ? std::string("read 1") : std::string("read 1", 7));
        // The trimmed length is expected from version 2 on; listing it for version 1 would ask for
        // a value that is not checked there.
        if (version >= 2)
            manifest.Number("trimmedLength", 4);
        manifest.End();

        CNeoDBOriginalData data;
        data.SetDataKind(DataKind::kBases);
        data.WriteBases(4, bases);
        data.SetSampleName("sample");
        data.SetLane(7);
        file.Write(*data.GetRecord());
        CNeoOriginalData& d = *data.GetRecord();
        manifest.Begin("originalData", "originalData", version, d.GetMark());
        // The kind was set to plain bases, yet packed bases are expected in the file, in step with
        // the packed bytes on the next line.
        manifest.Number("dataKind", DataKind::kPackedBases);
        // Two bases share a byte, the first in the upper half: 1 and 2 give 0x12, 4 and 8 give
        // 0x48. Four bases therefore take two bytes, and the count is listed separately.
        manifest.Bytes("bases", "\x12\x48");
        manifest.Number("baseCount", 4);
        manifest.Flag("hasBaseCount", true);
        // The length 7 includes the terminating zero, which is stored with the sample name.
        manifest.Bytes("sampleName", std::string("sample", 7));
        manifest.Number("lane", 7);
        manifest.Flag("hasLane", true);
        manifest.Number("spareByte", 32);
        manifest.End();

        file.Reopen();
        // A result of 0 means that the reader agreed with the manifest. The version goes into the
        // message because one test covers all three.
        EXPECT_EQ(RunIndependentReader(file.fPath, manifest.Text(), false), 0) << "version " << version;
    }
}

} // namespace

#include "Main/ProjectRecords/CNeoProjectHeader.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/ItemLimit.h"

namespace {

// A tree of records in memory: the root folder, a contig with two fragments, a refrigerator with
// one fragment and a loose fragment.
TEST(ItemLimit, FragmentsAnywhereAndRefrigeratorsAtTheTop)
{
    CHXNeoDatabase project(3);
    project.Create();
    CNeoDBAlignment root(ItemKind::kFolder);
    root.Store(project);
    // Creates a child, marks it if it is a refrigerator, and attaches it to the parent. AddRelated
    // gets a plain pointer, so the returned unique_ptr still owns the object and the variables
    // below keep it alive.
    auto add = [](CNeoDBAlignment& parent, std::int32_t kind) {
        auto child = std::make_unique<CNeoDBAlignment>(kind);
        if (kind == ItemKind::kRefrigerator)
            child->SetRefrigerator(true);
        parent.AddRelated(RecordRelation::kChildAlignments, child.get());
        return child;
    };
    auto contig = add(root, ItemKind::kContig);
    auto first = add(*contig, ItemKind::kFragment);
    auto second = add(*contig, ItemKind::kFragment);
    auto refrigerator = add(root, ItemKind::kRefrigerator);
    auto kept = add(*refrigerator, ItemKind::kFragment);
    auto loose = add(root, ItemKind::kFragment);
    // Four fragments and one refrigerator make 5. The root folder and the contig are not counted,
    // but the fragments inside the contig and the refrigerator are.
    EXPECT_EQ(CountItemsForLimit(root), 5);
    // The capacity is what the counted items leave: 32695 + 5 = 32700.
    EXPECT_EQ(RemainingItemCapacity(root), 32695);

    // GetChildAt returns an object the caller has to delete. Places count from 0 in the order of
    // adding: contig, refrigerator, loose fragment.
    std::unique_ptr<CDBAlignment> child(root.GetChildAt(1));
    EXPECT_EQ(child->GetItemKind(), ItemKind::kRefrigerator);
    child.reset(root.GetChildAt(0));
    EXPECT_EQ(child->GetItemKind(), ItemKind::kContig);
    try {
        // The root has three children, so place 3 is one past the end. GetChildAt throws before
        // reset is entered, and child keeps the contig it held.
        child.reset(root.GetChildAt(3));
        ADD_FAILURE();
    } catch (const CException& failure) {
        EXPECT_EQ(failure.code, 10018);
    }
}

} // namespace

namespace {

// A children list that shrinks from several nodes to one must not keep using its old root, freed
// when the tree collapses onto a new one (as moving the fragments out of a large contig does).
TEST(AlignmentRecordChildren, ALongListEmptiesOneChildAtATime)
{
    // Runs once with a parent that is only in memory and once with a parent stored in the project.
    for (const bool stored : {false, true}) {
        CHXNeoDatabase project(3);
        project.Create();
        CNeoDBAlignment parent(ItemKind::kContig);
        if (stored)
            parent.Store(project);
        std::vector<std::unique_ptr<CNeoDBAlignment>> children;
        for (int i = 0; i < 400; ++i) {
            children.push_back(std::make_unique<CNeoDBAlignment>(ItemKind::kFragment));
            // The offset serves as the child's identity, so a child read back from the list can be
            // matched with its place in children.
            children.back()->SetContigOffset(i);
            parent.AddRelated(RecordRelation::kChildAlignments, children.back().get());
        }
        // Every other child first, then the rest from the end: the tree splits, merges and
        // collapses on the way.
        for (std::size_t i = 0; i < children.size(); i += 2)
            parent.RemoveChild(children[i].get(), false);
        // The even places are gone and the 200 odd ones remain. The assertion stops the test
        // before the second loop would remove children from a list that is already wrong.
        ASSERT_EQ(parent.CountChildren(), 200) << stored;
        // Goes through the odd places 399, 397 and so on down to 1. The index is unsigned, so 1 -
        // 2 would wrap to a huge number; the break leaves the loop before that subtraction.
        for (std::size_t i = children.size() - 1; i < children.size(); i -= 2) {
            parent.RemoveChild(children[i].get(), false);
            if (i < 2)
                break;
        }
        EXPECT_EQ(parent.CountChildren(), 0) << stored;
        // A list that was emptied must accept a child again. The child is one that was removed
        // earlier, which also shows that removal did not destroy it.
        parent.AddRelated(RecordRelation::kChildAlignments, children[0].get());
        ASSERT_EQ(parent.CountChildren(), 1) << stored;
        EXPECT_EQ(parent.GetChildren().front()->GetContigOffset(), 0) << stored;
    }
}

// One list to be emptied: its length and the removals made beforehand. The name becomes the last
// part of the test's name, so it has to consist of letters and digits.
struct EmptyingCase {
    const char* name;
    int children;
    // Taken out one at a time first (0-based places in the list as it stands then).
    std::vector<int> removedFirst;
};

class AlignmentRecordEmptying : public testing::TestWithParam<EmptyingCase> {};

// A join takes every read out of its source contig at once (RemoveAllChildren): the list ends as
// removing each child in the list's order ends it, after removals of a first, middle or last
// child one at a time, in one leaf or over several levels, and the children stay in the project
// to be added elsewhere.
TEST_P(AlignmentRecordEmptying, AllChildrenLeaveAndStayInTheProject)
{
    const EmptyingCase& c = GetParam();
    for (const bool stored : {false, true}) {
        CHXNeoDatabase project(3);
        project.Create();
        CNeoDBAlignment parent(ItemKind::kContig);
        CNeoDBAlignment other(ItemKind::kContig);
        if (stored) {
            parent.Store(project);
            other.Store(project);
        }
        std::vector<std::unique_ptr<CNeoDBAlignment>> children;
        // Models the expected list. Child i has offset i, so an entry is both the offset to expect
        // and the index into children.
        std::vector<int> offsets;
        for (int i = 0; i < c.children; ++i) {
            children.push_back(std::make_unique<CNeoDBAlignment>(ItemKind::kFragment));
            children.back()->SetContigOffset(i);
            parent.AddRelated(RecordRelation::kChildAlignments, children.back().get());
            offsets.push_back(i);
        }
        // Each place refers to the list as the earlier removals left it. With 40 children and 0,
        // 19, 37, offset 0 goes first, then place 19 holds offset 20, and place 37 is the last of
        // the 38 left, offset 39.
        for (const int place : c.removedFirst) {
            parent.RemoveChild(children[std::size_t(offsets[std::size_t(place)])].get(), false);
            offsets.erase(offsets.begin() + place);
        }
        std::vector<int> listed;
        for (const auto& child : parent.GetChildren())
            listed.push_back(child->GetContigOffset());
        // Checks the starting point, so that a failure further down is due to the emptying and not
        // to the single removals.
        ASSERT_EQ(listed, offsets) << stored;

        parent.RemoveAllChildren();
        EXPECT_EQ(parent.CountChildren(), 0) << stored;
        EXPECT_TRUE(parent.GetChildren().empty()) << stored;
        // Emptying a list that is already empty must be accepted and change nothing.
        parent.RemoveAllChildren();
        EXPECT_EQ(parent.CountChildren(), 0) << stored;
        // The children were not deleted: another contig takes them, found again by their IDs.
        for (const int offset : offsets)
            other.AddRelated(RecordRelation::kChildAlignments, children[std::size_t(offset)].get());
        listed.clear();
        for (const auto& child : other.GetChildren())
            listed.push_back(child->GetContigOffset());
        // The second contig shows the children in the order in which they were added, so none was
        // lost, doubled or damaged when the first contig let them go.
        EXPECT_EQ(listed, offsets) << stored;
        parent.AddRelated(RecordRelation::kChildAlignments, children[0].get());
        ASSERT_EQ(parent.CountChildren(), 1) << stored;
        EXPECT_EQ(parent.GetChildren().front()->GetContigOffset(), 0) << stored;
    }
}

// The lengths are chosen around the tree's shape: by the case names, 32 children fill one leaf and
// the 33rd needs a second. Changing the leaf size means choosing these lengths anew.
INSTANTIATE_TEST_SUITE_P(Lists, AlignmentRecordEmptying,
                         testing::Values(EmptyingCase{"OneChild", 1, {}}, EmptyingCase{"OneFullLeaf", 32, {}},
                                         EmptyingCase{"TwoLeaves", 33, {}},
                                         EmptyingCase{"FirstMiddleAndLastTakenBefore", 40, {0, 19, 37}},
                                         EmptyingCase{"ManyLevels", 1500, {0, 700, 1497}}),
                         [](const testing::TestParamInfo<EmptyingCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Storing a record's attributes must not rewrite a blob that holds the same attributes in another
// stored form, which would mark the record changed: copying an unchanged project into another file
// would make it ask to be saved.
struct StoredFormCase {
    const char* name;
    // The stored text, made from the canonical base64 and XML forms of the same attributes.
    std::function<std::string(const std::string& base64, const std::string& xml)> stored;
    // Tells whether the record has the attribute MID. It decides both how the canonical forms are
    // made and what reading must return.
    bool withAttribute;
};

class AttributesStoredAgain : public testing::TestWithParam<StoredFormCase> { };

// The blob is filled directly, past the attribute methods, and must come out of SaveAttributes
// byte for byte the same, first without and then with the attributes having been loaded.
TEST_P(AttributesStoredAgain, TheSameAttributesInAnyStoredFormAreLeftAsStored)
{
    CNeoDBAlignment canonical(ItemKind::kFragment);
    if (GetParam().withAttribute)
        canonical.SetAttributeString("MID", "m1");
    else
        (void)canonical.Attributes();
    const std::string stored = GetParam().stored(canonical.GetAttributeText(), canonical.GetAttributeXml());

    // Writes the text straight into the record's blob, as if it had been read from a file. An
    // empty text is set as size 0 because there are no bytes to pass.
    auto fill = [&](CNeoDBAlignment& record) {
        if (stored.empty())
            record.GetRecord()->fAttributeText.SetSize(nullptr, 0);
        else
            record.GetRecord()->fAttributeText.SetData(stored.data(), std::int32_t(stored.size()), false);
    };
    CNeoDBAlignment unread(ItemKind::kFragment);
    fill(unread);
    unread.SaveAttributes();
    EXPECT_EQ(BlobBytes(unread.GetRecord()->fAttributeText), stored) << "attributes never loaded";

    CNeoDBAlignment read(ItemKind::kFragment);
    fill(read);
    // This getter is what makes the record load its attributes from the blob, so the save below
    // starts from a loaded store and has to notice that nothing changed.
    EXPECT_EQ(read.GetAttributeString("MID"), GetParam().withAttribute ? "m1" : "");
    read.SaveAttributes();
    EXPECT_EQ(BlobBytes(read.GetRecord()->fAttributeText), stored) << "attributes loaded, unchanged";

    // A real change is written in the canonical form.
    read.SetAttributeString("MID", "m2");
    // Now the content differs, so the blob is replaced. It must equal the text of a new record
    // with the same attribute, with no trace of the XML form or of the padding it had before.
    read.SaveAttributes();
    CNeoDBAlignment expected(ItemKind::kFragment);
    expected.SetAttributeString("MID", "m2");
    EXPECT_EQ(BlobBytes(read.GetRecord()->fAttributeText), expected.GetAttributeText());
}

// The case without attributes has an empty blob, while the canonical text of an empty store is not
// empty. Comparing texts alone would therefore see a change where there is none.
INSTANTIATE_TEST_SUITE_P(
    Forms, AttributesStoredAgain,
    testing::Values(
        StoredFormCase{"Canonical", [](const std::string& base64, const std::string&) { return base64; }, true},
        StoredFormCase{"NoTextForNoAttributes", [](const std::string&, const std::string&) { return std::string(); }, false},
        StoredFormCase{"XmlForm", [](const std::string&, const std::string& xml) { return xml; }, true},
        StoredFormCase{"PaddedWithNuls", [](const std::string& base64, const std::string&) { return base64 + std::string(3, '\0'); }, true},
        StoredFormCase{"XmlPaddedWithANul", [](const std::string&, const std::string& xml) { return xml + std::string(1, '\0'); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
