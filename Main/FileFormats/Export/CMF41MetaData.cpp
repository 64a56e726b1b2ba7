/*
 * Fills and reads the fixed-width text fields of a CMF 4.1 record. Every setter ends in the same
 * bounded copy; the checked ones test or parse the text before it, so a refusal leaves the field's
 * former text in place. The required-fields test looks at what was stored, not at what was typed.
 */
#include "Main/FileFormats/Export/CMF41MetaData.h"

#include "Main/FileFormats/Export/DateTimeFields.h"

#include <cstring>
#include <stdexcept>

const char* const kForbiddenSpecimenIdCharacters = "\\[]:;|=,+*?<>%";

namespace {

// Zeroes the whole field first, so no tail of a longer earlier text stays in a record that is
// saved as raw bytes. At most N - 1 characters follow, which keeps the last byte NUL: 12
// characters for the 11-byte ncic leave the first 10.
template <std::size_t N>
void Store(char (&field)[N], const std::string& text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

template <std::size_t N>
bool Filled(const char (&field)[N])
{
    return field[0] != 0;
}

} // namespace

// The scan stops at width, so a field without a NUL is not read on into its neighbour.
std::string FieldText(const char* field, std::size_t width)
{
    return std::string(field, strnlen(field, width));
}

void CMF41MetaData::SetDestinationLabORI(const std::string& text) { Store(destinationLabORI, text); }
void CMF41MetaData::SetSourceLabID(const std::string& text) { Store(sourceLabID, text); }
void CMF41MetaData::SetSentByUserID(const std::string& text) { Store(sentByUserID, text); }
void CMF41MetaData::SetSpecimenLabORI(const std::string& text) { Store(specimenLabORI, text); }
void CMF41MetaData::SetSpecimenCategory(const std::string& text) { Store(specimenCategory, text); }
void CMF41MetaData::SetSourceID(const std::string& text) { Store(sourceID, text); }
void CMF41MetaData::SetProfileComment(const std::string& text) { Store(profileComment, text); }
void CMF41MetaData::SetFragmentOwnerUserID(const std::string& text) { Store(fragmentOwnerUserID, text); }

void CMF41MetaData::SetSpecimenID(const std::string& text)
{
    if (text.find_first_of(kForbiddenSpecimenIdCharacters) != std::string::npos)
        throw std::runtime_error(std::string("Specimen ID cannot contain the following characters: ") +
                                 kForbiddenSpecimenIdCharacters);
    Store(specimenID, text);
}

void CMF41MetaData::SetNCIC(const std::string& text)
{
    if (!text.empty() && text.size() < 10)
        throw std::runtime_error("NCIC ID must be exactly 10 characters.");
    Store(ncic, text);
}

void CMF41MetaData::SetViCAP(const std::string& text)
{
    if (!text.empty() && text.size() < 12)
        throw std::runtime_error("ViCAP ID must be exactly 12 characters.");
    Store(vicap, text);
}

void CMF41MetaData::SetFragmentOwnerDate(const std::string& text)
{
    DateTimeFields date;
    date.ParseDate(text);
    Store(fragmentOwnerDate, date.FormatWithPattern("YYYY-MM-DD"));
}

void CMF41MetaData::SetFragmentOwnerTime(const std::string& text)
{
    // ParseTime also fills in today's date, because formatting takes a zero year as unset and
    // would replace the parsed time with the current one. "2:05 pm" is stored as "14:05:00".
    DateTimeFields time;
    time.ParseTime(text);
    Store(fragmentOwnerTime, time.FormatWithPattern("HH:mm:ss"));
}

bool CMF41MetaData::HasRequiredFields() const
{
    // Source ID, NCIC, ViCAP and profile comment may stay empty.
    return Filled(destinationLabORI) && Filled(sourceLabID) && Filled(sentByUserID) && Filled(specimenLabORI) &&
           Filled(specimenID) && Filled(specimenCategory) && Filled(fragmentOwnerUserID) && Filled(fragmentOwnerDate) &&
           Filled(fragmentOwnerTime);
}
