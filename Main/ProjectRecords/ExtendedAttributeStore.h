// The attribute store: a keyed table of typed values (integer, float pair, string, blob, list of
// pairs) kept as one XML document with the root element HXExtendedAttributes.
//
// Stored form, one child element of the root per value:
//   <element key="k" type="integer">5</element>
// types "integer", "float" (two 16-bit numbers printed as a.b), "string", "blob" (base64 in
// 60-character lines) and "xml" (child elements <item first=".." second=".."></item>).
// The printed document is fixed byte for byte (GetXml), because records and the preference file
// store it. Values holding "<" or "&" are written as entities, a value holding both quotation
// marks has its double quotes written as &quot;, and a string made only of white space is written
// as a CDATA section; every other value is printed unchanged, so that all of them read back equal.
// Not supported: NUL bytes inside string values (store such data as a blob).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TiXmlDocument;
class TiXmlElement;

using AttributePairList = std::vector<std::pair<std::string, std::string>>;

class ExtendedAttributeStore {
public:
    ~ExtendedAttributeStore();
    ExtendedAttributeStore(const ExtendedAttributeStore&) = delete;
    ExtendedAttributeStore& operator=(const ExtendedAttributeStore&) = delete;

    // Parses the text; an empty text is taken as "<HXExtendedAttributes/>". Text that cannot be
    // parsed gives a store that answers every key as missing.
    static std::unique_ptr<ExtendedAttributeStore> FromText(std::string_view text);

    bool Has(std::string_view key) const;
    TiXmlElement* GetElement(std::string_view key) const;
    std::string GetString(std::string_view key) const;
    std::int32_t GetInteger(std::string_view key) const;
    bool GetBool(std::string_view key) const;
    // The pair packed into 32 bits: the first number in the low half, the second in the high half.
    std::uint32_t GetFloatPair(std::string_view key) const;
    std::string GetBlob(std::string_view key) const;
    // Appends the (first, second) attributes of every child of the key's element; throws
    // std::runtime_error for a child lacking either attribute.
    void GetPairs(std::string_view key, AttributePairList& pairs) const;
    std::string GetXml() const;

    void SetString(std::string_view key, std::string_view text);
    void SetInteger(std::string_view key, std::int32_t value);
    void SetBool(std::string_view key, std::uint8_t flag);
    void SetFloatPair(std::string_view key, std::int16_t first, std::int16_t second);
    void SetBlob(std::string_view key, std::string_view bytes);
    void SetPairs(std::string_view key, const AttributePairList& pairs);
    // Gives the element the key. A new key: the document takes the element over. A known key: the
    // stored element is replaced by a copy and the caller keeps (and deletes) `element`.
    void SetElement(std::string_view key, TiXmlElement* element);

private:
    ExtendedAttributeStore();
    void BuildIndex();
    TiXmlElement* Root();
    TiXmlElement* PrepareElement(std::string_view key, const char* type);

    std::unique_ptr<TiXmlDocument> fDocument;
    std::map<std::string, TiXmlElement*, std::less<>> fIndex;
};
