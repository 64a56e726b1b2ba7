// Grouping sequences by assemble-by-name handle.
#include "Model/ABNHandleGroups.h"

#include "Model/Contig.h"
#include "Model/Fragment.h"

namespace HXModel {

// Sorts sequences into a map from handle to members once, during construction; the query methods
// afterwards only read that map. A sequence passes through handleOf, which picks its handle, and
// then accepts, which decides whether it is grouped at all. The sequences are held as plain
// pointers, so they must outlive any use made of the members.
struct ABNHandleGroups::Implementation {
    explicit Implementation(ABNHandleExtractor const& extractor) : extractor(extractor) {}

    ABNHandleExtractor extractor;
    std::map<ABNHandle, std::vector<Sequence*>, ABNHandleLess> groups;
};

ABNHandleGroups::ABNHandleGroups(ABNHandleExtractor const& extractor, std::vector<Sequence*> const& sequences)
    : m_implementation(std::make_unique<Implementation>(extractor))
{
    for (Sequence* sequence : sequences) {
        if (sequence == nullptr)
            continue;
        // handleOf and accepts read the extractor, so the implementation has to exist before this
        // loop runs. The first handle of a group stays as its key: "ab" followed by "AB" is listed
        // under "ab".
        ABNHandle const handle = handleOf(sequence);
        if (accepts(handle))
            m_implementation->groups[handle].push_back(sequence);
    }
}

ABNHandleGroups::ABNHandleGroups(ABNParams const& parameters, std::vector<Sequence*> const& sequences)
    : ABNHandleGroups(ABNHandleExtractor(parameters), sequences)
{
}

ABNHandleGroups::~ABNHandleGroups() = default;

ABNHandle ABNHandleGroups::handleOf(Sequence const* sequence) const
{
    // A stored handle wins over the name even when its index differs from the extractor's. With
    // stored index 2 and extractor index 0, accepts then turns the contig away and its name is not
    // tried.
    if (Contig const* contig = sequence->asConstContig()) {
        ABNHandle const stored = contig->abnHandle();
        if (!stored.isNull)
            return stored;
    }
    return m_implementation->extractor.handleOf(sequence->name());
}

bool ABNHandleGroups::accepts(ABNHandle const& handle) const
{
    return !handle.isNull && handle.index == m_implementation->extractor.handleIndex();
}

int ABNHandleGroups::handleIndex() const
{
    return m_implementation->extractor.handleIndex();
}

std::uint32_t ABNHandleGroups::groupCount() const
{
    return static_cast<std::uint32_t>(m_implementation->groups.size());
}

std::vector<ABNHandleGroup> ABNHandleGroups::groups() const
{
    std::vector<ABNHandleGroup> result;
    // Map order gives the handle order. The member lists are copied, but the pointers in them
    // refer to the same sequences.
    for (auto const& [handle, members] : m_implementation->groups)
        result.push_back(ABNHandleGroup{handle, members});
    return result;
}

std::vector<ABNHandleGroup> ABNHandleGroups::groupsWithSeveralMembers() const
{
    std::vector<ABNHandleGroup> result;
    for (auto const& [handle, members] : m_implementation->groups)
        if (members.size() >= 2)
            result.push_back(ABNHandleGroup{handle, members});
    return result;
}

std::vector<ABNHandleGroup> ABNHandleGroups::groupsWithNonReferenceMembers() const
{
    std::vector<ABNHandleGroup> result;
    // Contigs are not counted as reference fragments, so one contig beside two of them (2 < 3)
    // keeps the group, while two reference fragments alone (2 < 2) drop it.
    for (auto const& [handle, members] : m_implementation->groups)
        if (referenceFragmentCount(members) < members.size())
            result.push_back(ABNHandleGroup{handle, members});
    return result;
}

std::size_t ABNHandleGroups::referenceFragmentCount(std::vector<Sequence*> const& members)
{
    std::size_t count = 0;
    for (Sequence const* member : members) {
        if (member == nullptr)
            continue;
        Fragment const* fragment = member->asConstFragment();
        if (fragment != nullptr && fragment->isReferenceSequence())
            ++count;
    }
    return count;
}

} // namespace HXModel
