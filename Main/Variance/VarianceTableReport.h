// The variance table as a report XML document: the comparison header, one row per variance
// position and one column per compared sequence with each cell coloured as the table draws it,
// the totals per sequence and each sequence's coverage of the comparison range. The single form
// (one sequence, no document start or end) is what the variance detail report embeds.
//
// Cell colours follow GetCellStyle under a DisplaySettingsProvider (the default one has every
// display switch off) and the highlighter settings the report is given, which the table on screen
// shares.
#pragma once

#include "Main/Variance/PopulationReport.h"

#include <array>
#include <functional>

class HighlighterSettings;

struct RGBColor16 {
    std::uint16_t red = 0;
    std::uint16_t green = 0;
    std::uint16_t blue = 0;
    bool operator==(const RGBColor16&) const = default;
};

// "#rrggbb" from 16-bit channels, each divided by 256.
std::string HtmlColorText(const RGBColor16& color);
// The eight display colours by index (8 is black again).
RGBColor16 ColorForIndex(std::int32_t index);

struct ComparisonCellStyle {
    RGBColor16 background{65535, 65535, 65535};
    RGBColor16 text{0, 0, 0};
    std::uint8_t styleA = 0; // type-style flags: bit 0 bold, bit 2 underline, bit 6 lower case
    std::uint8_t styleB = 0;
    std::uint8_t marked = 0;
};

// The display switches of the variance table; this one has every switch off, the table on screen
// reads them from the preferences at each call.
class DisplaySettingsProvider {
public:
    virtual ~DisplaySettingsProvider() = default;
    virtual std::int32_t GetFlaggedBaseMode() const { return 1; }
    virtual bool ShadeByConfidence() const { return false; }
    virtual bool ColorBackgrounds() const { return false; }
    virtual bool ColorAmbiguities() const { return false; }
    virtual bool ShowFeatureStyles() const { return false; }
    // The background a base's confidence is shaded with, and whether that is the low class's.
    virtual RGBColor16 ConfidenceColor(std::uint8_t confidence, bool* low) const
    {
        (void)confidence;
        *low = false;
        return {65535, 65535, 65535};
    }
};

// Without highlighter settings no cell is highlighted.
ComparisonCellStyle GetCellStyle(const CComparisonDisplayInfo& display, const DisplaySettingsProvider& settings,
                                 const HighlighterSettings* highlighter = nullptr);

class HtmlVarianceTableReport final : public HtmlVarianceReportBase {
public:
    using TextWidth = std::function<std::int32_t(const std::string&)>;

    // The whole table: mode 0 every cell, 1 the selected positions, 2 the selected sequences.
    HtmlVarianceTableReport(const CVarianceAdapter& adapter, std::int32_t mode, std::uint32_t comparisonKind, ReportXmlSink& xml,
                            ReportContext context = {});
    // One sequence, as a fragment of another document.
    static HtmlVarianceTableReport Single(const CVarianceAdapter& adapter, std::int32_t column, std::uint32_t comparisonKind, ReportXmlSink& xml,
                                          ReportContext context = {});

    void WriteReport(std::ostream& out) override;
    void WriteMainTable(std::ostream& out);
    void WriteMainTableHeading(std::ostream& out);
    void WriteMainTableRows(std::ostream& out);
    void WriteMainTableTotals(std::ostream& out);
    void WriteCoverageTable(std::ostream& out);

    // Text measurement of the names in the heading; 7 pixels a character unless set.
    void SetTextWidth(TextWidth width) { fTextWidth = std::move(width); }
    void SetDisplaySettings(const DisplaySettingsProvider* settings) { fSettings = settings; }

private:
    std::vector<std::int32_t> SequencesInScope() const;
    std::vector<std::int32_t> PositionsInScope() const;
    std::string LabelColorStyle(std::int32_t column) const;
    std::string HeadingName(std::int32_t column) const;

    std::int32_t fMode;
    bool fSingle = false;
    std::int32_t fColumn = 0;
    TextWidth fTextWidth;
    const DisplaySettingsProvider* fSettings = nullptr;
};
