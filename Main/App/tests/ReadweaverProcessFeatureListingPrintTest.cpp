// A record's feature listing printed as a person prints it: a GenBank file opened into a new
// project, Project > Feature Listings, then the listing window's File > Print… and Return in the
// print dialog. The PDF holds the listing as the window shows it: the count line, each feature's
// name, key and range, and its qualifiers, a translation longer than the page's width in lines of
// that width (it ran past the paper's edge). The window used to offer neither Page Setup… nor
// Print…, having no printer.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <cctype>
#include <fstream>
#include <string>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

RW_WITH_WINDOW_MANAGER();

// A protein far longer than a line of the page.
std::string ListedTranslation()
{
    std::string protein;
    for (int i = 0; protein.size() < 260; ++i)
        protein += "MKTAYIAKQRQISFVKSHFSRQLEERLGLIEVQAPILSRVGDGTQDNLSGAEKAVQVKVKALPDAQ"[i % 66];
    return protein;
}

std::string ListedFeaturesRecord()
{
    std::string bases;
    for (int i = 0; bases.size() < 300; ++i)
        bases += "gattacagcatcgatcgt"[i % 18];
    return genBankText("LOCUS       listdemo     300 bp    DNA     linear\n"
                       "FEATURES             Location/Qualifiers\n"
                       "     gene            11..120\n"
                       "                     /gene=\"pstA\"\n"
                       "     CDS             complement(151..270)\n"
                       "                     /gene=\"pstB\"\n"
                       "                     /product=\"phosphate transporter\"\n"
                       "                     /translation=\"" + ListedTranslation() + "\"\n",
                       bases);
}

TEST_F(ReadweaverToolProcess, TheFeatureListingPrintsItsFeatures)
{
    const fs::path record = folder_ / "listdemo.gb";
    std::ofstream(record) << ListedFeaturesRecord();
    ASSERT_NO_FATAL_FAILURE(launchForTools("feature-listing-print"));
    EXPECT_EQ(client({"open", record.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
    const std::string name = client({"get", "name", "fragment", "1"});
    ASSERT_FALSE(name.empty());

    // The new item comes in selected: its listing.
    xdotool({"windowactivate", "--sync", window_});
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu("Untitled Project", "Project", "Feature Listings"));
    const std::string title = "Feature Listing - " + name;
    ASSERT_TRUE(waitForText(log_, "shown \"" + title + "\"")) << readFile(log_);
    const std::string listing = windowNamed(title);
    ASSERT_FALSE(listing.empty());
    ASSERT_TRUE(activate(listing, title));
    screenshot("feature-listing-print-1.png");

    // File > Print… of the listing's own menu bar.
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(title, "File", "Print"));
    const fs::path printed = folder_ / "documents" / (title + ".pdf");
    const std::string words = answerPrintDialog(printed);
    (void)run({"/usr/bin/pdftoppm", "-r", "60", "-png", "-f", "1", "-l", "1", "-singlefile", printed.string(),
               screenshotPath("feature-listing-page").replace_extension().string()});
    for (const std::string& shown : {std::string("Key: gene"), std::string("Key: CDS"), std::string("From: 11"),
                                     std::string("To: 270"), std::string("Strand: Complement"),
                                     std::string("/product=\"phosphate transporter\""), std::string(" features")})
        EXPECT_NE(words.find(shown), std::string::npos) << shown << " is not on paper:\n" << words;
    std::string letters;
    for (char c : words)
        if (!std::isspace(static_cast<unsigned char>(c)))
            letters += c;
    EXPECT_NE(letters.find("/translation=\"" + ListedTranslation() + "\""), std::string::npos) << "the whole translation:\n" << words;

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
