// The feature key manager over a preference store: what it loads from empty, current and older
// preferences, how names resolve to keys, how styles are stored and reset, and how a key's
// default style and name template reach features.
#include "Main/Features/CFeatureList.h"
#include "Main/Features/CFeatureManager.h"
#include "Main/Features/DefaultStyleApply.h"
#include "Main/Features/FeatureKeyOrder.h"
#include "Main/Features/FeatureNaming.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Preferences/LegacyPreferenceFileRecord.h"
#include "Main/ProjectRecords/CNeoAlignment.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Main/ProjectRecords/tests/ScratchProjectDatabase.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <sstream>

#include <unistd.h>

namespace {

std::unique_ptr<ExtendedAttributeStore> EmptyStore()
{
    return ExtendedAttributeStore::FromText("");
}

// The preference table over a case's store while a manager reads and writes it.
class TableOver {
public:
    // Remembers the table's current store before putting the case's store in its place. Tests
    // declare the guard after the store, so the table is switched back before the store is freed.
    explicit TableOver(ExtendedAttributeStore& store) : before_(ThePreferenceTable().GetUserStore())
    {
        ThePreferenceTable().SetUserStore(&store);
    }
    ~TableOver() { ThePreferenceTable().SetUserStore(before_); }
    // A copy would put the earlier store back a second time, at a moment when another store may be
    // in use.
    TableOver(const TableOver&) = delete;
    TableOver& operator=(const TableOver&) = delete;

private:
    ExtendedAttributeStore* before_;
};

// A feature owner without trim and with length 1000, over a real alignment record that takes the
// links and gives the count. It must outlive the lists that are given its address.
class Owner : public CFeatureOwner {
public:
    bool IsAlignmentOwner() const override { return true; }
    std::int32_t GetFeatureTrimOffset() const override { return 0; }
    std::int32_t GetFeatureDisplayLength() const override { return 1000; }
    std::int32_t CountStoredFeatures(const CFeatureList&) const override { return fRecord.CountFeatures(); }
    void LinkFeatureRecord(const CFeatureList&, CDBFeature& record) override
    {
        fRecord.AddRelated(RecordRelation::kFeatures, &record);
    }
    void UnlinkFeatureRecord(const CFeatureList&, CDBFeature& record) override { fRecord.RemoveFeature(&record); }
    void FeatureChanged() override {}
    mutable CNeoDBAlignment fRecord{3};
};

} // namespace

// Checks what a manager holds when the store has nothing for it, then the exact form in which it
// saves that state.
TEST(FeatureManager, EmptyPreferencesGiveTheBuiltInKeys)
{
    auto store = EmptyStore();
    const TableOver overStore(*store);
    CFeatureManager manager;
    ASSERT_EQ(manager.GetKeyList().size(), 71u);
    EXPECT_EQ(manager.GetKeyList().front().key.GetName(), "misc_feature");
    EXPECT_EQ(manager.GetKeyList().back().key.GetName(), "-");
    EXPECT_EQ(manager.GetUnknownKey().GetName(), "Unrecognized");
    EXPECT_EQ(manager.GetKeyStyle(&manager.GetUnknownKey()), CDisplayStyle(0, 0, false, false, false, "Unrecognized"));
    const auto keys = manager.GetAllKeys();
    // The 71 listed keys plus the two special ones: the default key comes first and the unknown
    // key last.
    ASSERT_EQ(keys.size(), 73u);
    EXPECT_EQ(keys.front()->GetName(), "Readweaver");
    EXPECT_EQ(keys.back(), &manager.GetUnknownKey());
    // Until a key is chosen, the default key is the chosen one.
    EXPECT_EQ(manager.GetChosenKey(), &manager.GetDefaultKey());
    const CFeatureKey& cds = manager.FindKey("CDS");
    EXPECT_EQ(cds.GetLevel(), 4);
    EXPECT_EQ(manager.GetKeyStyle(&cds), CDisplayStyle(4, 2, false, false, true, "[gene] CDS"));
    EXPECT_EQ(manager.GetKeyStyle(&manager.FindKey("intron")), CDisplayStyle(5, 0, false, true, true, "[gene] intron"));

    manager.SaveToPreferences();
    // A key record and a style record in a row, each with its own closing blank and one more blank
    // after it, which gives the double blanks.
    EXPECT_EQ(store->GetString(CFeatureManager::kUnknownKeyPreference),
              "Unrecognized 0  0 0 0 0 0 Unrecognized  ");
    const TiXmlElement* list = store->GetElement(CFeatureManager::kKeyListPreference);
    ASSERT_NE(list, nullptr);
    const TiXmlElement* first = list->FirstChildElement();
    ASSERT_NE(first, nullptr);
    std::string attributes;
    // Joins the attributes in the order in which they are stored, so the comparison fixes their
    // order as well as their values.
    for (const TiXmlAttribute* attribute = first->FirstAttribute(); attribute; attribute = attribute->Next())
        attributes += std::string(attribute->Name()) + "=" + attribute->Value() + " ";
    EXPECT_EQ(attributes, "name=misc_feature level=0 color=0 alsoShow=0 underline=0 invertCase=0 display=0 "
                          "displayName=misc feature [note] ");
}

// The factory preferences hold the older text form of the 71 built-in keys (each shown by its own
// name): a manager over them knows the same keys, in the same order and styles, as over none.
TEST(FeatureManager, FactoryPreferencesGiveTheBuiltInKeysThroughTheOlderText)
{
    auto factory = ExtendedAttributeStore::FromText(CPreferenceMgr::DefaultPreferenceDocument());
    ASSERT_EQ(factory->GetInteger("CurrentFeatureKeyCount"), 71);
    ASSERT_FALSE(factory->GetString("CurrentFeatureKeys").empty());
    auto empty = EmptyStore();
    // Optional, so that this guard can be ended by hand: the next one then remembers the table's
    // original store rather than the empty one. It is built in place because the guard can't be
    // copied.
    std::optional<TableOver> overEmpty(std::in_place, *empty);
    // Loads its keys in the constructor, so it can still be compared after the table has moved to
    // the other store.
    const CFeatureManager builtIn;
    overEmpty.reset();
    const TableOver overFactory(*factory);
    CFeatureManager manager;
    ASSERT_EQ(manager.GetKeyList().size(), 71u);
    // Walks the built-in list in step with the loop, which makes the order part of the check. The
    // size check above keeps the loop to 71 steps.
    auto expected = builtIn.GetKeyList().begin();
    for (const CFeatureManager::Entry& entry : manager.GetKeyList()) {
        EXPECT_EQ(entry.key.GetName(), expected->key.GetName());
        EXPECT_EQ(entry.key.GetLevel(), expected->key.GetLevel()) << entry.key.GetName();
        EXPECT_EQ(entry.style, expected->style) << entry.key.GetName();
        ++expected;
    }
    EXPECT_NE(&manager.FindKey("Immunogobulin related"), &manager.GetUnknownKey()) << "the blank came back from 0x07";
}

TEST(FeatureManager, StoredFormsAndTheirPrecedence)
{
    {
        SCOPED_TRACE("the key list element wins over the older count");
        auto store = EmptyStore();
        auto element = std::make_unique<TiXmlElement>("element");
        TiXmlElement key("key");
        key.SetAttribute("name", "mine");
        key.SetAttribute("level", "1");
        CDisplayStyle(6, 1, true, false, true, "my [note]").WriteAttributes(key);
        // TinyXML inserts a copy, so the local key may go out of scope while the element lives on
        // in the store.
        element->InsertEndChild(key);
        TiXmlElement nameless("key");
        nameless.SetAttribute("level", "1");
        element->InsertEndChild(nameless);
        // Release hands the element over to the store; if the pointer kept it, it would be deleted
        // twice.
        store->SetElement(CFeatureManager::kKeyListPreference, element.release());
        store->SetInteger("CurrentFeatureKeyCount", 2);
        // A readable older record for another key, so that a manager that took the older form
        // would show "exon" in its list.
        store->SetString("CurrentFeatureKeys", "exon 4 0 0 0 0 1 x ");
        const TableOver overStore(*store);
        CFeatureManager manager;
        ASSERT_EQ(manager.GetKeyList().size(), 1u) << "an element without a name is skipped";
        EXPECT_EQ(manager.GetKeyStyle(&manager.FindKey("MINE")), CDisplayStyle(6, 1, true, false, true, "my [note]"));
    }
    {
        SCOPED_TRACE("older records take the built-in template of a built-in key");
        auto store = EmptyStore();
        store->SetInteger("CurrentFeatureKeyCount", 2);
        // Each record is a name and level, then five style numbers and a display name. For "exon"
        // the stored colour 3 is kept, but "stored" gives way to the built-in template. "myKey" is
        // not built in, so it keeps its own name, with 0x07 turned back into a blank.
        store->SetString("CurrentFeatureKeys", "exon 4  3 0 0 0 1 stored  myKey 1  2 0 1 0 1 my\x07name  ");
        const TableOver overStore(*store);
        CFeatureManager manager;
        ASSERT_EQ(manager.GetKeyList().size(), 2u);
        EXPECT_EQ(manager.GetKeyStyle(&manager.FindKey("exon")), CDisplayStyle(3, 0, false, false, true, "[gene] exon"));
        EXPECT_EQ(manager.GetKeyStyle(&manager.FindKey("myKey")), CDisplayStyle(2, 0, true, false, true, "my name"));
        EXPECT_EQ(&manager.FindKey("CDS"), &manager.GetUnknownKey()) << "only the stored keys are known";
    }
    {
        SCOPED_TRACE("a count without records, as the factory defaults give, leaves the built-in keys");
        auto store = EmptyStore();
        // The count alone doesn't decide: with no records to read, the manager falls back on its
        // built-in keys rather than an empty list.
        store->SetInteger("CurrentFeatureKeyCount", 71);
        const TableOver overStore(*store);
        CFeatureManager manager;
        EXPECT_EQ(manager.GetKeyList().size(), manager.GetBuiltInList().size());
        EXPECT_NE(&manager.FindKey("CDS"), &manager.GetUnknownKey());
    }
    {
        SCOPED_TRACE("a negative count leaves the list empty");
        auto store = EmptyStore();
        store->SetInteger("CurrentFeatureKeyCount", -1);
        const TableOver overStore(*store);
        EXPECT_TRUE(CFeatureManager().GetKeyList().empty());
    }
    {
        SCOPED_TRACE("an unreadable record ends loading, and both special keys still exist");
        auto store = EmptyStore();
        // The level is a word, so reading the key throws. The manager's constructor doesn't pass
        // the error on: it stops loading, leaves the list empty and gives both special keys their
        // built-in names.
        store->SetString(CFeatureManager::kUnknownKeyPreference, "Odd notanumber");
        const TableOver overStore(*store);
        CFeatureManager manager;
        EXPECT_TRUE(manager.GetKeyList().empty());
        EXPECT_EQ(manager.GetUnknownKey().GetName(), "Unrecognized");
        EXPECT_EQ(manager.GetDefaultKey().GetName(), "Readweaver");
        EXPECT_EQ(&manager.FindKey("exon"), &manager.GetUnknownKey());
    }
    {
        SCOPED_TRACE("the default key composed from the older record");
        auto store = EmptyStore();
        const TableOver overStore(*store);
        // The default key's style comes from menu commands: 1034 gives colour 4 here, as 1032
        // gives 2 further down, so the colour is the command less 1030. Command 3762 gives the 2
        // of the second number.
        CFeatureManager manager({1034, 3762, true, false, "my feature"});
        EXPECT_EQ(manager.GetKeyStyle(&manager.GetDefaultKey()), CDisplayStyle(4, 2, true, false, true, "my feature"));
    }
}

TEST(FeatureManager, NamesResolveToKeys)
{
    auto store = EmptyStore();
    store->SetInteger("CurrentFeatureKeyCount", 3);
    // "Twin" and "twin" differ in case alone. Names in the list are matched without regard to
    // case, so a search can reach just the first of them.
    store->SetString("CurrentFeatureKeys", "Twin 0 0 0 0 0 1 first twin 0 2 0 0 0 1 second exon 4 4 0 0 0 1 x ");
    const TableOver overStore(*store);
    CFeatureManager manager;
    const CFeatureKey& exon = manager.FindKey("exon");
    const CFeatureKey& twin = manager.FindKey("Twin");
    // Expected keys are given by address, since what counts is which object a name leads to. Blank
    // names lead to the null key and unlisted ones to the unknown key. The default key is matched
    // with its exact case, unlike the listed keys.
    struct Row {
        const char* name;
        const char* text;
        const CFeatureKey* expected;
    } const rows[] = {
        {"blanks around", " \texon\r\n", &exon},
        {"capitals", "EXON", &exon},
        {"empty", "", &CNullFeatureKey::Instance()},
        {"blank", " \t ", &CNullFeatureKey::Instance()},
        {"the default key", "Readweaver", &manager.GetDefaultKey()},
        {"the default key in lower case", "readweaver", &manager.GetUnknownKey()},
        {"not in the list", "CDS", &manager.GetUnknownKey()},
        {"the unknown key's own name", "Unrecognized", &manager.GetUnknownKey()},
        {"twins differing in case reach the first", "TWIN", &twin},
    };
    for (const Row& row : rows)
        EXPECT_EQ(&manager.FindKey(row.text), row.expected) << row.name;
    EXPECT_EQ(manager.GetKeyStyle(&manager.GetKeyList().begin()->key).displayName, "first");
    const CFeatureKey& second = std::next(manager.GetKeyList().begin())->key;
    // The key is passed by address but looked up by its name, so the second twin's style lands on
    // the first.
    manager.SetKeyStyle(&second, CDisplayStyle(7, 0, false, false, true, "changed"));
    EXPECT_EQ(manager.GetKeyList().begin()->style.displayName, "changed") << "a write by name reaches the first twin";
}

TEST(FeatureManager, StylesAreStoredAtOnceAndReset)
{
    // Outlives both managers below, so the second one can know the styles only from what the first
    // one wrote.
    auto store = EmptyStore();
    {
        const TableOver overStore(*store);
        CFeatureManager manager;
        manager.SetKeyStyle(&CNullFeatureKey::Instance(), CDisplayStyle(2, 0, false, false, true, "x"));
        // Has to be checked before the next call, which stores the key list.
        EXPECT_FALSE(store->Has(CFeatureManager::kKeyListPreference)) << "the empty key writes nothing";
        manager.SetKeyStyle(&manager.FindKey("exon"), CDisplayStyle(6, 3, true, true, true, "my exon"));
        manager.SetKeyStyle(&manager.GetUnknownKey(), CDisplayStyle(2, 0, true, false, true, "odd one"));
        manager.SetKeyStyle(&manager.GetDefaultKey(), CDisplayStyle(3, 0, false, false, true, "new"));
    }
    {
        const TableOver overStore(*store);
        CFeatureManager manager;
        // Colour, flags and name all come back as set. The built-in template replaces stored names
        // in the older text form, not in the key list element.
        EXPECT_EQ(manager.GetKeyStyle(&manager.FindKey("exon")), CDisplayStyle(6, 3, true, true, true, "my exon"));
        EXPECT_EQ(manager.GetKeyStyle(&manager.GetUnknownKey()), CDisplayStyle(2, 0, true, false, true, "odd one"));
        EXPECT_EQ(manager.GetKeyStyle(&manager.GetDefaultKey()), CDisplayStyle(3, 0, false, false, true, "new"));
    }

    store->SetInteger("CurrentFeatureKeyCount", 0);
    store->SetString("CurrentFeatureKeys", "");
    auto withOwn = EmptyStore();
    withOwn->SetInteger("CurrentFeatureKeyCount", 2);
    // "exon" is stored with colour 6, which differs from its built-in 4, so the reset below has
    // something to change; "myKey" is not a built-in key.
    withOwn->SetString("CurrentFeatureKeys", "exon 4 6 0 0 0 1 x  myKey 1 2 0 1 0 1 mine ");
    const TableOver overOwn(*withOwn);
    CFeatureManager manager;
    manager.SetChosenKey(&manager.FindKey("myKey"));
    manager.SetKeyStyle(&manager.GetUnknownKey(), CDisplayStyle(2, 0, true, false, true, "odd one"));
    // Built-in keys return to their built-in style and keys that are not built in keep theirs. The
    // chosen key goes back to the default key, and the unknown key loses both its changed style
    // and its stored record.
    manager.ResetToDefaults();
    EXPECT_EQ(manager.GetKeyStyle(&manager.FindKey("exon")), CDisplayStyle(4, 0, false, false, true, "[gene] exon"));
    EXPECT_EQ(manager.GetKeyStyle(&manager.FindKey("myKey")), CDisplayStyle(2, 0, true, false, true, "mine"));
    EXPECT_EQ(manager.GetChosenKey(), &manager.GetDefaultKey());
    EXPECT_EQ(manager.GetKeyStyle(&manager.GetUnknownKey()), CDisplayStyle(0, 0, false, false, false, "Unrecognized"));
    EXPECT_EQ(withOwn->GetString(CFeatureManager::kUnknownKeyPreference), "");
}

TEST(FeatureManager, NameTemplates)
{
    auto store = EmptyStore();
    const TableOver overStore(*store);
    CFeatureManager manager;
    Owner owner;
    auto list = HXCounted<CFeatureList>::Adopt(new CFeatureList(&owner, ScratchProjectDatabase()));
    // A bracketed name is replaced by the first qualifier of exactly that name, or by nothing, and
    // the ends of the result are trimmed. With nested brackets the inner pair is filled and the
    // outer pair stays, so "[[x]]" gives "[5]". A label used in place of the template is not
    // trimmed.
    struct Row {
        const char* name;
        const char* templateText;
        AttributePairList qualifiers;
        bool useLabel;
        const char* expected;
    } const rows[] = {
        {"gene filled", "[gene] CDS", {{"gene", "lacZ"}}, false, "lacZ CDS"},
        {"no gene: the leading blank goes", "[gene] CDS", {}, false, "CDS"},
        {"neither qualifier", "misc recombination [gene] [map]", {}, false, "misc recombination"},
        {"nested brackets", "[[x]]", {{"x", "5"}}, false, "[5]"},
        {"unmatched opening bracket", "a [b", {{"b", "no"}}, false, "a [b"},
        {"names are case-sensitive", "[gene] exon", {{"Gene", "lacZ"}}, false, "exon"},
        {"the first of two qualifiers", "[note]", {{"note", "one"}, {"note", "two"}}, false, "one"},
        {"a label as it is", "[gene] CDS", {{"gene", "lacZ"}, {"label", " my label "}}, true, " my label "},
        {"a label unused without the flag", "[gene] CDS", {{"gene", "lacZ"}, {"label", "x"}}, false, "lacZ CDS"},
        {"brackets as a name", "Contig[3] region", {}, false, "Contig region"},
        {"a qualifier named 3", "Contig[3] region", {{"3", "x"}}, false, "Contigx region"},
    };
    for (const Row& row : rows) {
        // A new feature for each row, so that no qualifier of an earlier row can fill a template.
        HXCounted<CFeature> feature = list->NewFeature();
        feature->SetQualifiers(row.qualifiers);
        EXPECT_EQ(manager.NameFromTemplate(feature.Get(), row.templateText, row.useLabel), row.expected) << row.name;
    }
    // Without a feature there are no qualifiers and no label, so even with the label flag set the
    // template is used with its brackets emptied.
    EXPECT_EQ(manager.NameFromTemplate(nullptr, "[gene] exon", true), "exon");
}

TEST(FeatureManager, DefaultStylesReachFeatures)
{
    auto store = EmptyStore();
    const TableOver overStore(*store);
    CFeatureManager manager;
    Owner owner;
    auto list = HXCounted<CFeatureList>::Adopt(new CFeatureList(&owner, ScratchProjectDatabase()));
    const CFeatureKey& cds = manager.FindKey("CDS");
    // Each case gets its own feature with a known name and style byte, and a gene qualifier for
    // the template of CDS to pick up.
    auto made = [&](const char* name, std::uint8_t style) {
        HXCounted<CFeature> feature = list->NewFeature();
        feature->SetName(name);
        feature->SetStyle(style);
        feature->SetQualifiers({{"gene", "lacZ"}});
        return feature;
    };
    auto renamed = made("old", 0x42);
    // The first flag renames and the second restyles; each works without the other.
    manager.ApplyDefaultStyle(*renamed, cds, true, false, false);
    EXPECT_EQ(renamed->GetName(), "lacZ CDS");
    EXPECT_EQ(renamed->GetStyle(), 0x42) << "rename alone never restyles";
    auto restyled = made("old", 0x41);
    manager.ApplyDefaultStyle(*restyled, cds, false, true, false);
    EXPECT_EQ(restyled->GetName(), "old") << "restyle alone never renames";
    // The old colour 1 gives way to 4, and 0x20 is added for the translation. Bit 0x40 belongs to
    // the feature rather than to the key's style, so it survives: 0x41 becomes 0x64.
    EXPECT_EQ(restyled->GetStyle(), 0x40 | 0x24) << "blue, translation, bit 6 kept";
    EXPECT_TRUE(restyled->IsShown());
    auto both = made("old", 0);
    manager.ApplyDefaultStyle(*both, cds, true, true, false);
    EXPECT_EQ(both->GetName(), "lacZ CDS");
    EXPECT_EQ(both->GetStyle(), 0x24);
    auto unknown = made("Contig[3] region", 0);
    // The feature's own name serves as the template. There is no qualifier named 3, so "[3]"
    // disappears from "Contig[3] region".
    manager.ApplyDefaultStyle(*unknown, manager.GetUnknownKey(), true, true, false);
    EXPECT_EQ(unknown->GetName(), "Contig region") << "the unknown key's feature is its own template";
    auto untouched = made("old", 3);
    manager.ApplyDefaultStyle(*untouched, cds, false, false, false);
    EXPECT_EQ(untouched->GetName(), "old");
    EXPECT_EQ(untouched->GetStyle(), 3);

    // The last argument is a number added to the name in brackets with at least two digits, so 3
    // becomes [03] and 123 stays as it is. Zero adds nothing.
    CFeature* created = manager.CreateFeature(*list, "exon", 10, 20, {{"gene", "lacY"}}, 3);
    EXPECT_EQ(created->GetName(), "lacY exon [03]");
    EXPECT_EQ(created->GetKeyName(), "exon");
    EXPECT_EQ(created->GetStart(false), 10);
    EXPECT_EQ(created->GetEnd(false), 20);
    EXPECT_EQ(created->GetStyle(), 4);
    // The new feature stands first in the list, not last.
    EXPECT_EQ(list->GetNth(0, true), created);
    EXPECT_EQ(manager.CreateFeature(*list, "gene", 1, 2, {}, 0)->GetName(), "gene");
    EXPECT_EQ(manager.CreateFeature(*list, "gene", 1, 2, {}, 123)->GetName(), "gene [123]");
    // "my_key" is not a known key, so the feature gets the unknown key. The label serves as its
    // name, and the number is still added after it.
    CFeature* odd = manager.CreateFeature(*list, "my_key", 1, 2, {{"label", "L"}}, 12);
    EXPECT_EQ(odd->GetKeyName(), "Unrecognized");
    EXPECT_EQ(odd->GetName(), "L [12]");
}

TEST(FeatureManager, TheProcessManagerFollowsThePreferenceTable)
{
    auto store = EmptyStore();
    // Drops a manager left by earlier tests, so that the next use of Instance loads from this
    // test's store.
    CFeatureManager::ReleaseInstance();
    ExtendedAttributeStore* before = ThePreferenceTable().GetUserStore();
    ThePreferenceTable().SetUserStore(store.get());
    Owner owner;
    auto list = HXCounted<CFeatureList>::Adopt(new CFeatureList(&owner, ScratchProjectDatabase()));
    HXCounted<CFeature> feature = list->NewFeature();
    // Setting a key by name goes through the process's manager, with blanks trimmed and case
    // ignored, and the feature then refers to the manager's own key object.
    feature->SetKeyByName(" cds ");
    EXPECT_EQ(&feature->GetKey(), &CFeatureManager::Instance().FindKey("CDS"));
    // The manager goes before its store does, and the table gets its former store back before this
    // one is freed.
    CFeatureManager::ReleaseInstance();
    ThePreferenceTable().SetUserStore(before);
}

// The process's manager composes the default key from the preference record, its name field
// included (before, the name was never read and the key had none).
TEST(FeatureManager, TheProcessManagerNamesTheDefaultKeyAsThePreferenceRecordDoes)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("rw-feature-record-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // Both process-wide objects are dropped first, so the new preference manager starts from the
    // empty folder and the feature manager is built after it.
    CFeatureManager::ReleaseInstance();
    ReleasePreferenceManager();
    CreatePreferenceManager(folder.string());
    ASSERT_NE(ThePreferenceManager(), nullptr);
    LegacyPreferenceFileRecord& record = ThePreferenceManager()->Record();
    record.SetInt32(LegacyOffset::defaultFeatureColorCommand, 1032);
    record.SetInt32(LegacyOffset::defaultFeatureShapeCommand, 3762);
    record.SetText(LegacyOffset::defaultFeatureName, 31, "my feature");
    // The first use of Instance builds the manager, so the record has to be filled before this
    // line; later changes would come too late for the default key.
    CFeatureManager& manager = CFeatureManager::Instance();
    EXPECT_EQ(manager.GetKeyStyle(&manager.GetDefaultKey()).displayName, "my feature");
    // Command 1032 less 1030 is colour 2.
    EXPECT_EQ(manager.GetKeyStyle(&manager.GetDefaultKey()).color, 2);
    CFeatureManager::ReleaseInstance();
    ReleasePreferenceManager();
    std::filesystem::remove_all(folder);
}

// A new feature takes the default feature style of the preference record (it was plain whatever
// the record said): red, case change, protein translation and underline make 0x02 | 0x08 | 0x20
// | 0x80; without the preferences a new feature stays plain.
TEST(FeatureManager, ANewFeatureTakesTheDefaultFeatureStyle)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("rw-feature-style-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    CFeatureManager::ReleaseInstance();
    ReleasePreferenceManager();
    Owner owner;
    {
        auto list = HXCounted<CFeatureList>::Adopt(new CFeatureList(&owner, ScratchProjectDatabase()));
        // Dropping the preference manager above is what makes this 0: with no record to ask, the
        // style byte stays plain.
        EXPECT_EQ(list->NewFeature()->GetRecord().GetStyle(), 0);
    }
    CreatePreferenceManager(folder.string());
    ASSERT_NE(ThePreferenceManager(), nullptr);
    LegacyPreferenceFileRecord& record = ThePreferenceManager()->Record();
    record.SetInt32(LegacyOffset::defaultFeatureColorCommand, 1032);
    record.SetInt16(LegacyOffset::defaultFeatureFlagA, 1);
    record.SetInt32(LegacyOffset::defaultFeatureShapeCommand, 3762);
    record.SetInt16(LegacyOffset::defaultFeatureFlagB, 1);
    {
        auto list = HXCounted<CFeatureList>::Adopt(new CFeatureList(&owner, ScratchProjectDatabase()));
        HXCounted<CFeature> feature = list->NewFeature();
        EXPECT_EQ(feature->GetRecord().GetStyle(), 0xAA);
        // The byte is taken apart again: 0x02 is the colour, 0x20 the 2 of the second number, 0x80
        // underline and 0x08 case change. The name comes from the feature, as the byte has no room
        // for one.
        EXPECT_EQ(feature->GetDisplayStyle(), CDisplayStyle(2, 2, true, true, true, feature->GetName()));
    }
    ReleasePreferenceManager();
    std::filesystem::remove_all(folder);
}

TEST(FeatureNaming, ChangingTheKeyFollowsTheName)
{
    auto store = EmptyStore();
    const TableOver overStore(*store);
    CFeatureManager manager;
    const CFeatureKey& exon = manager.FindKey("exon");
    const CFeatureKey& cds = manager.FindKey("CDS");
    manager.SetChosenKey(&exon);
    // Starts from the manager's chosen key and fills that key's template without qualifiers, so
    // "[gene] exon" becomes "exon".
    FeatureNamingRecord record = MakeFeatureNamingRecord(manager);
    EXPECT_EQ(record.key, &exon);
    EXPECT_EQ(record.style.displayName, "exon") << "the template with no qualifiers";

    // The name still equals what the old key's template gives, so it counts as untouched and is
    // replaced by the new key's. A name that differs is taken as typed and is kept.
    ChangeFeatureNamingKey(record, &cds, manager);
    EXPECT_EQ(record.key, &cds);
    EXPECT_EQ(record.style, CDisplayStyle(4, 2, false, false, true, "CDS")) << "the name still the template's: replaced";

    record.style.displayName = "my own";
    ChangeFeatureNamingKey(record, &exon, manager);
    EXPECT_EQ(record.style, CDisplayStyle(4, 0, false, false, true, "my own")) << "a typed name stays";

    // Differs from the blue of the keys used here, so a style taken from a key again would show.
    record.style.color = 6;
    // A null pointer is turned into the shared null key, so the record's key can be followed
    // without a check.
    ChangeFeatureNamingKey(record, nullptr, manager);
    EXPECT_EQ(record.key, &CNullFeatureKey::Instance());
    EXPECT_EQ(record.style, CDisplayStyle(6, 0, false, false, true, "my own")) << "the null key keeps name and style";
    ChangeFeatureNamingKey(record, &CNullFeatureKey::Instance(), manager);
    EXPECT_EQ(record.style.color, 6) << "the same key changes nothing";

    // Items do not follow the markings in order (3 belongs to item 13, between those of 0 and 1),
    // so they can't be had by adding 12. An unknown marking falls back to item 12.
    for (const auto& [marking, item] : std::vector<std::pair<std::int32_t, std::int16_t>>{{0, 12}, {1, 14}, {2, 15}, {3, 13}}) {
        EXPECT_EQ(NamingRadioItemForMarking(marking), item);
        EXPECT_EQ(NamingMarkingForRadioItem(item), marking);
    }
    EXPECT_EQ(NamingRadioItemForMarking(9), 12);
}

TEST(FeatureKeyOrder, MenuTextsOrdersAndTree)
{
    auto store = EmptyStore();
    const TableOver overStore(*store);
    CFeatureManager manager;
    // The 73 keys of the manager plus the null key, which stands last and has its own menu text.
    std::vector<const CFeatureKey*> keys = manager.GetAllKeys();
    keys.push_back(&CNullFeatureKey::Instance());
    // Gives -1 for a name that is not among the keys. The callers use the result as an index
    // without checking it, so they must ask for names that are there.
    auto row = [&](const char* name) {
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i]->GetName() == name)
                return std::int32_t(i);
        return std::int32_t(-1);
    };
    const std::vector<FeatureKeyTreeRow> tree = FeatureKeyTreeRows(keys);
    auto parentName = [&](const char* name) {
        // Rows of the tree match the keys by index, and a parent is such an index as well, with a
        // negative one for the top level.
        const std::int32_t parent = tree[std::size_t(row(name))].parent;
        return parent < 0 ? std::string("(top)") : keys[std::size_t(parent)]->GetName();
    };
    EXPECT_EQ(parentName("gene"), "misc_feature");
    EXPECT_EQ(parentName("promoter"), "misc_signal");
    EXPECT_EQ(parentName("mRNA"), "precursor_RNA");
    EXPECT_EQ(parentName("Readweaver"), "(top)");
    EXPECT_EQ(parentName("Unrecognized"), "(top)");
    EXPECT_EQ(parentName("misc_feature"), "(top)") << "level 0 after the default key";

    const std::vector<std::string> indented = FeatureKeyMenuTexts(keys, true, true);
    // The indent is made of Mac Roman no-break spaces (0xCA) in steps of three: three for "-", six
    // for "promoter" and nine for "-35_signal".
    EXPECT_EQ(indented[std::size_t(row("promoter"))], std::string(6, '\xCA') + "promoter");
    EXPECT_EQ(FeatureKeyMenuTexts(keys, true, false)[std::size_t(row("promoter"))], "promoter");
    // The leading hyphen is shown as an en dash (0xD0), since a Mac menu item that starts with a
    // hyphen can become a dividing line. The literal is split because the 3 would be read as part
    // of the hex escape.
    EXPECT_EQ(indented[std::size_t(row("-35_signal"))], std::string(9, '\xCA') + "\xD0" "35_signal");
    EXPECT_EQ(indented[std::size_t(row("-"))], std::string(3, '\xCA') + "\xD0");
    EXPECT_EQ(indented.back(), "<none set>");

    const std::vector<std::string> flat = FeatureKeyMenuTexts(keys, false, true);
    const auto none = std::find(flat.begin(), flat.end(), "<none set>") - flat.begin();
    EXPECT_TRUE(flat[std::size_t(none - 1)][0] == '\xD0' || std::isdigit(static_cast<unsigned char>(flat[std::size_t(none - 1)][0])))
        << flat[std::size_t(none - 1)];
    // The cast is needed because a byte such as 0xD0 may be negative as a plain char, and isalpha
    // is undefined for that.
    EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(flat[std::size_t(none + 1)][0]))) << flat[std::size_t(none + 1)];
    EXPECT_TRUE(CompareNamesNoCase("alpha", "Beta"));
    EXPECT_TRUE(CompareNamesNoCase("ab", "abc"));
    // Names that differ only in case count as equal, so neither precedes the other, as a sort's
    // comparison requires.
    EXPECT_FALSE(CompareNamesNoCase("abc", "ABC"));

    // Items and keys agree in both modes, and the lookups' edge cases.
    for (const bool hierarchical : {true, false}) {
        // Going from item to key and back must return the same item for all 74, which shows that
        // no key is listed twice or left out in either mode.
        for (std::int32_t item = 1; item <= std::int32_t(keys.size()); ++item)
            EXPECT_EQ(MenuItemForFeatureKey(keys, hierarchical, FeatureKeyForMenuItem(keys, hierarchical, item), manager),
                      item);
        // Items count from 1, so 0 and one past the last are outside the menu, and both give the
        // null key.
        EXPECT_EQ(FeatureKeyForMenuItem(keys, hierarchical, 0), &CNullFeatureKey::Instance());
        EXPECT_EQ(FeatureKeyForMenuItem(keys, hierarchical, std::int32_t(keys.size()) + 1), &CNullFeatureKey::Instance());
        EXPECT_EQ(FeatureKeyForMenuItem(keys, hierarchical, MenuItemForFeatureKey(keys, hierarchical, nullptr, manager)),
                  &manager.GetUnknownKey());
        // A key that is not among those listed gets the last item's number, while a null pointer
        // above leads to the item of the unknown key.
        const CFeatureKey stranger("stranger", 0);
        EXPECT_EQ(MenuItemForFeatureKey(keys, hierarchical, &stranger, manager), std::int32_t(keys.size()));
    }
}

TEST(DefaultStyleApply, OneKeyOrEveryFeature)
{
    auto store = EmptyStore();
    const TableOver overStore(*store);
    CFeatureManager manager;
    Owner owner;
    auto list = HXCounted<CFeatureList>::Adopt(new CFeatureList(&owner, ScratchProjectDatabase()));
    // Holds a counted reference for each feature while the plain pointers in features are in use.
    std::vector<HXCounted<CFeature>> held;
    std::vector<CFeature*> features;
    // Two features share a key so that a count can tell one key from all, and the last name is
    // unknown to the manager.
    for (const char* key : {"CDS", "exon", "CDS", "unheard_of"}) {
        held.push_back(list->NewFeature());
        held.back()->SetKeyByName(key);
        held.back()->SetName("mine");
        held.back()->SetQualifiers({{"gene", "lacZ"}});
        features.push_back(held.back().Get());
    }
    const CFeatureKey& cds = manager.FindKey("CDS");

    // Reaches the two CDS features and sets their style byte to 0x04 for the colour plus 0x20 for
    // the translation.
    DefaultStyleApplyResult result = ApplyDefaultStylesToFeatures(manager, features, kApplyStyleToKey, &cds);
    EXPECT_EQ(result.message, "2 feature(s) now have default styles applied.");
    EXPECT_EQ(held[0]->GetStyle(), 0x24) << "blue, translation";
    EXPECT_EQ(held[0]->GetName(), "mine") << "restyled, not renamed";
    EXPECT_EQ(held[1]->GetStyle(), 0) << "another key is left alone";

    result = ApplyDefaultStylesToFeatures(manager, features, kApplyStyleAndNameToKey, &cds);
    EXPECT_EQ(result.count, 2u);
    EXPECT_EQ(held[2]->GetName(), "lacZ CDS");

    // Goes over all four features whatever their key, so no key is passed. The CDS features
    // already have this style and are counted again.
    result = ApplyDefaultStylesToFeatures(manager, features, kApplyStyleToAll, nullptr);
    EXPECT_EQ(result.message, "4 feature(s) now have default styles applied.") << "counted whether or not the look changes";
    EXPECT_EQ(held[1]->GetStyle(), 0x04) << "exon blue";
    EXPECT_EQ(ApplyDefaultStylesToFeatures(manager, features, kApplyStyleToKey, nullptr).count, 0u)
        << "no key reaches no feature";
}
