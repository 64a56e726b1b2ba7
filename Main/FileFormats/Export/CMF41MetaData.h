// The metadata of a CMF 4.1 export: fixed NUL-terminated Mac Roman fields, 344 bytes in all,
// stored whole as the preference "CMFmetaData". Each setter copies its text cut to the field's
// room (its width less the terminating NUL); the checked setters throw std::runtime_error with the
// user's message and store nothing when they refuse.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#pragma pack(push, 1)
struct CMF41MetaData {
    char destinationLabORI[11];
    char sourceLabID[11];
    char sentByUserID[21];
    char specimenLabORI[11];
    char specimenID[25];
    char specimenCategory[25];
    char sourceID[5];
    char ncic[11];
    char vicap[13];
    char profileComment[166];
    char fragmentOwnerUserID[21];
    char fragmentOwnerDate[11]; // "YYYY-MM-DD"
    char fragmentOwnerTime[13]; // "HH:mm:ss"

    void SetDestinationLabORI(const std::string& text);
    void SetSourceLabID(const std::string& text);
    void SetSentByUserID(const std::string& text);
    void SetSpecimenLabORI(const std::string& text);
    // Refuses any of \ [ ] : ; | = , + * ? < > %.
    void SetSpecimenID(const std::string& text);
    void SetSpecimenCategory(const std::string& text);
    void SetSourceID(const std::string& text);
    // Empty, or exactly 10 characters (longer texts are cut).
    void SetNCIC(const std::string& text);
    // Empty, or exactly 12 characters (longer texts are cut).
    void SetViCAP(const std::string& text);
    void SetProfileComment(const std::string& text);
    void SetFragmentOwnerUserID(const std::string& text);
    // Parsed as a typed date (DateTimeFields) and stored as "YYYY-MM-DD"; the parser's exceptions
    // pass.
    void SetFragmentOwnerDate(const std::string& text);
    // Parsed as a typed time and stored as "HH:mm:ss".
    void SetFragmentOwnerTime(const std::string& text);

    bool HasRequiredFields() const;
};
#pragma pack(pop)
static_assert(sizeof(CMF41MetaData) == 344, "the record is stored whole in the preferences");
static_assert(offsetof(CMF41MetaData, profileComment) == 133);
static_assert(offsetof(CMF41MetaData, fragmentOwnerTime) == 331);

// The fourteen characters a specimen id may not hold.
extern const char* const kForbiddenSpecimenIdCharacters;
// The text of a field, up to its NUL (or its whole width when it has none).
std::string FieldText(const char* field, std::size_t width);
#define CMF_FIELD(record, name) FieldText((record).name, sizeof((record).name))
