// Consensus by inclusivity: every base seen in a column, combined into one ambiguity code.
#pragma once

#include "Model/NibbleInterUnion.h"

namespace HXModel {

class ConsensusByInclusivity {
public:
    // One column: the union and intersection of the codes seen. Calltally keeps a window of these
    // for its "byinclusivity" tally and adds codes to them itself.
    struct Item {
        NibbleInterUnion nibbleInterUnion;

        constexpr void accumulate(std::uint8_t code) noexcept { nibbleInterUnion.add(code); }
        constexpr bool operator==(Item const&) const noexcept = default;
    };
    static_assert(sizeof(Item) == 1);
};

} // namespace HXModel
