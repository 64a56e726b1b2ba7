// The mtDNA profile validation: the reference check against an rCRS-shaped text with its known
// cases, row statuses, the coverage of HV1 and HV2, the analyst report of two real contigs
// assembled against one reference, and reading the rCRS from the user's file.
#include "Main/Variance/MitoValidation.h"
#include "Main/Variance/MitoProfileExport.h"
#include "Main/Variance/RcrsReferenceFile.h"

#include "Main/Variance/tests/MitoTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <unistd.h>

namespace {

using namespace MitoTest;

// The tests compare these messages character for character, double blanks included. kSize also
// appears at the end of the full report text in TwoProfilesOfRealContigs, so a change of its
// wording shows up there as well.
const char* const kSize = "The Reference Sequence does not have the correct circular genome size of 16569 set and enabled.";
const char* const kNumbering = "Numbering on the Reference Sequence does not fall in the correct range between 1 and 16569.";
const char* const kTooLong = "The Reference Sequence is too long to be the rCRS.  A wrapping Reference Sequence is not considered valid.";
const char* const kNotRecognized = "The numbering and/or bases in the Reference Sequence are not recognized as a subset of the rCRS.";

TEST(MitoValidation, ReferenceCheckCases)
{
    // This text has 16,568 letters, and an offset of 0 numbers its first letter 1. It is accepted
    // although its length is one below the genome size, because the dash at 3106 stands for no
    // base.
    const std::string whole = WithoutDash();
    std::string gapAtDash = whole;
    gapAtDash.insert(3105, 1, ':');
    // Like whole + "G" in the table, this text has 16,569 letters, but its extra letter stands
    // where the dash belongs. It is therefore reported as not recognized rather than as too long.
    std::string letterAtDash = whole;
    letterAtDash.insert(3105, 1, 'G');
    std::string ambiguous = whole.substr(0, 500);
    ambiguous[200] = 'N';
    // The first part holds positions 16024 to 16569 (546 characters) and the second holds 1 to
    // 576. The case passes offset -16023, because a text that starts at position p has offset 1 -
    // p.
    const std::string wrapping = RcrsShapedText().substr(16023) + RcrsShapedText().substr(0, 576);
    // The two gap characters take no position. If they did, every letter from the 101st on would
    // be compared two places too far along, and the case would give kNotRecognized.
    std::string gapped = whole.substr(0, 300);
    gapped.insert(100, "::");
    // Each case lists its warnings in the order they are reported: size before bases. The two
    // numbering cases expect kNumbering alone: offset 1 would number the first base 0 and offset
    // -16570 would number it 16571, and no complaint about the bases is added. An empty text gives
    // no warning and counts as valid.
    struct Case {
        const char* name;
        std::string letters;
        std::int32_t offset;
        bool sizeEnabled;
        std::int32_t size;
        std::vector<std::string> warnings;
    } cases[] = {
        {"the whole rCRS without its dash", whole, 0, true, kRcrsLength, {}},
        {"one letter more", whole + "G", 0, true, kRcrsLength, {kTooLong}},
        {"a gap at the dash", gapAtDash, 0, true, kRcrsLength, {}},
        {"a letter at the dash", letterAtDash, 0, true, kRcrsLength, {kNotRecognized}},
        {"numbered from 16024, wrapping once", wrapping, -16023, true, kRcrsLength, {}},
        {"gaps are ignored", gapped, 0, true, kRcrsLength, {}},
        {"an ambiguity letter", ambiguous, 0, true, kRcrsLength, {kNotRecognized}},
        {"offset 1", whole, 1, true, kRcrsLength, {kNumbering}},
        {"offset below -16569", whole, -16570, true, kRcrsLength, {kNumbering}},
        {"wrong size and bad bases", ambiguous, 0, true, 16568, {kSize, kNotRecognized}},
        {"size not enabled", whole.substr(0, 10), 0, false, kRcrsLength, {kSize}},
        {"empty", "", 0, true, kRcrsLength, {}},
        {"a later start", whole.substr(999, 50), -999, true, kRcrsLength, {}},
        {"a later start numbered wrong", whole.substr(999, 50), -998, true, kRcrsLength, {kNotRecognized}},
    };
    for (const Case& c : cases) {
        const ReferenceCheck check = CheckRcrsReference(c.letters, c.offset, c.sizeEnabled, c.size, RcrsShapedText());
        EXPECT_EQ(check.warnings, c.warnings) << c.name;
        // The verdict has to follow from the list: the reference is valid exactly when there is no
        // warning.
        EXPECT_EQ(check.valid, c.warnings.empty()) << c.name;
    }
}

TEST(MitoValidation, RowStatusAndCoverage)
{
    // The first two arguments tell whether profile 1 and profile 2 cover the position, the last
    // two are their base codes. The result is 0 for agreement, 1 for unconfirmed and 2 for a
    // conflict. Coverage is decided first, so differing codes give 1 and not 2 when one profile
    // has no read there.
    EXPECT_EQ(MitoRowStatus(true, true, 0, 0), 0);
    // The codes 8 and 0x88 differ in bit 0x80 alone, which is masked out before the comparison.
    EXPECT_EQ(MitoRowStatus(true, true, 8, 8 | 0x80), 0) << "flag bits do not count";
    EXPECT_EQ(MitoRowStatus(true, true, 0, 8), 2);
    EXPECT_EQ(MitoRowStatus(true, false, 8, 0), 1) << "covered by profile 1 only";
    EXPECT_EQ(MitoRowStatus(false, true, 0, 0), 1) << "unconfirmed even when the bases would match";

    // Both ends are included, so stretch(73, 340) is exactly the HV2 region and its first and last
    // positions count as covered.
    const auto stretch = [](std::int32_t first, std::int32_t last) { return MakeRangeListFromEnds(CPosition{first}, CPosition{last}); };
    struct Case {
        const char* name;
        RangeList coverage;
        const char* message;
    } cases[] = {
        {"whole genome", stretch(1, kRcrsLength), ""},
        {"both regions exactly", MergeRangeLists(stretch(73, 340), stretch(16024, 16365)), ""},
        {"part of HV2 missing", stretch(100, kRcrsLength), "Incomplete Coverage for HV2"},
        {"part of HV1 missing", stretch(1, 16300), "Incomplete Coverage for HV1"},
        {"parts of both missing", stretch(100, 16100), "Incomplete Coverage for HV1,HV2"},
        {"nothing", RangeList(), "Incomplete Coverage for HV1,HV2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CoverageMessage(c.coverage), c.message) << c.name;
        // The detail text gives the limits of both regions as soon as either one is incomplete. A
        // stretch from 100 to the end lacks only 73 to 99 of HV2, yet its detail also names HV1.
        // With full coverage both texts are empty.
        EXPECT_EQ(CoverageDetail(c.coverage), *c.message ? "HV1 from 16024 to 16365\nHV2 from 73 to 340" : "") << c.name;
    }
    // The genome is split after position 8284, which is half of 16,569 rounded down. A range that
    // crosses the split is cut there, so 50 to 9000 becomes 50 to 8284 and 8285 to 9000 with no
    // position lost or doubled.
    EXPECT_EQ(MitoRangeText(HV2SideRange(stretch(50, 9000))), "50 to 8284");
    EXPECT_EQ(MitoRangeText(HV1SideRange(stretch(50, 9000))), "8285 to 9000");
    EXPECT_EQ(MitoRangeText(HV1SideRange(stretch(50, 900))), "Empty Range");
}

TEST(MitoValidation, TwoProfilesOfRealContigs)
{
    // Sixty letters end well before the dash at 3106, so the letter at index i is position i + 1
    // throughout this test.
    const std::string reference = WithoutDash().substr(0, 60);
    // Profile 1's read differs at 10 and 55; profile 2's read covers 1-50 and differs at 10 and 20.
    // A contig covers what its read covers, not the copy of the reference it holds: profile 2
    // leaves 51-60 unconfirmed.
    Profile first("Analyst A", reference, Changed(Changed(reference, 10, reference[9] == 'T' ? 'C' : 'T'), 55, reference[54] == 'A' ? 'G' : 'A'));
    // The replacement at 10 is picked by the same expression as in the first profile, so both
    // reads carry the same base there and agree, though both differ from the reference. The base
    // at 20 is changed in this read alone, which makes the conflict. Each replacement depends on
    // the reference letter, so it is a real difference whatever the random text holds.
    Profile second("Analyst B", reference, Changed(Changed(reference.substr(0, 50), 10, reference[9] == 'T' ? 'C' : 'T'), 20, reference[19] == 'G' ? 'C' : 'G'));
    CAlignmentList selection;
    selection.Append(first.contig.Get());
    selection.Append(second.contig.Get());
    // The order of the selection gives the profile numbers: the contig appended first is profile
    // 1, at index 0. The validation is declared after both profiles and so is destroyed before
    // them, while their contig trees still exist.
    MitoValidation validation(selection, RcrsShapedText());
    EXPECT_EQ(validation.GetWarnings(), std::vector<std::string>{kSize}) << "the contigs' reference has no circular size";
    EXPECT_FALSE(validation.IsReferenceValid());
    // The rows are the positions where a read differs from the reference: 10, 20 and 55, in that
    // order.
    ASSERT_EQ(validation.GetAdapter().GetPositionCount(), 3);
    EXPECT_EQ(validation.GetRowStatus(0), 0);
    EXPECT_EQ(validation.GetRowStatus(1), 2);
    EXPECT_EQ(validation.GetRowStatus(2), 1) << "55 lies outside profile 2's read";
    EXPECT_FALSE(validation.ProfilesAgree());
    // The reads cover 1 to 60 and 1 to 50, so the ranges would disagree even if all the bases
    // matched.
    EXPECT_FALSE(validation.RangesAgree());

    DateTimeFields created;
    // The fields count as those of the C library's tm do: years from 1900 and months from 0. Year
    // 126 and month 11 therefore print as 12/2026, and 21:05 prints as 9:05 PM.
    created.tm_year = 126;
    created.tm_mon = 11;
    created.tm_mday = 17;
    created.tm_hour = 21;
    created.tm_min = 5;
    // The creation time has to be set before the report is written, or the exact comparison below
    // could not hold from one run to the next.
    validation.SetCreated(created);
    std::ostringstream out;
    validation.WriteReport(out);
    const auto letter = [&](std::size_t position) { return std::string(1, reference[position - 1]); };
    // Pads a text with blanks to its column width. The text must not be longer than the width,
    // because the unsigned subtraction would wrap around to a huge count. The longest one used is
    // "Unconfirmed", 11 characters in a column of 14.
    const auto cell = [](const std::string& text, std::size_t width) { return text + std::string(width - text.size(), ' '); };
    // The base is taken from the contig's own read, at index 9 for position 10, so the expected
    // row follows what was compared. By construction it can only be T or C.
    const std::string p10 = first.read->GetData()->GetBaseAt(9, false) == ContigTest::Encode("T")[0] ? "T" : "C";
    // The whole text is compared, so spacing and order matter too. In the table an empty cell
    // means that the profile has the reference base, and X means that it has no read there. Row 10
    // has a blank status because both profiles agree. The warnings come after the table and before
    // the signature lines.
    EXPECT_EQ(out.str(),
              "For research purposes only. Not intended for clinical use.\n\n"
              "mtDNA Profile Validation Report\n\n"
              "mtDNA Profiles: Disagree\n"
              "HV1 and HV2 Ranges: Disagree\n"
              "Report Created: 12/17/2026 9:05 PM\n"
              "Reference Sequence: rCRS\n\n"
              "Profile 1: Incomplete Coverage for HV1,HV2\n"
              "   Name: Analyst A\n"
              "   HV1 Side Range: Empty Range\n"
              "   HV2 Side Range: 1 to 60\n\n"
              "Profile 2: Incomplete Coverage for HV1,HV2\n"
              "   Name: Analyst B\n"
              "   HV1 Side Range: Empty Range\n"
              "   HV2 Side Range: 1 to 50\n\n"
              "              Position   Ref      Profile 1  Profile 2\n"
                  + cell(" ", 14) + cell("10", 11) + cell(letter(10), 9) + cell(p10, 11) + p10 + "\n"
                  + cell("Conflicts", 14) + cell("20", 11) + cell(letter(20), 9) + cell("", 11) + (reference[19] == 'G' ? "C" : "G") + "\n"
                  + cell("Unconfirmed", 14) + cell("55", 11) + cell(letter(55), 9) + cell(reference[54] == 'A' ? "G" : "A", 11) + "X\n"
                  + "\n" + kSize + "\n\n"
                  + "Analyst #1 Signature: ____________________________________________________\n\n"
                    "Analyst #2 Signature: ____________________________________________________\n\n"
                    "  Reviewer Signature: ____________________________________________________\n");
}

// A forensic case at full size: a 16,569-base reference and profiles read over HV1 and HV2 only, one
// of them over HV2 alone. Only the read stretches count as covered: the uncovered bulk of the
// genome makes no rows, profile 2 is incomplete for HV1 and its HV1 row is unconfirmed (no
// uncovered position counts as a difference of the consensus).
TEST(MitoValidation, ProfilesReadOverTheHypervariableRegionsOnly)
{
    // The rCRS's 16,569 positions, its placeholder at 3107 an N as in the published sequence.
    std::string reference = RcrsShapedText();
    // Replacing the dash instead of removing it keeps all 16,569 characters. Index = position - 1
    // then holds beyond the placeholder too, which the lookup of 16223 and the cutting of the
    // reads both need.
    std::replace(reference.begin(), reference.end(), '-', 'N');
    ASSERT_EQ(reference.size(), std::size_t(kRcrsLength));
    // A contig with a copy of the whole reference and any number of reads, each placed at its own
    // position. The Profile helper can't serve here, since it holds a single read that starts at
    // position 1.
    struct PartlyReadProfile {
        Item contig = Item::Adopt(new CPersistentAlignment(nullptr, 2, false));
        Item copy;
        std::vector<Item> reads;
        PartlyReadProfile(const std::string& name, const std::string& letters)
        {
            contig->Rename(name, false);
            copy = MitoTest::Read(letters, "rCRS");
            contig->AddChild(copy.Get(), 100000, false);
            copy->SetAsReference(true);
        }
        // A read of positions first..last of the reference, with its own changes.
        void AddRead(const std::string& letters, std::size_t first, std::size_t last, const std::vector<std::pair<std::size_t, char>>& changes)
        {
            // Positions count from 1 and both ends are included: 30 to 400 takes 371 letters from
            // index 29.
            std::string read = letters.substr(first - 1, last - first + 1);
            // A change is given by its genome position and must lie within first to last. For the
            // read that starts at 30, position 73 is index 43.
            for (auto [position, base] : changes)
                read[position - first] = base;
            // The offset puts the read's first letter in its place on the reference: a read from
            // 30 gets offset 29. With offset 0 it would be compared with the wrong stretch.
            reads.push_back(Item::Adopt(CPersistentAlignment::CreateItemForData(ContigTest::Fragment(nullptr, read, std::int32_t(first - 1)).Get())));
            // The read is already in the list when its name is made, so numbering starts with
            // "read 1".
            reads.back()->Rename(contig->GetName() + " read " + std::to_string(reads.size()), false);
            contig->AddChild(reads.back().Get(), 100000, false);
            (void)contig->GetChildExtent();
        }
        // The body of the destructor runs before the members are destroyed, so the tree is
        // released while contig, copy and reads still hold their items.
        ~PartlyReadProfile() { contig->ReleaseTree(); }
    };
    // The new base is chosen against the random reference, so it differs from it in any case: an A
    // becomes G, everything else becomes A.
    const char at73 = reference[72] == 'A' ? 'G' : 'A';
    const char at16223 = reference[16222] == 'C' ? 'T' : 'C';
    PartlyReadProfile first("Analyst A", reference);
    // The stretch 30 to 400 encloses HV2 (73 to 340), and 16000 to 16400 encloses HV1 (16024 to
    // 16365). Profile 1 is therefore complete, though it covers just 772 of the 16,569 positions.
    first.AddRead(reference, 30, 400, {{73, at73}});
    first.AddRead(reference, 16000, 16400, {{16223, at16223}});
    PartlyReadProfile second("Analyst B", reference);
    second.AddRead(reference, 30, 400, {{73, at73}});
    CAlignmentList selection;
    selection.Append(first.contig.Get());
    selection.Append(second.contig.Get());
    MitoValidation validation(selection, RcrsShapedText());

    const CVarianceAdapter& adapter = validation.GetAdapter();
    ASSERT_EQ(adapter.GetPositionCount(), 2) << "only the read positions are compared";
    EXPECT_EQ(adapter.GetPositionText(0), "73");
    // Position texts carry a thousands separator, while the range texts checked below don't:
    // "16,223" here, "16000 to 16400" there.
    EXPECT_EQ(adapter.GetPositionText(1), "16,223");
    EXPECT_EQ(validation.GetRowStatus(0), 0) << "both profiles read the same base";
    EXPECT_EQ(validation.GetRowStatus(1), 1) << "profile 2 has no read there";
    // Only the difference at 73 counts for profile 2. Its contig also holds the reference copy,
    // but a position without a read is no difference, so 16,223 adds nothing here and does add one
    // for profile 1.
    EXPECT_EQ(validation.GetCollection().GetSequenceDifferenceCount(second.contig.Get()), 1);
    EXPECT_EQ(validation.GetCollection().GetSequenceDifferenceCount(first.contig.Get()), 2);
    EXPECT_EQ(validation.GetCoverageMessage(0), "");
    EXPECT_EQ(validation.GetCoverageMessage(1), "Incomplete Coverage for HV1");
    EXPECT_EQ(MitoRangeText(validation.GetHV2SideRange(1)), "30 to 400");
    EXPECT_EQ(MitoRangeText(validation.GetHV1SideRange(1)), "Empty Range");
    EXPECT_EQ(MitoRangeText(validation.GetHV1SideRange(0)), "16000 to 16400");
    EXPECT_FALSE(validation.RangesAgree());
    // The coverage flag of the table agrees with the crossed cells: neither profile spans the
    // whole reference.
    EXPECT_FALSE(adapter.SequenceSpansComparison(0));
    EXPECT_FALSE(adapter.SequenceSpansComparison(1));
    EXPECT_FALSE(adapter.IsPositionInSequenceRange(1, 1));
    EXPECT_TRUE(adapter.IsPositionInSequenceRange(1, 0));

    std::ostringstream out;
    validation.WriteReport(out);
    EXPECT_NE(out.str().find("   HV2 Side Range: 30 to 400\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("Unconfirmed   16,223"), std::string::npos) << out.str();
    // The missing read must show up as unconfirmed and not as a conflict. The word would stand in
    // the status column if any row had status 2.
    EXPECT_EQ(out.str().find("Conflicts"), std::string::npos) << out.str();
}

TEST(MitoValidation, TheExportDialogReadsTheProfiles)
{
    const std::string reference = WithoutDash().substr(0, 40);
    Profile first("A", reference, Changed(reference, 12, reference[11] == 'T' ? 'C' : 'T'));
    Profile second("B", reference, reference);
    CAlignmentList selection;
    selection.Append(first.contig.Get());
    selection.Append(second.contig.Get());
    const MitoValidation validation(selection, RcrsShapedText());
    const MitoExportSource source(validation);
    EXPECT_EQ(source.GetRowKind(0), 0);
    EXPECT_EQ(source.GetRowName(1), "B");
    // The reference was given no circular size, so the check fails although its bases are those of
    // the rCRS-shaped text. The export below depends on this verdict.
    EXPECT_FALSE(source.RcrsCheckPassed());
    const CMFProfile profile = source.GetProfile(0);
    ASSERT_EQ(profile.ranges.size(), 1u);
    EXPECT_EQ(profile.ranges[0].first, 1);
    EXPECT_EQ(profile.ranges[0].last, 40);
    ASSERT_EQ(profile.differences.size(), 1u);
    EXPECT_EQ(profile.differences[0].position, 12);
    // A changed base lies on the position itself, so its insert index stays 0.
    EXPECT_EQ(profile.differences[0].insertIndex, 0);
    EXPECT_EQ(profile.differences[0].base, reference[11] == 'T' ? "C" : "T");
    EXPECT_TRUE(source.GetProfile(1).differences.empty());

    // The dialog's file is the profile export's, with the record, stamp, verdict and rCRS text the
    // dialog and the validation hold; each profile index its own contig.
    CMF41MetaData record{};
    record.SetDestinationLabORI("DEST123456");
    record.SetSpecimenID("Case 12");
    // The comment holds characters that XML reserves, so the test also covers the escaping of what
    // the user typed.
    record.SetProfileComment("Hair & <root>");
    DateTimeFields stamp;
    stamp.tm_year = 124;
    stamp.tm_mon = 5;
    stamp.tm_mday = 1;
    for (std::int32_t index : {0, 1}) {
        SCOPED_TRACE(index);
        std::ostringstream written;
        source.WriteImportFile(written, index, record, stamp);
        std::ostringstream expected;
        // The false is the failed reference check, which the source has to pass on from the
        // validation by itself. Record, stamp and rCRS text are the same on both sides, so the two
        // outputs must be equal to the last character.
        MitoProfileExport(validation.GetCollection(), validation.GetAdapter().GetSequence(index), record, stamp, false, RcrsShapedText())
            .Write(expected);
        EXPECT_EQ(written.str(), expected.str());
        // The two blanks at the end are part of the match: the user's comment is followed by more
        // text rather than by the closing tag.
        EXPECT_NE(written.str().find("<ProfileComment>Hair &amp; &lt;root&gt;  "), std::string::npos) << written.str();
        EXPECT_NE(written.str().find("rCRS validation failed on export."), std::string::npos);
        // The second profile equals the reference. Its file is still written, but without a
        // Sequence element.
        EXPECT_EQ(written.str().find("<Sequence>") != std::string::npos, index == 0) << "only the first profile differs";
    }
    std::ostringstream none;
    // The valid indexes are 0 and 1. Index 2 leaves the stream untouched and throws nothing.
    source.WriteImportFile(none, 2, record, stamp);
    EXPECT_EQ(none.str(), "") << "no file for a row that is no profile";
}

TEST(MitoValidation, EditsAfterwardsMarkTheDataChanged)
{
    const std::string reference = WithoutDash().substr(0, 40);
    Profile first("A", reference, reference);
    Profile second("B", reference, reference);
    CAlignmentList selection;
    selection.Append(first.contig.Get());
    selection.Append(second.contig.Get());
    MitoValidation validation(selection, RcrsShapedText());
    EXPECT_FALSE(validation.HasDataChanged());
    EXPECT_TRUE(validation.ProfilesAgree());
    // No base is edited here. The notice from a compared contig is enough to mark the data as
    // changed, and it doesn't start a new comparison.
    second.contig->BroadcastChange(ChangeCode::kContents, nullptr);
    EXPECT_TRUE(validation.HasDataChanged());
    EXPECT_TRUE(validation.ProfilesAgree()) << "the verdicts keep what was compared";
}

TEST(MitoValidation, TracesUnderTheDifferencesOfContigColumns)
{
    const std::string reference = WithoutDash().substr(0, 40);
    const std::string changed = Changed(reference, 12, reference[11] == 'T' ? 'C' : 'T');
    Profile first("A", reference, changed);
    Profile second("B", reference, reference);
    // Two reads from chromatograms in the first contig: one covers base 12, one does not.
    HXCounted<CPersistentAlignment> covering = ContigTest::ChromatogramItem(changed.substr(5, 20));
    covering->GetData()->SetOffset(5);
    HXCounted<CPersistentAlignment> elsewhere = ContigTest::ChromatogramItem(changed.substr(20, 10));
    elsewhere->GetData()->SetOffset(20);
    // The reads join the contig before the validation is built, so they are part of what it
    // compares.
    first.contig->AddChild(covering.Get(), 100000, false);
    first.contig->AddChild(elsewhere.Get(), 100000, false);
    (void)first.contig->GetChildExtent();
    CAlignmentList selection;
    selection.Append(first.contig.Get());
    selection.Append(second.contig.Get());
    const MitoValidation validation(selection, RcrsShapedText());
    ASSERT_EQ(validation.GetAdapter().GetPositionCount(), 1);
    EXPECT_EQ(validation.GetAdapter().CellText(0, 0), changed.substr(11, 1));
    EXPECT_EQ(validation.GetAdapter().CellText(0, 1), "");
    // The contig's plain read covers position 12 as well but isn't counted, since it was not made
    // from a chromatogram. The second chromatogram read starts after that position.
    EXPECT_EQ(validation.GetAdapter().CountCoveringTraces(false, false), 1);
}

TEST(MitoValidation, SelectionErrors)
{
    const std::string reference = WithoutDash().substr(0, 30);
    Profile first("A", reference, reference);
    // The read is the same as in the first contig and just the reference is another stretch,
    // positions 101 to 130. The refusal below therefore comes from the references and not from the
    // reads.
    Profile other("B", WithoutDash().substr(100, 30), reference);
    CAlignmentList one;
    one.Append(first.contig.Get());
    try {
        // The constructor reports a bad selection by throwing a std::string. The next line is
        // reached only if it accepted the selection.
        MitoValidation validation(one, RcrsShapedText());
        ADD_FAILURE() << "one contig was accepted";
    } catch (const std::string& message) {
        EXPECT_EQ(message, "mtDNA Profile validation requires selection of two contigs that contain identical Reference Sequences.");
    }
    CAlignmentList mixed;
    mixed.Append(first.contig.Get());
    mixed.Append(other.contig.Get());
    try {
        MitoValidation validation(mixed, RcrsShapedText());
        ADD_FAILURE() << "two references were accepted";
    } catch (const std::string& message) {
        EXPECT_EQ(message, "Your selection contains more than one kind of Reference Sequence.  The Validate mtDNA Profiles command requires "
                           "that you select two contigs with the same Reference Sequence.");
    }
}

// The rCRS comes from a file the user keeps: a FASTA download has its placeholder as 'N' and
// 60- or 70-column lines; anything that is not the rCRS is refused with the reason.
TEST(MitoValidation, TheRcrsIsReadFromTheUsersFile)
{
    const std::string& rcrs = RcrsShapedText();
    // Builds a file text with lines of the given width. The sequence lines end in CR LF and the
    // header in LF, so the parser has to cope with both. An empty header leaves the header line
    // out altogether.
    auto fasta = [](std::string text, std::size_t width, const std::string& header) {
        std::string out = header.empty() ? "" : header + "\n";
        for (std::size_t at = 0; at < text.size(); at += width)
            out += text.substr(at, width) + "\r\n";
        return out;
    };
    std::string withN = rcrs;
    // The parsed result is compared with the text that has '-' here, so the parser must turn the N
    // placeholder back into a dash.
    withN[3105] = 'N';
    std::string lower = rcrs;
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    std::string twoPlaceholders = rcrs;
    twoPlaceholders[100] = 'N';
    std::string otherStart = rcrs;
    otherStart[0] = 'C';
    std::string ambiguous = rcrs;
    ambiguous[500] = 'R';
    const std::string because = "The file \"mt.fa\" does not hold the revised Cambridge Reference Sequence (16,569 bases): ";
    struct Case {
        const char* name;
        std::string contents;
        std::string error; // empty: read as the rCRS
    } cases[] = {
        {"FASTA with N as placeholder", fasta(withN, 70, ">NC mitochondrion, complete genome"), ""},
        {"bare text with the dash, lower case", fasta(lower, 60, ""), ""},
        {"one line, no header", rcrs, ""},
        {"one base short", fasta(rcrs.substr(1), 60, ">x"), because + "its sequence has 16568 characters."},
        {"one base more", fasta(rcrs + "A", 60, ">x"), because + "its sequence is longer."},
        {"a second record", fasta(rcrs, 60, ">x") + ">y\nACGT\n", because + "it holds more than one sequence (line 279)."},
        {"two placeholders", fasta(twoPlaceholders, 60, ">x"), because + "it has 2 placeholder positions ('N' or '-') instead of one."},
        {"no placeholder", fasta(WithoutDash() + "A", 60, ">x"), because + "it has 0 placeholder positions ('N' or '-') instead of one."},
        {"another start", fasta(otherStart, 60, ">x"), because + "its first or last bases differ from the rCRS's."},
        {"an ambiguity letter", fasta(ambiguous, 60, ">x"), because + "line 10 holds the character 'R'."},
        {"a control byte", std::string(">x\nGAT\x01", 7), because + "line 2 holds the character with code 1."},
        {"empty", "", because + "its sequence has 0 characters."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // A text that was wrongly accepted fails at the next check, where the expected error
            // isn't empty. A text that was wrongly refused fails in the handler, where it is.
            EXPECT_EQ(ParseRcrsText(c.contents, "mt.fa"), rcrs);
            EXPECT_EQ(c.error, "");
        } catch (const std::string& error) {
            EXPECT_EQ(error, c.error);
        }
    }

    // The process id in the name keeps test runs that go on at the same time from using each
    // other's file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() / ("rw-rcrs-" + std::to_string(::getpid()) + ".fasta");
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before it is read.
    std::ofstream(file) << fasta(withN, 70, ">rCRS");
    EXPECT_EQ(ReadRcrsFile(file.string()), rcrs);
    // Removing the file both cleans up and sets up the next check, which reads the same path and
    // expects the error for an unreadable file.
    std::filesystem::remove(file);
    try {
        (void)ReadRcrsFile(file.string());
        ADD_FAILURE() << "a missing file was read";
    } catch (const std::string& error) {
        EXPECT_EQ(error, "The file \"" + file.string() + "\" cannot be read.");
    }
}

} // namespace
