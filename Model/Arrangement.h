// The row order of the fragments in a contig view: rows are handed out in adoption order.
#pragma once

#include <map>

namespace HXModel {

class Fragment;

class Arrangement {
public:
    // A fragment adopted twice is reported as "Fragment pointer already in this arrangement" and
    // keeps its row.
    void adopt(Fragment const* fragment);
    // The fragment's row, or the number of fragments when it was never adopted.
    int indexOf(Fragment const* fragment) const;

private:
    std::map<Fragment const*, int> m_rows;
};

} // namespace HXModel
