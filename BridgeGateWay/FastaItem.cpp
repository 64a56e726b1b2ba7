// Writing FASTA records.
#include "BridgeGateWay/FastaItem.h"

const std::string StrictNameFastaItem::FastaIllegalNameCharacters = std::string(" \t\n\r()[],?/\\<>*|:;\"'");

std::ostream& FastaItem::write(std::ostream& stream, const std::string& shownName) const
{
    stream << '>' << shownName << eol;
    std::string line;
    // One character is written per base, so this single reservation holds the whole line.
    line.reserve(bases.size());
    for (unsigned char base : bases)
        line += mapping[base & 15];
    stream << line << eol;
    return stream;
}

std::string StrictNameFastaItem::fastaSafeName(const std::string& name)
{
    // Works on a copy, one pass per illegal character. "chr1 (alt)" becomes "chr1__alt_":
    // neighbouring illegal characters each get their own underscore.
    std::string safe = name;
    for (char illegal : FastaIllegalNameCharacters)
        for (char& c : safe)
            if (c == illegal)
                c = '_';
    return safe;
}
