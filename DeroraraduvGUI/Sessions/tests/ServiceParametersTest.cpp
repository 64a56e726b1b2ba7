// Stored search parameters: defaults, setters and the exact tokens of their wide text archives.
#include "DeroraraduvGUI/Sessions/PrimerPairRange.h"
#include "DeroraraduvGUI/Sessions/ServiceParameters.h"

#include <boost/archive/archive_exception.hpp>
#include <gtest/gtest.h>

namespace {

// The opening of a Boost text archive: the length of the signature (22 characters), the signature
// itself and the archive library version. Archives are expected to be written with version 9,
// whichever Boost the tests are built with.
const std::wstring header = L"22 serialization::archive 9 ";

// The archive's tokens after the header and the channel id 0.
template <class Parameters>
std::wstring tokens(const Parameters& parameters)
{
    // Cuts off the header and the channel id, so the expected strings below hold only what the
    // parameters themselves write. The two extra characters are the id "0" and its blank.
    std::wstring text = serializeChannel(0, parameters);
    EXPECT_EQ(text.substr(0, header.size() + 2), header + L"0 ");
    text = text.substr(header.size() + 2);
    // Only line feeds are removed. Blanks must stay, because an archive ending in an empty text
    // ends in the length 0 and a blank.
    while (!text.empty() && text.back() == L'\n')
        text.pop_back();
    return text;
}

// The caller passes the object to read into, so it can start from a state of its choice. The
// channel id 7 must come back too, which shows that id and parameters are read in the order they
// were written.
template <class Parameters>
Parameters roundTrip(const Parameters& parameters, Parameters into)
{
    EXPECT_EQ(deserializeChannel(serializeChannel(7, parameters), into), 7);
    return into;
}

TEST(ServiceParameters, DefaultWebBlastTokens)
{
    // Spelled out in full, so a changed default or a changed order of stored members fails here
    // instead of making saved settings unreadable. Two blanks in a row mark an empty text: its
    // length 0, a blank, no characters, then the blank before the next token.
    EXPECT_EQ(tokens(BlastServiceParameters()),
        L"0 0 0 0 0 0 145 46 142 255 0  0 0 0 0 1 0 0 0 0 0 10 0 0 28 0 0 0 0 0 10 0 0 10 0 0 1 D 0 0 10 0 0 0 0 0 0  0 0 1 m 0 0 0");
}

TEST(ServiceParameters, DefaultMuscleAndLocalBlastTokens)
{
    EXPECT_EQ(tokens(MuscleServiceParameters()), L"0 0 0 0 0 0 249 162 94 255 0  5 0");
    // The web BLAST tokens come first, unchanged, and the local settings follow. The BLAST+ folder
    // is the last text, so while it is empty the string ends in a blank.
    EXPECT_EQ(tokens(LocalBlastServiceParameters()),
        L"0 0 0 0 0 0 145 46 142 255 0  0 0 0 0 1 0 0 0 0 0 10 0 0 28 0 0 0 0 0 10 0 0 10 0 0 1 D 0 0 10 0 0 0 0 0 0  0 0 1 m 0 0 0 0 0  0 ");
}

TEST(ServiceParameters, DefaultPrimerBlastTokens)
{
    // The default name is stored here, as its length 12 and the text, whereas the default web
    // BLAST name is stored empty and made up for display.
    EXPECT_EQ(tokens(PrimerBlastServiceParameters::defaults()),
        L"0 0 0 0 0 0 145 46 142 255 12 Primer-BLAST 0 0 0 0 0 0 0 0 0 0 10 0 0 70 0 0 1000 0 0 57 0 0 60 0 0 63 0 0 3 "
        L"0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 20 0 0 80 0 0 0 0 0 0 0 0 0 0 0 0 0 2 0 0 2 0 0 5 0 0 6 0 0 4000 0 0 0 0 0 0 0 0 0 ");
}

TEST(ServiceParameters, DoublesUseSeventeenDigitsInGeneralForm)
{
    struct Case {
        double value;
        const wchar_t* text;
    };
    // Seventeen significant digits bring back every double exactly. They are also why 0.00001
    // shows a trailing 1 in its seventeenth digit, and general form changes to an exponent for
    // values that small. The blanks around each text make it match whole tokens only.
    for (const auto& c : { Case { 10.0, L" 0 0 10 " }, Case { 0.001, L" 0 0 0.001 " }, Case { 0.00001, L" 0 0 1.0000000000000001e-05 " } }) {
        BlastServiceParameters parameters;
        parameters.setExpect(c.value);
        EXPECT_NE(tokens(parameters).find(c.text), std::wstring::npos) << c.value;
        EXPECT_EQ(roundTrip(parameters, BlastServiceParameters()).expect(), c.value);
    }
}

TEST(ServiceParameters, WebBlastSettersAndDisplayName)
{
    BlastServiceParameters parameters;
    EXPECT_EQ(parameters.displayName(), L"BLAST-nr");
    parameters.setDatabase(3);
    EXPECT_EQ(parameters.displayName(), L"BLAST-est");
    // 14 is the last database number, so 15 is the first one past it. An unknown number selects
    // "nr" and does not keep the previous choice, which was "est".
    for (int bad : { 15, 99, -1 }) {
        parameters.setDatabase(bad);
        EXPECT_EQ(parameters.databaseName(), "nr") << bad;
    }
    parameters.setDatabase(14);
    EXPECT_EQ(parameters.databaseName(), "env_nt");
    // 2 is not taken over, and the service is still 0.
    parameters.setService(2);
    EXPECT_EQ(parameters.service(), 0);
    parameters.setAlignments(50);
    EXPECT_EQ(parameters.searchItems.hitListSize.value, 50);
    parameters.setFilterLowComplexity(false);
    EXPECT_FALSE(parameters.filterLowComplexity());
    // A lower-case "d" in the stored item also reads as filter off.
    parameters.searchItems.filterLowComplexity.value = "d";
    EXPECT_FALSE(parameters.filterLowComplexity());
    parameters.setName(L"Mine");
    // A name of its own replaces the one made from the database.
    EXPECT_EQ(parameters.displayName(), L"Mine");
    EXPECT_EQ(roundTrip(parameters, BlastServiceParameters()).searchItems, parameters.searchItems);
}

TEST(ServiceParameters, LocalBlastValidityFolderAndLabel)
{
    LocalBlastServiceParameters parameters;
    EXPECT_EQ(parameters.displayName(), L"Local-BLAST");
    EXPECT_FALSE(parameters.isValid());
    parameters.setBlastFolder("/opt/bl\xc3\xa4st/bin");
    // Folder and database name are both needed: the folder alone is not enough.
    EXPECT_FALSE(parameters.isValid());
    parameters.setDatabaseName("mydb");
    EXPECT_TRUE(parameters.isValid());
    EXPECT_EQ(parameters.displayName(), L"Local-BLAST-mydb");
    // Web BLAST above takes 50 as it is, but 250 is not taken over here and the hit list size is
    // 10.
    parameters.setAlignments(250);
    EXPECT_EQ(parameters.searchItems.hitListSize.value, 10);
    // The folder is UTF-8 in memory and wide text in the archive. It must come back byte for byte,
    // or a path with an umlaut would no longer lead to the same folder.
    const auto back = roundTrip(parameters, LocalBlastServiceParameters());
    EXPECT_EQ(back.blastFolder(), "/opt/bl\xc3\xa4st/bin");
    EXPECT_EQ(back.databaseName(), "mydb");
    EXPECT_EQ(back.serviceLabel(), "Local-BLAST");
}

TEST(ServiceParameters, NonAsciiNamesAndOrganismsSurvive)
{
    PrimerBlastServiceParameters parameters = PrimerBlastServiceParameters::defaults();
    // The two bytes of the accented letter and the three of the arrow each become one wide
    // character. The organism stays UTF-8 and is stored as narrow text, so this covers both ways
    // of storing a text.
    parameters.setNameFromUtf8("Amorc\xc3\xa9 \xe2\x86\x92 1");
    EXPECT_EQ(parameters.displayName(), L"Amorc\u00e9 \u2192 1");
    parameters.setOrganism("Bos ta\xc3\xbcrus");
    const auto back = roundTrip(parameters, PrimerBlastServiceParameters::defaults());
    EXPECT_EQ(back.organism(), "Bos ta\xc3\xbcrus");
    EXPECT_EQ(back.displayName(), L"Amorc\u00e9 \u2192 1");
}

TEST(ServiceParameters, PrimerBlastSetters)
{
    PrimerBlastServiceParameters parameters = PrimerBlastServiceParameters::defaults();
    // The database choice also drives the organism items: 1 sets both of them to 1, and 3 puts the
    // dictionary back to 0.
    parameters.setPrimerSpecificityDatabase(1);
    EXPECT_EQ(parameters.specificityCheckingItems().organismDictionary.value, 1);
    EXPECT_EQ(parameters.specificityCheckingItems().organismDatabaseSystem.value, 1);
    parameters.setPrimerSpecificityDatabase(3);
    EXPECT_EQ(parameters.specificityCheckingItems().organismDictionary.value, 0);
    EXPECT_EQ(parameters.primerSpecificityDatabaseName(), "refseq_rna");
    // The stored item is the reverse of the setter's argument: true stores 0 and false stores 1.
    parameters.setShowSviewer(true);
    EXPECT_EQ(parameters.searchItems().showSviewer.value, 0);
    parameters.setShowSviewer(false);
    EXPECT_EQ(parameters.searchItems().showSviewer.value, 1);
    // The setter takes a float. The float nearest to 20.1 is 20.100000381469727 as a double, and
    // that value is kept and archived, not 20.1.
    parameters.setGcContentMinPercent(20.1f);
    EXPECT_EQ(parameters.gcContentMinPercent(), 20.100000381469727);
    EXPECT_NE(tokens(parameters).find(L" 20.100000381469727 "), std::wstring::npos);

    // Only the forward end is given. The start has to stay marked as unset, so that a missing
    // bound is not taken for a position.
    PrimerPairRange range;
    range.setForwardEnd(250);
    parameters.setPrimerRanges(range);
    EXPECT_FALSE(parameters.searchItems().primer5Start.isSet);
    EXPECT_EQ(parameters.searchItems().primer5End.value, 250);
    EXPECT_TRUE(parameters.searchItems().primer5End.isSet);

    // Restoring the defaults resets the search items but keeps the name the user gave.
    parameters.setName(L"Renamed");
    parameters.restoreDefaults();
    EXPECT_EQ(parameters.displayName(), L"Renamed");
    EXPECT_EQ(parameters.searchItems(), PrimerBlast::Params::PrimerBlastSearchItems());
    // Pins the length of the fixed request text, so an accidental edit to it is noticed.
    EXPECT_EQ(PrimerBlastServiceParameters::fixedRequestSettings().size(), 1011u);
}

TEST(ServiceParameters, DamagedArchivesAreRefused)
{
    MuscleServiceParameters parameters;
    // This is the default MUSCLE archive with 10 in place of 9 as the library version, so the
    // version alone causes the refusal. The third archive has the right version but stops in the
    // middle of the values, and the last has no signature at all.
    EXPECT_THROW(deserializeChannel(L"22 serialization::archive 10 0 0 0 0 0 0 0 249 162 94 255 0  5 0", parameters), std::exception);
    EXPECT_THROW(deserializeChannel(L"22 serialization::archive 18 0 0 0", parameters), std::exception);
    EXPECT_THROW(deserializeChannel(L"22 serialization::archive 9 0 0 0 0 0 0 0 249", parameters), boost::archive::archive_exception);
    EXPECT_THROW(deserializeChannel(L"garbage", parameters), std::exception);
}

// A text whose length token passes the end of the archive (a damaged channel settings file) was read
// by making room for that many characters first: the last text of an archive came back padded to
// the length given, and a length of a billion asked for gigabytes. Such an archive is refused like
// any other damaged one; a text that ends exactly at the archive's end still reads.
TEST(ServiceParameters, TextsLongerThanWhatIsLeftOfTheArchiveAreRefused)
{
    // Folder and organism are each the last text of their archive, so a length that is too large
    // runs past the end and not into a following value.
    LocalBlastServiceParameters local;
    local.setBlastFolder("/usr");
    PrimerBlastServiceParameters primer = PrimerBlastServiceParameters::defaults();
    primer.setOrganism("Homo");
    struct Case {
        const char* name;
        std::wstring archive;
        std::wstring storedLength;
        std::wstring damagedLength;
    };
    // In the third case a blank and four letters follow the length token, five characters in all,
    // so 6 is one more than is left. The large lengths in the first two cases must be refused too.
    const Case cases[] = {
        { "the BLAST+ folder, a wide text, at the end", serializeChannel(3, local), L" 4 /usr", L" 20000000 /usr" },
        { "the organism, a narrow text, at the end", serializeChannel(3, primer), L" 4 Homo", L" 5000000 Homo" },
        { "the folder's length one past what is left", serializeChannel(3, local), L" 4 /usr", L" 6 /usr" },
    };
    for (const Case& c : cases) {
        // Searches from the end because the text in question is the last one. The assertion stops
        // the test if the archive no longer holds that token, as there would be nothing to damage.
        const auto at = c.archive.rfind(c.storedLength);
        ASSERT_NE(at, std::wstring::npos) << c.name;
        std::wstring damaged = c.archive;
        // The writer ends the archive with a line feed; a damaged file may have lost it.
        while (!damaged.empty() && damaged.back() == L'\n')
            damaged.pop_back();
        // The position found in the undamaged archive still fits, since only line feeds at the end
        // were removed.
        damaged.replace(at, c.storedLength.size(), c.damagedLength);
        // New objects for each case, so if a damaged archive is accepted, the size in the failure
        // message shows how much text was read.
        LocalBlastServiceParameters localInto;
        PrimerBlastServiceParameters primerInto = PrimerBlastServiceParameters::defaults();
        // The text itself tells which kind of parameters the archive holds, because a case does
        // not name the type.
        if (c.archive.find(L"/usr") != std::wstring::npos)
            EXPECT_THROW(deserializeChannel(damaged, localInto), boost::archive::archive_exception) << c.name << ": folder of "
                                                                                                << localInto.blastFolder().size() << " bytes";
        else
            EXPECT_THROW(deserializeChannel(damaged, primerInto), boost::archive::archive_exception) << c.name << ": organism of "
                                                                                                 << primerInto.organism().size() << " bytes";
    }
    // The stored lengths, the last text ending where the archive ends, still read.
    std::wstring exact = serializeChannel(3, local);
    while (!exact.empty() && exact.back() == L'\n')
        exact.pop_back();
    LocalBlastServiceParameters back;
    // With the line feed gone, the last letter of "/usr" is the last character of the archive. The
    // length check must let this through, so it may refuse only lengths that go beyond the end.
    EXPECT_EQ(deserializeChannel(exact, back), 3);
    EXPECT_EQ(back.blastFolder(), "/usr");
    EXPECT_EQ(roundTrip(primer, PrimerBlastServiceParameters::defaults()).organism(), "Homo");
}

} // namespace
