// Small contigs for the companion's tests: reads in the sequenced strand, the first at offset 0
// and each next one `step` columns further right (the caller owns the contig); and the letters of
// a sequence's bases, gaps as "-".
#pragma once

#include "Model/Contig.h"
#include "Model/Fragment.h"

#include <string>
#include <vector>

inline HXModel::Contig* makeTestContig(const std::string& name, const std::vector<std::string>& reads, int step = 1)
{
    auto* contig = new HXModel::Contig();
    contig->setName(name, true);
    int offset = 0;
    for (const std::string& read : reads) {
        contig->push_back(*new HXModel::Fragment(read, true, offset, false), offset);
        offset += step;
    }
    return contig;
}

inline std::string lettersOf(const HXModel::Sequence& sequence)
{
    std::string letters;
    for (const HXModel::Base& base : sequence.bases())
        letters += "-ACMGRSVTWYHKDBN"[base.code().value()];
    return letters;
}
