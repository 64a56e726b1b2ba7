// The plain-text reports of a variance table: the tab-delimited difference report of all compared
// sequences (whole table, selected positions or selected sequences) with the header block every
// text variance report begins with, and the single difference report of one sequence in its
// legacy and forensic layouts.
//
// Reports read the adapter when they write and own nothing; stream errors are the caller's to
// check (write through WriteReportFile). What the header reads outside the comparison (project
// name, date, the preferences' option flags) is passed in as ReportContext, so that the export
// fills it from the application and tests from their case.
#pragma once

#include "Main/Preferences/HighlighterSettings.h"
#include "Main/Variance/VarianceAdapter.h"

#include <ctime>
#include <iosfwd>
#include <string>
#include <vector>

struct ReportContext {
    std::string projectName;          // empty: no project line
    std::string dateText;             // "December 6, 2013"; empty: today
    bool hideLargeGaps = false;       // preference VarianceHideLargeGaps
    bool includeAmbiguousMatches = false; // preference VarianceAllAmbiguities
    bool filtered = false;            // the comparison's range is filtered on features
    std::string filterDescription;    // what the filter keeps, when filtered
    std::time_t now = 0;              // the forensic layout's date and time; 0: the current time
    HighlighterSettings highlighterSettings; // preference HighlighterSettings; the cells' highlighting

    // The option flags read from the preferences now, today's date and the project's name.
    static ReportContext FromPreferences(const std::string& projectName);
};

// Today's date as report headers write it.
std::string ReportDateText();
// The label of a comparison kind; empty above 4.
std::string ComparisonKindLabel(std::uint32_t kind);

class CReportBase {
public:
    virtual void WriteReport(std::ostream& out) = 0;

protected:
    ~CReportBase() = default;
};

class VarianceReportBase : public CReportBase {
public:
    VarianceReportBase(const CVarianceAdapter& adapter, bool selectedPositionsOnly, std::uint32_t comparisonKind, ReportContext context = {});
    virtual void WriteHeader(std::ostream& out) = 0;
    std::string ContigNameText() const; // plain text; the HTML form escapes it
    std::string OptionsText(const std::string& separator) const;

protected:
    ~VarianceReportBase() = default;
    const CVarianceAdapter& fAdapter;
    bool fSelectedPositionsOnly;
    std::uint32_t fComparisonKind;
    ReportContext fContext;
};

class TabDelimitedReportBase : public VarianceReportBase {
public:
    using VarianceReportBase::VarianceReportBase;
    void WriteHeader(std::ostream& out) override;

protected:
    ~TabDelimitedReportBase() = default;
};

class CDifferenceReport final : public TabDelimitedReportBase {
public:
    enum Kind { kWholeTable = 0, kSelectedPositions = 1, kSelectedSequences = 2 };
    CDifferenceReport(const CVarianceAdapter& adapter, std::int32_t kind, std::uint32_t comparisonKind = 1, ReportContext context = {});
    void WriteReport(std::ostream& out) override { Write(out); }
    void Write(std::ostream& out);

private:
    std::int32_t fKind;
};

namespace SingleDiffReport {

// One compared sequence of a variance table and the table's reference, as the side that matches
// and the side that changed: the required edit makes the changed side equal the matched one.
class VarianceTableDataProxy {
public:
    virtual const CSequenceInfo& MatchedSequenceInfo() const = 0;
    virtual const CSequenceInfo& ChangedSequenceInfo() const = 0;
    virtual std::string MatchedBase(std::int32_t position) const = 0;
    virtual std::string ChangedBase(std::int32_t position) const = 0;
    virtual std::string RequiredEdit(std::int32_t position) const = 0;

    const CVarianceAdapter& Adapter() const { return fAdapter; }
    std::int32_t Sequence() const { return fSequence; }

protected:
    VarianceTableDataProxy(const CVarianceAdapter& adapter, std::int32_t sequence) : fAdapter(adapter), fSequence(sequence) {}
    ~VarianceTableDataProxy() = default;
    // The sequence's base where it differs, else the reference's.
    std::string SequenceBase(std::int32_t position) const;
    std::string ReferenceBase(std::int32_t position) const { return fAdapter.GetReferenceBaseText(position); }
    // The difference's edit with the sequence (true) or the reference as the side to edit.
    std::string Edit(std::int32_t position, bool editSequence) const;

    const CVarianceAdapter& fAdapter;
    std::int32_t fSequence;
};

// The reference matches, the sequence changed.
class VarianceTableDataProxy_UsualRoles final : public VarianceTableDataProxy {
public:
    VarianceTableDataProxy_UsualRoles(const CVarianceAdapter& adapter, std::int32_t sequence) : VarianceTableDataProxy(adapter, sequence) {}
    const CSequenceInfo& MatchedSequenceInfo() const override { return fAdapter.GetReferenceInfo(); }
    const CSequenceInfo& ChangedSequenceInfo() const override { return fAdapter.GetSequenceInfo(fSequence); }
    std::string MatchedBase(std::int32_t position) const override { return ReferenceBase(position); }
    std::string ChangedBase(std::int32_t position) const override { return SequenceBase(position); }
    std::string RequiredEdit(std::int32_t position) const override { return Edit(position, true); }
};

// The sequence (a contig) matches, the reference changed.
class VarianceTableDataProxy_SwapRoles final : public VarianceTableDataProxy {
public:
    VarianceTableDataProxy_SwapRoles(const CVarianceAdapter& adapter, std::int32_t sequence) : VarianceTableDataProxy(adapter, sequence) {}
    const CSequenceInfo& MatchedSequenceInfo() const override { return fAdapter.GetSequenceInfo(fSequence); }
    const CSequenceInfo& ChangedSequenceInfo() const override { return fAdapter.GetReferenceInfo(); }
    std::string MatchedBase(std::int32_t position) const override { return SequenceBase(position); }
    std::string ChangedBase(std::int32_t position) const override { return ReferenceBase(position); }
    std::string RequiredEdit(std::int32_t position) const override { return Edit(position, false); }
};

} // namespace SingleDiffReport

// One sequence of the table against the table's reference, through the proxy of its roles: the
// swapped ones when the reference is a plain sequence and the compared sequence a contig.
class CSingleDifferenceReport : public CReportBase {
public:
    CSingleDifferenceReport(const CVarianceAdapter& adapter, std::int32_t column, ReportContext context = {});
    CSingleDifferenceReport(const CSingleDifferenceReport&) = delete;
    CSingleDifferenceReport& operator=(const CSingleDifferenceReport&) = delete;
    void WriteReport(std::ostream& out) override { Write(out); }
    void Write(std::ostream& out);
    const std::vector<std::int32_t>& GetRows() const { return fRows; }

protected:
    ~CSingleDifferenceReport() = default;
    virtual void WriteTitle(std::ostream& out) = 0;
    virtual void WriteColumnHeadings(std::ostream& out) = 0;
    virtual void WriteRows(std::ostream& out) = 0;
    std::string CountText() const;
    void WriteFilterLines(std::ostream& out) const;
    bool RolesSwapped() const { return fProxy == &fSwapRoles; }

    SingleDiffReport::VarianceTableDataProxy_UsualRoles fUsualRoles;
    SingleDiffReport::VarianceTableDataProxy_SwapRoles fSwapRoles;
    const SingleDiffReport::VarianceTableDataProxy* fProxy;
    std::vector<std::int32_t> fRows;
    ReportContext fContext;
};

class CLegacyReadweaver4DifferenceReport final : public CSingleDifferenceReport {
public:
    using CSingleDifferenceReport::CSingleDifferenceReport;

private:
    void WriteTitle(std::ostream& out) override;
    void WriteColumnHeadings(std::ostream& out) override;
    void WriteRows(std::ostream& out) override;
    bool TargetIsContig() const { return fProxy->MatchedSequenceInfo().kind == 0; }
};

class CReadweaverForensicsDifferenceReport final : public CSingleDifferenceReport {
public:
    using CSingleDifferenceReport::CSingleDifferenceReport;

private:
    void WriteTitle(std::ostream& out) override;
    void WriteColumnHeadings(std::ostream& out) override;
    void WriteRows(std::ostream& out) override;
};
