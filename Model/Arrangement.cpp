// Row order of fragments in a contig view.
#include "Model/Arrangement.h"

#include "Utilities/Assert.h"

namespace HXModel {

// The new row is the number of rows before insertion, so rows run 0, 1, 2 without holes.
void Arrangement::adopt(Fragment const* fragment)
{
    bool const known = m_rows.count(fragment) != 0;
    HXASSERT(!known, "Fragment pointer already in this arrangement");
    if (!known)
        m_rows.emplace(fragment, static_cast<int>(m_rows.size()));
}

int Arrangement::indexOf(Fragment const* fragment) const
{
    auto const found = m_rows.find(fragment);
    // An unknown fragment gets the index just past the last row.
    return found != m_rows.end() ? found->second : static_cast<int>(m_rows.size());
}

} // namespace HXModel
