/*
 * Drives the codon tables, the amino-acid list, the editor window and the abbreviations widget,
 * and checks both what they show and what they write to the process-wide stores. Those stores
 * outlive a test, so the base fixture puts them back before and after each one. The table and list
 * tests build the views alone, while the window tests show a whole editor and click in it. An
 * answer to a message box has to be arranged before the click that opens the box, because that
 * click does not return until the box is closed.
 */
#include "UI/GeneticCodeEditor/GeneticCodeAbbreviations.h"
#include "UI/GeneticCodeEditor/GeneticCodeEditor.h"

#include "UI_Common/tests/ModalAnswer.h"
#include "UI_Common/tests/QtTestEnvironment.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>

#include <boost/bind/bind.hpp>

namespace {

// Gives the window fixture a root to hang the editor and the abbreviations window on; it adds
// nothing to its base.
class Root : public ActivePathRoot { };

// Every test starts from what a new run of the program has: the Standard Code in one-letter
// format and the default abbreviations.
class GeneticCodeTest : public ::testing::Test {
protected:
    // The base constructor runs before a derived fixture's members exist, so an editor or
    // abbreviations widget held there is built from restored stores. The destructor runs after
    // those members are gone, and also when an ASSERT has ended the test early.
    GeneticCodeTest() { restoreStores(); }
    ~GeneticCodeTest() override { restoreStores(); }

    static void restoreStores()
    {
        HXModel::GeneticCodeSet::current().reset(0);
        HXModel::GeneticCodeSet::current().abbreviationStyle = HXModel::GeneticCodeSet::OneLetterStyle;
        HXModel::AminoAcidAbbreviations::instance().restoreDefaults();
    }

    // Asks the model for the display text, so the answer comes from
    // CodonTranslationModelItem::data and reflects the store at the moment of the call.
    static QString cellText(GeneticCodeTableView& table, int row, int column)
    {
        return table.model()->index(row, column).data().toString();
    }

    // The cast is unchecked: row and column must each be 0 to 3, because item() gives null for a
    // place that holds no item.
    static HXModel::Codon cellCodon(GeneticCodeTableView& table, int row, int column)
    {
        return static_cast<CodonTranslationModelItem*>(table.codonModel().item(row, column))->codon();
    }
};

TEST_F(GeneticCodeTest, TablesHoldTheirCodonsAndTheStandardTranslations)
{
    // Declared before the tables so that it is destroyed after the views that were given it.
    QObject parent;
    GeneticCodeTablesView tables(&parent);
    // UUU and GGG would pass even with rows and columns swapped; the other two would not. Table 1,
    // row 2, column 0 is first base C, second base U from the column, third base A from the row:
    // CUA.
    const struct {
        int table, row, column;
        const char* codon;
    } cells[] = {{0, 0, 0, "UUU"}, {3, 3, 3, "GGG"}, {1, 2, 0, "CUA"}, {2, 1, 3, "AGC"}};
    for (const auto& cell : cells)
        EXPECT_EQ(codonText(cellCodon(tables[cell.table], cell.row, cell.column)), cell.codon) << cell.codon;

    // Rows follow the third base, so row 3 reads UUG, UCG, UAG, UGG: leucine, serine, stop and
    // tryptophan. In one-letter format a stop codon is shown as a full stop.
    const char* expected[4][4] = {{"F", "S", "Y", "C"}, {"F", "S", "Y", "C"}, {"L", "S", ".", "."}, {"L", "S", ".", "W"}};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(cellText(tables[0], row, column), expected[row][column]) << row << "," << column;
}

TEST_F(GeneticCodeTest, FormatAndCustomizationDecideTextAlignmentAndWeight)
{
    QObject parent;
    GeneticCodeTablesView tables(&parent);
    // One index serves the whole test: style, translation and reset are changed in the store
    // alone, and the cell must answer differently without any refresh of the model.
    const QModelIndex uuu = tables[0].model()->index(0, 0);
    EXPECT_EQ(uuu.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    HXModel::GeneticCodeSet::current().abbreviationStyle = HXModel::GeneticCodeSet::ThreeLetterStyle;
    EXPECT_EQ(uuu.data().toString(), "Phe");
    EXPECT_EQ(uuu.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));

    EXPECT_NE(uuu.data(Qt::FontRole).value<QFont>().weight(), 87);
    // Code 10 is leucine, which differs from the Standard Code's phenylalanine for UUU, so the
    // cell turns to weight 87 until the reset takes the customization away.
    HXModel::GeneticCodeSet::current().setTranslation(cellCodon(tables[0], 0, 0), 10);
    EXPECT_EQ(uuu.data().toString(), "Leu");
    EXPECT_EQ(uuu.data(Qt::FontRole).value<QFont>().weight(), 87);
    HXModel::GeneticCodeSet::current().reset(0);
    EXPECT_NE(uuu.data(Qt::FontRole).value<QFont>().weight(), 87);
    EXPECT_FALSE(uuu.data(Qt::ToolTipRole).isValid());
}

TEST_F(GeneticCodeTest, AnIndexOutsideTheTablesIsReportedAndStaysInside)
{
    // Records assertion failures so that the test can read their messages; the null reporter at
    // the end removes the recorder again.
    RecordingAssertReporter::install();
    QObject parent;
    GeneticCodeTablesView tables(&parent);
    GeneticCodeTableView& last = tables[3];
    EXPECT_EQ(&tables[4], &last);
    EXPECT_EQ(&tables[-1], &last);
    // A fatal check, as the next line reads the first message and must not do so from an empty
    // list.
    ASSERT_EQ(RecordingAssertReporter::messages().size(), 2u);
    EXPECT_EQ(RecordingAssertReporter::messages()[0], "GeneticCodeTablesView::operator[] - invalid index");
    HXUtilities::AssertFailureReporter::instance().setReporter(nullptr);
}

TEST_F(GeneticCodeTest, AminoAcidListOffersTwentyOneEntriesAndFollowsRenames)
{
    AminoAcidListView list;
    // The position in this array is the amino-acid code that the other tests use as a bare number:
    // 4 Cys, 10 Leu, 12 MET, 13 Phe, 20 STP.
    const char* names[] = {"Ala", "Arg", "Asn", "Asp", "Cys", "Glu", "Gln", "Gly", "His", "Ile", "Leu",
                           "Lys", "MET", "Phe", "Pro", "Ser", "Thr", "Trp", "Tyr", "Val", "STP"};
    ASSERT_EQ(list.names().rowCount(), 21);
    for (int row = 0; row < 21; ++row)
        EXPECT_EQ(list.names().item(row)->text(), names[row]);
    HXModel::AminoAcidAbbreviations::instance().setThreeLetter(0, "Xaa");
    list.updateNames();
    EXPECT_EQ(list.names().item(0)->text(), "Xaa");
}

class GeneticCodeWindowTest : public GeneticCodeTest {
protected:
    GeneticCodeWidget& widget() { return editor.widget(); }
    // A click as the user makes it: the table takes the focus, then the cell is selected.
    void clickCell(int table, int row, int column)
    {
        GeneticCodeTableView& view = widget().table(table);
        view.setFocus(Qt::MouseFocusReason);
        // Moves the current index and the selection in one step and replaces the selection of this
        // table only. Clearing the other three tables is left to the window, which is what the
        // tests check.
        view.selectionModel()->setCurrentIndex(view.model()->index(row, column), QItemSelectionModel::ClearAndSelect);
    }
    // Goes through the selection model, so choosing the row that is already selected changes
    // nothing and sends no selection signal. A test that needs a reaction must start from another
    // row.
    void clickAminoAcid(int row)
    {
        AminoAcidListView& list = widget().aminoAcidList();
        list.selectionModel()->setCurrentIndex(list.names().index(row, 0), QItemSelectionModel::ClearAndSelect);
    }
    // Gives -1 when the list has no current row.
    int currentAminoAcid() { return widget().aminoAcidList().currentIndex().row(); }

    // Showing a window only queues part of its work; the events are processed here so that layout
    // and activation are handled before a test reads geometry or sets the focus.
    void SetUp() override
    {
        editor.show();
        editor.activateWindow();
        QApplication::processEvents();
    }

    // The order matters: the abbreviations reference binds the root's address and the editor takes
    // both, so they are built in this order and destroyed in the reverse one.
    Root root;
    AuxiliaryWindowRef abbreviations {boost::bind(&makeGeneticCodeAbbreviations, static_cast<ActivePathItem*>(&root)),
                                      nullptr};
    GeneticCodeEditor editor {abbreviations, &root};
};

TEST_F(GeneticCodeWindowTest, OpensShowingUUUWithNothingSelected)
{
    EXPECT_EQ(editor.windowTitle(), "Genetic Code");
    // The label falls back to UUU, the first cell of the first table, although no cell is
    // selected.
    EXPECT_EQ(widget().codonLabel().text(), "<kbd>UUU<br>F</kbd>");
    for (int table = 0; table < 4; ++table)
        EXPECT_FALSE(widget().table(table).selectionModel()->hasSelection()) << table;
    EXPECT_FALSE(widget().aminoAcidList().selectionModel()->hasSelection());
    EXPECT_EQ(widget().codeSelector().count(), 17);
    EXPECT_EQ(widget().codeSelector().currentIndex(), 0);
    EXPECT_TRUE(widget().oneLetterButton().isChecked());
    EXPECT_TRUE(widget().customizedLabel().text().isEmpty());
}

// Every cell of the four codon tables lies inside its table in the open window: with the tables
// sized for rows of the cell's height, a header's larger minimum row height winning would cut off
// the fourth row of each table (AUG among them).
TEST_F(GeneticCodeWindowTest, EveryCodonOfEveryTableIsShownWhole)
{
    for (int table = 0; table < 4; ++table) {
        GeneticCodeTableView& view = widget().table(table);
        // The viewport is the area left beside the headers, and visualRect uses the same
        // coordinates, so a cell that is cut off or scrolled away fails the containment check.
        const QRect shown = view.viewport()->rect();
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column) {
                const QModelIndex cell = view.model()->index(row, column);
                EXPECT_TRUE(shown.contains(view.visualRect(cell)))
                    << codonText(cellCodon(view, row, column)).toStdString() << " at " << view.visualRect(cell).y()
                    << "+" << view.visualRect(cell).height() << " in a table " << shown.height() << " high";
            }
    }
}

TEST_F(GeneticCodeWindowTest, ClickingACodonSelectsItsAminoAcidAndOnlyItsCell)
{
    clickCell(0, 0, 0);
    EXPECT_EQ(currentAminoAcid(), 13) << "Phe";
    clickCell(1, 2, 0);
    EXPECT_FALSE(widget().table(0).selectionModel()->hasSelection());
    EXPECT_EQ(currentAminoAcid(), 10) << "CUA is Leu";
    EXPECT_EQ(widget().codonLabel().text(), "<kbd>CUA<br>L</kbd>");
    // A change of format must redraw the label of the selected codon too, not only the tables.
    widget().threeLetterButton().click();
    EXPECT_EQ(widget().codonLabel().text(), "<kbd>CUA<br>Leu</kbd>");
}

TEST_F(GeneticCodeWindowTest, ChangingATranslationAsksFirst)
{
    clickCell(0, 0, 0);
    // Arranged before the click, which stays inside the message box's event loop until Cancel is
    // pressed. The returned record then tells whether a box was seen and what it said.
    const auto cancelled = clickOnNextModal("Cancel");
    clickAminoAcid(10);
    ASSERT_TRUE(cancelled->seen);
    EXPECT_EQ(cancelled->title, "Edit Codon Translation");
    EXPECT_EQ(cancelled->text, "Change codon UUU to Leu?");
    EXPECT_EQ(currentAminoAcid(), 13) << "Phe is selected again";
    EXPECT_FALSE(HXModel::GeneticCodeSet::current().isCustomized());

    // The second click on row 10 can ask again only because cancelling moved the selection back to
    // row 13; had row 10 stayed selected, there would be no selection change to react to.
    const auto accepted = clickOnNextModal("OK");
    clickAminoAcid(10);
    ASSERT_TRUE(accepted->seen);
    EXPECT_EQ(HXModel::GeneticCodeSet::current().translate(cellCodon(widget().table(0), 0, 0)), 10u);
    EXPECT_EQ(widget().codonLabel().text(), "<kbd>UUU<br>L</kbd>");
    EXPECT_EQ(widget().customizedLabel().text(), "(customized)");

    // The reset leaves UUU selected, so the list has to follow its translation from leucine (10)
    // back to phenylalanine (13).
    widget().resetGeneticCode(0);
    EXPECT_EQ(HXModel::GeneticCodeSet::current().translate(cellCodon(widget().table(0), 0, 0)), 13u);
    EXPECT_TRUE(widget().customizedLabel().text().isEmpty());
    EXPECT_EQ(currentAminoAcid(), 13);
}

TEST_F(GeneticCodeWindowTest, NoQuestionWithoutACodonOrForItsOwnTranslation)
{
    // A question would run its own event loop, where this closes it; without one it runs below.
    bool asked = false;
    QTimer::singleShot(0, [&asked] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            asked = true;
            modal->close();
        }
    });
    clickAminoAcid(4);
    clickCell(0, 0, 0);
    // Called directly because clicking UUU has already selected row 13, and a click on that row
    // would send no signal.
    widget().changeTranslationOfCurrentSelection(13);
    // Lets the timer fire while the flag it captured by reference still exists, in case no message
    // box has run it before.
    QApplication::processEvents();
    EXPECT_FALSE(asked);
    EXPECT_FALSE(HXModel::GeneticCodeSet::current().isCustomized());
}

TEST_F(GeneticCodeWindowTest, AbbreviationsOpenOnTheCurrentAminoAcid)
{
    // Table 2 is first base A, column 0 second base U, row 3 third base G: AUG.
    clickCell(2, 3, 0);
    ASSERT_EQ(currentAminoAcid(), 12) << "AUG is methionine";
    widget().abbreviationsButton().click();
    // The cast gives null if no window was opened or it is of another type, and the fatal check
    // stops the test before the pointer is used.
    auto* window = dynamic_cast<GeneticCodeAbbreviations*>(abbreviations.window());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "Amino Acid Abbreviations");
    EXPECT_EQ(window->widget().nameLabel().text(), "Methionine");
    EXPECT_EQ(window->widget().threeLetterEdit().text(), "MET");

    // Leaves the list without a current row; the second click must then clear the entry in the
    // abbreviations window that is already open.
    widget().aminoAcidList().selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
    widget().abbreviationsButton().click();
    EXPECT_FALSE(window->widget().list().currentIndex().isValid());
    EXPECT_FALSE(window->widget().threeLetterEdit().isEnabled());
}

class AbbreviationsTest : public GeneticCodeTest {
protected:
    // Reads through the sorted model, so the texts come in the order shown and not in the order of
    // the amino-acid codes.
    QStringList column(int index)
    {
        QStringList texts;
        for (int row = 0; row < widget.sorted().rowCount(); ++row)
            texts << widget.sorted().index(row, index).data().toString();
        return texts;
    }

    GeneticCodeAbbreviationsWidget widget;
};

TEST_F(AbbreviationsTest, ListIsSortedByNameWithStopAndUnknownLast)
{
    const QStringList names = column(0);
    ASSERT_EQ(names.size(), 22);
    EXPECT_EQ(names.first(), "Alanine");
    EXPECT_EQ(names[19], "Valine");
    // The leading no-break space (U+00A0) has a higher character code than the plain letters,
    // which places these two entries after Valine. In descending order they come first, with
    // Unknown at 0 and the stop codon at 1.
    EXPECT_EQ(names[20], QChar(0x00A0) + QString("Stop Codon"));
    EXPECT_EQ(names[21], QChar(0x00A0) + QString("Unknown"));
    widget.list().sortByColumn(0, Qt::DescendingOrder);
    EXPECT_EQ(column(0)[1], QChar(0x00A0) + QString("Stop Codon"));

    widget.list().sortByColumn(1, Qt::AscendingOrder);
    const QStringList codes = column(1);
    EXPECT_EQ(codes.first(), "<?>");
    // The order is case-sensitive: after the common S, the capital T of STP sorts before the small
    // e of Ser. The sign < sorts before every letter, so the unknown entry leads.
    EXPECT_LT(codes.indexOf("STP"), codes.indexOf("Ser"));
    EXPECT_EQ(widget.nameLabel().text(), "N/A");
}

TEST_F(AbbreviationsTest, ApplyRefusesCodesOfTheWrongLength)
{
    widget.selectAminoAcid(0);
    ASSERT_EQ(widget.nameLabel().text(), "Alanine");
    const struct {
        const char* name;
        const char* three;
        const char* one;
        const char* warning;
    } rows[] = {
        {"two letters", "Al", "A", "You must enter a 3 character abbreviation."},
        {"no one-letter code", "Alx", "", "You must enter a 1 character abbreviation."},
    };
    for (const auto& row : rows) {
        widget.threeLetterEdit().setText(row.three);
        widget.oneLetterEdit().setText(row.one);
        const auto seen = pressOnNextModal(Qt::Key_Return);
        widget.applyButton().click();
        EXPECT_EQ(seen->text, row.warning) << row.name;
        EXPECT_EQ(seen->title, "Amino Acid Abbreviation Warning") << row.name;
        // A refused Apply must leave the store as it was, whichever of the two fields was at
        // fault.
        EXPECT_EQ(HXModel::AminoAcidAbbreviations::instance().threeLetter(0), "Ala") << row.name;
    }
}

TEST_F(AbbreviationsTest, ApplyAndResetChangeTheStoreAndTheList)
{
    // Sorted by code, Alanine stands near the top as Ala and moves to the end as Xyz, so Apply
    // reorders the list beneath the current entry.
    widget.list().sortByColumn(1, Qt::AscendingOrder);
    widget.selectAminoAcid(0);
    widget.threeLetterEdit().setText("Xyz");
    widget.oneLetterEdit().setText("X");
    widget.applyButton().click();
    EXPECT_EQ(HXModel::AminoAcidAbbreviations::instance().threeLetter(0), "Xyz");
    EXPECT_EQ(HXModel::AminoAcidAbbreviations::instance().oneLetter(0), "X");
    EXPECT_EQ(widget.nameLabel().text(), "Alanine") << "the entry stays current in its new place";
    EXPECT_TRUE(column(1).contains("Xyz"));

    widget.defaultsButton().click();
    EXPECT_EQ(HXModel::AminoAcidAbbreviations::instance().threeLetter(0), "Ala");
    EXPECT_EQ(HXModel::AminoAcidAbbreviations::instance().oneLetter(0), "A");
    EXPECT_EQ(widget.threeLetterEdit().text(), "Ala");
}

} // namespace
