// Fragments for the consensus and trimming tests, drawn as rows of letters under contig columns.
#pragma once

#include "Model/AmbiguitySet.h"
#include "Model/BaseContainer.h"
#include "Model/Fragment.h"

#include <memory>
#include <string>
#include <vector>

namespace HXModelTest {

// One fragment: the column of its first position, its letters ('-' a gap), per-position
// confidences (255, no confidence, when left out), its strand, and the positions marked edited.
struct Read {
    int offset = 0;
    std::string letters;
    std::vector<int> confidences = {};
    bool sequencedStrand = true;
    bool reference = false;
    std::vector<int> editedPositions = {};
};

// Owns the fragments and hands them out as the pointer list a contig keeps.
class Fragments {
public:
    Fragments() = default;
    explicit Fragments(std::vector<Read> const& reads)
    {
        for (Read const& read : reads)
            add(read);
    }

    HXModel::Fragment& add(Read const& read)
    {
        std::vector<HXModel::Base> bases;
        for (std::size_t i = 0; i < read.letters.size(); ++i) {
            HXModel::Base base = HXModel::AmbiguitySet::getBaseFromDisplayChar(read.letters[i]);
            // Peaks rise along the trace, which a reversed read shows from its end.
            std::size_t const tracePlace = read.sequencedStrand ? i + 1 : read.letters.size() - i;
            base.peakIndex = static_cast<std::uint16_t>(10 * tracePlace);
            if (i < read.confidences.size())
                base.confidence = static_cast<std::uint8_t>(read.confidences[i]);
            bases.push_back(base);
        }
        for (int position : read.editedPositions)
            bases.at(position).setBitsByte(bases.at(position).bitsByte() | HXModel::Base::EditedBit);
        HXModel::BaseContainer container(bases, read.sequencedStrand);
        owned.push_back(std::make_unique<HXModel::Fragment>(container));
        HXModel::Fragment& fragment = *owned.back();
        fragment.setContigOffset(read.offset);
        fragment.setIsReferenceSequence(read.reference);
        list.push_back(&fragment);
        return fragment;
    }

    std::vector<HXModel::Fragment*> const& pointers() const { return list; }
    HXModel::Fragment& operator[](std::size_t index) const { return *list.at(index); }

private:
    std::vector<std::unique_ptr<HXModel::Fragment>> owned;
    std::vector<HXModel::Fragment*> list;
};

// The consensus drawn back as letters, flag marks (' ', '+', 'o') and confidences.
inline std::string lettersOf(std::vector<HXModel::Base> const& bases)
{
    std::string text;
    for (HXModel::Base const& base : bases)
        text += HXModel::AmbiguitySet::getDisplayCharFrom(base);
    return text;
}

inline std::string marksOf(std::vector<HXModel::Base> const& bases)
{
    std::string text;
    for (HXModel::Base const& base : bases)
        text += base.consensusBullet();
    return text;
}

inline std::vector<int> confidencesOf(std::vector<HXModel::Base> const& bases)
{
    std::vector<int> values;
    for (HXModel::Base const& base : bases)
        values.push_back(base.confidence);
    return values;
}

} // namespace HXModelTest
