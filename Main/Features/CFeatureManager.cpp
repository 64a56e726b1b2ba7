// The feature key manager and the carrying of key styles over to features.
#include "Main/Features/CFeatureManager.h"

#include "Main/Features/CFeatureList.h"
#include "Main/Features/TextConversions.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Preferences/DefaultFeatureKeys.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Main/UIExtensions/ColorIndexes.h"

#include <tinyxml.h>

#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace {

// Builds the tree that ReadEntries takes apart again: one child per entry, holding the key's name
// and level next to the attributes the style writes for itself.
std::unique_ptr<TiXmlElement> KeyListElement(const std::list<CFeatureManager::Entry>& entries, const char* type)
{
    auto element = std::make_unique<TiXmlElement>("element");
    element->SetAttribute("key", CFeatureManager::kKeyListPreference);
    element->SetAttribute("type", type);
    for (const CFeatureManager::Entry& entry : entries) {
        TiXmlElement child("key");
        child.SetAttribute("name", entry.key.GetName());
        child.SetAttribute("level", int(entry.key.GetLevel()));
        entry.style.WriteAttributes(child);
        // InsertEndChild stores a copy of the node, so the child can live on the stack and must
        // have all its attributes before this call.
        element->InsertEndChild(child);
    }
    return element;
}

// Appends to the list without clearing it, in document order. The child's tag is not checked: an
// element with a name attribute counts as a key whatever it is called.
void ReadEntries(const TiXmlElement& element, std::list<CFeatureManager::Entry>& entries)
{
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
        // An element without a name is no key at all: skipped rather than made a nameless key.
        if (!child->Attribute("name"))
            continue;
        entries.push_back({CFeatureKey(*child), CDisplayStyle(*child)});
    }
}

// Holds the one manager in a function-local static, made on first use. It returns the pointer
// itself by reference, so that Instance can fill it, ReleaseInstance can empty it and the reset
// listener can test it.
std::unique_ptr<CFeatureManager>& TheInstance()
{
    static std::unique_ptr<CFeatureManager> instance;
    return instance;
}

} // namespace

std::string NormalizeKeyName(const std::string& name)
{
    return ToLowerCopy(Trim(name));
}

// The first argument must already have gone through NormalizeKeyName; just the key's side is
// normalized here. A raw "CDS" would not match even a key named "CDS", whose normalized name is
// "cds".
bool KeyNameMatches(const std::string& normalizedName, const CFeatureKey& key)
{
    return NormalizeKeyName(key.GetName()) == normalizedName;
}

// Ends each record with a space, so records written one after another to a stream stay separated.
// The order, key then style, is the one ReadKeyRecord expects.
std::ostream& WriteKeyRecord(std::ostream& out, const CFeatureManager::Entry& entry)
{
    WriteFeatureKey(out, entry.key) << ' ';
    return WriteDisplayStyle(out, entry.style) << ' ';
}

std::string KeyRecordText(const CFeatureKey& key, const CDisplayStyle& style)
{
    std::ostringstream out;
    WriteKeyRecord(out, {key, style});
    return out.str();
}

// Loads the two special keys first, then the built-in list, then the current list. The built-in
// list has to precede the text records, because ReadKeyRecord takes display names from it. A
// FeatureRecordParseError skips the rest of the loading, and the fallbacks after the catch still
// supply both special keys.
CFeatureManager::CFeatureManager(LegacyFeatureKeyDefaults legacy) : legacy_(std::move(legacy))
{
    try {
        {
            std::istringstream in(UnknownKeyRecord());
            Entry entry = ReadKeyRecord(in);
            unknownKey_ = std::make_unique<CFeatureKey>(entry.key);
            unknownStyle_ = entry.style;
        }
        {
            std::istringstream in(DefaultKeyRecord());
            Entry entry = ReadKeyRecord(in);
            defaultKey_ = std::make_unique<CFeatureKey>(entry.key);
            defaultStyle_ = entry.style;
        }
        CentralizedPreferenceManager& table = ThePreferenceTable();
        if (const TiXmlElement* builtIn = table.GetDefaultFeatureKeyDocument())
            ReadEntries(*builtIn, builtInList_);
        // A stored element takes precedence; the counted text records are consulted just when
        // there is none. A negative count fills nothing and leaves the key list empty.
        if (const TiXmlElement* stored = table.GetCurrentFeatureKeyInfo()) {
            ReadEntries(*stored, keyList_);
        } else {
            const std::int32_t count = table.GetCurrentFeatureKeyCount();
            if (count == 0) {
                keyList_ = builtInList_;
            } else if (count > 0) {
                const std::string records = table.GetCurrentFeatureKeys();
                // A count without records (the factory defaults give 71 and no text) is no older
                // list at all: the built-in keys stand in, rather than no keys but the two special
                // ones, which would leave every feature unrecognised.
                if (records.find_first_not_of(" \t\r\n") == std::string::npos) {
                    keyList_ = builtInList_;
                } else {
                    std::istringstream in(records);
                    // All records come from one stream, each read starting where the last one
                    // stopped. If the third read throws FeatureRecordParseError, the two entries
                    // already appended stay in the list.
                    for (std::int32_t i = 0; i < count; ++i)
                        keyList_.push_back(ReadKeyRecord(in));
                }
            }
        }
    } catch (const FeatureRecordParseError&) {
        // Keep what was loaded so far.
    }
    // Every lookup needs both special keys: a record that could not be read gives the ones of
    // empty preferences.
    if (!unknownKey_) {
        unknownKey_ = std::make_unique<CFeatureKey>("Unrecognized", 0);
        unknownStyle_ = CDisplayStyle(0, 0, false, false, false, "Unrecognized");
    }
    if (!defaultKey_) {
        defaultKey_ = std::make_unique<CFeatureKey>("Readweaver", 0);
        defaultStyle_ = CDisplayStyle();
    }
    // Points into the object defaultKey_ owns, so it is set after the fallback above has made sure
    // there is one.
    chosenKey_ = defaultKey_.get();
}

// Tests the same condition that makes Instance throw, so a caller can ask first whether the
// manager can be made.
bool CFeatureManager::Available() { return ThePreferenceTable().GetUserStore() != nullptr; }

CFeatureManager& CFeatureManager::Instance()
{
    std::unique_ptr<CFeatureManager>& instance = TheInstance();
    if (instance)
        return *instance;
    // Without the user store the constructor would have no preferences to load, and the manager
    // would keep that state for as long as it lives. Hence an exception rather than an instance.
    if (!ThePreferenceTable().GetUserStore())
        throw std::logic_error("the feature keys are asked for before the preferences are loaded");
    LegacyFeatureKeyDefaults legacy;
    CPreferenceMgr* preferences = ThePreferenceManager();
    // With no preference manager the legacy values keep their initial state, and no reset listener
    // is registered.
    if (preferences) {
        const LegacyPreferenceFileRecord& record = preferences->Record();
        legacy.colorCommand = record.Int32(LegacyOffset::defaultFeatureColorCommand);
        legacy.alsoShowCommand = record.Int32(LegacyOffset::defaultFeatureShapeCommand);
        legacy.invertCase = record.Int16(LegacyOffset::defaultFeatureFlagA) != 0;
        legacy.underline = record.Int16(LegacyOffset::defaultFeatureFlagB) != 0;
        legacy.featureName = record.Text(LegacyOffset::defaultFeatureName, 31);
    }
    instance = std::make_unique<CFeatureManager>(legacy);
    if (preferences)
        preferences->AddResetListener([] {
            // The listener captures nothing and looks the instance up when it runs: after
            // ReleaseInstance it finds none and does nothing, where a captured pointer would
            // dangle.
            if (TheInstance())
                TheInstance()->SaveToPreferences();
        });
    return *instance;
}

// Destroys the manager and with it each key it handed out by pointer or reference. The next call
// of Instance loads a new one from the preferences.
void CFeatureManager::ReleaseInstance()
{
    TheInstance().reset();
}

std::string CFeatureManager::UnknownKeyRecord() const
{
    const std::string stored = ThePreferenceTable().GetReadweaverUnknownFeatureKey();
    return stored.empty() ? kUnknownKeyRecordWhenEmpty : stored;
}

// Prefers the stored record; failing that, it composes one from the legacy settings in the field
// order ReadKeyRecord parses.
std::string CFeatureManager::DefaultKeyRecord() const
{
    const std::string stored = ThePreferenceTable().GetReadweaverDefaultFeatureKey();
    if (!stored.empty())
        return stored;
    const std::int32_t color = ColorIndexFromCommand(legacy_.colorCommand);
    const std::int32_t command = legacy_.alsoShowCommand;
    // Commands 3761 to 3763 become 1 to 3, and anything else becomes 0: 3762 gives 2, 3764 gives
    // 0.
    const std::int32_t alsoShow = command >= 3761 && command <= 3763 ? command - 3760 : 0;
    return "Readweaver 0 " + std::to_string(color) + " " + std::to_string(alsoShow) + " " +
           (legacy_.underline ? "1" : "0") + " " + (legacy_.invertCase ? "1" : "0") + " 1 " +
           ReplaceChars(legacy_.featureName, " ", '\x07');
}

// Reads one key and its style, then lets a built-in key of the same normalized name override the
// display name; the rest of the style stays as recorded. While the constructor reads the two
// special records the built-in list is still empty, so their display names come from the record
// alone.
CFeatureManager::Entry CFeatureManager::ReadKeyRecord(std::istream& in) const
{
    Entry entry{CFeatureKey(in), CDisplayStyle()};
    entry.style = CDisplayStyle(in);
    const std::string normalized = NormalizeKeyName(entry.key.GetName());
    for (const Entry& builtIn : builtInList_)
        if (KeyNameMatches(normalized, builtIn.key)) {
            entry.style.displayName = builtIn.style.displayName;
            break;
        }
    return entry;
}

// Returns the first match in list order, so of two keys whose names differ just in case the later
// one is never found. The special keys are not searched.
CFeatureManager::Entry* CFeatureManager::FindListEntry(const std::string& normalizedName)
{
    for (Entry& entry : keyList_)
        if (KeyNameMatches(normalizedName, entry.key))
            return &entry;
    return nullptr;
}

const CFeatureManager::Entry* CFeatureManager::FindListEntry(const std::string& normalizedName) const
{
    // The cast lets both overloads share one search, which itself changes nothing.
    return const_cast<CFeatureManager*>(this)->FindListEntry(normalizedName);
}

// Never fails: a blank name gives the null key and an unlisted one the unknown key. The default
// key is compared with its case intact, so "readweaver" does not match "Readweaver" and goes on to
// the list search, which ignores case.
const CFeatureKey& CFeatureManager::FindKey(const std::string& name) const
{
    const std::string trimmed = Trim(name);
    if (trimmed.empty())
        return CNullFeatureKey::Instance();
    if (trimmed == defaultKey_->GetName())
        return *defaultKey_;
    if (const Entry* entry = FindListEntry(ToLowerCopy(trimmed)))
        return entry->key;
    return *unknownKey_;
}

// The special keys are recognised by address, not by name, so pass the object FindKey or
// GetAllKeys returned; a copy of the unknown key would be looked up in the list instead. A null
// key, the null feature key or an unlisted name gives an empty style.
CDisplayStyle CFeatureManager::GetKeyStyle(const CFeatureKey* key) const
{
    if (!key || key == &CNullFeatureKey::Instance())
        return {};
    if (key == unknownKey_.get())
        return unknownStyle_;
    if (key == defaultKey_.get())
        return defaultStyle_;
    const Entry* entry = FindListEntry(NormalizeKeyName(key->GetName()));
    return entry ? entry->style : CDisplayStyle();
}

// Changes the style in memory and writes it through to the preference table at once. A special key
// rewrites its own text record, a listed key the whole list; null and unlisted keys are ignored.
void CFeatureManager::SetKeyStyle(const CFeatureKey* key, const CDisplayStyle& style)
{
    if (!key || key == &CNullFeatureKey::Instance())
        return;
    if (key == unknownKey_.get()) {
        unknownStyle_ = style;
        ThePreferenceTable().SetReadweaverUnknownFeatureKey(KeyRecordText(*unknownKey_, unknownStyle_));
        return;
    }
    if (key == defaultKey_.get()) {
        defaultStyle_ = style;
        ThePreferenceTable().SetReadweaverDefaultFeatureKey(KeyRecordText(*defaultKey_, defaultStyle_));
        return;
    }
    Entry* entry = FindListEntry(NormalizeKeyName(key->GetName()));
    if (!entry)
        return;
    entry->style = style;
    StoreKeyList();
}

// The default key comes first, the unknown key last, with the list's order between. The pointers
// belong to the manager and end with it.
std::vector<const CFeatureKey*> CFeatureManager::GetAllKeys() const
{
    std::vector<const CFeatureKey*> keys{defaultKey_.get()};
    for (const Entry& entry : keyList_)
        keys.push_back(&entry.key);
    keys.push_back(unknownKey_.get());
    return keys;
}

std::unique_ptr<TiXmlElement> CFeatureManager::BuildKeyListElement() const
{
    return KeyListElement(keyList_, "xml");
}

void CFeatureManager::StoreKeyList()
{
    ThePreferenceTable().SetCurrentFeatureKeyInfo(BuildKeyListElement());
}

// Replaces styles but keeps the key objects, so key pointers held elsewhere remain valid. A listed
// key with no built-in counterpart keeps its present style.
void CFeatureManager::ResetToDefaults()
{
    ThePreferenceTable().SetReadweaverDefaultFeatureKey("");
    ThePreferenceTable().SetReadweaverUnknownFeatureKey("");
    for (const Entry& builtIn : builtInList_)
        if (Entry* entry = FindListEntry(NormalizeKeyName(builtIn.key.GetName())))
            entry->style = builtIn.style;
    chosenKey_ = defaultKey_.get();
    StoreKeyList();
    {
        // Read back only after the table was changed above, through the same functions the
        // constructor uses, so that the styles in memory agree with the table.
        std::istringstream in(UnknownKeyRecord());
        unknownStyle_ = ReadKeyRecord(in).style;
    }
    std::istringstream in(DefaultKeyRecord());
    defaultStyle_ = ReadKeyRecord(in).style;
}

void CFeatureManager::SaveToPreferences()
{
    ThePreferenceTable().SetReadweaverUnknownFeatureKey(KeyRecordText(*unknownKey_, unknownStyle_));
    ThePreferenceTable().SetReadweaverDefaultFeatureKey(KeyRecordText(*defaultKey_, defaultStyle_));
    StoreKeyList();
}

// Expands a display-name template with the feature's qualifiers. With useLabel, the first "label"
// qualifier wins outright and is returned untrimmed. Without a feature there are no qualifiers, so
// each placeholder vanishes.
std::string CFeatureManager::NameFromTemplate(const CFeature* feature, const std::string& templateText,
                                              bool useLabel) const
{
    AttributePairList qualifiers;
    if (feature)
        feature->GetQualifiers(qualifiers);
    if (useLabel)
        for (const auto& [name, value] : qualifiers)
            if (name == "label")
                return value;
    // Leftmost, non-overlapping "[name]" where name holds no bracket; each becomes the value of
    // the first qualifier of exactly that name, or nothing.
    std::string result;
    std::size_t copied = 0;
    std::size_t open = templateText.find('[');
    while (open != std::string::npos) {
        const std::size_t next = templateText.find_first_of("[]", open + 1);
        // An opening bracket that is never closed is plain text: the tail after the loop copies "x
        // [gene" unchanged.
        if (next == std::string::npos)
            break;
        if (templateText[next] == '[') {
            // A second opening bracket restarts the name there, and the first stays as text. With
            // gene = lacZ, "[a[gene] x" becomes "[alacZ x".
            open = next;
            continue;
        }
        const std::string name = templateText.substr(open + 1, next - open - 1);
        result += templateText.substr(copied, open - copied);
        for (const auto& qualifier : qualifiers)
            if (qualifier.first == name) {
                result += qualifier.second;
                break;
            }
        copied = next + 1;
        open = templateText.find('[', copied);
    }
    result += templateText.substr(copied);
    return Trim(result);
}

// Renaming alone touches just the name. Restyling alone puts the feature's present name into the
// style first, because the style carries a display name that would otherwise replace it. With
// neither flag nothing happens.
void CFeatureManager::ApplyDefaultStyle(CFeature& feature, const CFeatureKey& key, bool rename, bool restyle,
                                        bool useLabel) const
{
    CDisplayStyle style = GetKeyStyle(&key);
    if (rename && !restyle) {
        feature.SetName(NameFromTemplate(&feature, style.displayName, useLabel));
    } else if (!rename && restyle) {
        style.displayName = feature.GetName();
        feature.SetDisplayStyle(style);
    } else if (rename && restyle) {
        // The unknown and null keys have no name worth giving, so the feature's own name serves as
        // the template.
        const bool ownName = &key == unknownKey_.get() || &key == &CNullFeatureKey::Instance();
        style.displayName = NameFromTemplate(&feature, ownName ? feature.GetName() : style.displayName, useLabel);
        feature.SetDisplayStyle(style);
    }
}

void CFeatureManager::AssignKeyByName(CFeature& feature, const std::string& keyName) const
{
    const CFeatureKey& key = FindKey(keyName);
    // Stores the name of the key that was found, not the text passed in: the feature gets the
    // key's own spelling, or the unknown key's name if nothing matched.
    feature.SetKeyByName(key.GetName());
    ApplyDefaultStyle(feature, key, true, true, true);
}

CFeature* CFeatureManager::CreateFeature(CFeatureList& list, const std::string& keyName, std::int32_t start,
                                         std::int32_t end,
                                         const std::vector<std::pair<std::string, std::string>>& qualifiers,
                                         std::int32_t index) const
{
    HXCounted<CFeature> feature = HXCounted<CFeature>::Adopt(new CFeature(list.GetDatabase(), list.GetOwner()));
    // Both calls must precede AssignKeyByName: an unrecognised key takes its display name from the
    // feature's present name, and a template or label is filled from the qualifiers.
    feature->SetName(keyName);
    feature->SetQualifiers(qualifiers);
    AssignKeyByName(*feature, keyName);
    if (index > 0) {
        char suffix[24];
        // Added after the key is assigned, since that sets the name anew. Index 3 gives " [03]"
        // and 123 gives " [123]"; zero or less adds nothing.
        std::snprintf(suffix, sizeof suffix, " [%02d]", int(index));
        feature->SetName(feature->GetName() + suffix);
    }
    feature->SetStart(start, false);
    feature->SetEnd(end, false);
    // The feature joins the list once its name, style and range are set. The caller receives a
    // plain pointer and no reference of its own.
    list.AddFeature(feature.Get());
    return feature.Get();
}
