// Snippets of ContigExpress project text for the tests, each in the layout the assembler writes:
// "obj|..." and "end|..." lines with the fields the reader looks at and filler in the others.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace CepText {

// The count comes first: {5, 10} gives "|2|5|10" and an empty list gives "|0".
inline std::string Numbers(const std::vector<unsigned>& values)
{
    std::string text = "|" + std::to_string(values.size());
    for (unsigned value : values)
        text += "|" + std::to_string(value);
    return text;
}

inline std::string IntegerBlock(const std::vector<unsigned>& values)
{
    return "obj|Integer*" + Numbers(values) + "\nend\n";
}

// A balanced record that fills a place whose content the tests do not check. The places of child
// records matter, so a filler cannot simply be left out.
inline std::string Any(const std::string& kind = "Other") { return "obj|" + kind + "|f\nend|f\n"; }

inline std::string Repeat(const std::string& text, int count)
{
    std::string all;
    for (int i = 0; i < count; ++i)
        all += text;
    return all;
}

// The note takes the ninth field of the DBObj line, the same place as a fragment's comment. The
// key and the location stand on that record's end line.
inline std::string Feature(unsigned key, const std::string& location, const std::string& note,
                           const std::vector<std::string>& qualifiers)
{
    std::string text = "obj|Feature\nobj|DBObj|1|2|3|4|5|6|7|8|" + note + "|z\nend|" + std::to_string(key) +
                       "|1|2|3|4|5|6|7|8|9|10|" + location + "\nobj|String*|" + std::to_string(qualifiers.size());
    for (const std::string& qualifier : qualifiers)
        text += "|" + qualifier;
    return text + "\nend\n" + Any() + "end\n";
}

// last is the index of the last deleted base, not one past it. The bases are not checked against
// first and last, so a caller has to keep the two in step.
inline std::string Delete(const std::string& bases, unsigned first, unsigned last,
                          const std::vector<std::vector<unsigned>>& channels = {{1}, {1}, {1}, {1}},
                          const std::vector<unsigned>& positions = {0}, const std::vector<unsigned>& confidences = {})
{
    std::string text = "obj|FragmentOperation|0|" + bases + "|x|" + std::to_string(first) + "|" + std::to_string(last) +
                       "\n" + Any();
    for (const auto& channel : channels)
        text += IntegerBlock(channel);
    return text + IntegerBlock(positions) + Any() + IntegerBlock(confidences) + "end\n";
}

// An operation has eight child records with the confidences as the eighth. Seven fillers therefore
// precede them here, just as Delete writes seven records before its own, and Edit uses eight
// fillers.
inline std::string Insert(unsigned position, bool hasConfidence)
{
    return "obj|FragmentOperation|1|x|y|" + std::to_string(position) + "|0\n" + Repeat(Any(), 7) +
           (hasConfidence ? "obj|Integer*|1|40\nend\n" : "obj|Integer*|0\nend\n") + "end\n";
}

inline std::string Edit(unsigned position, char original)
{
    return "obj|FragmentOperation|2|" + std::string(1, original) + "|x|" + std::to_string(position) + "|0\n" +
           Repeat(Any(), 8) + "end\n";
}

// Writes two sibling records, the trace and the view settings after it. Channels are written as
// given, so unequal lengths can be made on purpose.
inline std::string Chromatogram(const std::vector<unsigned>& positions, const std::vector<std::vector<unsigned>>& channels)
{
    std::string text = "obj|Chromotogram\n" + IntegerBlock(positions) + Any();
    for (const auto& channel : channels)
        text += IntegerBlock(channel);
    return text + "end\nobj|FragViewSettings|1|2|3|4|5|6|7|8|0|1|2|3|4|5\nend\n";
}

inline std::string NoChromatogram() { return Any("Chromotogram") + Any("FragViewSettings"); }

// The features, operations and chromatogram are finished record text from the functions above and
// are pasted in as they are. Names, comments and bases are not escaped either, so a bar in one of
// them starts a new field.
struct Fragment {
    unsigned id = 1;
    std::string name = "frag";
    std::string comment;
    std::string bases;
    std::string topology = "1";
    std::string features;
    std::string operations;
    std::string chromatogram = NoChromatogram();
    std::vector<unsigned> confidences;
    bool lite = false;

    std::string Text() const
    {
        // By nesting, the topology is on the end line of BioObject and the bases are on the end
        // line of FeatureList; the plain "end" after the bases closes Molecule.
        return std::string(lite ? "obj|LiteFragment\n" : "obj|Fragment\n") + "obj|Molecule\nobj|BioObject\nobj|DBObj|" +
               std::to_string(id) + "|" + name + "|a|b|c|d|e|f|" + comment + "|g\nend\n" + Any() + "end|" + topology +
               "|x\nobj|FeatureList\n" + features + "end|" + bases + "|y\nend\n" + Any() + "obj|Operations\n" +
               operations + "end\n" + (lite ? Any() + Any() : chromatogram + Any()) + IntegerBlock(confidences) +
               "end\n";
    }
};

struct Placement {
    unsigned id;
    unsigned offset;
    std::vector<unsigned> gaps;
    bool reversed = false;
};

// Each gap becomes a SymbolOffset record of its own, and the reversed flag is the first field on
// the end line that closes Gaps.
inline std::string Contig(const std::string& name, const std::vector<Placement>& placements)
{
    std::string text = "obj|Contig|" + name + "|more\nobj|String*|1|text of " + name + "\nend\nobj|Placements\n";
    for (const Placement& placement : placements) {
        text += "obj|FragmentPosition|" + std::to_string(placement.id) + "|a|b|c|d|" + std::to_string(placement.offset) +
                "|e\nobj|Gaps\n";
        for (unsigned gap : placement.gaps)
            text += "obj|SymbolOffset|" + std::to_string(gap) + "|0\nend\n";
        text += "end|" + std::string(placement.reversed ? "1" : "0") + "|x\nend\n";
    }
    return text + "end\n" + Any() + "end\n";
}

// The leading line break puts the project header at offset 2, where LooksLikeProject looks for it.
// The last "end" closes the project, so the records passed in have to be balanced themselves.
inline std::string Project(const std::string& records) { return "\r\nobj|SequencingProject|1\n" + records + "end\n"; }

} // namespace CepText
