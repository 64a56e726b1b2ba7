// Building a row's schematic from the channels' result files.
#include "DeroraraduvGUI/ResultViews/Schematic.h"

#include "DeroraraduvGUI/Searches/ChannelCollection.h"
#include "DeroraraduvGUI/Searches/SchematicXmlHandlers.h"
#include "DeroraraduvGUI/Searches/SearchChannels.h"

#include <boost/make_shared.hpp>

#include <algorithm>

// The range is tested before it is moved from. The empty range is converted to the base pointer
// explicitly because both branches of the conditional need a common type.
AnalysisHitRangeWrapper::AnalysisHitRangeWrapper(boost::shared_ptr<AnalysisHitRange> range)
    : wrapped(range ? std::move(range) : boost::shared_ptr<AnalysisHitRange>(new EmptyHitRange))
{
}

bool PrimerPairRangeNumberOrder::operator()(const SharedHitRangeWrapper& left, const SharedHitRangeWrapper& right) const
{
    if (!left || !right)
        return false;
    const auto* leftPair = dynamic_cast<const PrimerPairRange*>(&left->range());
    const auto* rightPair = dynamic_cast<const PrimerPairRange*>(&right->range());
    if (!leftPair || !rightPair)
        return false;
    return leftPair->number() < rightPair->number();
}

namespace {

// A template, because hits and primer pairs arrive as vectors of different pointer types. The
// order found is kept, and each wrapper shares its range instead of copying it.
template <class Range>
void wrapInto(std::vector<SharedHitRangeWrapper>& ranges, const std::vector<boost::shared_ptr<Range>>& found)
{
    for (const auto& range : found)
        ranges.push_back(boost::make_shared<AnalysisHitRangeWrapper>(range));
}

} // namespace

SharedSchematic makeRowSchematic(const SharedDataSource& source, const ChannelCollection& channels, unsigned row)
{
    auto schematic = std::make_shared<Schematic>(source);
    for (const auto& channel : channels.channels()) {
        // The kind is decided by the channel's dynamic type, so a class derived from one of these
        // counts as that kind too. Other channels add no row.
        const bool blast = dynamic_cast<const BlastChannel*>(channel.get()) || dynamic_cast<const LocalBlastChannel*>(channel.get());
        const bool primerBlast = dynamic_cast<const PrimerBlastChannel*>(channel.get()) != nullptr;
        // The row number is checked against this channel's own count before isRowDone is asked
        // about it, so a channel with fewer rows is passed over.
        if ((!blast && !primerBlast) || row >= channel->rowCount() || !channel->isRowDone(row))
            continue;
        SchematicChannelRow schematicRow { channel->displayName(), channel->itemColor(), {} };
        const std::string xml = channel->resultXmlText(row);
        if (blast) {
            auto hits = blastHitsOfXml(xml);
            // An individual row searches one query; a hit of any other query is not about this row.
            hits.erase(std::remove_if(hits.begin(), hits.end(), [](const auto& hit) { return hit->queryNumber() != 1; }), hits.end());
            wrapInto(schematicRow.ranges, hits);
        } else {
            wrapInto(schematicRow.ranges, primerPairsOfXml(xml));
            // Pairs with equal numbers keep their order from the file, since the sort is stable.
            // Numbers 2, 1, 2 become 1 and then the two 2s as they came.
            std::stable_sort(schematicRow.ranges.begin(), schematicRow.ranges.end(), PrimerPairRangeNumberOrder());
        }
        // Added even when no range was found, so a finished search without hits still has its row
        // in the drawing.
        schematic->addRow(std::move(schematicRow));
    }
    return schematic;
}
