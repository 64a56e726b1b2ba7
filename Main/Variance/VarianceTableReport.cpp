/*
 * Turns a variance table into report XML and works out the colours of its cells. WriteReport sets
 * the order: header, main table, coverage table, with the document start and end left out in the
 * single form. Heading, rows, totals and coverage each ask SequencesInScope for their columns,
 * which keeps the cells of the main table aligned. For the rows, the differences and display
 * records of each column are matched to positions first; the cells are then written row by row,
 * with GetCellStyle layering shading, colours, flags and highlight in a fixed order.
 */
#include "Main/Variance/VarianceTableReport.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/Features/Highlighter.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace {

// The contrast index of each background index: white text except on white and yellow.
constexpr std::int32_t kContrastIndex[9] = {1, 0, 1, 1, 1, 1, 1, 0, 1};
constexpr std::uint8_t kBold = 0x01;
constexpr std::uint8_t kUnderline = 0x04;
constexpr std::uint8_t kLowerCase = 0x40;

// True for codes 0x80 to 0xBF: the top bit is set and the next one clear, so 0xC0 and above do not
// count.
bool IsFlagged(std::uint8_t code)
{
    return (code & 0xC0) == 0x80;
}

// One shared instance, built on first use, stands in when a report has been given no settings of
// its own.
const DisplaySettingsProvider& DefaultSettings()
{
    static const DisplaySettingsProvider settings;
    return settings;
}

} // namespace

std::string HtmlColorText(const RGBColor16& color)
{
    // Eight bytes hold the "#", six hex digits and the closing null exactly. Dividing by 256 keeps
    // the high byte of a channel: {56683, 2242, 1698} becomes 221, 8 and 6, written "#dd0806".
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", color.red / 256, color.green / 256, color.blue / 256);
    return text;
}

RGBColor16 ColorForIndex(std::int32_t index)
{
    static const std::array<RGBColor16, 9> colors = {{{0, 0, 0},
                                                      {65535, 65535, 65535},
                                                      {56683, 2242, 1698},
                                                      {0, 32768, 4528},
                                                      {0, 0, 54272},
                                                      {577, 43860, 60159},
                                                      {62167, 2134, 34028},
                                                      {64512, 62333, 1327},
                                                      {0, 0, 0}}};
    // An index outside 0 to 8 gives black, so callers may pass a colour index they have not
    // checked.
    return index >= 0 && index < 9 ? colors[std::size_t(index)] : colors[0];
}

// The steps run from weakest to strongest, and a later one replaces the text index or background
// set earlier, so their order decides which display wins. The text colour stays an index until the
// end, because the background and contrast steps still have to read it.
ComparisonCellStyle GetCellStyle(const CComparisonDisplayInfo& display, const DisplaySettingsProvider& settings,
                                 const HighlighterSettings* highlighter)
{
    ComparisonCellStyle style;
    std::int32_t text = 0;
    const std::uint8_t code = display.base;
    const bool highlighted = highlighter && highlighter->IsActive() && Highlighter(*highlighter).Matches(code, display.confidence);
    const RGBColor highlight = highlighter ? highlighter->GetColor() : RGBColor{};
    const RGBColor16 highlightColor{highlight.red, highlight.green, highlight.blue};
    // Under the other displays, the highlight is laid first so that they may paint over it.
    if (highlighted && !highlighter->GetOverridesOtherDisplays())
        style.background = highlightColor;
    // Confidence 255, flagged codes and codes whose low six bits are 16 get no shading and keep
    // the background they have so far.
    if (settings.ShadeByConfidence() && (code & 0x3F) != 16 && !IsFlagged(code) && display.confidence != 255) {
        bool low = false;
        style.background = settings.ConfidenceColor(display.confidence, &low);
        text = low ? 1 : 0;
    }
    // Replaces the index unconditionally, so the white text chosen for a low confidence is lost
    // when both displays are on.
    if (settings.ColorAmbiguities())
        text = CAmbiguityMgr::Instance()->GetColourIndex(code);
    if (settings.ShowFeatureStyles()) {
        style.styleA = display.style.flags[1];
        style.styleB = display.style.flags[0];
        // Index 0 means the feature brings no colour, and the colour found so far stays.
        if (display.style.colorIndex > 0)
            text = display.style.colorIndex;
    }
    if (IsFlagged(code)) {
        // Mode 0 marks the base and gives it colour 6, mode 2 also makes it bold, and any other
        // mode, such as the default 1, leaves the style as it is.
        const std::int32_t mode = settings.GetFlaggedBaseMode();
        if (mode == 0) {
            style.marked = 1;
            text = 6;
        } else if (mode == 2) {
            style.styleA |= kBold;
            style.marked = 1;
            text = 6;
        }
    }
    // Indexes 0 and 1 are plain black and white text and must not become backgrounds, or they
    // would paint over the confidence shading. From 2 up the colour moves to the background: 7
    // gives a yellow cell with black text, 6 a cell with white text. An index above 8 gives a
    // black background, and entry 0 of the contrast table then gives white text.
    if (text >= 2 && settings.ColorBackgrounds()) {
        style.background = ColorForIndex(text);
        text = kContrastIndex[text < 9 ? text : 0];
    }
    if (highlighted) {
        if (highlighter->GetOverridesOtherDisplays())
            style.background = highlightColor;
        // The text is adapted only if the highlight is what shows in the end. When another display
        // has painted over it, the text chosen for that display stays.
        if (style.background == highlightColor) {
            // The weights add up to 1, so the result has the range of a channel, 0 to 65535. Full
            // green gives about 38666 and gets black text; full red gives about 19660 and gets
            // white.
            const float light = 0.3f * float(highlight.red) + 0.59f * float(highlight.green) + 0.11f * float(highlight.blue);
            text = light > 23511.04f ? 8 : 1;
        }
    }
    style.text = ColorForIndex(text);
    return style;
}

// ---- the report ----

HtmlVarianceTableReport::HtmlVarianceTableReport(const CVarianceAdapter& adapter, std::int32_t mode, std::uint32_t comparisonKind,
                                                 ReportXmlSink& xml, ReportContext context)
    : HtmlVarianceReportBase(adapter, mode == 1, comparisonKind, xml, std::move(context)), fMode(mode)
{
}

HtmlVarianceTableReport HtmlVarianceTableReport::Single(const CVarianceAdapter& adapter, std::int32_t column, std::uint32_t comparisonKind,
                                                        ReportXmlSink& xml, ReportContext context)
{
    // Mode 0 puts all positions in scope; the single flag, not the mode, then limits the columns
    // to one.
    HtmlVarianceTableReport report(adapter, 0, comparisonKind, xml, std::move(context));
    report.fSingle = true;
    report.fColumn = column;
    return report;
}

std::vector<std::int32_t> HtmlVarianceTableReport::SequencesInScope() const
{
    if (fSingle)
        return {fColumn};
    std::vector<std::int32_t> columns;
    for (std::int32_t column = 0; column < fAdapter.GetSequenceCount(); ++column)
        if (fMode != 2 || fAdapter.IsSequenceSelected(column))
            columns.push_back(column);
    return columns;
}

// Row numbers come back in table order, which need not be position order.
std::vector<std::int32_t> HtmlVarianceTableReport::PositionsInScope() const
{
    std::vector<std::int32_t> rows;
    for (std::int32_t row = 0; row < fAdapter.GetPositionCount(); ++row)
        if (fMode != 1 || fAdapter.IsPositionSelected(row))
            rows.push_back(row);
    return rows;
}

std::string HtmlVarianceTableReport::LabelColorStyle(std::int32_t column) const
{
    // The closing semicolon lets this text be joined to other style text.
    return "color:" + HtmlColorText(ColorForIndex(fAdapter.GetSequenceInfo(column).labelColor)) + ";";
}

std::string HtmlVarianceTableReport::HeadingName(std::int32_t column) const
{
    // An unset text measure falls back to the default one, so SetTextWidth is optional.
    const ReportTextMeasure measure = fTextWidth ? fTextWidth : ReportTextMeasure(DefaultReportTextWidth);
    const std::string name = fAdapter.GetRowName(column);
    const std::int32_t width = fAdapter.GetColumnWidth(column);
    // A name may run up to 24 pixels past the column width before it is cut. At 7 pixels a
    // character and a width of 60, 12 characters (84) stay whole, while 13 (91) are cut to a room
    // of 60 - 21 - 16 = 23 pixels.
    if (measure(name) < width + 25)
        return fXml.EncodeText(name);
    std::int32_t room = width - measure("...") - 16;
    if (room <= 0)
        room = 1;
    // The name is encoded after the cut; the other way round, the cut could split a character
    // reference and the measured width would include its markup.
    return fXml.EncodeText(CutTextToWidth(name, room, measure)) + "...";
}

void HtmlVarianceTableReport::WriteReport(std::ostream& out)
{
    // The single form is embedded in a document that another writer starts and ends, so it must
    // not write either tag itself.
    if (!fSingle)
        out << fXml.DocumentStart("Variance Table Report", 0);
    out << fXml.LineBreaks(2);
    WriteHeader(out);
    out << fXml.LineBreaks(2);
    WriteMainTable(out);
    out << fXml.LineBreaks(2);
    WriteCoverageTable(out);
    if (!fSingle)
        out << fXml.DocumentEnd();
    out.flush();
}

void HtmlVarianceTableReport::WriteMainTable(std::ostream& out)
{
    out << fXml.TableStart(1, "", false, "");
    WriteMainTableHeading(out);
    WriteMainTableRows(out);
    WriteMainTableTotals(out);
    out << fXml.TableEnd();
}

void HtmlVarianceTableReport::WriteMainTableHeading(std::ostream& out)
{
    // The label spans two columns because each row below begins with two cells, the position and
    // the reference base.
    out << fXml.RowTag(false) << fXml.Cell(ReferenceColumnLabel(), HeadingStyle, false, 2, 0, "");
    for (std::int32_t column : SequencesInScope()) {
        // With selected rows only, a sequence that covers the selection counts as complete even if
        // it misses other parts of the comparison range.
        const bool complete = fAdapter.SequenceSpansComparison(column) || (fMode == 1 && fAdapter.SequenceRangeHoldsSelection(column));
        out << fXml.Cell(HeadingName(column), std::string(complete ? HeadingStyle : IncompleteStyle) + LabelColorStyle(column), false, 1, 0, "");
    }
    out << fXml.Cell("Total", HeadingStyle, false, 1, 0, "") << fXml.RowTag(true);
}

namespace {

// What the cells of one column need from the collection, found for all rows at once: the table's
// rows and an item's records are both kept in position order, so one walk along both finds every
// cell's record. A search per cell (a map lookup by item, then a binary search by position, for
// the difference, the display record and the range) cost most of a report's time.
struct ColumnCells {
    // Null when the collection has no ranges for the item; all cells of the column are then
    // written as out of range.
    const RangeList* ranges = nullptr;
    // Both vectors have one entry for each row in scope, in table order, and null where the item
    // has no record. The pointers refer to records owned elsewhere, so the collection must not
    // change until the rows are written.
    std::vector<const CDifference*> differences;
    std::vector<const CComparisonDisplayInfo*> display;
};

// rowsByPosition: indexes into `positions`, ordered by position; records: in the same order.
template <class Record, class Value>
void MatchRecords(const std::vector<CPosition>& positions, const std::vector<std::size_t>& rowsByPosition,
                  const std::vector<std::unique_ptr<Record>>& records, const PositionOrder& order, std::vector<const Value*>& out,
                  const Value* (*valueOf)(const Record&))
{
    // Starting with nulls means that rows the walk skips or never reaches need no further
    // handling.
    out.assign(positions.size(), nullptr);
    std::size_t r = 0, k = 0;
    // Example with ascending positions: rows at 30, 10, 20 give the order 1, 2, 0, and records lie
    // at 10, 25, 30. Record 10 goes to out[1], row 20 is passed without a record, record 25 is
    // passed without a row, and record 30 goes to out[0]. Both inputs must be sorted by the same
    // order, or matches are missed.
    while (r < rowsByPosition.size() && k < records.size()) {
        const CPosition& rowPosition = positions[rowsByPosition[r]];
        const CPosition& recordPosition = records[k]->GetPosition();
        if (order(recordPosition, rowPosition))
            ++k;
        else if (order(rowPosition, recordPosition))
            ++r;
        else
            out[rowsByPosition[r++]] = valueOf(*records[k++]);
    }
}

const CDifference* DifferenceOf(const CDifference& difference)
{
    return &difference;
}

const CComparisonDisplayInfo* DisplayOf(const PositionCompareInfo& record)
{
    return &record.display;
}

} // namespace

void HtmlVarianceTableReport::WriteMainTableRows(std::ostream& out)
{
    const DisplaySettingsProvider& settings = fSettings ? *fSettings : DefaultSettings();
    // The cells are highlighted as the table on screen highlights them.
    const HighlighterSettings& highlighter = fContext.highlighterSettings;
    const std::vector<std::int32_t> columns = SequencesInScope();
    const std::vector<std::int32_t> rows = PositionsInScope();
    const CDifferenceCollection& collection = fAdapter.GetCollection();
    // The collection's own ordering is used for sorting the rows and for matching, so that both
    // agree with the order its records are kept in.
    const PositionOrder order{*collection.GetPositionOrdering()};
    std::vector<CPosition> positions;
    positions.reserve(rows.size());
    for (std::int32_t row : rows)
        positions.push_back(fAdapter.GetPosition(row));
    // The indexes are sorted instead of the positions, because the rows must still be written in
    // table order.
    std::vector<std::size_t> rowsByPosition(rows.size());
    for (std::size_t i = 0; i < rowsByPosition.size(); ++i)
        rowsByPosition[i] = i;
    std::sort(rowsByPosition.begin(), rowsByPosition.end(),
              [&](std::size_t a, std::size_t b) { return order(positions[a], positions[b]); });
    std::vector<ColumnCells> cells(columns.size());
    for (std::size_t c = 0; c < columns.size(); ++c) {
        CPersistentAlignment* item = fAdapter.GetSequence(columns[c]);
        cells[c].ranges = collection.FindSequenceRanges(item);
        MatchRecords(positions, rowsByPosition, collection.GetDifferences(item), order, cells[c].differences, &DifferenceOf);
        // An item may have no display records at all; the vector is filled with nulls anyway,
        // since the cell loop reads it at every row.
        if (const auto* records = collection.FindDisplayRecords(item))
            MatchRecords(positions, rowsByPosition, *records, order, cells[c].display, &DisplayOf);
        else
            cells[c].display.assign(rows.size(), nullptr);
    }

    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::int32_t row = rows[r];
        out << fXml.RowTag(false) << fXml.Cell(fAdapter.GetPositionText(row), HeadingStyle, false, 1, 0, "")
            << fXml.Cell(fAdapter.GetReferenceBaseText(row), HeadingStyle, true, 1, 0, "");
        for (const ColumnCells& column : cells) {
            // The row index r, not the table row number, selects from the positions and the column
            // vectors; the two differ once only selected rows are in scope.
            const bool inRange = column.ranges && RangeListContains(*column.ranges, positions[r]);
            if (!inRange) {
                out << fXml.Cell("X", "color:#AAAAAA;", true, 1, 0, "");
                continue;
            }
            // The difference may be null here: the item covers this position but has no difference
            // recorded at it.
            std::string text = BaseCodeText(fAdapter.BaseCodeFor(column.differences[r], row, inRange));
            const CComparisonDisplayInfo* display = column.display[r];
            std::string style;
            // Without a display record the cell keeps an empty style, and the highlighter is not
            // consulted for it.
            if (display) {
                const ComparisonCellStyle cell = GetCellStyle(*display, settings, &highlighter);
                if (!text.empty()) {
                    if (cell.styleA & kLowerCase)
                        for (char& c : text)
                            c = char(std::tolower(static_cast<unsigned char>(c)));
                    style = "color:" + HtmlColorText(cell.text) + ";background-color:" + HtmlColorText(cell.background) + ";";
                    if (cell.styleA & kUnderline)
                        style += UnderlineStyle;
                    if (cell.styleA & kBold)
                        style += BoldStyle;
                } else {
                    // With no text to draw, only the background matters; text colour, underline
                    // and bold are left out.
                    style = "background-color:" + HtmlColorText(cell.background) + ";";
                }
            }
            // A named "&nbsp;" is not an XML entity; the character reference is the same space.
            out << fXml.Cell(text.empty() ? "&#160;" : text, style, true, 1, 0, "");
        }
        // With selected columns only, the row total counts just those sequences, so it matches the
        // cells shown beside it.
        const std::int32_t count = fMode == 2 ? fAdapter.CountSelectedSequencesDifferingAt(row) : fAdapter.GetPositionDifferenceCount(row);
        out << fXml.NumberCell(count, HeadingStyle, true, 1, 0, "") << fXml.RowTag(true);
    }
}

void HtmlVarianceTableReport::WriteMainTableTotals(std::ostream& out)
{
    const std::vector<std::int32_t> columns = SequencesInScope();
    // Writes one totals row; the last cell adds up the columns in scope only. The label spans the
    // position and reference base columns.
    const auto totalsRow = [&](const char* label, const std::function<std::int32_t(std::int32_t)>& count) {
        std::int32_t sum = 0;
        out << fXml.RowTag(false) << fXml.Cell(label, HeadingStyle, false, 2, 0, "");
        for (std::int32_t column : columns) {
            const std::int32_t value = count(column);
            sum += value;
            out << fXml.NumberCell(value, HeadingStyle, true, 1, 0, "");
        }
        out << fXml.NumberCell(sum, HeadingStyle, true, 1, 0, "") << fXml.RowTag(true);
    };
    // With selected rows, two totals rows follow each other: first the count within the selection,
    // then the count for the whole sequence.
    if (fMode == 1)
        totalsRow("Set Total", [&](std::int32_t column) { return fAdapter.CountSelectedPositionsDifferingIn(column); });
    totalsRow("Total", [&](std::int32_t column) { return fAdapter.GetSequenceDifferenceCount(column); });
}

void HtmlVarianceTableReport::WriteCoverageTable(std::ostream& out)
{
    out << fXml.TableStart(1, "", false, "");
    out << fXml.RowTag(false) << fXml.Cell("Sequence Name", HeadingStyle, false, 1, 0, "")
        << fXml.Cell("Comparison Range Coverage", HeadingStyle, false, 2, 0, "") << fXml.Cell("Differences", HeadingStyle, false, 1, 0, "")
        << fXml.RowTag(true);
    for (std::int32_t column : SequencesInScope()) {
        // Completeness is judged against the whole comparison range here, even with selected rows,
        // so a sequence can have a complete heading above and still be listed as "Incomplete".
        const bool complete = fAdapter.SequenceSpansComparison(column);
        // Only the part of the sequence's ranges inside the base ranges is listed; anything it
        // covers beyond the comparison is dropped.
        std::string coverage =
            FormatRangeListText(RangeList::Intersect(fAdapter.GetCollection().GetBaseRanges(), fAdapter.GetSequenceRanges(column)), 1, false);
        // This depends on the exact wording FormatRangeListText gives an empty list; if that text
        // changes, this test has to change with it.
        if (coverage == "Empty Range")
            coverage = "No coverage";
        out << fXml.RowTag(false) << fXml.Cell(fXml.EncodeText(fAdapter.GetRowName(column)), std::string(HeadingStyle) + LabelColorStyle(column), false, 1, 64, "")
            << fXml.Cell(complete ? "Complete" : "Incomplete", complete ? "" : IncompleteStyle, true, 1, 0, "")
            << fXml.Cell(fXml.EncodeText(coverage), "", false, 1, 0, "")
            << fXml.NumberCell(fAdapter.GetSequenceDifferenceCount(column), "", false, 1, 0, "") << fXml.RowTag(true);
    }
    out << fXml.TableEnd();
}
