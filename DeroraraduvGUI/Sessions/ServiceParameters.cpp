// Parameter defaults, texts and the channel archives.
#include "DeroraraduvGUI/Sessions/ServiceParameters.h"

#include "DeroraraduvGUI/Sessions/PrimerPairRange.h"
#include "Utilities/WideTextArchive.h"

#include <QString>

#include <sstream>

// The length is passed along, so the text need not end at a zero byte.
void ServiceParameters::setNameFromUtf8(const std::string& text)
{
    name = QString::fromUtf8(text.data(), int(text.size())).toStdWString();
}

namespace Blast::Params {

// Requests and archives store the index, not the text. Reordering a table would change the meaning
// of channels already stored, so new entries belong at the end.
const char* const cmdTexts[5] = { "Web", "Put", "Get", "Delete", "Info" };
const char* const programTexts[4] = { "blastn", "blastx", "tblastn", "tblastx" };
// setDatabase() accepts 0..14 with the bound written out; a longer table needs that bound and the
// declared size changed as well.
const char* const databaseTexts[15] = { "nr", "refseq_rna", "refseq_genomic", "est", "est_human", "est_mouse", "est_others",
    "gss", "htgs", "pat", "pdb", "dbsts", "chromosome", "wgs", "env_nt" };
const char* const serviceTexts[2] = { "megablast", "plain" };
const char* const clientTexts[2] = { "web", "other" };

// These are also the values of a default web or local BLAST object. An archive read afterwards
// overwrites them one by one.
BlastSearchItems::BlastSearchItems()
{
    cmd.value = 0;
    program.value = 0;
    alignments.value = 10;
    wordSize.value = 28;
    database.value = 0;
    descriptions.value = 10;
    expect.value = 10.0;
    // The filters are stored as the text that means on: "D" here and "m" for the mask. The empty
    // text means off, so the human repeats filter starts off.
    filterLowComplexity.value = "D";
    // Equal to alignments, the pairing that BlastServiceParameters::setAlignments() keeps.
    hitListSize.value = 10;
    service.value = 0;
    filterHumanRepeats.value = "";
    mask.value = "m";
    client.value = 0;
    cmd.value = 1; // every group starts as a Put request
}

} // namespace Blast::Params

namespace {

// Makes one wide character of each byte without decoding UTF-8, which suits plain ASCII database
// names. The loop variable is unsigned because a byte such as 0xE9 would otherwise turn negative
// on platforms with signed char and widen to a wrong character.
std::wstring widened(const std::string& bytes)
{
    std::wstring text;
    for (unsigned char byte : bytes)
        text.push_back(wchar_t(byte));
    return text;
}

} // namespace

// A default object gives "BLAST-nr". An archived index outside the table gives an empty database
// name, hence "BLAST-".
std::wstring BlastServiceParameters::displayName() const
{
    if (!storedName().empty())
        return storedName();
    return L"BLAST-" + widened(databaseName());
}

std::string LocalBlastServiceParameters::blastFolder() const
{
    return QString::fromStdWString(folder).toUtf8().toStdString();
}

// The reverse of blastFolder(): the folder is held as wide text, the form in which it is archived,
// and UTF-8 is used only at the interface.
void LocalBlastServiceParameters::setBlastFolder(const std::string& path)
{
    folder = QString::fromUtf8(path.data(), int(path.size())).toStdWString();
}

std::wstring LocalBlastServiceParameters::displayName() const
{
    if (!storedName().empty())
        return storedName();
    std::wstring text = widened(label);
    // Without a database the name is the bare label, with no trailing "-".
    if (!database.empty())
        text += L"-" + widened(database);
    return text;
}

bool LocalBlastServiceParameters::isValid() const
{
    return !blastFolder().empty() && !database.empty();
}

namespace PrimerBlast::Params {

// Runs parallel to specificityDatabaseLabels: the same index must name the same database in both.
// Index 1 also has a special meaning in setPrimerSpecificityDatabase(), so it must not move.
const char* const specificityDatabaseTexts[5] = { "refseq_mrna", "genome_selected_species", "ref_assembly", "refseq_rna", "nt" };
const char* const specificityDatabaseLabels[5] = { "Refseq mRNA (refseq_mrna)",
    "Genome (reference assembly from selected organisms) (PRIMERDB/genome_selected_species)",
    "Genome (chromosomes from all organisms) (ref_assembly)", "Refseq RNA (refseq_rna)", "nr (nt)" };

// Fields not named here keep their zero value, and for some that is a real choice: showSviewer 0
// means on, and the four primer positions start unset.
PrimerBlastSearchItems::PrimerBlastSearchItems()
{
    primerNumReturn.value = 10;
    primerProductMin.value = 70;
    primerProductMax.value = 1000;
    primerMinTm.value = 57.0;
    primerOptTm.value = 60.0;
    primerMaxTm.value = 63.0;
    primerMaxDiffTm.value = 3;
    gcContentMinPercent.value = 20.0;
    gcContentMaxPercent.value = 80.0;
}

// The specificity search itself starts off, with database index 0 (refseq_mrna), no organism text
// and both organism switches at 0.
PrimerBlastSpecificityCheckingSearchItems::PrimerBlastSpecificityCheckingSearchItems()
{
    totalPrimerSpecificityMismatch.value = 2;
    mismatchRegionLength.value = 2;
    primer3EndSpecificityMismatch.value = 5;
    totalMismatchIgnore.value = 6;
    productSizeDeviation.value = 4000;
}

} // namespace PrimerBlast::Params

PrimerBlastServiceParameters::PrimerBlastServiceParameters(const PrimerBlast::Params::PrimerBlastSearchItems& search,
    const PrimerBlast::Params::PrimerBlastSpecificityCheckingSearchItems& specificity, const ServiceItemColor& color)
    : ServiceParameters(color)
    , search(search)
    , specificity(specificity)
{
    // The base constructor takes only the colour, so the name is set here. It is archived, and
    // reading an archive replaces it.
    setName(L"Primer-BLAST");
}

PrimerBlastServiceParameters PrimerBlastServiceParameters::defaults()
{
    // The empty braces run the constructors of both groups, so the fields get the defaults above
    // rather than plain zeros.
    return PrimerBlastServiceParameters({}, {}, ServiceItemColor());
}

// Resets both groups and the colour (145, 46, 142, 255). The name is not touched, so a renamed
// channel keeps its name.
void PrimerBlastServiceParameters::restoreDefaults()
{
    search = {};
    specificity = {};
    setColor(ServiceItemColor());
}

std::string PrimerBlastServiceParameters::fixedRequestSettings()
{
    // The pieces join into one text in which every piece after the first opens with "&". The
    // result has none at either end, so a caller adding more settings supplies the separator.
    return "PRIMER_MIN_SIZE=15&PRIMER_OPT_SIZE=20&PRIMER_MAX_SIZE=25&POLYX=5&PRIMER_MAX_END_STABILITY=9&PRIMER_MAX_END_GC=5"
           "&PRIMER_MAX_TEMPLATE_MISPRIMING_TH=40.00&PRIMER_PAIR_MAX_TEMPLATE_MISPRIMING_TH=70.00&PRIMER_MAX_SELF_ANY_TH=45.0"
           "&PRIMER_MAX_SELF_END_TH=35.0&PRIMER_PAIR_MAX_COMPL_ANY_TH=45.0&PRIMER_PAIR_MAX_COMPL_END_TH=35.0"
           "&PRIMER_MAX_HAIRPIN_TH=24.0&PRIMER_MAX_TEMPLATE_MISPRIMING=12.00&PRIMER_PAIR_MAX_TEMPLATE_MISPRIMING=24.00"
           "&SELF_ANY=8.00&SELF_END=3.00&PRIMER_PAIR_MAX_COMPL_ANY=8.00&PRIMER_PAIR_MAX_COMPL_END=3.00&MONO_CATIONS=50.0"
           "&DIVA_CATIONS=1.5&CON_DNTPS=0.6&SALT_FORMULAR=1&TM_METHOD=1&CON_ANEAL_OLIGO=50.0&PRIMER_MISPRIMING_LIBRARY=AUTO"
           "&LOW_COMPLEXITY_FILTER=on&PRIMER_INTERNAL_OLIGO_MIN_SIZE=18&PRIMER_INTERNAL_OLIGO_OPT_SIZE=20"
           "&PRIMER_INTERNAL_OLIGO_MAX_SIZE=27&PRIMER_INTERNAL_OLIGO_MIN_TM=57.0&PRIMER_INTERNAL_OLIGO_OPT_TM=60.0"
           "&PRIMER_INTERNAL_OLIGO_MAX_TM=63.0&PRIMER_INTERNAL_OLIGO_MIN_GC=20.0&PRIMER_INTERNAL_OLIGO_OPT_GC_PERCENT=50"
           "&PRIMER_INTERNAL_OLIGO_MAX_GC=80.0&NUM_DIFFS=1&NUM_OPTS_DIFFS=0";
}

void PrimerBlastServiceParameters::setPrimerRanges(const PrimerPairRange& range)
{
    // Generic because each position field is a type of its own. Value and flag are written
    // together, so an unset position also clears an earlier one: 100 becomes 100 and true, unset
    // becomes 0 and false.
    auto copy = [](auto& field, std::optional<std::int32_t> position) {
        field.value = position.value_or(0);
        field.isSet = position.has_value();
    };
    // The forward primer fills the primer5 fields and the reverse primer the primer3 fields. The
    // range is not checked for validity here.
    copy(search.primer5Start, range.forwardStart());
    copy(search.primer5End, range.forwardEnd());
    copy(search.primer3Start, range.reverseStart());
    copy(search.primer3End, range.reverseEnd());
}

// The index is stored unchecked. Index 1 sets both organism fields to 1, and going back to index 0
// clears them; the organism text stays either way.
void PrimerBlastServiceParameters::setPrimerSpecificityDatabase(int index)
{
    specificity.primerSpecificityDatabase.value = index;
    const bool selectedOrganisms = index == 1;
    specificity.organismDictionary.value = selectedOrganisms ? 1 : 0;
    specificity.organismDatabaseSystem.value = selectedOrganisms ? 1 : 0;
}

std::string PrimerBlastServiceParameters::primerSpecificityDatabaseName() const
{
    // An index outside the table gives the empty text, so a number from an archive cannot read
    // past the end.
    return Blast::Params::textOf(PrimerBlast::Params::specificityDatabaseTexts, specificity.primerSpecificityDatabase.value);
}

template <class Parameters>
std::wstring serializeChannel(int channelId, const Parameters& parameters)
{
    std::wostringstream stream;
    {
        // The inner block ends the archive's life before the stream is read, so whatever it writes
        // on closing is part of the returned text.
        HXUtilities::WideTextOutputArchive archive(stream);
        // The id goes first, and deserializeChannel() must read in the same order.
        archive << channelId << parameters;
    }
    return stream.str();
}

template <class Parameters>
int deserializeChannel(const std::wstring& text, Parameters& parameters)
{
    std::wistringstream stream(text);
    HXUtilities::WideTextInputArchive archive(stream);
    int channelId = 0;
    // The fields are filled in place, so an error midway can leave some of them already replaced.
    // What the archive does not hold, such as the local BLAST label, keeps its value.
    archive >> channelId >> parameters;
    return channelId;
}

// The template bodies are in this source file only, so other sources can link just the kinds
// listed here. A new channel kind needs a line in each of the two groups.
template std::wstring serializeChannel(int, const BlastServiceParameters&);
template std::wstring serializeChannel(int, const LocalBlastServiceParameters&);
template std::wstring serializeChannel(int, const MuscleServiceParameters&);
template std::wstring serializeChannel(int, const PrimerBlastServiceParameters&);
template int deserializeChannel(const std::wstring&, BlastServiceParameters&);
template int deserializeChannel(const std::wstring&, LocalBlastServiceParameters&);
template int deserializeChannel(const std::wstring&, MuscleServiceParameters&);
template int deserializeChannel(const std::wstring&, PrimerBlastServiceParameters&);
