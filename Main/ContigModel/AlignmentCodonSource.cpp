// The codon containers' view of a project item, holding the item counted.
#include "Main/ContigModel/AlignmentCodonSource.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ProjectRecords/HXSwizzlerObject.h"

#include <algorithm>
#include <memory>

namespace {

// Looks the item's data up again on every call, so lengths and codes follow the item's current
// state.
class ItemCodons : public CodonSource {
public:
    ItemCodons(CPersistentAlignment& item, AlignmentCodes reading)
        : item_(HXCounted<CPersistentAlignment>::Share(&item)), reading_(reading)
    {
    }
    std::int32_t Length() const override
    {
        CPersistentAlignmentData* data = item_->GetData();
        if (!data)
            return 0;
        // A negative length is raised to 0, because ReadCodes converts the result to an unsigned
        // size.
        return std::max(reading_ == AlignmentCodes::Padded ? data->GetStoredLength(false) : data->GetLength(false), 0);
    }
    std::vector<std::uint8_t> ReadCodes() const override
    {
        std::vector<std::uint8_t> codes(std::size_t(Length()), 0);
        // Missing data also leaves here, since Length() is then 0; past this point data is not
        // null.
        if (codes.empty())
            return codes;
        CPersistentAlignmentData* data = item_->GetData();
        if (reading_ == AlignmentCodes::Padded)
            data->ReadBasesPadded(codes.data(), 0, std::int32_t(codes.size()));
        else if (!data->ReadBases(codes.data(), 0, std::int32_t(codes.size()), false))
            codes.clear();
        return codes;
    }
    // The end index is inclusive: 300 bases give {0, 299}. An empty item gives {0, 0}, the same
    // pair as a single base.
    std::vector<CodonIndexPair> OwnPairs() const override { return {{0, std::max(Length() - 1, 0)}}; }

private:
    HXCounted<CPersistentAlignment> item_;
    AlignmentCodes reading_;
};

} // namespace

CodonSourceRef AlignmentCodonSource(CPersistentAlignment& item, AlignmentCodes reading)
{
    return std::make_shared<const ItemCodons>(item, reading);
}
