// CDBInterface: the common interface of every stored project record as the model sees it, with the
// typed attributes every record carries (kept in an ExtendedAttributeStore and stored as base64 of
// its XML text). The six record interfaces derive from it; their object-store implementations are
// the CNeoDB* classes.
#pragma once

#include "Main/ProjectRecords/ExtendedAttributeStore.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class CHXNeoDatabase;

// Relations between records (the first argument of the relation operations).
namespace RecordRelation {
constexpr std::int32_t kRootFolder = 18;
constexpr std::int32_t kChildAlignments = 28;
constexpr std::int32_t kFeatures = 29;
constexpr std::int32_t kOriginalData = 30;
constexpr std::int32_t kSecondFeatures = 32;
} // namespace RecordRelation

class CDBInterface {
public:
    // Copies the fields of a record of the same interface; `flag` asks for experimental data.
    virtual bool CopyFrom(CDBInterface& source, bool flag) = 0;
    virtual bool HasField(std::int32_t field) = 0;
    virtual void GetFieldSize(std::int32_t field, std::int32_t& size) = 0;
    virtual ~CDBInterface();

    // Stored records fetch their attribute text on first use and write it back on request.
    virtual void LoadAttributes() {}
    virtual void SaveAttributes() {}

    // Takes a text in either stored form: base64 (it begins with one of "PEhYRXh0") or XML (one of
    // the characters of "<HXExtendedAttributes>"); the empty text gives an empty store. Any other
    // text throws std::invalid_argument and leaves the attributes as they were.
    virtual void SetAttributeText(std::string_view text);
    virtual std::string GetAttributeXml();
    // The XML that a stored text (either form, or empty) stands for, printed as GetAttributeXml
    // prints attributes built from it; a text in neither form throws std::invalid_argument.
    static std::string StoredTextAsXml(std::string_view text);
    // The base64 of GetAttributeXml: the form in which records store their attributes.
    virtual std::string GetAttributeText();
    virtual bool HasAttributeStore();
    virtual bool HasAttribute(std::string_view key);
    // The string value's length plus 1; 1 for a missing key.
    virtual std::int32_t GetAttributeSize(std::string_view key);
    virtual std::string GetAttributeString(std::string_view key);
    virtual void SetAttributeString(std::string_view key, std::string_view value);
    virtual std::int32_t GetAttributeInteger(std::string_view key);
    virtual void SetAttributeInteger(std::string_view key, std::int32_t value);

    virtual void MarkDirty(std::int16_t state) = 0;
    virtual void CountRelated(std::int32_t relation, std::int32_t& count) = 0;
    // Hands out a new wrapper (or none); who deletes it is the record's CallerDeletes* answer.
    virtual void GetRelated(std::int32_t relation, std::int32_t index, CDBInterface*& record) = 0;
    virtual void AddRelated(std::int32_t relation, CDBInterface* record) = 0;
    virtual void NewRelated(std::int32_t relation, CDBInterface** record) = 0;
    virtual void Store(CHXNeoDatabase& database) = 0;
    virtual bool IsStored() = 0;
    virtual bool IsDirty() = 0;

    virtual void ParseAttributeXml(std::string_view text);
    virtual void ParseAttributeBase64(std::string_view text);

    // The store itself, for the typed getters and setters beyond strings and integers (feature
    // qualifiers, blobs, the preference table's values). Loads the attributes first and makes an
    // empty store when there is none.
    ExtendedAttributeStore& Attributes();

protected:
    CDBInterface() = default;
    CDBInterface(const CDBInterface&) = delete;
    CDBInterface& operator=(const CDBInterface&) = delete;

    std::unique_ptr<ExtendedAttributeStore> fAttributes;
};
