// The variance detail report: for each sample (a column of the variance table) a summary, its list
// of differences, and for each difference every read covering the position with its orientation,
// confidence, base call and two strongest trace channels, followed by the reads' chromatograms
// around the position (as chromatogram data the report viewer draws).
#pragma once

#include "Main/Variance/ChromatogramArchive/ChromatogramArchive.h"
#include "Main/Variance/PopulationReport.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

// The four channel heights at one base of a read, strongest first, with its confidence.
struct BasePeakCalls {
    BasePeakCalls(CPersistentAlignment* reference, CPersistentAlignment& read, std::int32_t baseIndex);
    std::vector<std::pair<std::uint8_t, std::uint16_t>> peaks; // (base code, height); empty without a chromatogram
    std::int32_t confidence = 0;
    bool hasConfidences = false;
    bool deletedBase = false; // a gap, not edited, in a read that keeps confidences
    std::int32_t Percentage() const; // second height as a whole percentage of the first
};

class VarianceDetailReport final : public HtmlVarianceReportBase {
public:
    VarianceDetailReport(const CVarianceAdapter& adapter, std::int32_t mode, std::uint32_t comparisonKind, ReportXmlSink& xml,
                         ReportContext context = {});
    void WriteReport(std::ostream& out) override;

private:
    void WriteSample(std::ostream& out, std::int32_t column);
    void WriteSampleSummary(std::ostream& out, std::int32_t column, std::size_t differences);
    void WriteDifferenceTable(std::ostream& out, std::int32_t column, const std::vector<const CDifference*>& differences);
    void WriteVariant(std::ostream& out, std::int32_t column, std::size_t number, std::size_t count, const CDifference& difference);
    void WriteReadRow(std::ostream& out, CPersistentAlignment& read, std::int32_t baseIndex);
    void WriteChromatogramRow(std::ostream& out, std::int32_t column, const CDifference& difference);
    // Each read of the column's item that holds the difference's position, with its base index.
    std::vector<std::pair<CPersistentAlignment*, std::int32_t>> ReadsAt(std::int32_t column, const CDifference& difference) const;
    std::string LabelCell(const std::string& text);
    std::string HeadingCell(const std::string& text, std::int32_t span);
    std::string NameCell(const std::string& text);
    std::string ValueCell(const std::string& text);
    std::string DetailReferenceLabel() const;

    std::int32_t fMode;
    bool fFirstSample = true;
    bool fDeletedBaseNoted = false;
    bool fIncludeAmbiguousMatches;
};
