// The web and local BLAST option panes.
#include "DeroraraduvGUI/Interface/BlastParameterPanes.h"

#include "DeroraraduvGUI/Interface/ParameterWidgets.h"
#include "DeroraraduvGUI/Searches/BlastService.h"
#include "DeroraraduvGUI/Searches/LocalBlastService.h"
#include "DeroraraduvGUI/Sessions/ServiceResult.h"
#include "UI_Common/QtConnector.h"
#include "UI_Common/WaitCursorScope.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>

namespace {

// Builds the option panes for web and local BLAST searches on a shared base, BlastSearchPane. Each
// pane edits its own copy of the channel's parameters: widget signals write changes into the copy
// at once, and acceptChanges carries the copy over to the channel, which stays untouched until
// then. A derived constructor has to create the shared controls first, then place them, and it
// connects signals only after the widgets hold their starting values. The local pane also runs
// blastn to describe the installation and lists the databases found for its folder.
const QStringList countItems = { "1", "10", "50", "100", "250", "500" };

// Text that is not in the list gives index -1, which leaves the box without a selection. A stored
// count of 75 matches none of countItems, so nothing is selected and the copy keeps 75.
void selectText(QComboBox* box, const QString& text)
{
    box->setCurrentIndex(box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

} // namespace

const char* BlastSearchPane::adjustWordSizeText()
{
    return "Changing the BLAST service may invalidate the current \"Word Size\" parameter.  Ensure the word size value is "
           "valid for the chosen service.  NCBI recommends using 11 for blastn and 28 for megablast.";
}

// Creates no controls: the base is constructed before the derived pane's copy exists, so the
// derived constructor calls createSearchControls once there is something to bind to.
BlastSearchPane::BlastSearchPane(QWidget* parent) : QFrame(parent) {}

void BlastSearchPane::createSearchControls(ServiceParameters& namedCopy, BlastSearchAccessors& searchCopy, const QString& title)
{
    // Both pointers refer to objects the caller owns, which have to live as long as the pane, as
    // the slots write through them without a check. Both panes here pass the same copy twice, once
    // for its name and colour and once for its search settings.
    named = &namedCopy;
    search = &searchCopy;
    grid = new QGridLayout;
    titleLabel = new QLabel(title, this);
    appliesToLabel = new QLabel("This applies to", this);
    appliesToValue = new QLabel("Individual Sequences", this);
    colourLabel = new QLabel("Default Graphic Color", this);
    colourButton = new ColorfidePushButton(ParameterPaneParts::qColorOf(namedCopy), this);
    nameLabel = new QLabel("Name", this);
    nameEdit = new QLineEdit(QString::fromStdWString(namedCopy.displayName()), this);
    optimizeLabel = new QLabel("Optimize for", this);
    optimizeCombo = new QComboBox(this);
    eValueLabel = new QLabel("E Value", this);
    eValue = new ScientificNotationWidget(searchCopy.expect(), 1, 9, -10, 3, this);
    wordSizeLabel = new QLabel("Word Size", this);
    wordSize = new QSpinBox(this);
    descriptionsLabel = new QLabel("Descriptions", this);
    descriptionsCombo = new QComboBox(this);
    alignmentsLabel = new QLabel("Alignments", this);
    alignmentsCombo = new QComboBox(this);
    masking = new QCheckBox("Masking", this);
    lowComplexity = new QCheckBox("Filter for Low Complexity", this);
    humanRepeats = new QCheckBox("Filter Human Repeats", this);
    advancedButton = new QPushButton("Advanced (Edit)", this);
    extendedLabel = new QLabel("Extended Parameters", this);

    ParameterPaneParts::styleTitle(titleLabel);
    appliesToValue->setStyleSheet("border: 6px ridge #912e8e;");
    extendedLabel->setStyleSheet(ParameterPaneParts::extendedParametersStyle());
    advancedButton->setEnabled(false);
    extendedLabel->setEnabled(false);
    // The range comes before the value below, because a spin box clamps to its current range, 0 to
    // 99 by default, and would turn a stored 128 into 99.
    wordSize->setRange(7, 256);
    wordSize->setObjectName("BlastParameterWordSizeSpinBox");

    optimizeCombo->addItems({ "Highly similar (megablast)", "Somewhat similar (blastn)" });
    // The stored service number is the index in this list, both here and in
    // serviceOptimizationChanged, so the two items must keep their order.
    optimizeCombo->setCurrentIndex(searchCopy.service());
    descriptionsCombo->addItems(countItems);
    selectText(descriptionsCombo, QString::number(searchCopy.descriptions()));
    alignmentsCombo->addItems(countItems);
    selectText(alignmentsCombo, QString::number(searchCopy.alignments()));
    wordSize->setValue(searchCopy.wordSize());
    masking->setChecked(searchCopy.mask());
    lowComplexity->setChecked(searchCopy.filterLowComplexity());
    humanRepeats->setChecked(searchCopy.filterHumanRepeats());
}

// Called after the starting values are set; connected earlier, filling optimizeCombo could already
// bring up the word size message. SIGNAL and SLOT signatures are matched as text at run time, so a
// renamed slot still compiles.
void BlastSearchPane::connectSearchControls()
{
    checked_connect(colourButton, SIGNAL(clicked()), this, SLOT(pickSchematicGraphicColor()));
    checked_connect(nameEdit, SIGNAL(textChanged(const QString&)), this, SLOT(channelNameChanged(const QString&)));
    checked_connect(optimizeCombo, SIGNAL(currentIndexChanged(int)), this, SLOT(serviceOptimizationChanged(int)));
    checked_connect(descriptionsCombo, SIGNAL(currentIndexChanged(const QString&)), this, SLOT(descriptionsChanged(const QString&)));
    checked_connect(alignmentsCombo, SIGNAL(currentIndexChanged(const QString&)), this, SLOT(alignmentsChanged(const QString&)));
    checked_connect(eValue, SIGNAL(valueChanged(double)), this, SLOT(eValueChanged(double)));
    checked_connect(wordSize, SIGNAL(valueChanged(int)), this, SLOT(wordSizeChanged(int)));
    checked_connect(masking, SIGNAL(clicked(bool)), this, SLOT(filterMaskingChanged(bool)));
    checked_connect(lowComplexity, SIGNAL(clicked(bool)), this, SLOT(filterLowComplexityChanged(bool)));
    checked_connect(humanRepeats, SIGNAL(clicked(bool)), this, SLOT(filterHumanRepeatsChanged(bool)));
}

void BlastSearchPane::placeHeaderRows(int titleColumns)
{
    grid->addWidget(titleLabel, 0, 0, 1, titleColumns);
    grid->addWidget(nameLabel, 0, 3, 1, 1, Qt::AlignRight);
    grid->addWidget(nameEdit, 0, 4, 1, 3);
    grid->addWidget(appliesToLabel, 1, 0, 1, 1, Qt::AlignRight);
    grid->addWidget(appliesToValue, 1, 1, 1, 1);
    grid->addWidget(colourLabel, 1, 3, 1, 1, Qt::AlignRight);
    grid->addWidget(colourButton, 1, 4, 1, 1);
}

// Takes five rows from firstRow on, and a caller's own rows have to stay clear of them: the web
// pane starts at 4 and fills 4 to 8, the local pane starts at 5 and fills 5 to 9.
void BlastSearchPane::placeSearchRows(int firstRow)
{
    const int row = firstRow;
    grid->addWidget(optimizeLabel, row, 0, 1, 1, Qt::AlignRight);
    grid->addWidget(optimizeCombo, row, 1, 1, 1);
    grid->addWidget(descriptionsLabel, row, 4, 1, 1, Qt::AlignRight);
    grid->addWidget(descriptionsCombo, row, 5, 1, 2);
    grid->addWidget(eValueLabel, row + 1, 0, 1, 1, Qt::AlignRight);
    grid->addWidget(eValue, row + 1, 1, 1, 1);
    grid->addWidget(masking, row + 1, 5, 1, 2);
    grid->addWidget(alignmentsLabel, row + 2, 0, 1, 1, Qt::AlignRight);
    grid->addWidget(alignmentsCombo, row + 2, 1, 1, 1);
    grid->addWidget(lowComplexity, row + 2, 5, 1, 2);
    grid->addWidget(wordSizeLabel, row + 3, 0, 1, 1, Qt::AlignRight);
    grid->addWidget(wordSize, row + 3, 1, 1, 1);
    grid->addWidget(humanRepeats, row + 3, 5, 1, 2);
    grid->addWidget(advancedButton, row + 4, 0, 1, 1);
    grid->addWidget(extendedLabel, row + 4, 1, 1, 5);
}

void BlastSearchPane::pickSchematicGraphicColor() { ParameterPaneParts::pickColor(this, colourButton, *named); }
void BlastSearchPane::channelNameChanged(const QString& text) { named->setName(text.toStdWString()); }

void BlastSearchPane::serviceOptimizationChanged(int index)
{
    // Stored before the message box opens, since that call returns only when the user closes it.
    // The word size itself is left as it was; the message asks the user to check it.
    search->setService(index);
    QMessageBox::information(this, adjustWordSizeTitle(), adjustWordSizeText(), QMessageBox::Ok);
}

void BlastSearchPane::descriptionsChanged(const QString& text) { search->setDescriptions(text.toInt()); }
void BlastSearchPane::alignmentsChanged(const QString& text) { storeAlignments(text.toInt()); }
void BlastSearchPane::eValueChanged(double value) { search->setExpect(value); }
void BlastSearchPane::wordSizeChanged(int) { search->setWordSize(wordSize->value()); }
void BlastSearchPane::filterMaskingChanged(bool on) { search->setMask(on); }
void BlastSearchPane::filterLowComplexityChanged(bool on) { search->setFilterLowComplexity(on); }
void BlastSearchPane::filterHumanRepeatsChanged(bool on) { search->setFilterHumanRepeats(on); }

BlastParameterEditorPane::BlastParameterEditorPane(BlastServiceParameters* channelParameters, QWidget* parent)
    : BlastSearchPane(parent), copy(*channelParameters), channel(channelParameters)
{
    createSearchControls(copy, copy, "BLAST Search Tool");
    addressLabel = new QLabel("URL:", this);
    address = new QLineEdit(QString::fromStdString(BlastService::blastCgiAddress()), this);
    databaseLabel = new QLabel("Database:", this);
    databaseCombo = new QComboBox(this);
    nameEdit->setObjectName("BlastChannelNameEditor");
    address->setReadOnly(true);
    // dbChanged passes the index in this box to setDatabase, so the items have to stay in the
    // order of databaseTexts.
    for (const char* name : Blast::Params::databaseTexts)
        databaseCombo->addItem(name);
    selectText(databaseCombo, QString::fromStdString(copy.databaseName()));

    placeHeaderRows(4);
    grid->addWidget(addressLabel, 2, 0, 1, 1, Qt::AlignRight);
    grid->addWidget(address, 2, 1, 1, 3);
    grid->addWidget(databaseLabel, 2, 5, 1, 1, Qt::AlignRight);
    grid->addWidget(databaseCombo, 2, 6, 1, 1);
    grid->addWidget(new QLabel(this), 3, 0, 1, 1);
    placeSearchRows(4);
    grid->setRowStretch(12, 1);

    connectSearchControls();
    checked_connect(databaseCombo, SIGNAL(currentIndexChanged(int)), this, SLOT(dbChanged(int)));
    setLayout(grid);
    localOrRemoteSelected();
}

// The copy's storedName is passed on, not the displayName shown in the edit, so a name the user
// did not touch goes back as it was.
void BlastParameterEditorPane::acceptChanges()
{
    channel->setColor(copy.color());
    channel->setName(copy.storedName());
    channel->searchItems = copy.searchItems;
}

void BlastParameterEditorPane::localOrRemoteSelected()
{
    for (QWidget* widget : { static_cast<QWidget*>(addressLabel), static_cast<QWidget*>(address),
             static_cast<QWidget*>(databaseLabel), static_cast<QWidget*>(databaseCombo) })
        widget->setEnabled(true);
}

void BlastParameterEditorPane::dbChanged(int index) { copy.setDatabase(index); }

// Building the pane runs installationText once, so it can block for as long as the wait there
// allows, and fillDatabases may already change the database in the copy. The channel sees nothing
// of this until acceptChanges.
LocalBlastParameterEditorPane::LocalBlastParameterEditorPane(LocalBlastServiceParameters* channelParameters, QWidget* parent)
    : BlastSearchPane(parent), copy(*channelParameters), channel(channelParameters)
{
    createSearchControls(copy, copy, "Local BLAST Search Tool");
    folderLabel = new QLabel("BLAST+ Folder", this);
    folder = new QLineEdit(QString::fromStdString(copy.blastFolder()), this);
    browseButton = new QPushButton("Browse...", this);
    validateButton = new QPushButton("Check Installation", this);
    installation = new QLabel(this);
    databaseLabel = new QLabel("Database:", this);
    databaseCombo = new QComboBox(this);
    nameEdit->setObjectName("LocalBlastChannelNameEditor");
    folder->setObjectName("LocalBlastFolderEditor");
    installation->setText(installationText(copy.blastFolder()));
    fillDatabases();

    placeHeaderRows(3);
    grid->addWidget(folderLabel, 2, 0, 1, 1, Qt::AlignRight);
    grid->addWidget(folder, 2, 1, 1, 3);
    grid->addWidget(browseButton, 2, 4, 1, 1);
    grid->addWidget(validateButton, 2, 5, 1, 2);
    grid->addWidget(installation, 3, 1, 1, 6);
    grid->addWidget(databaseLabel, 4, 0, 1, 1, Qt::AlignRight);
    grid->addWidget(databaseCombo, 4, 1, 1, 3);
    placeSearchRows(5);
    grid->setRowStretch(10, 1);

    connectSearchControls();
    checked_connect(folder, SIGNAL(textChanged(const QString&)), this, SLOT(localBlastExePathChanged(const QString&)));
    checked_connect(browseButton, SIGNAL(clicked()), this, SLOT(browseForExePath()));
    checked_connect(validateButton, SIGNAL(clicked()), this, SLOT(validateBlastInstallation()));
    checked_connect(databaseCombo, SIGNAL(currentIndexChanged(int)), this, SLOT(localDbNameChanged(int)));
    setLayout(grid);
}

void LocalBlastParameterEditorPane::acceptChanges()
{
    channel->setColor(copy.color());
    channel->setName(copy.storedName());
    channel->searchItems = copy.searchItems;
    channel->setBlastFolder(copy.blastFolder());
    channel->setDatabaseName(copy.databaseName());
}

// Returns one line for the label: the first line blastn prints for its version, or a sentence
// saying that the tool was not found or did not answer. Only ServiceInstallationError is turned
// into text here; other exceptions reach the caller.
QString LocalBlastParameterEditorPane::installationText(const std::string& folder)
{
    std::string blastn;
    try {
        blastn = findBlastTool(folder, "blastn");
    } catch (const Services::ServiceInstallationError&) {
        return QString("No BLAST+ installation was found in \"%1\".").arg(QString::fromStdString(folder));
    }
    // The program and its argument go to the process as a list: a folder holding blanks or quotes
    // stays one argument and is never read by a shell.
    QProcess process;
    process.start(QString::fromStdString(blastn), { "-version" }, QIODevice::ReadOnly);
    // waitForFinished also returns false when the program could not start, so this one test covers
    // a failed start, a run over 30 seconds, a crash and a nonzero exit code. The interface is
    // blocked meanwhile.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        // Gives the killed process up to a second to end before its QProcess is destroyed.
        process.waitForFinished(1000);
        return QString("\"%1\" did not answer \"-version\".").arg(QString::fromStdString(blastn));
    }
    return QString::fromUtf8(process.readAllStandardOutput()).section('\n', 0, 0).trimmed();
}

void LocalBlastParameterEditorPane::fillDatabases()
{
    const WaitCursorScope waiting;
    // Clearing the box and adding the first item both change the current index. Unblocked,
    // localDbNameChanged would store that first name in the copy, and the selectText below would
    // look for it and not for the channel's database.
    const QSignalBlocker quiet(databaseCombo);
    databaseCombo->clear();
    for (const std::string& name : localBlastDatabaseNames(copy.blastFolder()))
        databaseCombo->addItem(QString::fromStdString(name));
    selectText(databaseCombo, QString::fromStdString(copy.databaseName()));
    // A channel without a listed database takes the first one listed: otherwise the box shows a
    // database but selects none, and the channel searches no database.
    if (databaseCombo->currentIndex() < 0 && databaseCombo->count() > 0) {
        databaseCombo->setCurrentIndex(0);
        // Signals are still blocked, so the slot does not store this choice and it is done by
        // hand. With no database listed the copy keeps its old name.
        copy.setDatabaseName(databaseCombo->itemText(0).toStdString());
    }
}

void LocalBlastParameterEditorPane::validateBlastInstallation()
{
    const WaitCursorScope waiting;
    installation->setText(installationText(copy.blastFolder()));
    fillDatabases();
}

void LocalBlastParameterEditorPane::browseForExePath()
{
    const QString chosen = QFileDialog::getExistingDirectory(this, "BLAST+ Folder", QString::fromStdString(usrLocalFolder()));
    if (chosen.isEmpty())
        return;
    // setText emits textChanged at once, and localBlastExePathChanged puts the folder into the
    // copy. validateBlastInstallation reads it from there, so it has to come second.
    folder->setText(chosen);
    validateBlastInstallation();
}

// Runs on each keystroke and just stores the text. The installation check and the new database
// list wait for the button or the folder dialog, so typing starts no process.
void LocalBlastParameterEditorPane::localBlastExePathChanged(const QString& text) { copy.setBlastFolder(text.toStdString()); }

void LocalBlastParameterEditorPane::localDbNameChanged(int index)
{
    // Index -1 means no selection; its item text is empty and would wipe the stored name.
    if (index >= 0)
        copy.setDatabaseName(databaseCombo->itemText(index).toStdString());
}
