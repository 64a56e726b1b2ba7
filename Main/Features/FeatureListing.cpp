// Feature listing rows and their texts.
#include "Main/Features/FeatureListing.h"

#include "Main/Features/CDisplayStyle.h"

// Copies the features that pass the filter into plain rows and formats rows, counts and titles as
// text. Only BuildFeatureListingRows reads the feature list; the style and copy texts work from
// the values stored in a row, so they show the state at the time the rows were built. Both take
// the marking word from MarkingWord and so agree on it.
std::vector<FeatureListingRow> BuildFeatureListingRows(CFeatureList& list)
{
    std::vector<FeatureListingRow> rows;
    for (const HXCounted<CFeature>& feature : list.GetAllFeatures()) {
        if (!list.PassesFilter(*feature))
            continue;
        FeatureListingRow row;
        row.name = feature->GetName();
        row.key = feature->GetKeyName();
        row.style = feature->GetStyle();
        CFeatureOwner* owner = feature->GetOwner();
        const std::int32_t start = feature->GetStart(false);
        const std::int32_t end = feature->GetEnd(false);
        // Without an owner the zero-based position is shown counting from 1; it is widened first
        // so that adding 1 cannot overflow 32 bits.
        row.from = owner ? owner->GetFeaturePositionText(start) : std::to_string(std::int64_t(start) + 1);
        row.to = owner ? owner->GetFeaturePositionText(end) : std::to_string(std::int64_t(end) + 1);
        AttributePairList qualifiers;
        feature->GetQualifiers(qualifiers);
        row.qualifiers.assign(qualifiers.begin(), qualifiers.end());
        row.complement = feature->IsComplement();
        row.location = feature->GetLocationText();
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string FeatureCountText(std::size_t count)
{
    std::string digits = std::to_string(count);
    // Works from the right, so an inserted comma does not shift the places still to come: 1234567
    // becomes 1234,567 and then 1,234,567. The signed counter lets short numbers start at or below
    // 0, which also keeps a comma from leading the text.
    for (std::ptrdiff_t at = std::ptrdiff_t(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(std::size_t(at), 1, ',');
    return digits + " features";
}

namespace {

const char* MarkingWord(std::uint8_t style)
{
    // The marking is one value within the mask, not separate flags, so a style yields at most one
    // of these words.
    switch (style & FeatureStyle::kMarkingMask) {
    case FeatureStyle::kComplement: return "Complement";
    case FeatureStyle::kTranslation: return "Protein Translation";
    case FeatureStyle::kHybrid: return "RNA";
    default: return nullptr;
    }
}

} // namespace

std::string ListingStyleText(std::uint8_t style)
{
    if (style <= 7)
        return {};
    std::vector<std::string> words;
    if (style & FeatureStyle::kInvertCase)
        words.push_back("Invert Case");
    if (style & FeatureStyle::kUnderline)
        words.push_back("Underline");
    if (const char* marking = MarkingWord(style))
        words.push_back(marking);
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i)
        text += (i ? ", " : "") + words[i];
    return text;
}

std::string FeatureListingCopyText(const std::vector<FeatureListingRow>& rows, const std::vector<std::size_t>& selected)
{
    std::string text;
    for (std::size_t index : selected) {
        // An index past the rows, such as one left from a longer listing, is skipped.
        if (index >= rows.size())
            continue;
        const FeatureListingRow& row = rows[index];
        text += "Name: " + row.name + "\n";
        text += "\tKey: " + row.key + "\n";
        text += "\tFrom: " + row.from + "  To: " + row.to;
        if (row.complement)
            text += "  Strand: Complement";
        text += std::string("  Color: ") + ColorName(row.style & FeatureStyle::kColorMask);
        if (row.style > 7) {
            text += "  Style: ";
            // Each word brings its own leading blank, so the words are separated by blanks here
            // and not by the commas of ListingStyleText.
            if (row.style & FeatureStyle::kInvertCase)
                text += " Invert Case";
            if (row.style & FeatureStyle::kUnderline)
                text += " Underline";
            if (const char* marking = MarkingWord(row.style))
                text += std::string(" ") + marking;
        }
        text += "\n";
        for (const auto& [name, value] : row.qualifiers)
            text += "    /" + name + "=\"" + value + "\"\n";
        text += "\n";
    }
    return text;
}

std::string FeatureListingTitle(const std::string& itemName)
{
    std::string title = "Feature Listing - " + itemName;
    if (title.size() > 255)
        title.resize(255);
    return title;
}
