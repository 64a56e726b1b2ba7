/*
 * Checks two mitochondrial profiles against each other and their reference against the rCRS text,
 * then reports the result or exports it. The constructor does the main work: it picks the two
 * contigs, runs the comparison and checks the reference. Later queries read the comparison through
 * its adapter, with the profiles numbered 0 and 1. The free functions hold the coverage and status
 * rules and depend only on their arguments. The export source at the end reuses the same
 * comparison, so the import file and the report rest on the same differences.
 */
#include "Main/Variance/MitoValidation.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/Variance/MitoProfileExport.h"

#include <iomanip>
#include <ostream>

namespace {

RangeList Stretch(std::int32_t first, std::int32_t last)
{
    return MakeRangeListFromEnds(CPosition{first, 0, 0}, CPosition{last, 0, 0});
}

const RangeList& HV1Side()
{
    // The two sides meet without a gap between 8284 and 8285, so each base from 1 to 16569 belongs
    // to exactly one of them.
    static const RangeList range = Stretch(8285, kRcrsLength);
    return range;
}

const RangeList& HV2Side()
{
    static const RangeList range = Stretch(1, 8284);
    return range;
}

std::string Padded(const std::string& text, std::size_t width)
{
    // Longer text is kept whole and pushes later columns right; testing the size first also keeps
    // the unsigned subtraction from wrapping.
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

} // namespace

const RangeList& HV1Range()
{
    static const RangeList range = Stretch(16024, 16365);
    return range;
}

const RangeList& HV2Range()
{
    static const RangeList range = Stretch(73, 340);
    return range;
}

ReferenceCheck CheckRcrsReference(const std::string& letters, std::int32_t startOffset, bool circularSizeEnabled, std::int32_t circularSize,
                                  const std::string& rcrsText)
{
    ReferenceCheck check;
    // This failure does not end the check, so a numbering or base warning can follow it. The later
    // failures return at once.
    if (!circularSizeEnabled || circularSize != kRcrsLength) {
        check.warnings.push_back("The Reference Sequence does not have the correct circular genome size of 16569 set and enabled.");
        check.valid = false;
    }
    // A valid startOffset is zero or negative, the negated index of the first letter in the rCRS
    // text: a reference starting at base 16024 has -16023 and starts at index 16023. Widening to
    // 64 bits before negating avoids overflow for the smallest 32-bit value.
    if (startOffset > 0 || -std::int64_t(startOffset) > kRcrsLength) {
        check.warnings.push_back("Numbering on the Reference Sequence does not fall in the correct range between 1 and 16569.");
        check.valid = false;
        return check;
    }
    const std::size_t textLength = rcrsText.size();
    const std::size_t start = std::size_t(-std::int64_t(startOffset));
    std::size_t at = start;
    bool wrapped = false;
    for (const char letter : letters) {
        // A gap in the reference uses up no rCRS letter, so the text index stays where it is.
        if (letter == ':')
            continue;
        for (;;) {
            if (at >= textLength) {
                at = 0;
                wrapped = true;
            }
            // Running past the end continues at index 0, so a reference may cross the origin.
            // Coming back to the start means the whole text has been used and letters remain; the
            // flag tells this from the first visit to that index.
            if (wrapped && at == start) {
                check.warnings.push_back(
                    "The Reference Sequence is too long to be the rCRS.  A wrapping Reference Sequence is not considered valid.");
                check.valid = false;
                return check;
            }
            // A hyphen in the rCRS text takes up a number but has no letter to match, so it is
            // passed over.
            if (rcrsText[at] != '-')
                break;
            ++at;
        }
        if (letter != rcrsText[at]) {
            check.warnings.push_back("The numbering and/or bases in the Reference Sequence are not recognized as a subset of the rCRS.");
            check.valid = false;
            return check;
        }
        ++at;
    }
    return check;
}

std::int32_t MitoRowStatus(bool inProfile1, bool inProfile2, std::uint8_t code1, std::uint8_t code2)
{
    // Coverage is decided first, because codes are compared only where both profiles have
    // sequence. The values index the status words of the report: 0 agrees, 1 is unconfirmed, 2
    // conflicts.
    if (!inProfile1 || !inProfile2)
        return 1;
    // Only the low six bits count: 0x41 and 0x01 agree, 0x01 and 0x02 conflict.
    return (code1 & 0x3F) != (code2 & 0x3F) ? 2 : 0;
}

bool MissesHV1(const RangeList& coverage)
{
    // The stretch is complete only if clipping the coverage to it gives it back unchanged:
    // 16000..16400 passes, 16024..16300 counts as missing.
    return !(RangeList::Intersect(coverage, HV1Range()) == HV1Range());
}

bool MissesHV2(const RangeList& coverage)
{
    return !(RangeList::Intersect(coverage, HV2Range()) == HV2Range());
}

RangeList HV1SideRange(const RangeList& coverage)
{
    return RangeList::Intersect(HV1Side(), coverage);
}

RangeList HV2SideRange(const RangeList& coverage)
{
    return RangeList::Intersect(HV2Side(), coverage);
}

std::string MitoRangeText(const RangeList& list)
{
    return FormatRangeListText(list, 1, false);
}

std::string CoverageMessage(const RangeList& coverage)
{
    const bool hv1 = MissesHV1(coverage);
    const bool hv2 = MissesHV2(coverage);
    if (!hv1 && !hv2)
        return {};
    return std::string("Incomplete Coverage for ") + (hv1 && hv2 ? "HV1,HV2" : hv1 ? "HV1" : "HV2");
}

std::string CoverageDetail(const RangeList& coverage)
{
    // Both ranges are listed even when only one is incomplete; the coverage decides only whether
    // there is any text.
    if (!MissesHV1(coverage) && !MissesHV2(coverage))
        return {};
    return "HV1 from " + MitoRangeText(HV1Range()) + "\n" + "HV2 from " + MitoRangeText(HV2Range());
}

// ---- MitoValidation ----

CAlignmentList MitoProfileContigs(const CAlignmentList& selection)
{
    // Failures are thrown as std::string, which a handler for std::exception does not catch.
    if (selection.HasItemOutsideFirstContig())
        throw std::string("Your selection contains more than one kind of Reference Sequence.  The Validate mtDNA Profiles command requires "
                          "that you select two contigs with the same Reference Sequence.");
    CAlignmentList contigs;
    selection.CollectContigsWithReferenceSequence(contigs);
    if (contigs.GetCount() != 2)
        throw std::string("mtDNA Profile validation requires selection of two contigs that contain identical Reference Sequences.");
    return contigs;
}

MitoValidation::MitoValidation(const CAlignmentList& selection, const std::string& rcrsText) : fRcrsText(rcrsText)
{
    const CAlignmentList contigs = MitoProfileContigs(selection);
    fCreated.SetToNow();
    ComparisonOptions options;
    options.gatherDisplayInfo = true;
    fController = std::make_unique<VarianceControllerBaseMultiContig>(3, contigs, options);
    // The handlers capture this, so the object must stay at its address while the controller can
    // signal.
    fController->itemChanged.Connect([this](CPersistentAlignment*) { OnDataChanged(); });
    fController->itemRemoved.Connect([this](CPersistentAlignment*) { OnDataChanged(); });

    CPersistentAlignment* reference = GetCollection().GetReference();
    if (!reference) {
        // The reference is marked invalid without a warning text; GetCoverage likewise gives an
        // empty list when there is no reference.
        fReferenceValid = false;
        return;
    }
    CPersistentAlignmentData& data = *reference->GetData();
    std::vector<std::uint8_t> codes(std::size_t(std::max(0, data.GetLength(false))));
    if (!codes.empty())
        (void)data.ReadBases(codes.data(), 0, std::int32_t(codes.size()), false);
    // Decoding works in place: from here on the buffer holds letters instead of base codes.
    CAmbiguityMgr::Instance()->DecodeToLetters(codes.data(), std::int32_t(codes.size()), true, false);
    const std::string letters(codes.begin(), codes.end());
    // A first base numbered 73 gives 1 - 73 = -72, which the check turns back into text index 72.
    const std::int32_t startOffset = codes.empty() ? 0 : 1 - data.GetPosition(0).baseIndex;
    const ReferenceCheck check = CheckRcrsReference(letters, startOffset, data.HasCircularNumbering(), data.GetCircularLength(), rcrsText);
    fWarnings = check.warnings;
    fReferenceValid = check.valid;
}

MitoValidation::~MitoValidation() = default;

std::int32_t MitoValidation::GetRowStatus(std::int32_t row) const
{
    return MitoRowStatus(GetAdapter().IsPositionInSequenceRange(row, 0), GetAdapter().IsPositionInSequenceRange(row, 1),
                         GetAdapter().GetBaseCode(row, 0), GetAdapter().GetBaseCode(row, 1));
}

bool MitoValidation::ProfilesAgree() const
{
    // Any nonzero status counts as disagreement, including a position that one profile does not
    // cover; with no rows the profiles agree.
    for (std::int32_t row = 0; row < GetAdapter().GetPositionCount(); ++row)
        if (GetRowStatus(row) != 0)
            return false;
    return true;
}

bool MitoValidation::RangesAgree() const
{
    return GetHV1SideRange(0) == GetHV1SideRange(1) && GetHV2SideRange(0) == GetHV2SideRange(1);
}

RangeList MitoValidation::GetCoverage(std::int32_t profile) const
{
    CPersistentAlignment* reference = GetCollection().GetReference();
    if (!reference)
        return {};
    return RangeList::Intersect(reference->GetRangeList(), GetAdapter().GetSequenceRanges(profile));
}

void MitoValidation::WriteReport(std::ostream& out) const
{
    DateTimeFields created = fCreated;
    out << "For research purposes only. Not intended for clinical use.\n\n"
        << "mtDNA Profile Validation Report\n\n"
        << "mtDNA Profiles: " << (ProfilesAgree() ? "Agree" : "Disagree") << "\n"
        << "HV1 and HV2 Ranges: " << (RangesAgree() ? "Agree" : "Disagree") << "\n"
        << "Report Created: " << created.FormatWithPattern("M/DD/YYYY h:mm TT") << "\n"
        << "Reference Sequence: " << GetReferenceName() << "\n\n";
    for (std::int32_t profile = 0; profile < 2; ++profile)
        out << "Profile " << profile + 1 << ": " << GetCoverageMessage(profile) << "\n"
            << "   Name: " << GetProfileName(profile) << "\n"
            << "   HV1 Side Range: " << MitoRangeText(GetHV1SideRange(profile)) << "\n"
            << "   HV2 Side Range: " << MitoRangeText(GetHV2SideRange(profile)) << "\n\n";
    out << std::string(14, ' ') << Padded("Position", 11) << Padded("Ref", 9) << Padded("Profile 1", 11) << "Profile 2\n";
    if (GetAdapter().GetPositionCount() == 0) {
        out << "\n" << std::string(14, ' ') << "No differences\n";
    } else {
        static const char* const kStatus[] = {" ", "Unconfirmed", "Conflicts"};
        for (std::int32_t row = 0; row < GetAdapter().GetPositionCount(); ++row) {
            const auto cell = [&](std::int32_t profile) {
                return GetAdapter().IsPositionInSequenceRange(row, profile) ? GetAdapter().GetBaseText(row, profile) : std::string("X");
            };
            out << Padded(kStatus[GetRowStatus(row)], 14) << Padded(GetAdapter().GetPositionText(row), 11)
                << Padded(GetAdapter().GetReferenceBaseText(row), 9) << Padded(cell(0), 11) << cell(1) << "\n";
        }
    }
    out << "\n";
    for (const std::string& warning : fWarnings)
        out << warning << "\n";
    out << "\n"
        << "Analyst #1 Signature: ____________________________________________________\n\n"
        << "Analyst #2 Signature: ____________________________________________________\n\n"
        << "  Reviewer Signature: ____________________________________________________\n";
}

// ---- MitoExportSource ----

std::int32_t MitoExportSource::GetRowKind(std::int32_t profileIndex) const
{
    const CVarianceAdapter& adapter = fValidation.GetAdapter();
    if (profileIndex < 0 || profileIndex >= adapter.GetSequenceCount())
        return 2;
    const CSequenceInfo& info = adapter.GetSequenceInfo(profileIndex);
    // Kind 0 is settled before the sequence pointer is followed, so such an entry is not asked for
    // its data.
    if (info.kind == 0)
        return 0;
    return adapter.GetSequence(profileIndex)->GetData()->HasCircularNumbering() ? 1 : 2;
}

CMFProfile MitoExportSource::GetProfile(std::int32_t profileIndex) const
{
    CMFProfile profile;
    const CVarianceAdapter& adapter = fValidation.GetAdapter();
    if (profileIndex < 0 || profileIndex >= adapter.GetSequenceCount())
        return profile;
    CMF41MetaData unused{};
    // The export object is built only for its grouping, so the listed ranges and differences match
    // those in the import file. Its metadata is not read here but is held by reference, hence the
    // local declared before it.
    const MitoProfileExport grouping(fValidation.GetCollection(), adapter.GetSequence(profileIndex), unused, fValidation.GetCreated(), true, {});
    CAmbiguityMgr letters(nullptr, 1009);
    for (const MitoProfileExport::Fragment& fragment : grouping.GetFragments()) {
        profile.ranges.push_back({fragment.range.FirstPosition().GetWrappedBase(), fragment.range.LastPosition().GetWrappedBase()});
        for (const CDifference* site : fragment.sites)
            profile.differences.push_back({site->GetPosition().GetWrappedBase(), std::max(0, site->GetPosition().gapIndex),
                                           std::string(1, char(letters.GetLetterForCode(site->GetSequenceBase(), true)))});
    }
    return profile;
}

void MitoExportSource::WriteImportFile(std::ostream& out, std::int32_t profileIndex, const CMF41MetaData& metadata,
                                       const DateTimeFields& timeStamp) const
{
    const CVarianceAdapter& adapter = fValidation.GetAdapter();
    // An index out of range writes nothing at all, leaving the stream untouched.
    if (profileIndex < 0 || profileIndex >= adapter.GetSequenceCount())
        return;
    MitoProfileExport(fValidation.GetCollection(), adapter.GetSequence(profileIndex), metadata, timeStamp, fValidation.IsReferenceValid(),
                      fValidation.GetRcrsText())
        .Write(out);
}
