// Helpers of the mtDNA validation tests: a text shaped as the rCRS is, and profile contigs built
// the way the project builds them (a copy of the reference and one read).
#pragma once

#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Variance/MitoValidation.h"

#include <random>
#include <string>

namespace MitoTest {

using Item = HXCounted<CPersistentAlignment>;

// A text shaped as the rCRS is: 16,569 characters, its known first and last 20 bases, the one '-'
// at position 3106 inside "TATCTA-CTTCAA" (positions 3100-3112), random bases elsewhere.
inline const std::string& RcrsShapedText()
{
    static const std::string text = [] {
        std::mt19937 random(3106);
        std::string bases(kRcrsLength, 'A');
        for (char& c : bases)
            c = "ACGT"[random() % 4];
        bases.replace(0, 20, "GATCACAGGTCTATCACCCT");
        bases.replace(kRcrsLength - 20, 20, "TTAAATAAGACATCACGATG");
        bases.replace(3099, 13, "TATCTA-CTTCAA");
        return bases;
    }();
    return text;
}

inline std::string WithoutDash()
{
    std::string letters = RcrsShapedText();
    letters.erase(3105, 1);
    return letters;
}

inline Item Read(const std::string& letters, const std::string& name)
{
    Item item = Item::Adopt(CPersistentAlignment::CreateItemForData(ContigTest::Fragment(nullptr, letters, 0).Get()));
    item->Rename(name, false);
    return item;
}

// A profile contig: a copy of the reference sequence and one read.
struct Profile {
    Item contig = Item::Adopt(new CPersistentAlignment(nullptr, 2, false));
    Item reference;
    Item read;
    Profile(const std::string& name, const std::string& referenceLetters, const std::string& readLetters)
    {
        contig->Rename(name, false);
        reference = Read(referenceLetters, "rCRS");
        contig->AddChild(reference.Get(), 100000, false);
        reference->SetAsReference(true);
        read = Read(readLetters, name + " read");
        contig->AddChild(read.Get(), 100000, false);
        (void)contig->GetChildExtent();
    }
    ~Profile() { contig->ReleaseTree(); }
};

inline std::string Changed(std::string letters, std::size_t position, char base)
{
    letters[position - 1] = base;
    return letters;
}

} // namespace MitoTest
