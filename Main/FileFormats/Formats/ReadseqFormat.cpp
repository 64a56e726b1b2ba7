// The readseq family (rows 21 to 34 of the registry): one reader for every classic text format the
// engine guesses, and one writer per class in the class's own format.
//
// Features read from GenBank files go onto the items; GenBank output writes an item's features
// on the letters as exported (range, gaps left out, strand turned).
#include "Main/ContigModel/CAlignmentDataList.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Features/CFeatureList.h"
#include "Main/FileFormats/Formats/FeatureRecords.h"
#include "Main/FileFormats/Formats/FileFormatSettings.h"
#include "Main/FileFormats/Formats/FormatItems.h"
#include "Main/FileFormats/Formats/FormatFactories.h"
#include "Main/FileFormats/Formats/ImportDriver.h"
#include "Main/FileFormats/Formats/LegacyMacFormats.h"
#include "Main/FileFormats/Formats/ReadseqEngine.h"
#include "Main/ObjectStore/CException.h"
#include "Platform/DateTimeUtils.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <tuple>

namespace {

// Repeated white space collapsed to one blank, trailing white space cut, at most 255 characters.
std::string NameFromTitle(const std::string& title)
{
    std::string name;
    for (char c : title) {
        const bool space = std::isspace(static_cast<unsigned char>(c)) != 0;
        if (space && (name.empty() || name.back() == ' '))
            continue;
        name.push_back(space ? ' ' : c);
    }
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    if (name.size() > 255)
        name.resize(255);
    return name;
}

class CReadseqFileFormat final : public CTableFileFormat {
public:
    using CTableFileFormat::CTableFileFormat;

    std::uint32_t RecognizeContents(StdFile& input) override
    {
        char head[24] = {};
        input.Seek(0);
        (void)input.Read(head, 23);
        input.Seek(0);
        if (std::strncmp(head, "obj|SequencingProject", 21) == 0 || head[0] == '@')
            return 0;
        if (GetFileType() != FourCC("RDSQ"))
            return FourCC("!FMT");
        const int number = GuessReadseqFormatAndRewind(input);
        if (number == Readseq::kStrider)
            return FourCC("STRD");
        if ((number == Readseq::kNone || number == Readseq::kNBRF || number == Readseq::kPearson) &&
            !GetImportExportState().noGenentechGuess) {
            bool found = false;
            if (RecognizeGenentech(input, found) == 0 && found)
                return FourCC("GTCH");
        }
        return ExportFormatCodeToType(number);
    }

    void ImportToDataList(StdFile& input, CAlignmentDataList& items) override
    {
        ThrowIfImportCancelled();
        int skip = 0;
        const int number = GuessReadseqFormat(input, skip);
        std::vector<ReadseqSequence> sequences;
        if (const int error = ReadseqReadAllSequences(input, skip, number, sequences); error != 0)
            ThrowFormatError(static_cast<std::int16_t>(error), input.GetPath(), 0,
                             "The file is in no sequence format Readweaver reads");
        ThrowIfImportCancelled();
        std::unique_ptr<CAmbiguityMgr> gcgCodes;
        if (number == Readseq::kGCG)
            gcgCodes = std::make_unique<CAmbiguityMgr>(database, 1006);
        CAmbiguityMgr& codes = gcgCodes ? *gcgCodes : CurrentAmbiguityMgr();
        const bool nameAfterFile = FileFormatSettings::Instance().GetNameItemsAfterFile() && sequences.size() == 1;
        for (ReadseqSequence& sequence : sequences) {
            ItemData item = NewFragmentData(database);
            std::vector<std::uint8_t> bases(sequence.letters.begin(), sequence.letters.end());
            (void)codes.EncodeLetters(bases.data(), std::int32_t(bases.size()));
            item->SetLength(std::int32_t(bases.size()), false);
            if (!bases.empty() && !item->WriteBases(bases.data(), 0, std::int32_t(bases.size()), false))
                throw CException(FormatCodes::kOutOfMemory);
            std::string title = sequence.title;
            if (number == Readseq::kPearson) {
                std::size_t split = std::string::npos, skipCount = 1;
                for (std::size_t i = 0; i < title.size(); ++i) {
                    if (std::isspace(static_cast<unsigned char>(title[i]))) {
                        split = i;
                        break;
                    }
                    if (title[i] == ',' && i + 1 < title.size() && std::isspace(static_cast<unsigned char>(title[i + 1]))) {
                        split = i;
                        skipCount = 2;
                        break;
                    }
                }
                if (split != std::string::npos) {
                    SetItemNotes(*item, title.substr(split + skipCount));
                    title.resize(split);
                }
            }
            SetItemName(*item, nameAfterFile ? StripSequenceFileExtension(input.GetFileName()) : NameFromTitle(title));
            item->SetTopology(sequence.circular ? "circular" : "linear");
            EnsureOriginalData(*item, CurrentAmbiguityMgr());
            if (number == Readseq::kGenBank && !sequence.features.empty())
                LogFeatureImportProblems(input.GetFileName(), item->GetNameString(),
                                         ProblemsOf(AddFeaturesFromRecords(*item, sequence.features)), false, false);
            items.Append(item.Get());
        }
    }

    void WriteItem(StdFile& output, CPersistentAlignmentData& item) override
    {
        const int number = FileTypeToExportFormatCode(GetFileType());
        const char* letters = GetItemExportBases(item);
        std::string date;
        if (const std::uint32_t modified = item.GetDBRecord()->GetModificationDate(); modified != 0) {
            const std::time_t when = Platform::UnixTimeFromMacLocalSeconds(modified);
            std::tm local{};
            localtime_r(&when, &local);
            char text[64];
            std::strftime(text, sizeof text, "%b %d, %Y  %H:%M", &local);
            date = text;
        }
        std::string topology = item.GetTopology();
        for (char& c : topology)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        const bool circular = topology == "circular";
        std::vector<FeatureImportRecord> features;
        if (number == Readseq::kGenBank)
            features = ExportedFeatures(item);
        (void)WriteSequenceAsText(output, letters, std::int32_t(std::strlen(letters)), number,
                                  item.GetNameString().substr(0, 255), item.GetNotes(), "", date, features, circular);
    }

private:
    // One exported feature before it becomes a record: where it lies on the exported letters and,
    // for a part of a joined location, which part it is.
    struct ExportedPart {
        std::int32_t start, end;
        bool complement;
        std::string key, name, location;
        AttributePairList qualifiers;
        int partNumber; // 0 when the feature is whole
    };

    // The part number of a feature made from one range of a joined location: its name is the key
    // followed by " [nn]" and its stored location is the join it came from.
    static int PartNumber(const std::string& name, const std::string& key, const std::string& location)
    {
        if (location.find("join(") == std::string::npos && location.find("order(") == std::string::npos)
            return 0;
        if (name.size() != key.size() + 5 || name.compare(0, key.size(), key) != 0 ||
            name.compare(key.size(), 2, " [") != 0 || name.back() != ']')
            return 0;
        const char tens = name[key.size() + 2], ones = name[key.size() + 3];
        if (!std::isdigit(static_cast<unsigned char>(tens)) || !std::isdigit(static_cast<unsigned char>(ones)))
            return 0;
        return (tens - '0') * 10 + (ones - '0');
    }

    static std::string RangeText(std::int32_t start, std::int32_t end)
    {
        return start == end ? std::to_string(start + 1) : std::to_string(start + 1) + ".." + std::to_string(end + 1);
    }

    // The item's features on the exported letters, in position order. A feature outside the
    // exported range, or only over gaps that are left out, is not written. The parts of one joined
    // location (same key, location text, strand and qualifiers) go back into one record, so a
    // join(...) read from a file is written as a join again instead of one entry per part.
    std::vector<FeatureImportRecord> ExportedFeatures(CPersistentAlignmentData& item)
    {
        std::vector<FeatureImportRecord> records;
        CFeatureList* list = item.GetFeatureList();
        if (!list || list->Size() == 0)
            return records;
        const std::int32_t first = CanExportRange() && rangeActive ? rangeFirst : 0;
        const std::int32_t count = CanExportRange() && rangeActive ? rangeCount : item.GetLength(false);
        std::vector<std::uint8_t> codes(std::size_t(std::max(count, 0)));
        if (count > 0 && !item.ReadBases(codes.data(), first, count, false))
            return records;
        // Exported index of every display base of the range; -1 for a gap left out.
        std::vector<std::int32_t> exported(codes.size(), -1);
        std::int32_t written = 0;
        for (std::size_t i = 0; i < codes.size(); ++i)
            if (!removeGaps || (codes[i] & 0x3F) != 16)
                exported[i] = written++;
        const bool turned = !IgnoresExportOptions() && !FileFormatSettings::Instance().GetKeepShownOrientation() &&
                            !item.IsContig() && item.IsComplemented() != !originalOrientation;
        std::vector<ExportedPart> parts;
        for (const HXCounted<CFeature>& feature : list->GetAllFeatures()) {
            std::int32_t from = std::max(feature->GetStart(false) - first, 0);
            std::int32_t to = std::min(feature->GetEnd(false) - first, count - 1);
            while (from <= to && exported[std::size_t(from)] < 0)
                ++from;
            while (to >= from && exported[std::size_t(to)] < 0)
                --to;
            if (from > to)
                continue;
            ExportedPart part{exported[std::size_t(from)], exported[std::size_t(to)], feature->IsComplement(), {}, {}, {}, {}, 0};
            if (turned) {
                std::tie(part.start, part.end) = std::pair(written - 1 - part.end, written - 1 - part.start);
                part.complement = !part.complement;
            }
            const std::string key = feature->GetKeyName();
            part.key = key.empty() || key == "Readweaver" ? "misc_feature" : key;
            part.name = feature->GetName();
            part.location = feature->GetLocationText();
            feature->GetQualifiers(part.qualifiers);
            part.partNumber = PartNumber(part.name, key, part.location);
            parts.push_back(std::move(part));
        }

        // Each group is the parts of one joined location, in part order (the order in which the
        // location reads on its own strand); a part number seen twice starts another group.
        std::vector<std::vector<const ExportedPart*>> groups;
        for (const ExportedPart& part : parts) {
            std::vector<const ExportedPart*>* home = nullptr;
            if (part.partNumber > 0) {
                for (auto& group : groups) {
                    const ExportedPart& other = *group.front();
                    if (other.partNumber == 0 || other.key != part.key || other.location != part.location ||
                        other.complement != part.complement || other.qualifiers != part.qualifiers)
                        continue;
                    if (std::none_of(group.begin(), group.end(),
                                     [&](const ExportedPart* member) { return member->partNumber == part.partNumber; })) {
                        home = &group;
                        break;
                    }
                }
            }
            if (home)
                home->push_back(&part);
            else
                groups.push_back({&part});
        }

        std::vector<std::pair<std::int32_t, FeatureImportRecord>> placed;
        for (auto& group : groups) {
            std::stable_sort(group.begin(), group.end(),
                             [](const ExportedPart* a, const ExportedPart* b) { return a->partNumber < b->partNumber; });
            const ExportedPart& lead = *group.front();
            FeatureImportRecord record;
            record.key = lead.key;
            record.complement = lead.complement;
            // A complement(join(...)) lists its ranges in the order of the forward strand, the
            // reverse of the order in which its parts read.
            if (lead.complement)
                std::reverse(group.begin(), group.end());
            std::int32_t lowest = lead.start;
            for (const ExportedPart* member : group) {
                record.ranges.push_back(RangeText(member->start, member->end));
                lowest = std::min(lowest, member->start);
            }
            record.qualifiers = lead.qualifiers;
            if (record.qualifiers.empty())
                record.qualifiers = {{"label", lead.partNumber > 0 ? lead.name.substr(0, lead.name.size() - 5) : lead.name}};
            placed.emplace_back(lowest, std::move(record));
        }
        std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [start, record] : placed)
            records.push_back(std::move(record));
        return records;
    }
};

} // namespace

RW_FORMAT_FACTORY(ReadseqFileFormat) { return std::make_unique<CReadseqFileFormat>(answers); }
