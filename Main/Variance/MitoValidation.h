// Validation of two mitochondrial DNA profiles of one sample (two contigs assembled against the
// same reference sequence): both are compared with the reference, the reference is checked to be
// the revised Cambridge reference (rCRS) in its own numbering, every variance position is
// classified as agreeing, unconfirmed or conflicting, and the coverage of the two halves of the
// genome and of the hypervariable regions HV1 and HV2 is judged. Writes the analyst's report.
//
// The rCRS text is supplied by the caller (16,569 characters, position 1 first, one '-' at
// position 3106): this folder carries no copy of it.
#pragma once

#include "Main/FileFormats/Export/CMFExportValidation.h"
#include "Main/FileFormats/Export/DateTimeFields.h"
#include "Main/Variance/VarianceController.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

constexpr std::int32_t kRcrsLength = 16569;

// HV1 16024-16365 and HV2 73-340; the HV1 side of the genome is 8285-16569, the HV2 side 1-8284.
const RangeList& HV1Range();
const RangeList& HV2Range();

struct ReferenceCheck {
    bool valid = true;
    std::vector<std::string> warnings;
};
// The reference's letters (upper case, ':' for a gap) against the rCRS text, the first letter
// taken to be at rCRS position 1 - startOffset. Warnings in the order the checks fail; the size
// check lets the others run, the rest end the check.
ReferenceCheck CheckRcrsReference(const std::string& referenceLetters, std::int32_t startOffset, bool circularSizeEnabled,
                                  std::int32_t circularSize, const std::string& rcrsText);

// 0 agree, 1 unconfirmed (outside either profile's coverage), 2 conflict (codes differ).
std::int32_t MitoRowStatus(bool inProfile1, bool inProfile2, std::uint8_t code1, std::uint8_t code2);

bool MissesHV1(const RangeList& coverage);
bool MissesHV2(const RangeList& coverage);
RangeList HV1SideRange(const RangeList& coverage);
RangeList HV2SideRange(const RangeList& coverage);
// "" or "Incomplete Coverage for HV1", "... HV2", "... HV1,HV2".
std::string CoverageMessage(const RangeList& coverage);
// "" or the two regions' extents, one a line.
std::string CoverageDetail(const RangeList& coverage);
// A range list as the validation writes it: "16024 to 16365", without thousands separators.
std::string MitoRangeText(const RangeList& list);

// The two profile contigs of a selection; throws std::string with the user's message when the
// selection is not two contigs holding the same reference sequence.
CAlignmentList MitoProfileContigs(const CAlignmentList& selection);

class MitoValidation {
public:
    // Throws std::string with the user's message when the selection is not two contigs holding
    // the same reference sequence.
    MitoValidation(const CAlignmentList& selection, const std::string& rcrsText);
    ~MitoValidation();

    std::int32_t GetRowStatus(std::int32_t row) const;
    bool ProfilesAgree() const;
    bool RangesAgree() const;
    RangeList GetCoverage(std::int32_t profile) const;
    RangeList GetHV1SideRange(std::int32_t profile) const { return HV1SideRange(GetCoverage(profile)); }
    RangeList GetHV2SideRange(std::int32_t profile) const { return HV2SideRange(GetCoverage(profile)); }
    bool MissesHV1(std::int32_t profile) const { return ::MissesHV1(GetCoverage(profile)); }
    bool MissesHV2(std::int32_t profile) const { return ::MissesHV2(GetCoverage(profile)); }
    std::string GetCoverageMessage(std::int32_t profile) const { return CoverageMessage(GetCoverage(profile)); }
    std::string GetCoverageDetail(std::int32_t profile) const { return CoverageDetail(GetCoverage(profile)); }
    std::string GetReferenceName() const { return GetAdapter().GetReferenceInfo().name; }
    std::string GetProfileName(std::int32_t profile) const { return GetAdapter().GetRowName(profile); }
    void WriteReport(std::ostream& out) const;

    const std::vector<std::string>& GetWarnings() const { return fWarnings; }
    bool IsReferenceValid() const { return fReferenceValid; }
    // The rCRS text the reference was checked against (the import file carries it).
    const std::string& GetRcrsText() const { return fRcrsText; }
    const DateTimeFields& GetCreated() const { return fCreated; }
    void SetCreated(const DateTimeFields& created) { fCreated = created; }
    bool HasDataChanged() const { return fDataChanged; }
    void OnDataChanged() { fDataChanged = true; }
    const CVarianceAdapter& GetAdapter() const { return *fController->GetAdapter(); }
    const CDifferenceCollection& GetCollection() const { return *fController->GetCollection(); }
    VarianceControllerBaseMultiContig& GetController() const { return *fController; }

private:
    std::unique_ptr<VarianceControllerBaseMultiContig> fController;
    std::vector<std::string> fWarnings;
    bool fReferenceValid = false;
    std::string fRcrsText;
    DateTimeFields fCreated;
    bool fDataChanged = false;
};

// The validation as the CMF export dialog reads it: its profiles (the two contigs) with the
// stretches each covers and its differences there, its reference verdict and its time stamp.
class MitoExportSource final : public CMFExportValidation {
public:
    explicit MitoExportSource(const MitoValidation& validation) : fValidation(validation) {}
    CPersistentAlignment* GetReferenceItem() const override { return fValidation.GetCollection().GetReference(); }
    std::int32_t GetRowKind(std::int32_t profileIndex) const override;
    std::string GetRowName(std::int32_t profileIndex) const override { return fValidation.GetProfileName(profileIndex); }
    bool RcrsCheckPassed() const override { return fValidation.IsReferenceValid(); }
    DateTimeFields GetTimeStamp() const override { return fValidation.GetCreated(); }
    CMFProfile GetProfile(std::int32_t profileIndex) const override;
    // The profile's import file as MitoProfileExport lays it out; nothing for an index out of range.
    void WriteImportFile(std::ostream& out, std::int32_t profileIndex, const CMF41MetaData& metadata,
                         const DateTimeFields& timeStamp) const override;

private:
    const MitoValidation& fValidation;
};
