// An independent reader and writer of model archives, built on nothing but Boost.Serialization.
//
// It holds its own copies of the model's archive layout (class by class, member by member, the
// same export keys and default class traits) and none of the model's headers, so that the model
// tests can prove that what our programs write is what Boost itself reads, and the other way round.
//
//   PlainBoostModelArchive dump contig|fragment <file>   reads the archive, prints its contents
//   PlainBoostModelArchive write contig|fragment <file>  writes a sample object, prints its contents
//
// Archives are read with Boost's own header check (any library version up to Boost's own), and
// written with Boost's header whose version token is then set to 9, the version the suite
// exchanges. Exit status 0 on success, 1 with a message on standard error otherwise.
#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/serialization/assume_abstract.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace plain {

// One class per property key, each an object holding the bare value.
template <class Tag, class Value>
struct Property {
    Value value {};
    template <class Archive>
    void serialize(Archive& archive, unsigned)
    {
        archive & value;
    }
};
struct NameTag {};
struct OffsetTag {};
struct ReferenceTag {};

struct Base {
    struct Bits {
        std::uint8_t value = 0;
        template <class Archive>
        void serialize(Archive& archive, unsigned)
        {
            archive & value;
        }
    };
    std::uint16_t peakIndex = 0;
    std::uint8_t confidence = 255;
    Bits bits;
    template <class Archive>
    void serialize(Archive& archive, unsigned)
    {
        archive & peakIndex;
        archive & confidence;
        archive & bits;
    }
};

struct Blocks {
    struct Block {
        int type = 0;
        unsigned long length = 0;
        template <class Archive>
        void serialize(Archive& archive, unsigned)
        {
            archive & type;
            archive & length;
        }
    };
    std::vector<Block> blocks;
    template <class Archive>
    void serialize(Archive& archive, unsigned)
    {
        archive & blocks;
    }
};

struct Bases {
    std::vector<Base> bases;
    Blocks blocks;
    bool sequencedStrand = true;
    template <class Archive>
    void serialize(Archive& archive, unsigned)
    {
        archive & bases;
        archive & blocks;
        archive & sequencedStrand;
    }
};

struct Sequence {
    virtual ~Sequence() = default;
    Property<NameTag, std::string> name;
    Property<OffsetTag, int> offset;
    template <class Archive>
    void serialize(Archive& archive, unsigned)
    {
        archive & name;
        archive & offset;
    }
    virtual void print(std::ostream& out) const = 0;
};

struct Fragment : Sequence {
    Bases bases;
    Property<ReferenceTag, bool> reference;
    template <class Archive>
    void serialize(Archive& archive, unsigned)
    {
        archive & boost::serialization::base_object<Sequence>(*this);
        archive & bases;
        archive & reference;
    }
    void print(std::ostream& out) const override
    {
        out << "fragment " << name.value << "|offset " << offset.value << "|strand " << bases.sequencedStrand
            << "|reference " << reference.value << "\nbases";
        for (Base const& base : bases.bases)
            out << ' ' << base.peakIndex << '/' << int(base.confidence) << '/' << int(base.bits.value);
        out << "\nblocks";
        for (Blocks::Block const& block : bases.blocks.blocks)
            out << ' ' << block.type << ':' << block.length;
        out << '\n';
    }
};

struct Contig : Sequence {
    std::vector<Fragment*> fragments;
    Fragment* referenceFragment = nullptr;
    ~Contig() override
    {
        for (Fragment* fragment : fragments)
            delete fragment;
    }
    template <class Archive>
    void serialize(Archive& archive, unsigned)
    {
        archive & boost::serialization::base_object<Sequence>(*this);
        archive & fragments;
        archive & referenceFragment;
    }
    void print(std::ostream& out) const override
    {
        int referenceIndex = -1;
        for (std::size_t index = 0; index < fragments.size(); ++index)
            if (fragments[index] == referenceFragment)
                referenceIndex = int(index);
        out << "contig " << name.value << "|offset " << offset.value << "|fragments " << fragments.size()
            << "|reference " << referenceIndex << '\n';
        for (Fragment const* fragment : fragments)
            fragment->print(out);
    }
};

} // namespace plain

BOOST_SERIALIZATION_ASSUME_ABSTRACT(plain::Sequence)
BOOST_CLASS_EXPORT_KEY2(plain::Sequence, "HXModelSequence")
BOOST_CLASS_EXPORT_GUID(plain::Fragment, "HXModelFragment")
BOOST_CLASS_EXPORT_GUID(plain::Contig, "HXModelContig")

namespace {

using plain::Base;

plain::Fragment* makeFragment(char const* name, int offset, bool strand, bool reference, std::vector<Base> bases,
                              std::vector<plain::Blocks::Block> blocks)
{
    auto* fragment = new plain::Fragment;
    fragment->name.value = name;
    fragment->offset.value = offset;
    fragment->bases.bases = std::move(bases);
    fragment->bases.blocks.blocks = std::move(blocks);
    fragment->bases.sequencedStrand = strand;
    fragment->reference.value = reference;
    return fragment;
}

Base base(int peak, int confidence, int bits)
{
    Base result;
    result.peakIndex = std::uint16_t(peak);
    result.confidence = std::uint8_t(confidence);
    result.bits.value = std::uint8_t(bits);
    return result;
}

// Three fragments: a gapped forward read, a reference, and a read on the other strand (stored in
// trace order, its blocks in shown order); the contig's reference is its second fragment.
plain::Contig* sampleContig()
{
    auto* contig = new plain::Contig;
    contig->name.value = "plain contig";
    contig->offset.value = 0;
    contig->fragments.push_back(makeFragment("plain one", 1, true, false,
                                             {base(5, 20, 1), base(9, 255, 2), base(9, 255, 0x20), base(14, 33, 0x88)},
                                             {{0, 2}, {1, 1}, {0, 1}}));
    contig->fragments.push_back(
        makeFragment("ref \"two\"", 0, true, true, {base(0, 255, 4), base(0, 255, 1)}, {{0, 2}}));
    contig->fragments.push_back(makeFragment("three", 3, false, false,
                                             {base(3, 50, 8), base(7, 51, 0), base(11, 52, 2), base(15, 53, 1)},
                                             {{0, 2}, {1, 1}, {0, 1}}));
    contig->referenceFragment = contig->fragments[1];
    return contig;
}

template <class Object>
int dump(char const* path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::cerr << "cannot open " << path << '\n';
        return 1;
    }
    Object* object = nullptr;
    {
        boost::archive::text_iarchive archive(file);
        archive >> object;
    }
    object->print(std::cout);
    delete object;
    return 0;
}

template <class Object>
int write(Object const* object, char const* path)
{
    std::ostringstream text;
    {
        boost::archive::text_oarchive archive(text);
        archive << object;
    }
    // Boost's header is the signature item and its own library version; the suite writes 9.
    std::string archive = text.str();
    std::string const signature = "22 serialization::archive ";
    if (archive.compare(0, signature.size(), signature) != 0) {
        std::cerr << "unexpected header from Boost\n";
        return 1;
    }
    std::size_t const versionEnd = archive.find(' ', signature.size());
    archive.replace(signature.size(), versionEnd - signature.size(), "9");
    std::ofstream(path, std::ios::binary) << archive;
    object->print(std::cout);
    delete object;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: PlainBoostModelArchive dump|write contig|fragment <file>\n";
        return 1;
    }
    std::string const action = argv[1];
    std::string const kind = argv[2];
    try {
        if (action == "dump" && kind == "contig")
            return dump<plain::Contig>(argv[3]);
        if (action == "dump" && kind == "fragment")
            return dump<plain::Fragment>(argv[3]);
        if (action == "write" && kind == "contig")
            return write(sampleContig(), argv[3]);
        if (action == "write" && kind == "fragment") {
            plain::Contig* contig = sampleContig();
            plain::Fragment* third = contig->fragments[2];
            contig->fragments.pop_back();
            delete contig;
            return write(third, argv[3]);
        }
    } catch (std::exception const& error) {
        std::cerr << "error: " << error.what() << '\n';
        return 1;
    }
    std::cerr << "unknown action " << action << ' ' << kind << '\n';
    return 1;
}
