// Groups a list of sequences by their assemble-by-name handles, in handle order; each group keeps
// its members in list order. A contig assembled by name is grouped under its stored handle.
#pragma once

#include "Model/ABNHandle.h"
#include "Model/ABNHandleExtractor.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace HXModel {

class Sequence;

struct ABNHandleGroup {
    ABNHandle handle;
    std::vector<Sequence*> members; // not owned
};

class ABNHandleGroups {
public:
    ABNHandleGroups(ABNHandleExtractor const& extractor, std::vector<Sequence*> const& sequences);
    ABNHandleGroups(ABNParams const& parameters, std::vector<Sequence*> const& sequences);
    ~ABNHandleGroups();
    ABNHandleGroups(ABNHandleGroups const&) = delete;
    ABNHandleGroups& operator=(ABNHandleGroups const&) = delete;

    // A contig's stored handle when it has one, otherwise the handle cut from the name.
    ABNHandle handleOf(Sequence const* sequence) const;
    // Present, with the extractor's handle index.
    bool accepts(ABNHandle const& handle) const;
    int handleIndex() const;

    std::uint32_t groupCount() const;
    std::vector<ABNHandleGroup> groups() const;
    std::vector<ABNHandleGroup> groupsWithSeveralMembers() const;
    std::vector<ABNHandleGroup> groupsWithNonReferenceMembers() const;
    // Members that are reference fragments; null members are skipped.
    static std::size_t referenceFragmentCount(std::vector<Sequence*> const& members);

private:
    struct Implementation;
    std::unique_ptr<Implementation> m_implementation;
};

} // namespace HXModel
