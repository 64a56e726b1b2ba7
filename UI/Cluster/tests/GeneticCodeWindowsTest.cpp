/*
 * Opens the genetic code editor through its menu action and follows its window, and the
 * abbreviations window it opens, through raising, closing and reopening. The translation table is
 * shared by the whole process, so a change made during the test must show in the next editor
 * window.
 */
#include "UI/Cluster/BridgedApplicationCluster.h"

#include "Model/GeneticCodeSet.h"
#include "UI/Application/PathSettings.h"
#include "UI/Application/RwQActions.h"
#include "UI/GeneticCodeEditor/GeneticCodeAbbreviations.h"
#include "UI/GeneticCodeEditor/GeneticCodeEditor.h"
#include "UI_Common/tests/QtTestEnvironment.h"

#include <QLabel>

namespace {

class GeneticCodeWindowsTest : public ::testing::Test {
protected:
    // Runs even after a failed ASSERT, so a changed table does not leak into later tests.
    ~GeneticCodeWindowsTest() override { HXModel::GeneticCodeSet::current().reset(0); }

    RwQActions actions;
    PathSettings paths;
    // Declared last because it is built from the two members above, and so it is destroyed before
    // them.
    BridgedApplicationCluster cluster {actions, paths};
};

TEST_F(GeneticCodeWindowsTest, TheCommandOpensOneWindowAndAClosedOneStartsAfresh)
{
    ASSERT_TRUE(actions.GeneticCodeEditor.isEnabled());
    actions.GeneticCodeEditor.trigger();
    auto* editor = dynamic_cast<GeneticCodeEditor*>(cluster.geneticCodeWindow());
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isVisible());
    actions.GeneticCodeEditor.trigger();
    EXPECT_EQ(cluster.geneticCodeWindow(), editor) << "raised, not made again";

    editor->widget().abbreviationsButton().click();
    ASSERT_TRUE(dynamic_cast<GeneticCodeAbbreviations*>(cluster.abbreviationsWindow()));

    // Changes the codon TTT, which the reopened editor labels UUU and must show as L.
    HXModel::GeneticCodeSet::current().setTranslation(HXModel::Codon(HXModel::code_t, HXModel::code_t, HXModel::code_t), 10);
    editor->close();
    EXPECT_FALSE(cluster.geneticCodeWindow()) << "a closed window is let go";
    EXPECT_TRUE(cluster.abbreviationsWindow()) << "the abbreviations window stays open";

    actions.GeneticCodeEditor.trigger();
    auto* reopened = dynamic_cast<GeneticCodeEditor*>(cluster.geneticCodeWindow());
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->widget().customizedLabel().text(), "(customized)");
    EXPECT_EQ(reopened->widget().codonLabel().text(), "<kbd>UUU<br>L</kbd>");
}

} // namespace
