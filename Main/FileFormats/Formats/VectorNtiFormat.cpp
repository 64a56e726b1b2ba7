// The Vector NTI reader, its feature keys and the import of its records as fragments.
#include "Main/FileFormats/Formats/VectorNtiFormat.h"

#include "Main/ContigModel/CAlignmentDataList.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/FileFormats/Formats/FeatureRecords.h"
#include "Main/FileFormats/Formats/FormatFactories.h"
#include "Main/FileFormats/Formats/FormatItems.h"
#include "Main/ObjectStore/CException.h"

#include <array>
#include <climits>
#include <cstring>
#include <optional>

// Reads Vector NTI text into records and turns the importable ones into fragments of the project.
// ImportToDataList joins the file's lines into one text, and ParseVectorNtiText cuts it up again
// and gathers each molecule's fields and feature blocks. A feature collects its values line by
// line through FeatureLine, and MakeFeatureImportRecords then gives it a location and qualifiers.
// Excluded records take part only in the " rc" pairing, which has to be settled before the
// fragments are made.
std::string VectorNtiFeatureKeyName(std::uint32_t code)
{
    struct Key {
        std::uint32_t code;
        const char* name;
    };
    // Codes without a key (1, 5, 8, ... 101) and every code above 105 are "Unknown".
    static constexpr Key kKeys[] = {
        {0, "attenuator"}, {2, "C_region"}, {3, "CAAT_signal"}, {4, "CDS"}, {6, "D-loop"}, {7, "D_segment"},
        {9, "enhancer"}, {10, "GC_signal"}, {13, "iDNA"}, {15, "intron"}, {16, "J_segment"}, {19, "LTR"},
        {20, "misc_binding"}, {21, "misc_feature"}, {23, "modified_base"}, {24, "N_region"},
        {25, "polyA_signal"}, {26, "polyA_site"}, {27, "Primer"}, {28, "primer_bind"}, {30, "promoter"},
        {31, "protein_bind"}, {32, "RBS"}, {33, "rep_origin"}, {34, "repeat_region"}, {35, "repeat_unit"},
        {36, "S_region"}, {39, "stem_loop"}, {40, "STS"}, {41, "TATA_signal"}, {43, "terminator"},
        {44, "transposon"}, {45, "V_region"}, {47, "-10_signal"}, {48, "-35_signal"}, {49, "3'clip"},
        {50, "3'UTR"}, {51, "5'clip"}, {52, "5'UTR"}, {53, "misc_RNA"}, {54, "mRNA"}, {55, "precursor_RNA"},
        {56, "scRNA"}, {57, "snRNA"}, {58, "rRNA"}, {59, "tRNA"}, {60, "gene"}, {61, "exon"},
        {62, "mutation"}, {81, "allele"}, {83, "conflict"}, {84, "mat_peptide"}, {85, "misc_difference"},
        {86, "misc_recomb"}, {87, "misc_signal"}, {88, "misc_structure"}, {89, "old_sequence"},
        {91, "prim_transcript"}, {93, "satellite"}, {94, "sig_peptide"}, {95, "transit_peptide"},
        {96, "variation"}, {98, "source"}, {99, "unsure"}, {100, "V_segment"}, {102, "gap"}, {103, "operon"},
        {104, "oriT"}, {105, "snoRNA"},
    };
    // The codes in the table are unique, so the order of its rows does not affect the result.
    for (const Key& key : kKeys)
        if (key.code == code)
            return key.name;
    return "Unknown";
}

// Empty pieces are dropped, so "/gene=x||/note=y" adds two qualifiers, and an empty text adds
// none.
void VectorNtiFeature::AppendQualifiers(const std::string& text)
{
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = text.find('|', start);
        const std::string piece = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        if (!piece.empty())
            qualifiers.push_back(piece);
        if (bar == std::string::npos)
            break;
        // After a trailing '|' start equals the text's size, where substr still gives an empty
        // piece instead of throwing.
        start = bar + 1;
    }
}

// One feature object is reused for successive blocks, so a field left out here would carry its
// value into the next feature.
void VectorNtiFeature::Reset()
{
    name.clear();
    key.clear();
    location.clear();
    complement = start = end = 0;
    qualifiers.clear();
}

// Start 10 and end 20 give "10..20", or "complement(10..20)" when complement is 1. Equal ends give
// the single position, such as "7".
std::string VectorNtiFeature::BuildLocation() const
{
    std::string text = complement == 1 ? "complement(" : "";
    text += std::to_string(start);
    if (end != start)
        text += ".." + std::to_string(end);
    if (complement == 1)
        text += ")";
    return text;
}

namespace {

// The lines of the text that have a line end; a last line without one is never matched.
std::vector<std::string> SplitLines(const char* text)
{
    std::vector<std::string> lines;
    const char* p = text;
    for (;;) {
        const char* end = p;
        while (*end && *end != '\r' && *end != '\n')
            ++end;
        // A NUL ends the scan and drops the unfinished line before it.
        if (!*end)
            break;
        lines.emplace_back(p, end);
        // "\r\n" counts as one line end. Reading end[1] stays within the text because end[0] is
        // not the NUL.
        p = end + ((end[0] == '\r' && end[1] == '\n') ? 2 : 1);
    }
    return lines;
}

// The tag includes its bar, so "25|abc" read with "25|" gives "abc". A line that holds the tag
// alone counts as no match, so a returned value is never empty.
std::optional<std::string> TextField(const std::string& line, const char* tag)
{
    const std::size_t length = std::strlen(tag);
    if (line.size() <= length || line.compare(0, length, tag) != 0)
        return std::nullopt;
    return line.substr(length);
}

// Everything after the tag must be an optional sign and decimal digits; a blank or a letter
// anywhere makes the field count as absent.
std::optional<std::int32_t> IntegerField(const std::string& line, const char* tag)
{
    const std::optional<std::string> value = TextField(line, tag);
    if (!value)
        return std::nullopt;
    std::size_t i = 0;
    bool negative = false;
    // Index 0 exists because TextField returns no empty value.
    if ((*value)[0] == '+' || (*value)[0] == '-') {
        negative = (*value)[0] == '-';
        i = 1;
    }
    if (i >= value->size())
        return std::nullopt;
    long long number = 0;
    for (; i < value->size(); ++i) {
        const char c = (*value)[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        number = number * 10 + (c - '0');
        // Checking after each digit keeps a long run of digits from overflowing. 2147483648 itself
        // passes here because with a minus sign it is INT32_MIN; without one the range check below
        // refuses it.
        if (number > 2147483648LL)
            return std::nullopt;
    }
    number = negative ? -number : number;
    if (number > INT32_MAX || number < INT32_MIN)
        return std::nullopt;
    return std::int32_t(number);
}

// A numeric field that does not parse matches no other tag either, so the line is ignored and the
// earlier value stays.
void FeatureLine(VectorNtiFeature& feature, const std::string& line)
{
    // A negative code becomes a number above the whole table and so gets the key "Unknown".
    if (auto code = IntegerField(line, "51|"))
        feature.key = VectorNtiFeatureKeyName(*code < 0 ? 0xFFFFFFFFu : std::uint32_t(*code));
    else if (auto name = TextField(line, "52|"))
        feature.name = *name;
    else if (auto strand = IntegerField(line, "53|"))
        feature.complement = *strand != 0;
    else if (auto note = TextField(line, "54|"))
        feature.AppendQualifiers("/note=\"" + *note + "\"");
    else if (auto start = IntegerField(line, "55|"))
        feature.start = *start;
    else if (auto end = IntegerField(line, "56|"))
        feature.end = *end;
    else if (auto location = TextField(line, "285|"))
        feature.location = *location;
    else if (auto qualifiers = TextField(line, "286|"))
        feature.AppendQualifiers(*qualifiers);
}

} // namespace

void ParseVectorNtiText(const char* text, std::vector<VectorNtiSequenceRecord>& records)
{
    const std::vector<std::string> lines = SplitLines(text);
    std::size_t i = 0;
    // Lines before the first "212" are skipped, so a record has been added before records.back()
    // is used below.
    while (i < lines.size() && lines[i] != "212")
        ++i;
    VectorNtiFeature current;
    while (i < lines.size()) {
        const std::string& line = lines[i];
        if (line == "212") {
            records.emplace_back();
            ++i;
            continue;
        }
        // The reference is taken anew for each line, because adding a record may move the vector's
        // elements.
        VectorNtiSequenceRecord& record = records.back();
        if (line == "45") {
            std::size_t close = i + 1;
            while (close < lines.size() && lines[close] != "50")
                ++close;
            for (std::size_t k = i + 1; k < close; ++k)
                FeatureLine(current, lines[k]);
            // If no "50" follows this "45", none follows a later one either, so the values left in
            // current reach no record.
            if (close < lines.size()) {
                record.features.push_back(current);
                current.Reset();
                i = close + 1;
            } else {
                ++i; // no "50" follows: the "45" line is skipped and the lines after it read again
            }
            continue;
        }
        // Bases add up over repeated lines: "209|ACG" then "209|TT" gives "ACGTT". For the other
        // fields the last line that parses wins.
        if (auto name = TextField(line, "25|"))
            record.name = *name;
        else if (auto linear = IntegerField(line, "27|"))
            record.linear = *linear == 0 ? 0 : 1;
        else if (auto exclude = IntegerField(line, "31|"))
            record.excludeFromImport = *exclude != 0;
        else if (auto value = IntegerField(line, "33|"))
            record.value33 = *value;
        else if (auto comment = TextField(line, "34|"))
            record.comment = *comment;
        else if (auto bases = TextField(line, "209|"))
            record.sequence += *bases;
        ++i;
    }
}

std::vector<FeatureImportRecord> MakeFeatureImportRecords(const std::string& itemName,
                                                          const std::vector<VectorNtiFeature>& features)
{
    std::vector<FeatureImportRecord> records;
    for (const VectorNtiFeature& feature : features) {
        FeatureImportRecord record;
        record.itemName = itemName;
        record.key = feature.key;
        // A location given in the file takes precedence over one built from the strand and the
        // ends.
        record.SetLocation(feature.location.empty() ? feature.BuildLocation() : feature.location);
        // The name is used only when there are no qualifiers: a feature named "abc" then gets
        // /label="abc".
        if (feature.qualifiers.empty())
            AddQualifierText(record, "/label=\"" + feature.name + "\"");
        for (const std::string& text : feature.qualifiers)
            AddQualifierText(record, text);
        records.push_back(std::move(record));
    }
    return records;
}

namespace {

class CVectorNTIFileFormat final : public CTableFileFormat {
public:
    using CTableFileFormat::CTableFileFormat;

    void ImportToDataList(StdFile& input, CAlignmentDataList& items) override
    {
        const std::string fileName = input.GetFileName();
        std::string text;
        while (const char* line = input.ReadLine()) {
            text += line; // ReadLine's text ends at a NUL byte, as the reader wants
            // SplitLines drops a line without an end, so this keeps the file's last line.
            text += '\r';
        }
        std::vector<VectorNtiSequenceRecord> records;
        ParseVectorNtiText(text.c_str(), records);
        if (records.empty()) {
            ShowUserNotice("");
            ShowUserNotice("The file \"" + fileName + "\" does not contain any usable sequence data.");
            return;
        }
        // An excluded record named "abc rc" directly after a record "abc" marks that first one for
        // reverse complementing.
        for (std::size_t i = 1; i < records.size(); ++i)
            if (records[i].excludeFromImport && records[i].name == records[i - 1].name + " rc")
                records[i - 1].reverseComplementMark = true;
        for (VectorNtiSequenceRecord& record : records) {
            if (record.excludeFromImport || record.sequence.empty())
                continue;
            ItemData item = NewFragmentData(database);
            StoreBases(item.Get(), record.sequence.data(), std::int32_t(record.sequence.size()));
            SetItemName(*item, record.name);
            if (!record.comment.empty())
                SetItemNotes(*item, record.comment);
            item->SetTopology(record.linear == 0 ? "circular" : "linear");
            if (!record.features.empty()) {
                const FeatureImportResult result =
                    AddFeaturesFromRecords(*item, MakeFeatureImportRecords(record.name, record.features));
                LogFeatureImportProblems(fileName, record.name, ProblemsOf(result), false, false);
            }
            // This comes last, when the item already has its bases and features.
            if (record.reverseComplementMark)
                item->ReverseComplementAll(CurrentAmbiguityMgr());
            items.Append(item.Get());
        }
    }
};

} // namespace

// The inherited constructor passes answers on to CTableFileFormat.
RW_FORMAT_FACTORY(VectorNTIFileFormat) { return std::make_unique<CVectorNTIFileFormat>(answers); }
