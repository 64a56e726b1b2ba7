/*
 * Maps each base of an edited read to its position in the original data by aligning the two as a
 * temporary contig. MapEditedToOriginal wraps both sequences in fragments, JoinForMapping joins
 * them in the project, and the map is then read off column by column. The contig must stay in
 * place while its children are read, and is taken out of the project again on return.
 */
#include "Main/Assembly/EditedBaseMapping.h"

#include "Main/Assembly/AssemblyProject.h"
#include "Main/Assembly/OverlapScoring.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ObjectStore/CException.h"

#include <vector>

namespace {
bool IsGap(std::uint8_t code) { return (code & 0x0F) == 0; }

// The name matters: MapEditedToOriginal later tells the two children of the contig apart by its
// first letter.
HXCounted<CPersistentAlignment> TemporaryFragment(CHXNeoDatabase* database, const std::uint8_t* bases, std::int32_t length,
                                                  const char* name)
{
    auto item = HXCounted<CPersistentAlignment>::Adopt(new CPersistentAlignment(database, 3, false));
    if (length > 0) {
        item->GetData()->SetLength(length, false);
        (void)item->WriteBases(bases, 0, length, false);
    }
    item->Rename(name, false);
    return item;
}
} // namespace

HXCounted<CPersistentAlignment> JoinForMapping(CPersistentAlignment& first, CPersistentAlignment& second)
{
    const std::vector<std::uint8_t> s1 = first.GetData()->GetKeptBases();
    const std::vector<std::uint8_t> s2 = second.GetData()->GetKeptBases();
    WordIndex index;
    std::int32_t code = index.Build(s1.data(), std::int32_t(s1.size()), &first, first.GetData()->IsComplemented());
    // A failure code is thrown before anything is joined, so the project is left as it was.
    if (code != 0)
        throw CException(code);
    std::vector<std::int32_t> histogram;
    std::int32_t diagonal = -1;
    std::int32_t density = 0;
    code = index.FindDiagonal(s2.data(), std::int32_t(s2.size()), diagonal, density, histogram);
    if (code != 0)
        throw CException(code);
    const BandAlignment band =
        AlignOverlapInBand(diagonal, 25, s1.data(), std::int32_t(s1.size()), s2.data(), std::int32_t(s2.size()), 20);
    // At most one start is nonzero, and neither is positive: an offset of 5 gives -5 and 0, an
    // offset of -3 gives 0 and -3.
    const std::int32_t firstStart = band.offset >= 0 ? -band.offset : 0;
    const std::int32_t secondStart = band.offset >= 0 ? 0 : band.offset;
    return HXCounted<CPersistentAlignment>::Adopt(GetAssemblyProjectRoot().JoinContigs(first, firstStart, second, secondStart));
}

// The map needs room for currentLength entries. 0xFFFF marks an entry without an original base,
// and a false return leaves the map unwritten. Entries for gaps that face no original base are not
// written either, so the caller's earlier values remain there.
bool MapEditedToOriginal(const std::uint8_t* current, std::int32_t currentLength, const std::uint8_t* experimental,
                         std::int32_t experimentalLength, std::uint16_t* map, bool forward)
{
    CPersistentAlignment& root = GetAssemblyProjectRoot();
    CHXNeoDatabase* database = root.GetData()->GetDatabase();
    HXCounted<CPersistentAlignment> now = TemporaryFragment(database, current, currentLength, "current");
    HXCounted<CPersistentAlignment> original = TemporaryFragment(database, experimental, experimentalLength, "original");
    // Brings both fragments into the same direction for the join; the final position is turned
    // back below.
    if (!forward)
        original->ReverseComplementData(*CAmbiguityMgr::Instance());
    HXCounted<CPersistentAlignment> contig = JoinForMapping(*now, *original);
    if (!contig)
        return false;
    // Declared after the contig pointer, so it is destroyed first and the contig is still held
    // when it is removed. It covers the early return and exceptions too.
    struct RemoveFromProject {
        CPersistentAlignment& root;
        CPersistentAlignment& contig;
        ~RemoveFromProject() { root.RemoveChild(&contig, false, true); }
    } remove{root, *contig};

    CPersistentAlignment* currentChild = nullptr;
    CPersistentAlignment* experimentalChild = nullptr;
    for (std::int32_t c = 1; c <= contig->CountChildren(); ++c) {
        CPersistentAlignment* child = contig->GetChild(c);
        (child->GetName().rfind('c', 0) == 0 ? currentChild : experimentalChild) = child;
    }
    if (!currentChild || !experimentalChild)
        return false;
    const std::vector<std::uint8_t> stored = currentChild->GetData()->GetKeptBases();
    const std::vector<std::uint8_t> facing = experimentalChild->GetData()->GetKeptBases();
    // The experimental base index of each stored experimental position (gaps do not count).
    std::vector<std::int32_t> baseIndex(facing.size());
    // For A-CG the indexes are 0, 1, 1, 2. A gap carries the next base's index, but facingAt
    // rejects gaps, so it is never used.
    for (std::size_t at = 0, bases = 0; at < facing.size(); ++at) {
        baseIndex[at] = std::int32_t(bases);
        bases += IsGap(facing[at]) ? 0 : 1;
    }
    // The contig is oriented by the join; the experimental data reads in the current bases'
    // direction whenever the current fragment reads forward in it.
    const bool flipped = currentChild->GetData()->IsComplemented();
    // With offsets 3 and 0, column 4 of the current fragment faces position 7 of the experimental
    // one.
    const std::int32_t columnShift = currentChild->GetData()->GetOffset() - experimentalChild->GetData()->GetOffset();
    const std::int32_t storedLength = std::int32_t(stored.size());
    // Reads the stored bases in the order of `current`. They are not complemented back, which is
    // enough because only gaps are tested.
    auto storedAt = [&](std::int32_t j) {
        return flipped ? stored[std::size_t(storedLength - 1 - j)] : stored[std::size_t(j)];
    };
    auto facingAt = [&](std::int32_t j) -> std::int32_t {
        // The experimental position in the column of the current fragment's index j, or -1.
        const std::int32_t column = flipped ? storedLength - 1 - j : j;
        const std::int32_t k = column + columnShift;
        return k >= 0 && k < std::int32_t(facing.size()) && !IsGap(facing[std::size_t(k)]) ? k : -1;
    };
    const std::int32_t experimentalBases = experimentalLength;
    std::int32_t j = 0;
    for (std::int32_t i = 0; i < currentLength; ++i) {
        const bool currentGap = IsGap(current[i]);
        // Columns the join opened in the current fragment hold no current base: pass them.
        while (!currentGap && j < storedLength && IsGap(storedAt(j)))
            ++j;
        if (j >= storedLength) {
            if (!currentGap)
                map[i] = 0xFFFF;
            continue;
        }
        const std::int32_t k = facingAt(j);
        if (currentGap) {
            if (IsGap(storedAt(j))) {
                if (k >= 0)
                    map[i] = 0xFFFF;
                ++j;
            } else {
                // The join kept no gap at this place, so j stays on the base that belongs to the
                // next entry.
                map[i] = 0xFFFF;
            }
            continue;
        }
        if (k < 0) {
            map[i] = 0xFFFF; // an inserted base: the walk goes on past it
        } else {
            std::int32_t position = baseIndex[std::size_t(k)];
            // Counts from the other end: with 10 bases, position 2 becomes 7. This relies on
            // experimentalLength counting bases only, so the experimental data must hold no gaps.
            if (flipped)
                position = experimentalBases - 1 - position;
            // Without `forward` the original was reversed before the join, so the position is
            // mirrored once more to index the data as passed in.
            map[i] = std::uint16_t(forward ? position : experimentalBases - 1 - position);
        }
        ++j;
    }
    return true;
}
