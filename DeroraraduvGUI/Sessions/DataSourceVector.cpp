// A session's data sources, and the sources made from a load packet's items.
#include "DeroraraduvGUI/Sessions/DataSourceVector.h"

#include "DeroraraduvGUI/Packets/DeroraraduvLoadPacket.h"
#include "DeroraraduvGUI/Sessions/DeroraraduvDataSource.h"

void DataSourceVector::add(const SharedDataSource& source)
{
    // The id is set on the shared object itself, so each holder of the pointer sees it.
    source->setId(std::int32_t(nextSourceId));
    ++nextSourceId;
    sources.push_back(source);
}

void DataSourceVector::addWithId(const SharedDataSource& source, std::int64_t id)
{
    source->setId(std::int32_t(id));
    sources.push_back(source);
    // With the counter at 3, id 7 raises it to 8, while id 2 leaves it at 3.
    if (nextSourceId <= id)
        nextSourceId = id + 1;
}

void DataSourceVector::erase(std::size_t position)
{
    // position must be less than size(); unlike at, this is not range-checked. The id counter
    // stays as it is.
    sources.erase(sources.begin() + std::ptrdiff_t(position));
}

bool DataSourceVector::containsName(const std::string& name) const
{
    for (const auto& source : sources) {
        if (source->name() == name)
            return true;
    }
    return false;
}

bool DataSourceVector::containsSameSource(const SharedDataSource& candidate) const
{
    for (const auto& source : sources) {
        // The stored source decides. Group sources keep the base class's answer, false, so a group
        // never counts as already held.
        if (source->sameSourceAs(candidate))
            return true;
    }
    return false;
}

SharedDataSourceVector buildGroupedSessionSources(
    const SharedSessionLocations& locations, const DeroraraduvLoadPacketReader& packet, const std::string& groupName)
{
    auto result = std::make_shared<DataSourceVector>();
    std::vector<IndividualSequenceInGroup> members;
    // The decoded items are moved into the members: one copy of the bases, not two.
    for (auto& item : packet.selectedItems())
        members.push_back({ item.id, std::move(item.name), std::move(item.bases) });
    // Returning here keeps a group file without members from being written.
    if (members.empty())
        return result;
    result->add(DeroraraduvGroupDataSource::create(locations, members, groupName));
    return result;
}

SharedDataSourceVector buildIndividualSessionSources(
    const SharedSessionLocations& locations, const DeroraraduvLoadPacketReader& packet, const DataSourceVector& current)
{
    auto result = std::make_shared<DataSourceVector>();
    for (const auto& item : packet.selectedItems()) {
        auto source = DeroraraduvDataSource::create(locations, item.bases, item.name, item.id);
        // Sources compare by item id alone, so an item with a changed name or changed bases still
        // counts as held. Ids in result start from 0, apart from those in current.
        if (!current.containsSameSource(source))
            result->add(source);
    }
    return result;
}
