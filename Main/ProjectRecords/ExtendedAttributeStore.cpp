// Typed values over a TinyXML document, with the exact printed form that records store.
#include "Main/ProjectRecords/ExtendedAttributeStore.h"

#include "Main/ProjectRecords/Base64.h"

#include <tinyxml.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

// The root name is used when a root has to be made; reading accepts a root of any name. The
// element name matters to both BuildIndex and PrepareElement.
constexpr const char* kRootName = "HXExtendedAttributes";
constexpr const char* kElementName = "element";

// TinyXML keeps this setting process-wide; with condensing off, white space inside values reads
// back unchanged.
void EnsureWhiteSpaceKept()
{
    // The initialiser of a local static runs once, even with several threads. It must have run
    // before the first parse, because the setting takes effect while text is read.
    static const bool once = [] {
        TiXmlBase::SetCondenseWhiteSpace(false);
        return true;
    }();
    (void)once;
}

// TinyXML's own notion of white space, which decides which text nodes it drops as blank.
bool IsBlank(std::string_view text)
{
    for (const char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// Only the characters that would break the markup are replaced; '>' and the apostrophe go out as
// they are. A double quote is escaped on request, and otherwise falls through to be copied.
void AppendEscaped(std::string& out, std::string_view text, bool escapeDoubleQuote)
{
    for (const char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '&': out += "&amp;"; break;
        case '"':
            if (escapeDoubleQuote) {
                out += "&quot;";
                break;
            }
            [[fallthrough]];
        default: out += c;
        }
    }
}

void PrintAttribute(std::string& out, const TiXmlAttribute& attribute)
{
    const std::string_view value = attribute.Value();
    const bool hasDouble = value.find('"') != std::string_view::npos;
    const bool hasSingle = value.find('\'') != std::string_view::npos;
    // The quote character is chosen so that escaping is rarely needed: a value with only double
    // quotes is put in single quotes, and other values in double quotes. Only a value holding both
    // kinds gets its double quotes written as &quot;.
    const char quote = hasDouble && !hasSingle ? '\'' : '"';
    out += attribute.Name();
    out += '=';
    out += quote;
    AppendEscaped(out, value, hasDouble && hasSingle);
    out += quote;
}

// Prints a node and, by recursion, everything below it. The line breaks are part of the stored
// form, so changing one changes the text of records written from then on.
void PrintNode(std::string& out, const TiXmlNode& node)
{
    switch (node.Type()) {
    case TiXmlNode::TINYXML_DOCUMENT:
        for (const TiXmlNode* child = node.FirstChild(); child; child = child->NextSibling())
            PrintNode(out, *child);
        break;
    case TiXmlNode::TINYXML_ELEMENT: {
        const TiXmlElement& element = *node.ToElement();
        out += '<';
        out += element.Value();
        for (const TiXmlAttribute* a = element.FirstAttribute(); a; a = a->Next()) {
            out += ' ';
            PrintAttribute(out, *a);
        }
        out += '>';
        // A line break follows the opening tag only when an element comes first. Before a text it
        // would become part of the value, since white space is kept on reading.
        const TiXmlNode* first = element.FirstChild();
        if (first && first->Type() == TiXmlNode::TINYXML_ELEMENT)
            out += '\n';
        for (const TiXmlNode* child = first; child; child = child->NextSibling())
            PrintNode(out, *child);
        out += "</";
        out += element.Value();
        out += ">\n";
        break;
    }
    case TiXmlNode::TINYXML_TEXT: {
        const std::string_view text = node.Value();
        // TinyXML drops a text node made only of white space, so such a value is kept in a CDATA
        // section, which it reads back whole.
        if (!text.empty() && IsBlank(text)) {
            out += "<![CDATA[";
            out += text;
            out += "]]>";
        } else {
            AppendEscaped(out, text, false);
        }
        break;
    }
    case TiXmlNode::TINYXML_COMMENT:
        out += "<!--";
        out += node.Value();
        out += "-->\n";
        break;
    case TiXmlNode::TINYXML_UNKNOWN:
        out += '<';
        out += node.Value();
        out += ">\n";
        break;
    case TiXmlNode::TINYXML_DECLARATION: {
        TiXmlPrinter printer;
        // Stream printing turns off the printer's own indents and line breaks; the one line break
        // is added below.
        printer.SetStreamPrinting();
        node.Accept(&printer);
        out += printer.Str();
        out += '\n';
        break;
    }
    default: break;
    }
}

// Joins the texts at every depth in document order. Comments have no children and so add nothing.
void CollectText(std::string& out, const TiXmlNode& node)
{
    for (const TiXmlNode* child = node.FirstChild(); child; child = child->NextSibling()) {
        if (child->Type() == TiXmlNode::TINYXML_TEXT)
            out += child->Value();
        else
            CollectText(out, *child);
    }
}

} // namespace

ExtendedAttributeStore::ExtendedAttributeStore() : fDocument(std::make_unique<TiXmlDocument>()) {}

ExtendedAttributeStore::~ExtendedAttributeStore() = default;

std::unique_ptr<ExtendedAttributeStore> ExtendedAttributeStore::FromText(std::string_view text)
{
    EnsureWhiteSpaceKept();
    std::unique_ptr<ExtendedAttributeStore> store(new ExtendedAttributeStore());
    // An empty text stands for a store without attributes and is parsed as a bare root.
    const std::string source = text.empty() ? std::string("<HXExtendedAttributes/>") : std::string(text);
    // Legacy encoding: values are Mac OS Roman byte strings and must pass through unchanged.
    store->fDocument->Parse(source.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    // The index points into the parsed tree, so it can be built only after the parse.
    store->BuildIndex();
    return store;
}

void ExtendedAttributeStore::BuildIndex()
{
    fIndex.clear();
    const TiXmlElement* root = fDocument->RootElement();
    if (!root)
        return;
    // The search for the first entry goes by name, but the step to the next takes siblings of any
    // name; what counts is that they have a key.
    for (TiXmlElement* element = const_cast<TiXmlElement*>(root)->FirstChildElement(kElementName);
         element; element = element->NextSiblingElement()) {
        // An element without a key is not indexed, yet it stays in the document and is printed
        // again by GetXml.
        if (const char* key = element->Attribute("key"))
            fIndex.emplace(key, element); // emplace keeps the first element of a repeated key
    }
}

bool ExtendedAttributeStore::Has(std::string_view key) const
{
    return fIndex.find(key) != fIndex.end();
}

// The element belongs to the document; the pointer holds until that element is replaced or the
// document is cleared.
TiXmlElement* ExtendedAttributeStore::GetElement(std::string_view key) const
{
    const auto found = fIndex.find(key);
    return found == fIndex.end() ? nullptr : found->second;
}

std::string ExtendedAttributeStore::GetString(std::string_view key) const
{
    // A missing key gives the same empty text as an empty value; Has tells them apart.
    std::string text;
    if (const TiXmlElement* element = GetElement(key))
        CollectText(text, *element);
    return text;
}

std::int32_t ExtendedAttributeStore::GetInteger(std::string_view key) const
{
    const std::string text = GetString(key);
    errno = 0;
    // Reads the leading digits and ignores the rest: "12abc" gives 12, and a missing key or a text
    // without digits gives 0. Values beyond 32 bits are clamped, so "3000000000" gives 2147483647.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

bool ExtendedAttributeStore::GetBool(std::string_view key) const
{
    // A value counts as true only if it reads as a number other than 0; the word "true" reads as 0
    // and so as false.
    return GetInteger(key) != 0;
}

std::uint32_t ExtendedAttributeStore::GetFloatPair(std::string_view key) const
{
    if (!Has(key))
        return 0;
    const std::string text = GetString(key);
    short first = 0;
    short second = 0;
    char separator = 0;
    // The separator may be any single character. Parts that cannot be read stay 0, so "7" gives 7
    // and 0.
    std::sscanf(text.c_str(), "%hd%c%hd", &first, &separator, &second);
    // The first number takes the low half and the second the high half: "10.5" gives 0x0005000A.
    // Going through uint16_t keeps a negative first number from filling the high half with ones.
    return std::uint32_t(std::uint16_t(first)) | (std::uint32_t(std::uint16_t(second)) << 16);
}

std::string ExtendedAttributeStore::GetBlob(std::string_view key) const
{
    if (!Has(key))
        return {};
    return MimeBase64DecodeText(GetString(key));
}

void ExtendedAttributeStore::GetPairs(std::string_view key, AttributePairList& pairs) const
{
    const TiXmlElement* element = GetElement(key);
    if (!element)
        return;
    // Pairs are added to the caller's list without clearing it. When an item is incomplete, the
    // pairs before it have already been added by the time of the throw.
    for (const TiXmlElement* item = element->FirstChildElement(); item; item = item->NextSiblingElement()) {
        const char* first = item->Attribute("first");
        const char* second = item->Attribute("second");
        if (!first || !second)
            throw std::runtime_error("attribute \"" + std::string(key)
                                     + "\": an item lacks its first or second value");
        pairs.emplace_back(first, second);
    }
}

std::string ExtendedAttributeStore::GetXml() const
{
    std::string out;
    PrintNode(out, *fDocument);
    return out;
}

TiXmlElement* ExtendedAttributeStore::Root()
{
    if (TiXmlElement* root = fDocument->RootElement())
        return root;
    // A store parsed from unusable text has no root; the first setter gives it one.
    fDocument->Clear();
    fIndex.clear();
    // LinkEndChild hands the new node to the document, which deletes it with the tree.
    return fDocument->LinkEndChild(new TiXmlElement(kRootName))->ToElement();
}

TiXmlElement* ExtendedAttributeStore::PrepareElement(std::string_view key, const char* type)
{
    if (TiXmlElement* existing = GetElement(key)) {
        // The type stays even when a setter of another type is used: a key first stored by
        // SetString and then by SetInteger still says "string". The getters never look at the
        // type.
        existing->Clear(); // content only: the element keeps its key and its original type
        return existing;
    }
    // The root is fetched before the index is extended, because Root may clear the index when it
    // has to make a new root.
    TiXmlElement* root = Root();
    auto* element = new TiXmlElement(kElementName);
    element->SetAttribute("key", std::string(key));
    element->SetAttribute("type", type);
    root->LinkEndChild(element);
    fIndex.emplace(std::string(key), element);
    return element;
}

void ExtendedAttributeStore::SetString(std::string_view key, std::string_view text)
{
    PrepareElement(key, "string")->LinkEndChild(new TiXmlText(std::string(text)));
}

void ExtendedAttributeStore::SetInteger(std::string_view key, std::int32_t value)
{
    PrepareElement(key, "integer")->LinkEndChild(new TiXmlText(std::to_string(value)));
}

void ExtendedAttributeStore::SetBool(std::string_view key, std::uint8_t flag)
{
    // The flag is stored as its number rather than reduced to 0 or 1, so 2 is written as "2" and
    // still reads as true.
    PrepareElement(key, "integer")->LinkEndChild(new TiXmlText(std::to_string(unsigned(flag))));
}

void ExtendedAttributeStore::SetFloatPair(std::string_view key, std::int16_t first, std::int16_t second)
{
    // These are two whole numbers joined by a point, not a decimal fraction: 10 and 50 give
    // "10.50", which reads back differently from "10.5".
    const std::string text = std::to_string(first) + "." + std::to_string(second);
    PrepareElement(key, "float")->LinkEndChild(new TiXmlText(text));
}

void ExtendedAttributeStore::SetBlob(std::string_view key, std::string_view bytes)
{
    // The bytes are stored as Base64 because a blob may hold zeros and other bytes that XML text
    // cannot carry.
    PrepareElement(key, "blob")->LinkEndChild(new TiXmlText(Base64EncodeText(bytes)));
}

void ExtendedAttributeStore::SetPairs(std::string_view key, const AttributePairList& pairs)
{
    // The old items are gone once the element is prepared, so the new list replaces them; an empty
    // list leaves an element without items.
    TiXmlElement* element = PrepareElement(key, "xml");
    for (const auto& [first, second] : pairs) {
        auto* item = new TiXmlElement("item");
        item->SetAttribute("first", first);
        item->SetAttribute("second", second);
        element->LinkEndChild(item);
    }
}

void ExtendedAttributeStore::SetElement(std::string_view key, TiXmlElement* element)
{
    // The key is set first so that the copy made below carries it too.
    element->SetAttribute("key", std::string(key));
    if (TiXmlElement* existing = GetElement(key)) {
        // ReplaceChild inserts a clone of the element and deletes the old one, so the index has to
        // point at the returned copy and not at the element passed in.
        TiXmlNode* copy = existing->Parent()->ReplaceChild(existing, *element);
        fIndex.find(key)->second = copy ? copy->ToElement() : nullptr;
        // Without a copy the entry is removed, so that no null pointer stays in the index for Has
        // to report as present.
        if (!copy)
            fIndex.erase(fIndex.find(key));
        return;
    }
    // Here the element itself, not a copy, is linked into the document. As in PrepareElement, Root
    // comes before the index entry.
    Root()->LinkEndChild(element);
    fIndex.emplace(std::string(key), element);
}
