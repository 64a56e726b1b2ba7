/*
 * Sorts the samples of a variance comparison into groups with equal variants and writes them out
 * as an HTML page. PopulationGroups does its whole job in the constructor, from one group per
 * sample through merging and sorting to the list of varying rows, so its getters are plain lookups
 * afterwards. HtmlPopulationReport keeps a reference to those groups and pointers into them, so
 * the PopulationGroups object has to outlive the report. WriteReport sends the header, the
 * summary, the side-by-side table and the group tables to one stream, with the markup built by the
 * shared ReportXmlSink.
 */
#include "Main/Variance/PopulationReport.h"

#include <algorithm>
#include <ostream>

const char* const BoldStyle = "font-weight:bold;";
const char* const LabelStyle = "font-weight:bold;whitespace:nowrap;";
const char* const UnderlineStyle = "text-decoration:underline;";
const char* const HeadingStyle = "background-color:#DDDDDD;";
const char* const IncompleteStyle = "background-color:#FFA7BF;";

namespace {

using VarianceBaseCodes::kCodeBits;

// Compares the two bases under kCodeBits alone, so an entry whose bases differ just in other bits
// does not count as a variant.
bool IsBaseDifference(const CDifference& difference)
{
    return (difference.GetReferenceBase() & kCodeBits) != (difference.GetSequenceBase() & kCodeBits);
}

} // namespace

std::int32_t DefaultReportTextWidth(const std::string& text)
{
    return std::int32_t(text.size()) * 7;
}

std::string CutTextToWidth(const std::string& text, std::int32_t width, const ReportTextMeasure& measure)
{
    std::string cut = text;
    // Measures again after each character dropped, since a measure need not give every character
    // the same width. At 7 pixels a character and a width of 50, a ten-character name (70) is cut
    // to seven characters (49). The test for empty text ends the loop even when the width is
    // negative.
    while (!cut.empty() && measure(cut) > width)
        cut.pop_back();
    return cut;
}

// ---- the grouping ----

PopulationGroups::PopulationGroups(const CVarianceAdapter& adapter, bool selectedSequencesOnly)
    : fAdapter(adapter), fSelectedSequencesOnly(selectedSequencesOnly)
{
    // The order matters: merging compares the lists that CollectSamples filled, and sorting needs
    // the final group sizes.
    CollectSamples();
    // MergeEqualGroups takes the last group without a check, so it must not run on an empty list;
    // with a single group there is nothing to merge.
    if (fGroups.size() >= 2)
        MergeEqualGroups();
    SortGroups();
    // fPositions is a set, so the copied list holds each varying row once, in ascending order.
    fPositionList.assign(fPositions.begin(), fPositions.end());
}

void PopulationGroups::CollectSamples()
{
    for (std::int32_t column = 0; column < fAdapter.GetSequenceCount(); ++column) {
        // Unselected samples are skipped before the coverage test, so they appear neither as
        // participating nor as dropped.
        if (fSelectedSequencesOnly && !fAdapter.IsSequenceSelected(column))
            continue;
        if (!fAdapter.SequenceSpansComparison(column)) {
            ++fDropped;
            continue;
        }
        ++fParticipating;
        // Each sample starts as a group of its own, with its own column as the representative. A
        // sample without variants gets an empty list, so all such samples later merge into one
        // group.
        auto group = std::make_unique<Group>();
        group->sampleNames.push_back(fAdapter.GetRowName(column));
        group->variants = SampleVariants(column);
        group->representative = column;
        fGroups.push_back(std::move(group));
    }
}

// Besides returning the list, this records every varying row in fPositions and adds the sample to
// that row's count, so it must run just once per participating column. Walking the rows upwards
// puts the variants of every sample in the same row order, which SameVariants relies on when it
// compares them index by index.
std::vector<const CDifference*> PopulationGroups::SampleVariants(std::int32_t column)
{
    std::vector<const CDifference*> variants;
    for (std::int32_t row = 0; row < fAdapter.GetPositionCount(); ++row) {
        const CDifference* difference = fAdapter.GetDifference(row, column);
        if (!difference || !IsBaseDifference(*difference))
            continue;
        variants.push_back(difference);
        fPositions.insert(row);
        ++fSampleCounts[row];
    }
    return variants;
}

// Equality is decided by the formatted text, that is by position and sample letter, because the
// difference objects come from different columns and their addresses say nothing. Two empty lists
// are equal.
bool PopulationGroups::SameVariants(const PopulationGroup& a, const PopulationGroup& b)
{
    if (a.variants.size() != b.variants.size())
        return false;
    for (std::size_t i = 0; i < a.variants.size(); ++i)
        if (FormatVariantText(*a.variants[i]) != FormatVariantText(*b.variants[i]))
            return false;
    return true;
}

// Hands each group's names to the next later group with equal variants, so equal groups gather in
// the last of them, whose representative and variants survive. With variant lists A, B, A the
// first group's name moves to the third group, and what is kept is B, A.
void PopulationGroups::MergeEqualGroups()
{
    std::vector<std::unique_ptr<Group>> kept;
    for (std::size_t current = 0; current + 1 < fGroups.size(); ++current) {
        Group* later = nullptr;
        // Searching beyond current alone keeps clear of the groups already moved into kept, whose
        // pointers in fGroups are null by then.
        for (std::size_t other = current + 1; other < fGroups.size(); ++other)
            if (SameVariants(*fGroups[current], *fGroups[other])) {
                later = fGroups[other].get();
                break;
            }
        if (later) {
            later->sampleNames.insert(later->sampleNames.end(), fGroups[current]->sampleNames.begin(), fGroups[current]->sampleNames.end());
            // Keeps the smallest name in front, which SortGroups uses to break ties and the report
            // uses as the group's heading and title.
            std::sort(later->sampleNames.begin(), later->sampleNames.end());
        } else {
            kept.push_back(std::move(fGroups[current]));
        }
    }
    // The last group has no later one to join, so the loop stops short of it and it is kept here.
    kept.push_back(std::move(fGroups.back()));
    fGroups = std::move(kept);
}

void PopulationGroups::SortGroups()
{
    // Larger groups come first, and equal sizes are ordered by their first names. Calling front()
    // relies on each group having at least one name, which CollectSamples provides.
    std::sort(fGroups.begin(), fGroups.end(), [](const std::unique_ptr<Group>& a, const std::unique_ptr<Group>& b) {
        if (a->sampleNames.size() != b->sampleNames.size())
            return a->sampleNames.size() > b->sampleNames.size();
        return a->sampleNames.front() < b->sampleNames.front();
    });
}

std::int32_t PopulationGroups::GetSampleCount(std::int32_t row) const
{
    const auto found = fSampleCounts.find(row);
    // Rows at which no participating sample varies have no entry and count as 0.
    return found == fSampleCounts.end() ? 0 : found->second;
}

// ---- the HTML header ----

HtmlVarianceReportBase::HtmlVarianceReportBase(const CVarianceAdapter& adapter, bool selectedPositionsOnly, std::uint32_t comparisonKind,
                                               ReportXmlSink& xml, ReportContext context)
    : VarianceReportBase(adapter, selectedPositionsOnly, comparisonKind, std::move(context)), fXml(xml)
{
}

void HtmlVarianceReportBase::WriteHeader(std::ostream& out)
{
    // Passes label and value on as given, so free text such as project and sequence names is
    // escaped before the call.
    const auto row = [&](const std::string& label, const std::string& value, std::int32_t wrap) {
        out << fXml.RowTag(false) << fXml.Cell(label, LabelStyle, false, 1, 0, "") << fXml.Cell(value, "", false, 1, wrap, "")
            << fXml.RowTag(true);
    };
    out << fXml.TableStart(0, "", false, "");
    row("Date:", fContext.dateText.empty() ? ReportDateText() : fContext.dateText, 0);
    if (!fContext.projectName.empty())
        row("Project Name:", fXml.EncodeText(fContext.projectName), 48);
    if (const std::string contig = ContigNameText(); !contig.empty())
        row("Contig Name:", fXml.EncodeText(contig), 48);
    row(ComparisonKindLabel(fComparisonKind), fXml.EncodeText(fAdapter.GetReferenceInfo().name), 48);
    row("Comparison Range:", fContext.filtered ? fXml.EncodeText(fContext.filterDescription) : "Unfiltered", 0);
    row("Base Positions:",
        fSelectedPositionsOnly ? "Selected Rows" : fXml.EncodeText(FormatRangeListText(fAdapter.GetCollection().GetBaseRanges(), 1, false)), 0);
    // The separator is the character reference for a line feed, which puts the options on separate
    // lines within one cell.
    row("Options:", OptionsText("&#0010;"), 0);
    out << fXml.TableEnd();
}

std::string HtmlVarianceReportBase::ReferenceColumnLabel() const
{
    switch (fComparisonKind) {
    case 0: return "Consensus";
    case 2: return "Top Sequence";
    case 1:
    case 3:
    case 4: return "Reference";
    default: return fXml.EncodeText(fAdapter.GetReferenceInfo().name);
    }
}

// ---- the population report ----

HtmlPopulationReport::HtmlPopulationReport(const PopulationGroups& groups, std::uint32_t comparisonKind, std::int32_t nameDisplayMode,
                                           ReportXmlSink& xml, bool populateAllCells, ReportContext context)
    : HtmlVarianceReportBase(groups.GetAdapter(), false, comparisonKind, xml, std::move(context)), fGroups(groups),
      fNameDisplayMode(nameDisplayMode), fPopulateAllCells(populateAllCells)
{
    // BuildPopulationGroupEntries takes plain base pointers, so they are collected from the owning
    // pointers first. The entries keep these pointers and the order of GetGroups().
    std::vector<const PopulationGroup*> plain;
    for (const auto& group : groups.GetGroups())
        plain.push_back(group.get());
    fFrequencies = BuildPopulationGroupEntries(plain, groups.GetParticipatingCount());
}

void HtmlPopulationReport::WriteReport(std::ostream& out)
{
    out << fXml.DocumentStart("Population Report", 0);
    WriteHeader(out);
    out << fXml.LineBreaks(2);
    WriteSummaryTable(out);
    // When no sample varies, the side-by-side table would have no rows and is left out; the group
    // tables still follow.
    if (!fGroups.GetVariantPositions().empty()) {
        out << fXml.LineBreaks(2);
        WritePopulationsTable(out);
    }
    out << fXml.LineBreaks(2);
    WriteGroupTables(out);
    out << fXml.DocumentEnd();
    out.flush();
}

void HtmlPopulationReport::WriteSummaryTable(std::ostream& out)
{
    const auto groups = std::int32_t(fGroups.GetGroups().size());
    const std::int32_t participating = fGroups.GetParticipatingCount();
    const std::int32_t dropped = fGroups.GetDroppedCount();
    const std::string participatingText = std::to_string(groups) + " population group" + (groups > 1 ? "s" : "") + " consisting of "
                                          + std::to_string(participating) + " sample" + (participating > 1 ? "s" : "");
    // The plural is used for every count but one, so zero reads "0 samples".
    const std::string droppedText = std::to_string(dropped) + " sample" + (dropped == 1 ? "" : "s")
                                    + " dropped from the report due to incomplete comparison range coverage";
    out << fXml.TableStart(0, "", false, "");
    out << fXml.RowTag(false) << fXml.Cell("Participating Data:", BoldStyle, false, 1, 0, "") << fXml.Cell(participatingText, "", false, 1, 0, "")
        << fXml.RowTag(true);
    out << fXml.RowTag(false) << fXml.Cell("Nonparticipating Data:", BoldStyle, false, 1, 0, "") << fXml.Cell(droppedText, "", false, 1, 0, "")
        << fXml.RowTag(true);
    out << fXml.TableEnd();
}

void HtmlPopulationReport::WritePopulationsTable(std::ostream& out)
{
    out << fXml.TableStart(1, "", false, "Populations");
    WritePopulationsHeading(out);
    WritePopulationsRows(out);
    WritePopulationsTotals(out);
    out << fXml.TableEnd();
}

void HtmlPopulationReport::WritePopulationsHeading(std::ostream& out)
{
    // Spans two columns because each row below starts with two cells, the position and the
    // reference base.
    out << fXml.RowTag(false) << fXml.Cell(ReferenceColumnLabel(), HeadingStyle, false, 2, 0, "");
    for (const auto& group : fGroups.GetGroups()) {
        const std::string& name = group->sampleNames.front();
        const std::int32_t place = std::int32_t(&group - fGroups.GetGroups().data());
        if (fNameDisplayMode == 0) {
            out << fXml.Cell("...", HeadingStyle, false, 1, 0, "");
        } else if (fNameDisplayMode == 1) {
            const std::int32_t width = fAdapter.GetColumnWidth(place);
            // The name is cut before it is escaped, so the cut cannot split an escape sequence and
            // the width is measured on the readable text. The dots come on top of the column
            // width.
            const std::string shown = DefaultReportTextWidth(name) > width
                                          ? fXml.EncodeText(CutTextToWidth(name, width, DefaultReportTextWidth)) + "..."
                                          : fXml.EncodeText(name);
            out << fXml.Cell(shown, HeadingStyle, false, 1, 20, "");
        } else if (fNameDisplayMode == 2) {
            out << fXml.Cell(fXml.EncodeText(name), HeadingStyle, false, 1, 20, "");
        }
    }
    out << fXml.Cell("Total Samples", HeadingStyle, false, 1, 0, "") << fXml.RowTag(true);
}

void HtmlPopulationReport::WritePopulationsRows(std::ostream& out)
{
    for (std::int32_t row : fGroups.GetVariantPositions()) {
        out << fXml.RowTag(false) << fXml.Cell(fAdapter.GetPositionText(row), HeadingStyle, false, 1, 0, "")
            << fXml.Cell(fAdapter.GetReferenceBaseText(row), HeadingStyle, true, 1, 0, "");
        for (const auto& group : fGroups.GetGroups()) {
            // One column can speak for the whole group, since its members share the same variant
            // texts.
            const CDifference* difference = fAdapter.GetDifference(row, group->representative);
            // Also false when there is no difference entry, which protects the use of the pointer
            // in the cell below.
            const bool varies = difference && (difference->GetReferenceBase() & 0x3F) != (difference->GetSequenceBase() & 0x3F);
            // Cells that agree with the reference stay blank unless all cells are to be filled, in
            // which case they repeat the reference base.
            if (!fPopulateAllCells && !varies)
                out << fXml.Cell("", "", false, 1, 0, "");
            else
                out << fXml.Cell(varies ? BaseCodeText(difference->GetSequenceBase()) : fAdapter.GetReferenceBaseText(row), "", true, 1, 0, "");
        }
        // Counts samples, not groups: a group of three and a group of one that both vary here give
        // 4.
        out << fXml.NumberCell(fGroups.GetSampleCount(row), "", false, 1, 0, "") << fXml.RowTag(true);
    }
}

void HtmlPopulationReport::WritePopulationsTotals(std::ostream& out)
{
    out << fXml.RowTag(false) << fXml.Cell("Total Samples", HeadingStyle, false, 2, 0, "");
    for (const auto& group : fGroups.GetGroups())
        out << fXml.NumberCell(std::int32_t(group->sampleNames.size()), HeadingStyle, true, 1, 0, "");
    // Closes the last column with an empty cell, so that the row is as wide as those above it.
    out << fXml.Cell("", HeadingStyle, false, 1, 0, "") << fXml.RowTag(true);
}

void HtmlPopulationReport::WriteGroupTables(std::ostream& out)
{
    // Each table is three columns wide: the title spans all three, the frequency value spans two,
    // and the last two rows hold a label, a count and a text. Title and samples are built from
    // sample names and are therefore escaped.
    for (const PopulationGroupEntry& entry : fFrequencies) {
        const PopulationGroup& group = *entry.group;
        out << fXml.TableStart(1, "", false, "");
        out << fXml.RowTag(false) << fXml.Cell(fXml.EncodeText(PopulationGroupTitle(entry)), HeadingStyle, false, 3, 90, "") << fXml.RowTag(true);
        out << fXml.RowTag(false) << fXml.Cell("Frequency", HeadingStyle, false, 1, 0, "")
            << fXml.Cell(PopulationGroupFrequencyText(entry) + "%", "", false, 2, 0, "") << fXml.RowTag(true);
        out << fXml.RowTag(false) << fXml.Cell("Variants", HeadingStyle, false, 1, 0, "")
            << fXml.NumberCell(std::int32_t(group.variants.size()), "", false, 1, 0, "")
            << fXml.Cell(PopulationGroupVariantsText(entry), "", false, 1, 0, "") << fXml.RowTag(true);
        out << fXml.RowTag(false) << fXml.Cell("Samples", HeadingStyle, false, 1, 0, "")
            << fXml.NumberCell(std::int32_t(group.sampleNames.size()), "", false, 1, 0, "")
            << fXml.Cell(fXml.EncodeText(PopulationGroupSamplesText(entry)), "", false, 1, 90, "") << fXml.RowTag(true);
        out << fXml.TableEnd() << fXml.LineBreaks(2);
    }
}
