/*
 * Groups one profile's differences by the covered stretches of the reference and writes them as an
 * XML import document. The constructor does the grouping once; Write and WriteFile only read the
 * result, so either can be called repeatedly. The fragments hold pointers to the collection's
 * differences, which therefore have to stay alive until the last write. Letters for the base codes
 * come from a table created when the first site is written.
 */
#include "Main/Variance/MitoProfileExport.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/Variance/ReportFiles.h"

#include <ostream>

namespace {

// The set whose gap letter is the hyphen, so that a deletion reads "-".
constexpr std::int32_t kExportAmbiguitySet = 1009;

std::string Field(const char* field, std::size_t width)
{
    return EscapeXmlText(FieldText(field, width));
}
// sizeof supplies the field's width, so this works only for members that are arrays; for a pointer
// it would give the pointer's size.
#define ESCAPED(name) Field(fMetadata.name, sizeof(fMetadata.name))

} // namespace

MitoProfileExport::MitoProfileExport(const CDifferenceCollection& collection, CPersistentAlignment* profile, const CMF41MetaData& metadata,
                                     const DateTimeFields& timeStamp, bool rcrsValidated, std::string referenceText)
    : fMetadata(metadata), fTimeStamp(timeStamp), fRcrsValidated(rcrsValidated), fReferenceText(std::move(referenceText))
{
    BuildFragments(collection, profile);
}

// Defined here, where CAmbiguityMgr is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
MitoProfileExport::~MitoProfileExport() = default;

void MitoProfileExport::BuildFragments(const CDifferenceCollection& collection, CPersistentAlignment* profile)
{
    CPersistentAlignment* reference = collection.GetReference();
    if (!reference || !profile)
        return;
    // Only stretches covered by both the reference and the profile count; split into pieces, each
    // becomes one fragment. If either alignment is null the method has already returned, and the
    // document carries no fragment.
    const RangeList ranges = RangeList::Intersect(reference->GetRangeList(), collection.GetSequenceRanges(profile));
    for (RangeList& piece : SplitRangeList(ranges))
        fFragments.push_back({std::move(piece), {}});
    for (const CPosition& position : collection.GetPositions()) {
        // A null result means that this profile has no difference at a position the collection
        // lists.
        const CDifference* difference = collection.FindDifference(position, profile);
        if (!difference)
            continue;
        for (Fragment& fragment : fFragments)
            if (RangeListContains(fragment.range, position)) {
                fragment.sites.push_back(difference);
                break;
            }
    }
}

char MitoProfileExport::LetterFor(std::uint8_t code)
{
    if (!fAmbiguities)
        fAmbiguities = std::make_unique<CAmbiguityMgr>(nullptr, kExportAmbiguitySet);
    return char(fAmbiguities->GetLetterForCode(code, true));
}

void MitoProfileExport::Write(std::ostream& out)
{
    DateTimeFields stamp = fTimeStamp;
    out << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
        << "<CODISmpImportFile xmlns=\"urn:CODISmpImportFile-schema\">\n"
        << "<!-- File header -->\n"
        << "<Header>\n"
        << "<SyntaxVersion>4.1</SyntaxVersion>\n"
        << "<MessageDestination>\n"
        << "<DestinationLabORI>" << ESCAPED(destinationLabORI) << "</DestinationLabORI>\n"
        << "</MessageDestination>\n"
        << "<MessageSource>\n"
        << "<SourceLabID>" << ESCAPED(sourceLabID) << "</SourceLabID>\n"
        << "<SentBy>\n"
        << "<SentByUserID>" << ESCAPED(sentByUserID) << "</SentByUserID>\n"
        << "<SentByDateTime>" << stamp.FormatWithPattern("YYYY-MM-DDTHH:mm:ss") << "</SentByDateTime>\n"
        << "</SentBy>\n"
        << "</MessageSource>\n"
        << "<ReferenceSequence>" << fReferenceText << "</ReferenceSequence>\n"
        << "</Header>\n"
        << "<MitoSpecimenProfile>\n"
        << "<Specimen>\n"
        << "<SpecimenLabORI>" << ESCAPED(specimenLabORI) << "</SpecimenLabORI>\n"
        << "<SpecimenID>" << ESCAPED(specimenID) << "</SpecimenID>\n"
        << "<SpecimenCategory>" << ESCAPED(specimenCategory) << "</SpecimenCategory>\n";
    // The word "None" in this field stands for no source, and the element is then left out
    // altogether.
    if (FieldText(fMetadata.sourceID, sizeof fMetadata.sourceID) != "None")
        out << "<SourceID>" << ESCAPED(sourceID) << "</SourceID>\n";
    out << "<NCIC>" << ESCAPED(ncic) << "</NCIC>\n"
        << "<ViCAP>" << ESCAPED(vicap) << "</ViCAP>\n"
        << "</Specimen>\n";
    out << "<ProfileComment>";
    // The two spaces separate the user's comment from the fixed sentence that follows, so an empty
    // comment leaves no leading blanks.
    if (!FieldText(fMetadata.profileComment, sizeof fMetadata.profileComment).empty())
        out << ESCAPED(profileComment) << "  ";
    out << "Exported by Brindle Works Corporation Readweaver 5.4.6.";
    if (!fRcrsValidated)
        out << "  rCRS validation failed on export.";
    out << "</ProfileComment>\n";
    // One owner and one time apply to the whole profile, so they are prepared once; the date and
    // time fields are joined by a "T".
    const std::string owner = ESCAPED(fragmentOwnerUserID);
    const std::string ownerDateTime = FieldText(fMetadata.fragmentOwnerDate, sizeof fMetadata.fragmentOwnerDate) + "T"
                                      + FieldText(fMetadata.fragmentOwnerTime, sizeof fMetadata.fragmentOwnerTime);
    for (const Fragment& fragment : fFragments) {
        const std::int32_t start = fragment.range.FirstPosition().GetWrappedBase();
        const std::int32_t end = fragment.range.LastPosition().GetWrappedBase();
        out << "<Fragment>\n"
            << "<!--   " << start << " - " << end << "  -->\n"
            << "<FragmentOwner>\n"
            << "<FragmentOwnerUserID>" << owner << "</FragmentOwnerUserID>\n"
            << "<FragmentOwnerDateTime>" << ownerDateTime << "</FragmentOwnerDateTime>\n"
            << "</FragmentOwner>\n"
            << "<FragmentStart>" << start << "</FragmentStart>\n"
            << "<FragmentEnd>" << end << "</FragmentEnd>\n";
        for (const CDifference* site : fragment.sites) {
            const CPosition& position = site->GetPosition();
            out << "<Sequence>\n"
                << "<Site>\n"
                << "<Position>" << position.GetWrappedBase() << "</Position>\n";
            // A positive gap index marks a base inserted after the numbered one: base 315 with gap
            // index 1 is written as Position 315 and Offset 1, while index 0 gets no Offset
            // element.
            if (position.gapIndex > 0)
                out << "<Offset>" << position.gapIndex << "</Offset>\n";
            out << "</Site>\n"
                << "<Base>" << LetterFor(site->GetSequenceBase()) << "</Base>\n"
                << "</Sequence>\n";
        }
        out << "</Fragment>\n";
    }
    out << "</MitoSpecimenProfile>\n"
        << "</CODISmpImportFile>\n";
    // Flushing here makes a failed write show in the stream's state by the time the method
    // returns.
    out.flush();
}

void MitoProfileExport::WriteFile(const std::filesystem::path& path)
{
    WriteReportFile(path, [this](std::ostream& out) { Write(out); });
}
