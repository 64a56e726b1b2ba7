/*
 * Runs one typed text against a contig and against the project item made for it, because the two
 * answer differently: the contig also matches through the names of its reads, the item does not.
 * The dialog test then drives the window with a click and a key press and reads back the text each
 * signal carried.
 */
#include "UI/HelperDialogs/FindItemNamedDialog.h"

#include "ApplicationModel/ProjectItems/ContigProjectItem.h"
#include "ApplicationModel/ProjectItems/tests/ContigFixtures.h"
#include "Model/ProjectContents.h"
#include "UI_Common/tests/QtTestEnvironment.h"

#include <QSignalSpy>
#include <QTest>

namespace {

TEST(NameMatchesStringTest, ContigsMatchThroughTheirReadsOnlyAsSequences)
{
    HXModel::ProjectContents contents;
    HXModel::Contig* contig = makeTestContig("c1", {"ACGT", "CGTA"});
    contig->fragments()[0]->setName("beta", true);
    contig->fragments()[1]->setName("Alpha2", true);
    contents.addContig(contig);
    const auto item = ContigProjectItem::create(contig, &contents);
    // "ETA" is found inside "beta", so a match needs only part of a name and ignores case. Empty
    // text matches both forms, and "C1" matches both because it is the contig's own name.
    const struct {
        const char* text;
        bool sequence;
        bool item;
    } rows[] = {
        {"alpha2", true, false}, {"C1", true, true}, {"ETA", true, false}, {"gamma", false, false}, {"", true, true},
    };
    for (const auto& row : rows) {
        const HXSearching::NameMatchesString matches(row.text);
        EXPECT_EQ(matches(*contig), row.sequence) << row.text;
        EXPECT_EQ(matches(boost::shared_ptr<ProjectItem>(item)), row.item) << row.text;
    }
    EXPECT_TRUE(HXSearching::NameMatchesString("ALPHA")(*contig->fragments()[1]));
    EXPECT_FALSE(HXSearching::NameMatchesString("ALPHA")(*contig->fragments()[0]));
}

TEST(FindItemNamedDialogTest, ButtonsAnnounceTheTextAsTypedAndReturnFindsNext)
{
    FindItemNamedDialog dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Find Name");
    EXPECT_GE(dialog.width(), 375);
    QSignalSpy found(&dialog, &FindItemNamedDialog::DEPRECATEDfind);
    QSignalSpy foundNext(&dialog, &FindItemNamedDialog::DEPRECATEDfindNext);
    dialog.textField().setText(" alp ");
    dialog.findButton().click();
    // The key goes to the text field, not to a button, and must trigger the second signal without
    // repeating the first.
    QTest::keyClick(&dialog.textField(), Qt::Key_Return);
    ASSERT_EQ(found.count(), 1);
    EXPECT_EQ(found[0][0].toString(), " alp ");
    ASSERT_EQ(foundNext.count(), 1) << "Return presses Find Next";
    EXPECT_EQ(foundNext[0][0].toString(), " alp ");
}

} // namespace
