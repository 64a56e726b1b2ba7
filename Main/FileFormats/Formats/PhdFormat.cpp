// The PHD reader: one read with a base call, quality and trace peak per base, and the chromatogram
// its "CHROMAT_FILE:" line names.
//
// Values are not wrapped: a quality above 255 is stored as 255, and a peak position above 65535
// stops the import with a message naming the file and line (it used to be stored modulo 2^16,
// which moved the base to a wrong place of the trace).
#include "Main/FileFormats/Formats/PhdFormat.h"

#include "Main/ContigModel/CAlignmentDataList.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/FileFormats/Formats/FastaFormat.h"
#include "Main/FileFormats/Formats/FormatFactories.h"
#include "Main/ObjectStore/CException.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

bool gPhdDropXBases = true;

namespace {

class CPhdFileFormat final : public CTableFileFormat {
public:
    using CTableFileFormat::CTableFileFormat;

    // Header lines are scanned until BEGIN_DNA, then base lines until END_DNA or the end of the
    // file. Letters, qualities and positions are gathered in three parallel vectors and cut
    // together at the end, so an index means the same base in each.
    void ImportToDataList(StdFile& input, CAlignmentDataList& items) override
    {
        ItemData item = NewFragmentData(database);
        std::vector<char> letters;
        std::vector<std::uint8_t> qualities;
        std::vector<std::uint16_t> positions;
        std::int32_t left = 0, right = 0;
        bool inDna = false, afterX = false;
        while (const char* line = input.ReadLine()) {
            if (!inDna) {
                if (std::strstr(line, "BEGIN_DNA"))
                    inDna = true;
                if (std::strstr(line, "CHROMAT_FILE:"))
                    FollowChromatogram(item, line, input.GetPath());
                continue;
            }
            if (std::strstr(line, "END_DNA"))
                break;
            char letter = 0;
            long quality = 0;
            long long position = 0;
            // A line counts as a base only when its three fields parse; other lines are skipped.
            // The wide types hold the numbers as written, so the range handling below sees them
            // before they are narrowed.
            if (std::sscanf(line, " %c %ld %lld", &letter, &quality, &position) != 3)
                continue;
            // This comes before the range check, so the position of a dropped base cannot stop the
            // import. An upper-case 'X' is kept as a base.
            if (gPhdDropXBases && letter == 'x') {
                afterX = true;
                continue;
            }
            if (position < 0 || position > 65535)
                ThrowFormatError(FormatCodes::kUnsupported, input.GetPath(), input.GetLineNumber(),
                                 "A trace position is beyond 65535");
            letters.push_back(letter);
            qualities.push_back(static_cast<std::uint8_t>(std::clamp(quality, 0L, 255L)));
            positions.push_back(static_cast<std::uint16_t>(position));
            ++(afterX ? right : left);
        }
        const std::int32_t n = std::int32_t(letters.size());
        std::int32_t first = 0, count = n;
        // Example: 3 bases before the first x and 5 after it give first 3 and count 5; 4 and 4
        // give first 0 and count 4. Later x lines open no third part, and with one side empty the
        // whole read stays.
        if (left >= 1 && right >= 1) {
            if (left < right) {
                first = left;
                count = right;
            } else {
                count = left;
            }
        }
        std::vector<char> kept(letters.begin() + first, letters.begin() + first + count);
        StoreBases(item.Get(), kept.data(), count);
        CAmbiguityMgr& codes = CurrentAmbiguityMgr();
        // An item that already has original data gets its bases overwritten with those just
        // stored.
        if (COriginalData* original = item->GetOriginalData()) {
            std::vector<std::uint8_t> stored = item->GetKeptBases();
            original->WriteBases(stored.data(), std::int32_t(stored.size()));
        } else {
            EnsureOriginalData(*item, codes);
        }
        SetItemConfidences(*item, {qualities.begin() + first, qualities.begin() + first + count}, codes);
        SetItemTracePositions(*item, {positions.begin() + first, positions.begin() + first + count}, codes);
        items.Append(item.Get());
    }

private:
    void FollowChromatogram(ItemData& item, const char* line, const std::string& path)
    {
        // The import below is not handed the line, so the item is what carries the file name to
        // it. The line must be appended first.
        item->AppendNotes(line, std::int32_t(std::strlen(line)));
        (void)ImportAuxiliaryChromatogram(item, path, CurrentAmbiguityMgr());
        if (item->CanRevert()) {
            const std::string notes = item->GetNotes();
            // Drops as many characters as the line has, plus one for a separator; the min keeps
            // substr from throwing when the notes are shorter.
            SetItemNotes(*item, notes.substr(std::min(notes.size(), std::strlen(line) + 1)));
        } else {
            SetItemNotes(*item, "");
        }
    }
};

} // namespace

RW_FORMAT_FACTORY(PhdFileFormat) { return std::make_unique<CPhdFileFormat>(answers); }
