/*
 * Writes one validated mtDNA profile as a CODIS import file in XML. The header and specimen
 * elements come from the metadata record, the ranges and variants from the validation, and all
 * text taken from either passes through one escaping function. Elements go straight to the stream
 * in a fixed order, so the order of the statements is the layout of the file.
 */
#include "Main/FileFormats/Export/CodisImportFileWriter.h"

#include "Platform/MacRoman.h"

#include <ostream>

namespace {

// The record's Mac Roman text as UTF-8 with the five XML entities. XML cannot carry the control
// characters other than tab, line feed and carriage return, not even as character references, and
// one pasted into a field made the whole file unreadable (issue 14); each becomes U+FFFD, so the
// receiving laboratory sees that something stood there.
std::string Xml(const std::string& macRoman)
{
    // Escaping works on the bytes after conversion to UTF-8. Those of a multi-byte character are
    // 0x80 or more, so they match none of the cases and are copied unchanged. The unsigned cast
    // matters where char is signed: such bytes would be negative and be taken for control
    // characters.
    std::string out;
    for (char c : MacRomanToUTF8(macRoman)) {
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            out += "\xEF\xBF\xBD";
            continue;
        }
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

void Element(std::ostream& out, const char* indent, const char* name, const std::string& value)
{
    // The tag name is written as it stands and must be a valid XML name; the value alone is
    // escaped.
    out << indent << '<' << name << '>' << Xml(value) << "</" << name << ">\n";
}

} // namespace

CodisImportFileWriter::CodisImportFileWriter(const CMFExportValidation& validation, std::int32_t profileIndex,
                                             const CMF41MetaData& metadata, const DateTimeFields& timeStamp)
    : fValidation(validation), fProfileIndex(profileIndex), fMetadata(metadata), fTimeStamp(timeStamp)
{
}

void CodisImportFileWriter::Write(std::ostream& out) const
{
    // Formatting is not const and fills an unset stamp with the current time, so it is done on a
    // copy.
    DateTimeFields stamp = fTimeStamp;
    std::string comment = CMF_FIELD(fMetadata, profileComment);
    // The note is added to a local text, which leaves the user's comment in the record as typed.
    // With an empty comment the note alone still produces a ProfileComment element.
    if (!fValidation.RcrsCheckPassed()) {
        const std::string note = "Reference is not a subset of the rCRS.";
        comment = comment.empty() ? note : comment + " " + note;
    }

    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out << "<CODISImportFile version=\"4.1\">\n";
    Element(out, "  ", "HeaderVersion", "4.1");
    Element(out, "  ", "MessageType", "Import");
    Element(out, "  ", "DestinationLabORI", CMF_FIELD(fMetadata, destinationLabORI));
    Element(out, "  ", "SourceLabID", CMF_FIELD(fMetadata, sourceLabID));
    Element(out, "  ", "SentByUserID", CMF_FIELD(fMetadata, sentByUserID));
    Element(out, "  ", "SubmitDateTime", stamp.FormatWithPattern("YYYY-MM-DDTHH:mm:ss"));
    out << "  <Specimen>\n";
    Element(out, "    ", "SpecimenLabORI", CMF_FIELD(fMetadata, specimenLabORI));
    Element(out, "    ", "SpecimenID", CMF_FIELD(fMetadata, specimenID));
    Element(out, "    ", "SpecimenCategory", CMF_FIELD(fMetadata, specimenCategory));
    // "None" counts as no source, like an empty field. This and the next three elements are left
    // out altogether when they have no value, not written empty.
    const std::string source = CMF_FIELD(fMetadata, sourceID);
    if (!source.empty() && source != "None")
        Element(out, "    ", "SourceID", source);
    if (const std::string ncic = CMF_FIELD(fMetadata, ncic); !ncic.empty())
        Element(out, "    ", "NCIC", ncic);
    if (const std::string vicap = CMF_FIELD(fMetadata, vicap); !vicap.empty())
        Element(out, "    ", "ViCAP", vicap);
    if (!comment.empty())
        Element(out, "    ", "ProfileComment", comment);
    out << "    <MtDNAProfile>\n";
    Element(out, "      ", "FragmentOwnerUserID", CMF_FIELD(fMetadata, fragmentOwnerUserID));
    Element(out, "      ", "FragmentOwnerDate", CMF_FIELD(fMetadata, fragmentOwnerDate));
    Element(out, "      ", "FragmentOwnerTime", CMF_FIELD(fMetadata, fragmentOwnerTime));
    const CMFProfile profile = fValidation.GetProfile(fProfileIndex);
    for (const CMFProfile::Range& range : profile.ranges)
        out << "      <Range start=\"" << range.first << "\" end=\"" << range.last << "\"/>\n";
    for (const CMFProfile::Difference& difference : profile.differences) {
        // An inserted base carries its index after a point: position 315 with insertIndex 1 gives
        // "315.1", while a substitution or deletion at 263 gives plain "263".
        out << "      <Variant position=\"" << difference.position;
        if (difference.insertIndex > 0)
            out << '.' << difference.insertIndex;
        out << "\" base=\"" << Xml(difference.base) << "\"/>\n";
    }
    out << "    </MtDNAProfile>\n";
    out << "  </Specimen>\n";
    out << "</CODISImportFile>\n";
}
