/*
 * Lets the user edit assembly parameters on a working copy and hands them back on OK. The dialog's
 * constructor copies the parameters, builds the groups, fills the controls from the copy, fixes
 * the size and only then connects the signals; from there each slot writes its own field. The
 * "Assemble by Name" group holds a pointer to the same copy, so its changes are kept or dropped
 * with the others. editAssemblyParameters wraps the whole run and passes an accepted result on to
 * the project.
 */
#include "UI/HelperDialogs/AssemblyParametersDialog.h"

#include "ApplicationModel/Settings/ProjectDefaultSettings.h"
#include "Model/ProjectContents.h"
#include "UI/Application/ProjectItemIcons.h"
#include "UI/HelperDialogs/ABNParametersDialog.h"
#include "UI/Widgets/SliderTracker.h"
#include "UI_Common/QtConnector.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const char* const gapPlacementPicture = ":/images/3PrimeGapPlacement.PNG";
const char* const noGapPlacementPicture = ":/images/No3PrimeGapPlacement.PNG";

} // namespace

// The three controls are members and also children of the group. That is sound because members are
// destroyed before the QGroupBox base, and each takes itself off the child list, so the base does
// not delete it again. `parameters` is kept as a pointer and must outlive the group's use.
AssembleByNameWidgets::AssembleByNameWidgets(HXModel::ProjectContents* project,
                                             HXModel::AssemblyParameters* parameters, const QString& title,
                                             QDialog* parent)
    : QGroupBox(title, parent)
    , parameters(parameters)
    , project(project)
    , dialog(parent)
    , enabled(tr("Enabled"), this)
    , handles(this)
    , nameSettings(tr("Name Settings..."), this)
{
    enabled.setObjectName(QStringLiteral("enableCheckBox"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(&enabled, 0, 0);
    grid->addWidget(&handles, 0, 1);
    grid->addWidget(&nameSettings, 1, 0, Qt::AlignLeft);
    // Wide enough for a long handle name whatever names the list holds now.
    handles.setFixedWidth(handles.sizeHint().width()
                          + QFontMetrics(handles.font()).horizontalAdvance(QStringLiteral("Handle123456789")));
    for (const std::string& name : parameters->abnParams.handleNames())
        handles.addItem(QString::fromUtf8(name.c_str()));
    enabled.setChecked(parameters->assembleByName);
    handles.setCurrentIndex(parameters->abnParams.activeHandle());
    // Connected only after filling: adding the first entry moves the combo box from -1 to 0, and a
    // connected handleIndexChanged would have stored 0 as the active handle before the line above
    // could read the real one.
    checked_connect(&enabled, SIGNAL(toggled(bool)), this, SLOT(enabledChanged(bool)));
    checked_connect(&handles, SIGNAL(currentIndexChanged(int)), this, SLOT(handleIndexChanged(int)));
    checked_connect(&nameSettings, SIGNAL(clicked(bool)), this, SLOT(showABNParams()));
}

void AssembleByNameWidgets::enabledChanged(bool checked) { parameters->assembleByName = checked; }

void AssembleByNameWidgets::handleIndexChanged(int index)
{
    // A combo box that loses its last entry reports -1; there is no handle to choose then.
    if (index >= 0)
        parameters->abnParams.setActiveHandle(unsigned(index));
}

void AssembleByNameWidgets::showABNParams()
{
    // Owned by the group, so it goes with the assembly parameters dialog.
    auto* settings = new ABNParametersDialog(project, &parameters->abnParams, this);
    // accepted() is emitted before exec() returns, so the handle list is already up to date when
    // the focus moves on; after a cancel the list is left alone.
    checked_connect(settings, SIGNAL(accepted()), this, SLOT(updateHandles()));
    settings->exec();
    if (auto* parametersDialog = qobject_cast<AssemblyParametersDialog*>(dialog))
        parametersDialog->okButton()->setFocus();
}

// Renames the entries in place instead of clearing and refilling the list. The index signal is
// connected by now, and a refill would pass through index 0 and overwrite the active handle. The
// loop stops at the shorter of the two lists, so the number of entries stays as built.
void AssembleByNameWidgets::updateHandles()
{
    const std::vector<std::string>& names = parameters->abnParams.handleNames();
    for (std::size_t index = 0; index < names.size() && int(index) < handles.count(); ++index)
        handles.setItemText(int(index), QString::fromUtf8(names[index].c_str()));
    handles.setCurrentIndex(parameters->abnParams.activeHandle());
}

// `target` is a reference to the caller's object, which must therefore outlive the dialog.
AssemblyParametersDialog::AssemblyParametersDialog(HXModel::AssemblyParameters& parameters,
                                                   HXModel::ProjectContents* project)
    : working(parameters), target(parameters), project(project)
{
    // Comes before applyWorkingCopy, which loads the first gap picture from the ":/images" paths.
    registerProgramImages();
    setWindowTitle(tr("Assembly Parameters"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* column = new QVBoxLayout(this);
    column->addWidget(buildAlgorithmGroup());
    column->addWidget(buildGapPlacementGroup());
    matchSlider = new KeyboardAwareSlider(this);
    matchSlider->setObjectName(QStringLiteral("matchPercentSlider"));
    matchSlider->setRange(60, 100);
    matchSlider->setPageStep(10);
    matchSlider->setTickInterval(10);
    matchSlider->setValue(85);
    column->addWidget(buildSliderGroup(tr("Minimum Match Percentage"), matchSlider, matchTracker));
    overlapSlider = new KeyboardAwareSlider(this);
    overlapSlider->setObjectName(QStringLiteral("overlapSlider"));
    overlapSlider->setRange(1, 100);
    // Steps of 9 fit the range exactly: from 1 they reach 10, 19 and so on up to 100 in eleven
    // steps.
    overlapSlider->setPageStep(9);
    overlapSlider->setTickInterval(9);
    // Only a starting value, like the 85 above; applyWorkingCopy replaces both.
    overlapSlider->setValue(20);
    column->addWidget(buildSliderGroup(tr("Minimum Overlap"), overlapSlider, overlapTracker));
    // Gets the address of the working copy, not of the caller's parameters, so Cancel also drops
    // changes made in this group.
    assembleByName = new AssembleByNameWidgets(project, &working, tr("Assemble by Name"), this);
    assembleByName->setObjectName(QStringLiteral("assembleByNameGroup"));
    column->addWidget(assembleByName);

    auto* buttonRow = new QHBoxLayout;
    setAsDefaults = new QPushButton(tr("Set as Defaults"), this);
    setAsDefaults->setObjectName(QStringLiteral("setAsDefaultsButton"));
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok = buttons->button(QDialogButtonBox::Ok);
    buttonRow->addWidget(setAsDefaults);
    buttonRow->addWidget(buttons);
    column->addLayout(buttonRow);

    // The order matters. Filling first puts the gap picture in place, so sizeHint() counts it
    // before the size is fixed. Connecting last keeps the filling from reaching the slots as if
    // the user had made the changes.
    applyWorkingCopy();
    setFixedSize(sizeHint());
    connectControls();
}

AssemblyParametersDialog::~AssemblyParametersDialog() = default;

// The line breaks in the three descriptions are set by hand because the label does not wrap; they
// decide the width that buildAlgorithmGroup reserves.
QString AssemblyParametersDialog::dirtyDataDescription()
{
    return tr("The dirty data algorithm is SLOWER and more rigorous than\nthe clean data algorithm. Ambiguous base "
              "calls are considered\npoor matches to exact base calls.");
}

QString AssemblyParametersDialog::cleanDataDescription()
{
    return tr("The clean data algorithm is FASTER than the dirty data\nalgorithm. Unknown base calls are considered "
              "matches to\nanything.");
}

QString AssemblyParametersDialog::largeGapDescription()
{
    return tr("The large gap algorithm is similar to and SLOWER than the\ndirty data algorithm. Large sequences of "
              "gaps may be inserted\nif the candidate sequences contain multiple homologies that are\nnot "
              "contiguous.");
}

QGroupBox* AssemblyParametersDialog::buildAlgorithmGroup()
{
    auto* group = new QGroupBox(tr("Assembly Algorithm"), this);
    auto* layout = new QVBoxLayout(group);
    auto* radioRow = new QHBoxLayout;
    dirtyData = new QRadioButton(tr("Dirty Data"), group);
    cleanData = new QRadioButton(tr("Clean Data"), group);
    largeGap = new QRadioButton(tr("Large Gap"), group);
    // The buttons share one parent, which makes them exclusive: checking one unchecks the others.
    for (QRadioButton* button : {dirtyData, cleanData, largeGap})
        radioRow->addWidget(button);
    layout->addLayout(radioRow);
    description = new QLabel(group);
    description->setObjectName(QStringLiteral("assemblyDescriptionLabel"));
    description->setAttribute(Qt::WA_MacSmallSize);
    layout->addWidget(description);
    auto* maxLoopRow = new QHBoxLayout;
    maxLoopLabel = new QLabel(tr("Maximum Loop Out Size:"), group);
    maxLoopLabel->setObjectName(QStringLiteral("maxLoopOutLabel"));
    maxLoop = new QSpinBox(group);
    maxLoop->setObjectName(QStringLiteral("maxLoopOutSpinBox"));
    maxLoop->setRange(0, 6);
    maxLoop->setSingleStep(1);
    maxLoopRow->addWidget(maxLoopLabel);
    maxLoopRow->addWidget(maxLoop);
    maxLoopRow->addStretch();
    layout->addLayout(maxLoopRow);

    // The group keeps one size whatever algorithm is shown, so switching never resizes the
    // dialog: wide enough for the widest description, high enough for the highest one, counting
    // the loop-out row only for Clean Data (the only algorithm that shows it).
    const int rowHeight = maxLoop->sizeHint().height() + layout->spacing();
    // Each text is put into the real label and the group measured with it. The last one does not
    // remain: every branch of applyWorkingCopy sets the description again.
    description->setText(dirtyDataDescription());
    const QSize dirtyHint = group->sizeHint();
    description->setText(cleanDataDescription());
    const QSize cleanHint = group->sizeHint();
    description->setText(largeGapDescription());
    const QSize largeGapHint = group->sizeHint();
    const int width = std::max({dirtyHint.width(), cleanHint.width(), largeGapHint.width()});
    // All three hints include the loop-out row, as nothing is hidden yet. With a row of 30 and
    // hints of 150 for Clean Data, 150 for Dirty Data and 165 for Large Gap, the candidates are
    // 150, 120 and 135, so the height is 150.
    const int height =
        std::max({cleanHint.height(), dirtyHint.height() - rowHeight, largeGapHint.height() - rowHeight});
    // Added after measuring; it takes up the height left over when the loop-out row is hidden.
    layout->addStretch();
    group->setFixedSize(width, height);
    return group;
}

QGroupBox* AssemblyParametersDialog::buildGapPlacementGroup()
{
    auto* group = new QGroupBox(tr("Optimize Gap Placement"), this);
    auto* layout = new QVBoxLayout(group);
    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    useReAligner = new QCheckBox(tr("Use ReAligner"), group);
    useReAligner->setObjectName(QStringLiteral("useRealignerCheckBox"));
    reAlignerLabel = new QLabel(tr("Uses ReAligner (Anson and Myers, 1997)\nto optimize gaps for small\ninserts and "
                                   "double-called bases.\nMay remove hand-entered gaps."),
                                group);
    reAlignerLabel->setObjectName(QStringLiteral("realignerLabel"));
    reAlignerLabel->setAttribute(Qt::WA_MacSmallSize);
    left->addWidget(useReAligner);
    left->addWidget(reAlignerLabel);
    top->addLayout(left);
    // Stays empty here; Pref3PGapPlacementToggled gives it its picture, first from
    // applyWorkingCopy.
    prefer3PrimeGapLabel = new QLabel(group);
    prefer3PrimeGapLabel->setObjectName(QStringLiteral("prefer3PrimeGapLabel"));
    top->addWidget(prefer3PrimeGapLabel);
    layout->addLayout(top);
    prefer3PrimeGaps = new QCheckBox(tr("Prefer 3' Gap Placement"), group);
    prefer3PrimeGaps->setObjectName(QStringLiteral("3PrimeGapCheckBox"));
    layout->addWidget(prefer3PrimeGaps);
    return group;
}

// The slider is moved from the dialog into the new group. `tracker` is an output: the caller's
// member receives the tracker made here.
QGroupBox* AssemblyParametersDialog::buildSliderGroup(const QString& title, KeyboardAwareSlider* slider,
                                                      SliderTracker*& tracker)
{
    auto* group = new QGroupBox(title, this);
    slider->setParent(group);
    slider->setOrientation(Qt::Horizontal);
    slider->setTickPosition(QSlider::TicksBelow);
    // Built after the range is set: the tracker reads the end numbers once.
    tracker = new SliderTracker(slider, group);
    auto* layout = new QVBoxLayout(group);
    layout->setSpacing(0);
    layout->addWidget(slider);
    layout->addWidget(tracker);
    return group;
}

// Calls the slots directly because nothing is connected yet, and because setChecked() emits
// nothing when the state does not change: a stored false would otherwise leave the gap label
// without a picture. The ReAligner box must be set before the switch, since showAlgorithm reads it
// and has the last word on whether the 3' box is enabled.
void AssemblyParametersDialog::applyWorkingCopy()
{
    useReAligner->setChecked(working.useReAligner);
    prefer3PrimeGaps->setChecked(working.prefer3PrimeGaps);
    prefer3PrimeGaps->setEnabled(working.useReAligner);
    Pref3PGapPlacementToggled(working.prefer3PrimeGaps);
    // An algorithm outside the three checks no button and keeps the Dirty Data look, the widest
    // choice of the controls, until the user picks one.
    switch (working.algorithm) {
    case HXModel::LargeGap:
        largeGap->setChecked(true);
        LargeGapSelected(true);
        break;
    case HXModel::CleanData:
        cleanData->setChecked(true);
        CleanDataSelected(true);
        break;
    case HXModel::DirtyData:
        dirtyData->setChecked(true);
        DirtyDataSelected(true);
        break;
    default:
        showAlgorithm(dirtyDataDescription(), false, true);
        break;
    }
    // A value outside the control's range is shown at the nearest limit, but the copy keeps it
    // until the user changes the control: a stored 8 shows as 6.
    maxLoop->setValue(working.maxLoopOut);
    matchSlider->setValue(working.minMatchPercentage);
    overlapSlider->setValue(working.minOverlap);
}

void AssemblyParametersDialog::connectControls()
{
    checked_connect(dirtyData, SIGNAL(toggled(bool)), this, SLOT(DirtyDataSelected(bool)));
    checked_connect(cleanData, SIGNAL(toggled(bool)), this, SLOT(CleanDataSelected(bool)));
    checked_connect(largeGap, SIGNAL(toggled(bool)), this, SLOT(LargeGapSelected(bool)));
    checked_connect(maxLoop, SIGNAL(valueChanged(int)), this, SLOT(MaxLoopChanged(int)));
    checked_connect(useReAligner, SIGNAL(toggled(bool)), this, SLOT(ReAlignerToggled(bool)));
    checked_connect(prefer3PrimeGaps, SIGNAL(toggled(bool)), this, SLOT(Pref3PGapPlacementToggled(bool)));
    checked_connect(matchSlider, SIGNAL(valueChanged(int)), this, SLOT(MinMatchPercentageChanged(int)));
    checked_connect(overlapSlider, SIGNAL(valueChanged(int)), this, SLOT(MinOverlapChanged(int)));
    checked_connect(buttons, SIGNAL(accepted()), this, SLOT(accept()));
    checked_connect(buttons, SIGNAL(rejected()), this, SLOT(reject()));
    checked_connect(setAsDefaults, SIGNAL(clicked()), this, SLOT(handleSetAsDefaults()));
}

// The 3' box needs both an algorithm that allows the ReAligner and a ticked ReAligner box. Since
// the tick survives Large Gap, switching back to Dirty Data enables the 3' box again without
// another click.
void AssemblyParametersDialog::showAlgorithm(const QString& text, bool maxLoopShown, bool reAlignerEnabled)
{
    description->setText(text);
    maxLoopLabel->setVisible(maxLoopShown);
    maxLoop->setVisible(maxLoopShown);
    useReAligner->setEnabled(reAlignerEnabled);
    prefer3PrimeGaps->setEnabled(reAlignerEnabled && useReAligner->isChecked());
}

// A switch of algorithm emits toggled twice, false from the old button and true from the new one.
// The three selection slots ignore the false call; otherwise the button being left would write its
// own algorithm and text.
void AssemblyParametersDialog::DirtyDataSelected(bool checked)
{
    if (!checked)
        return;
    showAlgorithm(dirtyDataDescription(), false, true);
    working.algorithm = HXModel::DirtyData;
}

void AssemblyParametersDialog::CleanDataSelected(bool checked)
{
    if (!checked)
        return;
    showAlgorithm(cleanDataDescription(), true, true);
    working.algorithm = HXModel::CleanData;
}

void AssemblyParametersDialog::LargeGapSelected(bool checked)
{
    if (!checked)
        return;
    // Only disabled: the ReAligner choices keep their states for a later switch back.
    showAlgorithm(largeGapDescription(), false, false);
    working.algorithm = HXModel::LargeGap;
}

void AssemblyParametersDialog::MaxLoopChanged(int value) { working.maxLoopOut = value; }

void AssemblyParametersDialog::ReAlignerToggled(bool checked)
{
    // Only the enabling changes; the 3' choice keeps its tick and its stored value. Large Gap
    // needs no test here, because the ReAligner box cannot be clicked while that algorithm has it
    // disabled.
    prefer3PrimeGaps->setEnabled(checked);
    working.useReAligner = checked;
}

void AssemblyParametersDialog::Pref3PGapPlacementToggled(bool checked)
{
    const QString picture = QString::fromLatin1(checked ? gapPlacementPicture : noGapPlacementPicture);
    prefer3PrimeGapLabel->setPixmap(QPixmap(picture));
    // Records which picture is shown, as the pixmap itself does not carry its path.
    prefer3PrimeGapLabel->setProperty("picturePath", picture);
    working.prefer3PrimeGaps = checked;
}

void AssemblyParametersDialog::MinMatchPercentageChanged(int value) { working.minMatchPercentage = value; }

void AssemblyParametersDialog::MinOverlapChanged(int value) { working.minOverlap = value; }

void AssemblyParametersDialog::handleSetAsDefaults()
{
    // Passes the copy as it stands, name settings included. The caller's parameters are not
    // touched, and a later Cancel does not undo this call.
    ProjectDefaultSettings::instance().setAssemblyParameters(working);
    ok->setFocus();
}

void AssemblyParametersDialog::accept()
{
    // Must come before QDialog::accept(), so that whoever reacts to the acceptance already finds
    // the new values in the caller's object.
    target = working;
    QDialog::accept();
}

// `parameters` is changed only on OK. The comparison is with what the project holds, not with the
// values the dialog opened with, so parameters that already differed are stored even if the user
// changed nothing. An OK without any difference still returns true but leaves the project
// unmodified.
bool editAssemblyParameters(HXModel::AssemblyParameters& parameters, HXModel::ProjectContents& project)
{
    AssemblyParametersDialog dialog(parameters, &project);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    HXModel::ProjectSettings& settings = project.settings();
    // The parameters are saved with the project: a change must make closing ask to save it.
    if (!(settings.assemblyParameters() == parameters)) {
        settings.setAssemblyParameters(parameters);
        project.setModified(true);
    }
    return true;
}
