// The attribute operations common to every record interface.
#include "Main/ProjectRecords/CDBInterface.h"

#include "Main/ProjectRecords/Base64.h"

#include <stdexcept>

namespace {

// First characters of the two stored forms: the base64 of the root start tag, and the tag itself.
constexpr std::string_view kBase64Starts = "PEhYRXh0";
// Only a text's first character is looked up in these strings. 'P' occurs only in the first and
// '<' only in the second, so one character tells the two usual forms apart.
constexpr std::string_view kXmlStarts = "<HXExtendedAttributes>";

} // namespace

CDBInterface::~CDBInterface() = default;

void CDBInterface::SetAttributeText(std::string_view text)
{
    // The empty text has to be handled first, because front() needs at least one character.
    if (text.empty())
        ParseAttributeXml(text);
    else if (kBase64Starts.find(text.front()) != std::string_view::npos)
        ParseAttributeBase64(text);
    else if (kXmlStarts.find(text.front()) != std::string_view::npos)
        ParseAttributeXml(text);
    else
        throw std::invalid_argument("attribute text in neither stored form (it begins with byte "
                                    + std::to_string(static_cast<unsigned char>(text.front())) + ")");
}

void CDBInterface::ParseAttributeXml(std::string_view text)
{
    // The old store is replaced only after FromText returns, so a parse that throws leaves it in
    // place.
    fAttributes = ExtendedAttributeStore::FromText(text);
}

void CDBInterface::ParseAttributeBase64(std::string_view text)
{
    fAttributes = ExtendedAttributeStore::FromText(MimeBase64DecodeText(text));
}

std::string CDBInterface::GetAttributeXml()
{
    LoadAttributes();
    return fAttributes ? fAttributes->GetXml() : std::string();
}

std::string CDBInterface::StoredTextAsXml(std::string_view text)
{
    // Works on a temporary store, so no record's attributes are touched.
    std::unique_ptr<ExtendedAttributeStore> store;
    if (text.empty() || kXmlStarts.find(text.front()) != std::string_view::npos)
        store = ExtendedAttributeStore::FromText(text);
    else if (kBase64Starts.find(text.front()) != std::string_view::npos)
        store = ExtendedAttributeStore::FromText(MimeBase64DecodeText(text));
    else
        throw std::invalid_argument("attribute text in neither stored form (it begins with byte "
                                    + std::to_string(static_cast<unsigned char>(text.front())) + ")");
    return store->GetXml();
}

std::string CDBInterface::GetAttributeText()
{
    // Without a store the XML is empty and so is its base64, which SetAttributeText reads back as
    // an empty store.
    return Base64EncodeText(GetAttributeXml());
}

bool CDBInterface::HasAttributeStore()
{
    // Does not load first, unlike HasAttribute, so it can be false for a stored record whose
    // attributes have not been fetched yet.
    return fAttributes != nullptr;
}

bool CDBInterface::HasAttribute(std::string_view key)
{
    LoadAttributes();
    return fAttributes && fAttributes->Has(key);
}

std::int32_t CDBInterface::GetAttributeSize(std::string_view key)
{
    // A missing key and an empty value both give 1; HasAttribute tells them apart.
    return static_cast<std::int32_t>(GetAttributeString(key).size() + 1);
}

std::string CDBInterface::GetAttributeString(std::string_view key)
{
    LoadAttributes();
    return fAttributes ? fAttributes->GetString(key) : std::string();
}

void CDBInterface::SetAttributeString(std::string_view key, std::string_view value)
{
    // Changes the store in memory only; SaveAttributes has to be called to write it back.
    Attributes().SetString(key, value);
}

std::int32_t CDBInterface::GetAttributeInteger(std::string_view key)
{
    LoadAttributes();
    // A result of 0 may also mean that there is no store.
    return fAttributes ? fAttributes->GetInteger(key) : 0;
}

void CDBInterface::SetAttributeInteger(std::string_view key, std::int32_t value)
{
    Attributes().SetInteger(key, value);
}

ExtendedAttributeStore& CDBInterface::Attributes()
{
    LoadAttributes();
    if (!fAttributes)
        fAttributes = ExtendedAttributeStore::FromText("");
    // The reference is good only until SetAttributeText or a parse call replaces the store, so do
    // not keep it.
    return *fAttributes;
}
