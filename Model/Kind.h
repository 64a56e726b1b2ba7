// The kind of a project item (reference contig, reference fragment, contig, fragment) with the
// text shown beside it.
#pragma once

#include <string>

namespace HXModel {

class Kind {
public:
    enum ProjectItemKind : int {
        ReferenceContig = 1,
        ReferenceFragment = 2,
        ContigItem = 3,
        FragmentItem = 4,
        Unspecified = 5,
    };

    Kind() = default;
    Kind(int id, std::string text) : m_id(id), m_text(std::move(text)) {}

    int id() const noexcept { return m_id; }
    std::string const& asString() const noexcept { return m_text; }

    // By id, then by text, case-sensitively.
    bool operator<(Kind const& other) const
    {
        return m_id != other.m_id ? m_id < other.m_id : m_text < other.m_text;
    }
    bool operator==(Kind const&) const = default;

private:
    int m_id = Unspecified;
    std::string m_text;
};

} // namespace HXModel
