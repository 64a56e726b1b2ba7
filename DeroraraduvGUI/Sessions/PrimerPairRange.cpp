// Position checks and the HTML description of primer pairs.
#include "DeroraraduvGUI/Sessions/PrimerPairRange.h"

#include <array>

// Only the positions go; the sequences, melting temperatures and pair number stay. Afterwards
// isValid() is false.
void PrimerPairRange::clearPositions()
{
    forward.start.reset();
    forward.end.reset();
    reverse.start.reset();
    reverse.end.reset();
}

bool PrimerPairRange::positionsConsistent() const
{
    const auto fs = forward.start, fe = forward.end, rs = reverse.start, re = reverse.end;
    if (!fs && !fe && !rs && !re)
        return true;
    // Five of the six possible pairs. The sixth, reverse start against reverse end, is left to the
    // virtual reverseOrderValid(), because its direction depends on the class.
    const std::array<std::pair<std::optional<std::int32_t>, std::optional<std::int32_t>>, 5> ordered {
        { { fs, fe }, { fs, rs }, { fs, re }, { fe, rs }, { fe, re } }
    };
    for (const auto& [first, second] : ordered) {
        // A pair with an unset side is skipped, and equal positions fail. Forward 100..119 with
        // reverse 300..281 passes here and in the last check; as a PrimerSearchRange it fails
        // there, since 300 is not below 281.
        if (first && second && !(*first < *second))
            return false;
    }
    return reverseOrderValid();
}

bool PrimerPairRange::isValid() const
{
    // One set position is enough, so a range with only a forward start is valid.
    const bool anySet = forward.start || forward.end || reverse.start || reverse.end;
    return anySet && positionsConsistent();
}

bool PrimerPairRange::reverseOrderValid() const
{
    // With either side unset there is nothing to compare, and the order counts as valid.
    return !(reverse.start && reverse.end && !(*reverse.end < *reverse.start));
}

bool PrimerSearchRange::reverseOrderValid() const
{
    // Read through the public accessors because the base class keeps its primers private.
    const auto rs = reverseStart(), re = reverseEnd();
    return !(rs && re && !(*rs < *re));
}

namespace {

std::string primerCellHtml(const PrimerStats& stats)
{
    // A valid range may still lack positions; those are shown as 0, as in "100..0".
    return "<td>" + std::to_string(stats.start.value_or(0)) + ".." + std::to_string(stats.end.value_or(0)) + " Tm "
        + stats.meltingTemperature + " GC " + stats.gcPercent + " Seq " + stats.sequence + "</td>";
}

} // namespace

std::string PrimerPairRange::htmlDescription() const
{
    if (!isValid())
        return {};
    return "<b>Primer " + std::to_string(pairNumber) + "</b><br/><table><tr>  <td>Forward:</td>" + primerCellHtml(forward)
        + "</tr><tr>  <td>Reverse:</td>" + primerCellHtml(reverse) + "</tr></table>";
}
