// The stored parameters of the four channel kinds, and their wide text archives.
//
// A channel keeps its parameters by value; its stored form is a wide text archive
// (Utilities/WideTextArchive.h) of its id followed by its parameter object. Every class has class
// version 0, is saved by value (never through a pointer, so no class names or object ids are written),
// and occurs once per archive, so every object, nested or not, is preceded by the two tokens "0 0".
// A subclass writes its base first. Each request field is a class of its own holding one `value`, so
// that it gets its own class tokens. A default web BLAST object is the token sequence
//   0 0 | 0 0 | 0 0 145 46 142 255 | 0 | 0 0 | 0 0 1 | 0 0 0 | 0 0 10 | 0 0 28 | 0 0 0 | 0 0 10 |
//   0 0 10 | 0 0 1 D | 0 0 10 | 0 0 0 | 0 0 0 | 0 0 1 m | 0 0 0
// (object, base, colour, empty name, group, then the thirteen fields).
// Setters check nothing unless stated; values read from an archive are stored as read.
#pragma once

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/string.hpp>

#include <cstdint>
#include <string>

class ServiceItemColor {
public:
    ServiceItemColor() = default;
    ServiceItemColor(int red, int green, int blue, int alpha) : redValue(red), greenValue(green), blueValue(blue), alphaValue(alpha) {}
    int red() const { return redValue; }
    int green() const { return greenValue; }
    int blue() const { return blueValue; }
    int alpha() const { return alphaValue; }

    template <class Archive>
    void serialize(Archive& archive, unsigned)
    {
        archive& redValue& greenValue& blueValue& alphaValue;
    }
    friend bool operator==(const ServiceItemColor&, const ServiceItemColor&) = default;

private:
    std::int32_t redValue = 145;
    std::int32_t greenValue = 46;
    std::int32_t blueValue = 142;
    std::int32_t alphaValue = 255;
};

class ServiceParameters {
public:
    virtual ~ServiceParameters() = default;
    virtual void setName(const std::wstring& text) { name = text; }
    // The UTF-8 text decoded to wide characters (a two-byte character is one wide character).
    virtual void setNameFromUtf8(const std::string& text);
    virtual std::wstring displayName() const { return name; }
    virtual bool isValid() const { return true; }

    const ServiceItemColor& color() const { return itemColor; }
    void setColor(const ServiceItemColor& color) { itemColor = color; }
    const std::wstring& storedName() const { return name; }

    template <class Archive>
    void serialize(Archive& archive, unsigned)
    {
        archive& itemColor& name;
    }

protected:
    ServiceParameters() = default;
    explicit ServiceParameters(const ServiceItemColor& color) : itemColor(color) {}
    ServiceParameters(const ServiceParameters&) = default;
    ServiceParameters& operator=(const ServiceParameters&) = default;

private:
    ServiceItemColor itemColor;
    std::wstring name;
};

// A request field: its own class (Tag) holding one value.
template <class Tag, class T>
struct RequestField {
    T value {};
    template <class Archive>
    void serialize(Archive& archive, unsigned)
    {
        archive& value;
    }
    friend bool operator==(const RequestField&, const RequestField&) = default;
};

// A position that may be unset: value 0 with isSet false when not given.
template <class Tag>
struct RangeField {
    std::int32_t value = 0;
    bool isSet = false;
    template <class Archive>
    void serialize(Archive& archive, unsigned)
    {
        archive& value& isSet;
    }
    friend bool operator==(const RangeField&, const RangeField&) = default;
};

namespace Blast::Params {
// clang-format off
struct CmdTag; struct ProgramTag; struct AlignmentsTag; struct WordSizeTag; struct DatabaseTag; struct DescriptionsTag;
struct ExpectTag; struct FilterLowComplexityTag; struct HitListSizeTag; struct ServiceTag; struct FilterHumanRepeatsTag;
struct MaskTag; struct ClientTag;
// clang-format on
using Cmd = RequestField<CmdTag, std::int32_t>;                  // 0 Web 1 Put 2 Get 3 Delete 4 Info
using Program = RequestField<ProgramTag, std::int32_t>;          // 0 blastn 1 blastx 2 tblastn 3 tblastx
using Alignments = RequestField<AlignmentsTag, std::int32_t>;
using WordSize = RequestField<WordSizeTag, std::int32_t>;
using Database = RequestField<DatabaseTag, std::int32_t>;        // index into databaseTexts
using Descriptions = RequestField<DescriptionsTag, std::int32_t>;
using Expect = RequestField<ExpectTag, double>;
using FilterLowComplexity = RequestField<FilterLowComplexityTag, std::string>; // "D" on
using HitList_Size = RequestField<HitListSizeTag, std::int32_t>;
using Service = RequestField<ServiceTag, std::int32_t>;          // 0 megablast 1 plain
using FilterHumanRepeats = RequestField<FilterHumanRepeatsTag, std::string>; // "R" on
using Mask = RequestField<MaskTag, std::string>;                 // "m" on
using Client = RequestField<ClientTag, std::int32_t>;            // 0 web 1 other

extern const char* const cmdTexts[5];
extern const char* const programTexts[4];
extern const char* const databaseTexts[15];
extern const char* const serviceTexts[2];
extern const char* const clientTexts[2];
// The text of index in table, or "" when the index is outside it (an archive can hold any number).
template <std::size_t N>
const char* textOf(const char* const (&table)[N], std::int32_t index)
{
    return index >= 0 && std::size_t(index) < N ? table[index] : "";
}

struct BlastSearchItems {
    BlastSearchItems();
    Cmd cmd;
    Program program;
    Alignments alignments;
    WordSize wordSize;
    Database database;
    Descriptions descriptions;
    Expect expect;
    FilterLowComplexity filterLowComplexity;
    HitList_Size hitListSize;
    Service service;
    FilterHumanRepeats filterHumanRepeats;
    Mask mask;
    Client client;

    template <class Archive>
    void serialize(Archive& archive, unsigned)
    {
        archive& cmd& program& alignments& wordSize& database& descriptions& expect& filterLowComplexity& hitListSize& service
            & filterHumanRepeats& mask& client;
    }
    friend bool operator==(const BlastSearchItems&, const BlastSearchItems&) = default;
};
} // namespace Blast::Params

// The accessors shared by web BLAST and local BLAST+ parameters over their search group.
class BlastSearchAccessors {
public:
    Blast::Params::BlastSearchItems searchItems;

    int alignments() const { return searchItems.alignments.value; }
    int wordSize() const { return searchItems.wordSize.value; }
    void setWordSize(int value) { searchItems.wordSize.value = value; }
    int descriptions() const { return searchItems.descriptions.value; }
    void setDescriptions(int value) { searchItems.descriptions.value = value; }
    double expect() const { return searchItems.expect.value; }
    void setExpect(double value) { searchItems.expect.value = value; }
    int service() const { return searchItems.service.value; }
    // 0 or 1; anything else stores 0 (megablast).
    void setService(int value) { searchItems.service.value = value == 1 ? 1 : 0; }
    std::string serviceName() const { return Blast::Params::textOf(Blast::Params::serviceTexts, searchItems.service.value); }
    bool filterLowComplexity() const { return searchItems.filterLowComplexity.value == "D"; }
    void setFilterLowComplexity(bool on) { searchItems.filterLowComplexity.value = on ? "D" : ""; }
    bool filterHumanRepeats() const { return searchItems.filterHumanRepeats.value == "R"; }
    void setFilterHumanRepeats(bool on) { searchItems.filterHumanRepeats.value = on ? "R" : ""; }
    bool mask() const { return searchItems.mask.value == "m"; }
    void setMask(bool on) { searchItems.mask.value = on ? "m" : ""; }
};

class BlastServiceParameters : public ServiceParameters, public BlastSearchAccessors {
public:
    BlastServiceParameters() = default;

    // Stores the count in Alignments and in HitList_Size.
    void setAlignments(int value)
    {
        searchItems.alignments.value = value;
        searchItems.hitListSize.value = value;
    }
    std::string databaseName() const { return Blast::Params::textOf(Blast::Params::databaseTexts, searchItems.database.value); }
    // 0..14; anything else stores 0 (nr).
    void setDatabase(int value) { searchItems.database.value = value >= 0 && value <= 14 ? value : 0; }
    // The stored name, or "BLAST-" and the database name.
    std::wstring displayName() const override;

    template <class Archive>
    void serialize(Archive& archive, unsigned)
    {
        archive& boost::serialization::base_object<ServiceParameters>(*this);
        archive& searchItems;
    }
};

class LocalBlastServiceParameters : public ServiceParameters, public BlastSearchAccessors {
public:
    LocalBlastServiceParameters() = default;

    // Alignments only; HitList_Size keeps its value.
    void setAlignments(int value) { searchItems.alignments.value = value; }
    std::string databaseName() const { return database; }
    void setDatabaseName(const std::string& name) { database = name; }
    // The folder in UTF-8; stored as wide text.
    std::string blastFolder() const;
    void setBlastFolder(const std::string& folder);
    std::string serviceLabel() const { return label; }
    bool storedFlag() const { return flag; }
    // The stored name, or "Local-BLAST" with "-" and the database name when there is one.
    std::wstring displayName() const override;
    // A programs folder and a database name are both given (not checked on disk).
    bool isValid() const override;

    template <class Archive>
    void serialize(Archive& archive, unsigned)
    {
        archive& boost::serialization::base_object<ServiceParameters>(*this);
        archive& searchItems& flag& database& folder;
    }

private:
    bool flag = false;
    std::string database;
    std::wstring folder;
    std::string label = "Local-BLAST"; // not archived
};

class MuscleServiceParameters : public ServiceParameters {
public:
    MuscleServiceParameters() : ServiceParameters(ServiceItemColor(249, 162, 94, 255)) {}

    std::int32_t maxIterations = 5;
    bool useDiagonals = false;

    template <class Archive>
    void serialize(Archive& archive, unsigned)
    {
        archive& boost::serialization::base_object<ServiceParameters>(*this);
        archive& maxIterations& useDiagonals;
    }
};

namespace PrimerBlast::Params {
// clang-format off
struct CmdTag; struct ShowSviewerTag; struct PrimerNumReturnTag; struct PrimerProductMinTag; struct PrimerProductMaxTag;
struct PrimerMinTmTag; struct PrimerOptTmTag; struct PrimerMaxTmTag; struct PrimerMaxDiffTmTag; struct Primer3StartTag;
struct Primer3EndTag; struct Primer5StartTag; struct Primer5EndTag; struct GcContentMinPercentTag; struct GcContentMaxPercentTag;
struct GcClampTag; struct SearchSpecificPrimerTag; struct PrimerSpecificityDatabaseTag; struct TotalPrimerSpecificityMismatchTag;
struct MismatchRegionLengthTag; struct Primer3EndSpecificityMismatchTag; struct TotalMismatchIgnoreTag; struct ProductSizeDeviationTag;
struct OrganismDictionaryTag; struct OrganismDatabaseSystemTag; struct OrganismTag;
// clang-format on
using Cmd = RequestField<CmdTag, std::int32_t>; // 0 request
using ShowSviewer = RequestField<ShowSviewerTag, std::int32_t>; // 0 on 1 off
using PrimerNumReturn = RequestField<PrimerNumReturnTag, std::int32_t>;
using PrimerProductMin = RequestField<PrimerProductMinTag, std::int32_t>;
using PrimerProductMax = RequestField<PrimerProductMaxTag, std::int32_t>;
using PrimerMinTm = RequestField<PrimerMinTmTag, double>;
using PrimerOptTm = RequestField<PrimerOptTmTag, double>;
using PrimerMaxTm = RequestField<PrimerMaxTmTag, double>;
using PrimerMaxDiffTm = RequestField<PrimerMaxDiffTmTag, std::int32_t>;
using Primer3Start = RangeField<Primer3StartTag>;
using Primer3End = RangeField<Primer3EndTag>;
using Primer5Start = RangeField<Primer5StartTag>;
using Primer5End = RangeField<Primer5EndTag>;
using GcContentMinPercent = RequestField<GcContentMinPercentTag, double>;
using GcContentMaxPercent = RequestField<GcContentMaxPercentTag, double>;
using GcClamp = RequestField<GcClampTag, std::int32_t>;
using SearchSpecificPrimer = RequestField<SearchSpecificPrimerTag, std::int32_t>; // 0 off 1 on
using PrimerSpecificityDatabase = RequestField<PrimerSpecificityDatabaseTag, std::int32_t>;
using TotalPrimerSpecificityMismatch = RequestField<TotalPrimerSpecificityMismatchTag, std::int32_t>;
using MismatchRegionLength = RequestField<MismatchRegionLengthTag, std::int32_t>;
using Primer3EndSpecificityMismatch = RequestField<Primer3EndSpecificityMismatchTag, std::int32_t>;
using TotalMismatchIgnore = RequestField<TotalMismatchIgnoreTag, std::int32_t>;
using ProductSizeDeviation = RequestField<ProductSizeDeviationTag, std::int32_t>;
using OrganismDictionary = RequestField<OrganismDictionaryTag, std::int32_t>; // 0 taxids_sg 1 bdb_pb_sel_org_sg
using OrganismDatabaseSystem = RequestField<OrganismDatabaseSystemTag, std::int32_t>; // 0 off 1 on
using Organism = RequestField<OrganismTag, std::string>;

extern const char* const specificityDatabaseTexts[5];
extern const char* const specificityDatabaseLabels[5];

struct PrimerBlastSearchItems {
    PrimerBlastSearchItems();
    Cmd cmd;
    ShowSviewer showSviewer;
    PrimerNumReturn primerNumReturn;
    PrimerProductMin primerProductMin;
    PrimerProductMax primerProductMax;
    PrimerMinTm primerMinTm;
    PrimerOptTm primerOptTm;
    PrimerMaxTm primerMaxTm;
    PrimerMaxDiffTm primerMaxDiffTm;
    Primer3Start primer3Start;
    Primer3End primer3End;
    Primer5Start primer5Start;
    Primer5End primer5End;
    GcContentMinPercent gcContentMinPercent;
    GcContentMaxPercent gcContentMaxPercent;
    GcClamp gcClamp;

    template <class Archive>
    void serialize(Archive& archive, unsigned)
    {
        archive& cmd& showSviewer& primerNumReturn& primerProductMin& primerProductMax& primerMinTm& primerOptTm& primerMaxTm
            & primerMaxDiffTm& primer3Start& primer3End& primer5Start& primer5End& gcContentMinPercent& gcContentMaxPercent& gcClamp;
    }
    friend bool operator==(const PrimerBlastSearchItems&, const PrimerBlastSearchItems&) = default;
};

struct PrimerBlastSpecificityCheckingSearchItems {
    PrimerBlastSpecificityCheckingSearchItems();
    SearchSpecificPrimer searchSpecificPrimer;
    PrimerSpecificityDatabase primerSpecificityDatabase;
    TotalPrimerSpecificityMismatch totalPrimerSpecificityMismatch;
    MismatchRegionLength mismatchRegionLength;
    Primer3EndSpecificityMismatch primer3EndSpecificityMismatch;
    TotalMismatchIgnore totalMismatchIgnore;
    ProductSizeDeviation productSizeDeviation;
    OrganismDictionary organismDictionary;
    OrganismDatabaseSystem organismDatabaseSystem;
    Organism organism;

    template <class Archive>
    void serialize(Archive& archive, unsigned)
    {
        archive& searchSpecificPrimer& primerSpecificityDatabase& totalPrimerSpecificityMismatch& mismatchRegionLength
            & primer3EndSpecificityMismatch& totalMismatchIgnore& productSizeDeviation& organismDictionary& organismDatabaseSystem
            & organism;
    }
    friend bool operator==(const PrimerBlastSpecificityCheckingSearchItems&, const PrimerBlastSpecificityCheckingSearchItems&) = default;
};
} // namespace PrimerBlast::Params

class PrimerPairRange;

class PrimerBlastServiceParameters : public ServiceParameters {
public:
    // The display name is "Primer-BLAST".
    PrimerBlastServiceParameters(const PrimerBlast::Params::PrimerBlastSearchItems& search,
        const PrimerBlast::Params::PrimerBlastSpecificityCheckingSearchItems& specificity, const ServiceItemColor& color);
    // The defaults every creator passes.
    static PrimerBlastServiceParameters defaults();

    void restoreDefaults();
    // The 38 settings every request sends unchanged, joined by "&".
    static std::string fixedRequestSettings();

    const PrimerBlast::Params::PrimerBlastSearchItems& searchItems() const { return search; }
    const PrimerBlast::Params::PrimerBlastSpecificityCheckingSearchItems& specificityCheckingItems() const { return specificity; }
    void setSearchItems(const PrimerBlast::Params::PrimerBlastSearchItems& items) { search = items; }
    void setSpecificityCheckingItems(const PrimerBlast::Params::PrimerBlastSpecificityCheckingSearchItems& items) { specificity = items; }

    bool showSviewer() const { return search.showSviewer.value == 0; }
    void setShowSviewer(bool on) { search.showSviewer.value = on ? 0 : 1; }
    int primerNumReturn() const { return search.primerNumReturn.value; }
    void setPrimerNumReturn(int value) { search.primerNumReturn.value = value; }
    int primerProductMin() const { return search.primerProductMin.value; }
    void setPrimerProductMin(int value) { search.primerProductMin.value = value; }
    int primerProductMax() const { return search.primerProductMax.value; }
    void setPrimerProductMax(int value) { search.primerProductMax.value = value; }
    double primerMinTm() const { return search.primerMinTm.value; }
    void setPrimerMinTm(double value) { search.primerMinTm.value = value; }
    double primerOptTm() const { return search.primerOptTm.value; }
    void setPrimerOptTm(double value) { search.primerOptTm.value = value; }
    double primerMaxTm() const { return search.primerMaxTm.value; }
    void setPrimerMaxTm(double value) { search.primerMaxTm.value = value; }
    int primerMaxDiffTm() const { return search.primerMaxDiffTm.value; }
    void setPrimerMaxDiffTm(int value) { search.primerMaxDiffTm.value = value; }
    // Copies the four positions of the range; an unset one is stored as 0, not set.
    void setPrimerRanges(const PrimerPairRange& range);
    double gcContentMinPercent() const { return search.gcContentMinPercent.value; }
    // Takes single precision and stores it widened (20.1 becomes 20.100000381469727).
    void setGcContentMinPercent(float value) { search.gcContentMinPercent.value = double(value); }
    double gcContentMaxPercent() const { return search.gcContentMaxPercent.value; }
    void setGcContentMaxPercent(float value) { search.gcContentMaxPercent.value = double(value); }
    int gcClamp() const { return search.gcClamp.value; }
    void setGcClamp(int value) { search.gcClamp.value = value; }
    bool searchSpecificPrimer() const { return specificity.searchSpecificPrimer.value == 1; }
    void setSearchSpecificPrimer(bool on) { specificity.searchSpecificPrimer.value = on ? 1 : 0; }
    int primerSpecificityDatabase() const { return specificity.primerSpecificityDatabase.value; }
    // Index 1 (genome_selected_species) switches the organism dictionary and database on; any other
    // index switches them off.
    void setPrimerSpecificityDatabase(int index);
    std::string primerSpecificityDatabaseName() const;
    int totalPrimerSpecificityMismatch() const { return specificity.totalPrimerSpecificityMismatch.value; }
    void setTotalPrimerSpecificityMismatch(int value) { specificity.totalPrimerSpecificityMismatch.value = value; }
    int mismatchRegionLength() const { return specificity.mismatchRegionLength.value; }
    void setMismatchRegionLength(int value) { specificity.mismatchRegionLength.value = value; }
    int primer3EndSpecificityMismatch() const { return specificity.primer3EndSpecificityMismatch.value; }
    void setPrimer3EndSpecificityMismatch(int value) { specificity.primer3EndSpecificityMismatch.value = value; }
    int totalMismatchIgnore() const { return specificity.totalMismatchIgnore.value; }
    void setTotalMismatchIgnore(int value) { specificity.totalMismatchIgnore.value = value; }
    int productSizeDeviation() const { return specificity.productSizeDeviation.value; }
    void setProductSizeDeviation(int value) { specificity.productSizeDeviation.value = value; }
    std::string organism() const { return specificity.organism.value; }
    void setOrganism(const std::string& text) { specificity.organism.value = text; }

    template <class Archive>
    void serialize(Archive& archive, unsigned)
    {
        archive& boost::serialization::base_object<ServiceParameters>(*this);
        archive& search& specificity;
    }

private:
    PrimerBlast::Params::PrimerBlastSearchItems search;
    PrimerBlast::Params::PrimerBlastSpecificityCheckingSearchItems specificity;
};

// The stored form of a channel: a wide text archive of its id, then its parameters.
template <class Parameters>
std::wstring serializeChannel(int channelId, const Parameters& parameters);
// Reads a channel's id and its parameters into `parameters`; raises the archive's errors.
template <class Parameters>
int deserializeChannel(const std::wstring& text, Parameters& parameters);
