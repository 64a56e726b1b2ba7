// The population report: samples whose differences from the reference are exactly the same form
// one population group; each group's size, its share of the participating samples, its variants
// and its samples, and all groups side by side over the positions at which any sample varies.
//
// Only samples whose coverage of the comparison range is complete take part; the others are
// counted as dropped. The group names head their columns as the variance table's first column
// shows its name: "..." when narrow, cut to the column's width, or whole.
#pragma once

#include "Main/Variance/DifferenceReport.h"
#include "Main/Variance/PopulationReportText.h"
#include "Main/Variance/ReportXmlSink.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

// Headings are cut to the widths their columns have on screen, measured at 7 pixels a character
// unless a report is given a measure of its own.
using ReportTextMeasure = std::function<std::int32_t(const std::string&)>;
std::int32_t DefaultReportTextWidth(const std::string& text);
// The longest start of the text no wider than width.
std::string CutTextToWidth(const std::string& text, std::int32_t width, const ReportTextMeasure& measure);

class PopulationGroups {
public:
    struct Group : PopulationGroup {
        std::int32_t representative = 0; // the adapter column whose variants the group keeps
    };

    PopulationGroups(const CVarianceAdapter& adapter, bool selectedSequencesOnly);

    const CVarianceAdapter& GetAdapter() const { return fAdapter; }
    std::int32_t GetParticipatingCount() const { return fParticipating; }
    std::int32_t GetDroppedCount() const { return fDropped; }
    const std::vector<std::unique_ptr<Group>>& GetGroups() const { return fGroups; }
    const std::vector<std::int32_t>& GetVariantPositions() const { return fPositionList; }
    std::int32_t GetSampleCount(std::int32_t row) const;
    static bool SameVariants(const PopulationGroup& a, const PopulationGroup& b);

private:
    void CollectSamples();
    std::vector<const CDifference*> SampleVariants(std::int32_t column);
    void MergeEqualGroups();
    void SortGroups();

    const CVarianceAdapter& fAdapter;
    bool fSelectedSequencesOnly;
    std::int32_t fParticipating = 0;
    std::int32_t fDropped = 0;
    std::vector<std::unique_ptr<Group>> fGroups;
    std::set<std::int32_t> fPositions;
    std::vector<std::int32_t> fPositionList;
    std::map<std::int32_t, std::int32_t> fSampleCounts;
};

// The report XML header table every HTML variance report begins with.
class HtmlVarianceReportBase : public VarianceReportBase {
public:
    HtmlVarianceReportBase(const CVarianceAdapter& adapter, bool selectedPositionsOnly, std::uint32_t comparisonKind, ReportXmlSink& xml,
                           ReportContext context = {});
    void WriteHeader(std::ostream& out) override;

protected:
    ~HtmlVarianceReportBase() = default;
    // "Consensus", "Reference", "Top Sequence", or the reference's escaped name above kind 4.
    std::string ReferenceColumnLabel() const;
    ReportXmlSink& fXml;
};

class HtmlPopulationReport final : public HtmlVarianceReportBase {
public:
    // nameDisplayMode: the state of the variance table's first sequence column (0 "...", 1 names
    // cut to their columns' widths, 2 whole names); populateAllCells: the preference
    // VariancePopulateAllCells.
    HtmlPopulationReport(const PopulationGroups& groups, std::uint32_t comparisonKind, std::int32_t nameDisplayMode, ReportXmlSink& xml,
                         bool populateAllCells = false, ReportContext context = {});
    void WriteReport(std::ostream& out) override;
    const std::vector<PopulationGroupEntry>& GetFrequencies() const { return fFrequencies; }

private:
    void WriteSummaryTable(std::ostream& out);
    void WritePopulationsTable(std::ostream& out);
    void WritePopulationsHeading(std::ostream& out);
    void WritePopulationsRows(std::ostream& out);
    void WritePopulationsTotals(std::ostream& out);
    void WriteGroupTables(std::ostream& out);

    const PopulationGroups& fGroups;
    std::int32_t fNameDisplayMode;
    bool fPopulateAllCells;
    std::vector<PopulationGroupEntry> fFrequencies;
};
