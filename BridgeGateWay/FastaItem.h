// One FASTA record written from the caller's base codes, for the reference files the tool runners
// hand their tools: ">" name, end of line, every base on one line (no wrapping), end of line.
// A base is written as the mapping's character at its low four bits (a gap, code 0, as the
// mapping's first character). The bases are not copied: they must outlive the record's writing.
#pragma once

#include "Model/IUPAC.h"

#include <boost/range/iterator_range.hpp>

#include <ostream>
#include <string>

class FastaItem {
public:
    using Bases = boost::iterator_range<unsigned char const*>;

    FastaItem(const std::string& name, const Bases& bases, const std::string& eol, const IUPAC::CharFromFnc& mapping)
        : name(name), bases(bases), eol(eol), mapping(mapping)
    {
    }
    // Writes through the stream; failures are the stream's, reported as its exception mask says.
    std::ostream& to(std::ostream& stream) const { return write(stream, name); }
    // "\r\n".
    static std::string nativeEol() { return "\r\n"; }

protected:
    std::ostream& write(std::ostream& stream, const std::string& shownName) const;

private:
    std::string name;
    Bases bases;
    std::string eol;
    IUPAC::CharFromFnc mapping;

    friend class StrictNameFastaItem;
};

// A record whose name is safe for tools that read only plain words as names.
class StrictNameFastaItem : public FastaItem {
public:
    using FastaItem::FastaItem;
    // Space, tab, line feed, carriage return ( ) [ ] , ? / \ < > * | : ; " '
    static const std::string FastaIllegalNameCharacters;
    // Every character of FastaIllegalNameCharacters replaced by "_"; same length.
    static std::string fastaSafeName(const std::string& name);
    std::ostream& to(std::ostream& stream) const { return write(stream, fastaSafeName(name)); }
};
