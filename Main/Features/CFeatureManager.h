// CFeatureManager: the one owner of the feature keys features may carry, each with its default
// display style: the user's key list (in display order), the 71 built-in keys (for name templates
// and resets), the default key "Readweaver" that new features receive, and the unknown key that
// every feature gets whose stored key name is not in the list. It loads them from the keyed
// preferences and writes every change back at once. The key set is fixed once loaded; only the
// styles change, so key pointers handed out stay valid for the manager's life.
//
// Preference values: "ReadweaverUnknownFeatureKey" and "ReadweaverDefaultFeatureKey" (text key
// records: the key record, a space, the style record, a space), "CurrentFeatureKeyInfo" (an
// element with one child per key: name, level, color, alsoShow, underline, invertCase, display,
// displayName), and, read only, the older "CurrentFeatureKeyCount" and "CurrentFeatureKeys".
//
// It also carries a key's default style over to features: restyling, renaming from the key's
// display-name template (GenBank qualifier names in square brackets, "[gene] CDS"), and creating
// features for imported annotations.
#pragma once

#include "Main/Features/CDisplayStyle.h"
#include "Main/Features/CFeatureKey.h"

#include <cstdint>
#include <iosfwd>
#include <list>
#include <memory>
#include <string>
#include <vector>

class CFeature;
class CFeatureList;
class ExtendedAttributeStore;
class TiXmlElement;

// What the older binary preference record says of the default key's style.
struct LegacyFeatureKeyDefaults {
    std::int32_t colorCommand = 1030;
    std::int32_t alsoShowCommand = 0;
    bool underline = false;
    bool invertCase = false;
    std::string featureName;
};

class CFeatureManager {
public:
    struct Entry {
        CFeatureKey key;
        CDisplayStyle style;
    };

    // Loads from the preference table's user store, and stores through the table into whichever
    // user store it has then (a reset or another preference file replaces the store). Parse errors
    // in the stored records end loading quietly with what was read; the two special keys exist
    // afterwards whatever happened.
    explicit CFeatureManager(LegacyFeatureKeyDefaults legacy = {});
    virtual ~CFeatureManager() = default;
    CFeatureManager(const CFeatureManager&) = delete;
    CFeatureManager& operator=(const CFeatureManager&) = delete;

    // The process's manager over the preference table's user store (std::logic_error when no
    // store is set; the next call tries again). It saves itself after every reset of preferences.
    static CFeatureManager& Instance();
    // Whether the preferences that hold the keys are loaded (a manager made earlier may have
    // outlived them).
    static bool Available();
    // Drops the process's manager (tests and a change of preference file).
    static void ReleaseInstance();

    // Never none: the null key for a blank name, the default key for its exact name, the first
    // list key whose normalized name matches, else the unknown key.
    const CFeatureKey& FindKey(const std::string& name) const;
    CDisplayStyle GetKeyStyle(const CFeatureKey* key) const;
    void SetKeyStyle(const CFeatureKey* key, const CDisplayStyle& style);
    // The default key, every list key in order, the unknown key.
    std::vector<const CFeatureKey*> GetAllKeys() const;
    const CFeatureKey& GetUnknownKey() const { return *unknownKey_; }
    const CFeatureKey& GetDefaultKey() const { return *defaultKey_; }
    const CFeatureKey* GetChosenKey() const { return chosenKey_; }
    void SetChosenKey(const CFeatureKey* key) { chosenKey_ = key; }
    void ResetToDefaults();
    void SaveToPreferences();
    // A key and then a style record; the style takes the built-in template of a built-in key.
    Entry ReadKeyRecord(std::istream& in) const;
    // A new element holding the key list; the caller owns it.
    std::unique_ptr<TiXmlElement> BuildKeyListElement() const;
    const std::list<Entry>& GetKeyList() const { return keyList_; }
    const std::list<Entry>& GetBuiltInList() const { return builtInList_; }

    // The name a template gives a feature (none: every bracketed name becomes nothing); with
    // useLabel, a "label" qualifier's value as it is.
    std::string NameFromTemplate(const CFeature* feature, const std::string& templateText, bool useLabel) const;
    void ApplyDefaultStyle(CFeature& feature, const CFeatureKey& key, bool rename, bool restyle, bool useLabel) const;
    void AssignKeyByName(CFeature& feature, const std::string& keyName) const;
    // A new feature on the list with the key's defaults, the qualifiers, the name suffixed " [nn]"
    // for an index above 0, and the stored ends; the list keeps it.
    CFeature* CreateFeature(CFeatureList& list, const std::string& keyName, std::int32_t start, std::int32_t end,
                            const std::vector<std::pair<std::string, std::string>>& qualifiers, std::int32_t index) const;

    static constexpr const char* kUnknownKeyPreference = "ReadweaverUnknownFeatureKey";
    static constexpr const char* kDefaultKeyPreference = "ReadweaverDefaultFeatureKey";
    static constexpr const char* kKeyListPreference = "CurrentFeatureKeyInfo";
    static constexpr const char* kUnknownKeyRecordWhenEmpty = "Unrecognized 0 0 0 0 0 0 Unrecognized";

private:
    std::string UnknownKeyRecord() const;
    std::string DefaultKeyRecord() const;
    void StoreKeyList();
    Entry* FindListEntry(const std::string& normalizedName);
    const Entry* FindListEntry(const std::string& normalizedName) const;

    LegacyFeatureKeyDefaults legacy_;
    std::list<Entry> keyList_;
    std::list<Entry> builtInList_;
    std::unique_ptr<CFeatureKey> unknownKey_;
    CDisplayStyle unknownStyle_;
    const CFeatureKey* chosenKey_ = nullptr;
    std::unique_ptr<CFeatureKey> defaultKey_;
    CDisplayStyle defaultStyle_;
};

std::string NormalizeKeyName(const std::string& name);
bool KeyNameMatches(const std::string& normalizedName, const CFeatureKey& key);
std::string KeyRecordText(const CFeatureKey& key, const CDisplayStyle& style);
std::ostream& WriteKeyRecord(std::ostream& out, const CFeatureManager::Entry& entry);
