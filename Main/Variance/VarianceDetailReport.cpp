/*
 * Writes the variance detail report as one run of markup from the variance table to a stream.
 * WriteReport walks the columns; WriteSample settles one list of differences per column and hands
 * it to the summary, the difference table and the per-variant tables, so their counts and numbers
 * agree. For each variant, ReadsAt finds the reads at the position and BasePeakCalls turns a read
 * and base index into peak heights and a confidence. The flags fFirstSample and fDeletedBaseNoted
 * carry state between these calls, so the order of writing matters.
 */
#include "Main/Variance/VarianceDetailReport.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ProjectRecords/RecordLayouts.h"
#include "Main/Variance/ChromatogramRecords.h"

#include <algorithm>
#include <ostream>

namespace {

using VarianceBaseCodes::kEdited;
constexpr std::uint8_t kGapBit = 0x10;

std::string Letter(std::uint8_t code)
{
    return std::string(1, char(CAmbiguityMgr::Instance()->GetLetterForCode(code, true)));
}

// True only for a pure gap: 0x10 counts, while 0x11 does not, because its low four bits still name
// a base.
bool IsGapBase(std::uint8_t code)
{
    return (code & kGapBit) != 0 && (code & 0x0F) == 0;
}

} // namespace

// ---- BasePeakCalls ----

BasePeakCalls::BasePeakCalls(CPersistentAlignment*, CPersistentAlignment& read, std::int32_t baseIndex)
{
    CPersistentAlignmentData& data = *read.GetData();
    const std::int32_t length = data.GetLength(false);
    COriginalData* original = data.HasOriginalData() ? data.GetOriginalData() : nullptr;
    // Peaks stay empty unless the read has trace positions and its original data is of a kind with
    // a trace; WriteReadRow then prints n/a.
    if (data.HasTracePositions() && original && DataKindHasTrace(original->GetDataKind())) {
        peaks = {{1, 0}, {2, 0}, {4, 0}, {8, 0}};
        // The channels are read in their stored order, so for a complemented read the codes are
        // turned round instead: channel 0 is then labelled 8 rather than 1. This must happen
        // before the heights are filled in.
        if (data.IsComplemented())
            std::reverse(peaks.begin(), peaks.end());
        const std::int32_t trace = data.GetTracePositionAt(baseIndex, false);
        for (int channel = 0; channel < 4; ++channel) {
            std::uint16_t height = 0;
            std::int32_t delivered = 0;
            (void)original->ReadTraceChannel(channel, trace, 1, delivered, &height);
            // A channel that does not deliver exactly one sample counts as height 0.
            peaks[std::size_t(channel)].second = delivered == 1 ? height : 0;
        }
        // Strongest first, as Percentage and WriteReadRow expect. The sort is stable, so equal
        // heights keep their channel order.
        std::stable_sort(peaks.begin(), peaks.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    }
    hasConfidences = data.HasConfidences();
    const std::uint8_t code = data.GetBaseAt(baseIndex, false);
    if (hasConfidences) {
        // Both searches start at the base itself. An ordinary base is found by both, so the
        // average is its own confidence; a gap takes the nearest real base on each side, so flanks
        // of 30 and 41 give 35.
        std::int32_t before = 0;
        for (std::int32_t i = baseIndex; i >= 0; --i)
            if (!IsGapBase(data.GetBaseAt(i, false))) {
                before = read.GetConfidenceAt(i, false);
                break;
            }
        // The -1 marks that no base follows. A gap at the end of a read gets half the confidence
        // before it (30 gives 15), and one at the start gets half of the one after it, since
        // before stays 0.
        std::int32_t after = -1;
        for (std::int32_t i = baseIndex; i < length; ++i)
            if (!IsGapBase(data.GetBaseAt(i, false))) {
                after = read.GetConfidenceAt(i, false);
                break;
            }
        confidence = after < 0 ? before / 2 : (before + after) / 2;
    }
    // An edited gap is left out: WriteReadRow shows it as Edited, without the asterisk and its
    // footnote.
    deletedBase = (code & kGapBit) != 0 && (code & kEdited) == 0 && hasConfidences;
}

// Relies on the peaks being sorted. The result is cut, not rounded: heights 300 and 100 give 33.
// Without peaks, or with a strongest height of 0, it is 0, which also avoids dividing by zero.
std::int32_t BasePeakCalls::Percentage() const
{
    if (peaks.size() < 2 || peaks[0].second == 0)
        return 0;
    return std::int32_t(double(peaks[1].second) / double(peaks[0].second) * 100.0);
}

// ---- the report ----

VarianceDetailReport::VarianceDetailReport(const CVarianceAdapter& adapter, std::int32_t mode, std::uint32_t comparisonKind, ReportXmlSink& xml,
                                           ReportContext context)
    : HtmlVarianceReportBase(adapter, mode == 1, comparisonKind, xml, std::move(context)), fMode(mode),
      fIncludeAmbiguousMatches(adapter.GetCollection().GetOptions().includeAmbiguousMatches)
{
}

std::string VarianceDetailReport::LabelCell(const std::string& text)
{
    return fXml.Cell(text, LabelStyle, false, 1, 0, "");
}

std::string VarianceDetailReport::HeadingCell(const std::string& text, std::int32_t span)
{
    return fXml.Cell(text, HeadingStyle, true, span, 0, "");
}

std::string VarianceDetailReport::NameCell(const std::string& text)
{
    return fXml.Cell(text, HeadingStyle, false, 1, 40, "");
}

// Greys the cell when the text is exactly "n/a", so callers must pass that spelling for a missing
// value.
std::string VarianceDetailReport::ValueCell(const std::string& text)
{
    return fXml.Cell(text, text == "n/a" ? ";color:#666666" : "", true, 1, 0, "");
}

std::string VarianceDetailReport::DetailReferenceLabel() const
{
    switch (fComparisonKind) {
    case 0: return "Consensus";
    case 2: return "Top Sequence";
    default: return "Reference";
    }
}

void VarianceDetailReport::WriteReport(std::ostream& out)
{
    out << fXml.DocumentStart("Variance Detail Report", 1) << fXml.LineBreaks(2);
    WriteHeader(out);
    out << fXml.LineBreaks(2);
    // Mode 2 limits the report to the selected columns. Mode 1 limits the rows instead, in
    // WriteSample, and still visits every column.
    for (std::int32_t column = 0; column < fAdapter.GetSequenceCount(); ++column)
        if (fMode != 2 || fAdapter.IsSequenceSelected(column))
            WriteSample(out, column);
    out << fXml.DocumentEnd();
    out.flush();
}

void VarianceDetailReport::WriteSample(std::ostream& out, std::int32_t column)
{
    std::vector<const CDifference*> differences;
    std::vector<std::unique_ptr<CDifference>> made; // entries at ambiguous reference positions, for this sample only
    if (fMode == 1) {
        // Mode 1 takes just the selected rows that hold a difference in this column; the other
        // modes go through all rows.
        for (std::int32_t row : fAdapter.selectedPositions())
            if (const CDifference* difference = fAdapter.GetDifference(row, column))
                differences.push_back(difference);
    } else {
        for (std::int32_t row = 0; row < fAdapter.GetPositionCount(); ++row) {
            if (const CDifference* difference = fAdapter.GetDifference(row, column)) {
                differences.push_back(difference);
                continue;
            }
            const std::uint8_t reference = fAdapter.GetReferenceBaseCode(row);
            // A row without a difference is still listed when the option asks for ambiguous
            // matches, the reference base is ambiguous and not 0, and the sample covers the
            // position.
            if (fIncludeAmbiguousMatches && fAdapter.IsReferenceBaseAmbiguous(row) && reference != 0
                && fAdapter.IsPositionInSequenceRange(row, column)) {
                // The entry carries the reference code as both bases, so it prints the same letter
                // twice and counts towards the total. The vector made owns it and must live until
                // the writing below is done; its growth moves the pointers, not the entries, so
                // those in differences stay valid.
                made.push_back(std::make_unique<CDifference>(fAdapter.GetPosition(row), reference, reference,
                                                             fAdapter.GetSequence(column), fAdapter.GetCollection().GetReference()));
                differences.push_back(made.back().get());
            }
        }
    }
    WriteSampleSummary(out, column, differences.size());
    WriteDifferenceTable(out, column, differences);
    for (std::size_t k = 0; k < differences.size(); ++k)
        WriteVariant(out, column, k + 1, differences.size(), *differences[k]);
}

void VarianceDetailReport::WriteSampleSummary(std::ostream& out, std::int32_t column, std::size_t differences)
{
    // The third argument is false for the first sample written and true for each later one.
    out << fXml.TableStart(0, "", !fFirstSample, "");
    fFirstSample = false;
    out << fXml.RowTag(false) << LabelCell("Sample Name:") << fXml.Cell(fXml.EncodeText(fAdapter.GetRowName(column)), "", false, 1, 48, "")
        << fXml.RowTag(true);
    const std::string coverage = fAdapter.SequenceSpansComparison(column)
                                     ? "Complete"
                                     : "Incomplete: " + FormatRangeListText(fAdapter.GetSequenceRanges(column), 1, true);
    out << fXml.RowTag(false) << LabelCell("Comparison Range Coverage:") << fXml.Cell(coverage, "", false, 1, 0, "") << fXml.RowTag(true);
    out << fXml.RowTag(false) << LabelCell("Total Differences:") << fXml.Cell(std::to_string(differences), "", false, 1, 0, "")
        << fXml.RowTag(true);
    out << fXml.TableEnd() << fXml.LineBreaks(2);
}

void VarianceDetailReport::WriteDifferenceTable(std::ostream& out, std::int32_t column, const std::vector<const CDifference*>& differences)
{
    out << fXml.TableStart(1, "", false, "");
    out << fXml.RowTag(false) << HeadingCell("Variant", 1) << HeadingCell(DetailReferenceLabel(), 2)
        << NameCell(fXml.EncodeText(fAdapter.GetRowName(column))) << fXml.RowTag(true);
    // The table is four columns wide: number, position, reference base and sample base. The
    // heading over the reference spans two of them, and this row spans all four.
    if (differences.empty())
        out << fXml.RowTag(false) << fXml.Cell("No Differences", "", true, 4, 0, "") << fXml.RowTag(true);
    for (std::size_t k = 0; k < differences.size(); ++k) {
        const CDifference& difference = *differences[k];
        // Numbered from 1, matching the "Variant k of n" title WriteVariant gives the same entry.
        out << fXml.RowTag(false) << HeadingCell(std::to_string(k + 1), 1) << HeadingCell(FormatBasePosition(difference.GetPosition(), true), 1)
            << HeadingCell(Letter(difference.GetReferenceBase()), 1) << fXml.Cell(Letter(difference.GetSequenceBase()), "", true, 1, 0, "")
            << fXml.RowTag(true);
    }
    out << fXml.TableEnd();
}

// A plain sequence is returned as its own single read with its index unchecked, so WriteVariant
// tests the range before writing a row. For a contig, the children that reach the position are
// returned, without the reference.
std::vector<std::pair<CPersistentAlignment*, std::int32_t>> VarianceDetailReport::ReadsAt(std::int32_t column, const CDifference& difference) const
{
    std::vector<std::pair<CPersistentAlignment*, std::int32_t>> reads;
    CPersistentAlignment& item = *fAdapter.GetSequence(column);
    const std::int32_t index = item.GetData()->IndexOfPosition(difference.GetPosition(), false);
    if (!item.IsContig()) {
        reads.emplace_back(&item, index);
        return reads;
    }
    // Children are counted from 1.
    for (std::int32_t i = 1; i <= item.CountChildren(); ++i) {
        CPersistentAlignment* child = item.GetChild(i);
        if (!child || child == difference.GetReference())
            continue;
        // Turns a contig index into one of the child: index 120 with a child offset of 100 is its
        // base 20, while an offset of 130 gives -10 and the child is skipped.
        const std::int32_t childIndex = index - child->GetData()->GetOffset();
        if (childIndex < 0 || childIndex >= child->GetData()->GetLength(false))
            continue;
        reads.emplace_back(child, childIndex);
    }
    return reads;
}

void VarianceDetailReport::WriteVariant(std::ostream& out, std::int32_t column, std::size_t number, std::size_t count, const CDifference& difference)
{
    // Cleared for each variant; WriteReadRow sets it, and the footnote after the read rows depends
    // on it.
    fDeletedBaseNoted = false;
    out << fXml.TableStart(1, "100%", false, "");
    // The title already holds character references for the line break, bullet and arrow, so only
    // the name is encoded; encoding the whole would show them as text.
    const std::string title = fXml.EncodeText(fAdapter.GetRowName(column)) + "&#0010;Variant " + std::to_string(number) + " of "
                              + std::to_string(count) + " &#8226; Position " + FormatBasePosition(difference.GetPosition(), true) + " "
                              + Letter(difference.GetReferenceBase()) + " &#8594; " + Letter(difference.GetSequenceBase());
    out << fXml.RowTag(false) << fXml.Cell(title, HeadingStyle, false, 7, 48, "") << fXml.RowTag(true);
    out << fXml.RowTag(false) << fXml.Cell("Sequence", HeadingStyle, false, 1, 0, "");
    // These six headings and "Sequence" make the seven columns that WriteReadRow fills and the
    // full-width rows span.
    for (const char* heading : {"Orientation", "Confidence", "Base&#0010;Call", "Primary&#0010;Peak", "Secondary&#0010;Peak",
                                "Secondary&#160;as&#0010;%&#160;of&#160;Primary"})
        out << fXml.Cell(heading, HeadingStyle, true, 1, 0, "1%");
    out << fXml.RowTag(true);
    for (const auto& [read, index] : ReadsAt(column, difference))
        if (index >= 0 && index < read->GetData()->GetLength(false))
            WriteReadRow(out, *read, index);
    if (fDeletedBaseNoted)
        out << fXml.RowTag(false)
            << fXml.Cell("*Confidence of deleted base is the average confidence of the flanking bases.", "font:7px", false, 7, 0, "")
            << fXml.RowTag(true);
    WriteChromatogramRow(out, column, difference);
    out << fXml.TableEnd();
}

void VarianceDetailReport::WriteReadRow(std::ostream& out, CPersistentAlignment& read, std::int32_t baseIndex)
{
    CPersistentAlignment* reference = fAdapter.GetCollection().GetReference();
    const BasePeakCalls calls(reference, read, baseIndex);
    if (calls.deletedBase)
        fDeletedBaseNoted = true;
    const std::uint8_t code = read.GetData()->GetBaseAt(baseIndex, false);
    // Orientation is relative to the reference: a complemented read against a complemented
    // reference is Forward. Without a reference each read is Forward.
    const bool sameStrand = !reference || read.GetData()->IsComplemented() == reference->GetData()->IsComplemented();
    // Edited takes precedence over a stored confidence; a deleted base shows its averaged value
    // with an asterisk, such as 35*.
    std::string confidence = "n/a";
    if (code & kEdited)
        confidence = "Edited";
    else if (calls.hasConfidences)
        confidence = std::to_string(calls.confidence) + (calls.deletedBase ? "*" : "");
    out << fXml.RowTag(false) << NameCell(fXml.EncodeText(read.GetName())) << fXml.Cell(sameStrand ? "Forward" : "Reverse", "", false, 1, 0, "")
        << ValueCell(confidence) << fXml.Cell(Letter(code), "", true, 1, 0, "");
    // A gap has no call of its own, so its peaks are not shown even where the trace was read.
    if (code & kGapBit) {
        out << ValueCell("n/a") << ValueCell("n/a") << ValueCell("n/a");
    } else if (calls.peaks.empty()) {
        out << ValueCell("n/a") << ValueCell("n/a") << ValueCell("n/a");
    } else {
        // The percentage is already cut, so 4.9 arrives as 4 and prints as "< 5%" with no
        // secondary letter; from 5 on, both are shown.
        const std::int32_t percentage = calls.Percentage();
        out << ValueCell(Letter(calls.peaks[0].first)) << ValueCell(percentage > 4 ? Letter(calls.peaks[1].first) : "n/a")
            << ValueCell(percentage > 4 ? std::to_string(percentage) + "%" : fXml.EncodeText("< 5%"));
    }
    out << fXml.RowTag(true);
}

void VarianceDetailReport::WriteChromatogramRow(std::ostream& out, std::int32_t column, const CDifference& difference)
{
    std::vector<HXModel::ChromatogramRecord> records;
    for (const auto& [read, index] : ReadsAt(column, difference))
        MakeChromatogramRecord(*read, index, &difference, records);
    // With no records the row is left out altogether.
    if (records.empty())
        return;
    HXModel::oArchive archive;
    archive.WriteChromatogramRecordList(records);
    // The archive text is encoded before it goes between the tags, so its characters cannot be
    // taken for markup.
    out << fXml.RowTag(false) << fXml.Cell("<ChromatogramData>" + fXml.EncodeText(archive.str()) + "</ChromatogramData>", "", false, 7, 0, "")
        << fXml.RowTag(true);
}
