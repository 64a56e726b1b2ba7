// The consensus rule of a contig or project.
#pragma once

namespace HXModel {

enum ConsensusMethod : int {
    ConsensusByInclusivityMethod = 1,
    ConsensusByPluralityMethod = 2,
    ConsensusByConfidenceMethod = 3,
};

constexpr bool isConsensusMethod(int method) noexcept
{
    return method >= ConsensusByInclusivityMethod && method <= ConsensusByConfidenceMethod;
}

} // namespace HXModel
