// The channel options dialogs.
#include "DeroraraduvGUI/Interface/ChannelParameterEditorDialog.h"

#include "DeroraraduvGUI/Interface/BlastParameterPanes.h"
#include "DeroraraduvGUI/Interface/MuscleParameterEditorPane.h"
#include "DeroraraduvGUI/Interface/ParameterWidgets.h"
#include "DeroraraduvGUI/ResultViews/StyledTabWidget.h"
#include "DeroraraduvGUI/Interface/PrimerBlastParameterEditorPane.h"
#include "UI_Common/QtConnector.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace {

// The pane for the parameters' kind in a session of that kind, or nullptr when it has none there.
QWidget* paneFor(ServiceParameters* parameters, bool grouped, QWidget* parent)
{
    // The session kind is looked at before the parameters' type, so a web BLAST channel in a
    // grouped session gets no pane, nor does a MUSCLE channel in an individual one.
    if (grouped) {
        if (auto* muscle = dynamic_cast<MuscleServiceParameters*>(parameters))
            return new MuscleParameterEditorPane(muscle, parent);
        return nullptr;
    }
    if (auto* blast = dynamic_cast<BlastServiceParameters*>(parameters))
        return new BlastParameterEditorPane(blast, parent);
    if (auto* primer = dynamic_cast<PrimerBlastServiceParameters*>(parameters))
        return new PrimerBlastParameterEditorPane(primer, parent);
    if (auto* local = dynamic_cast<LocalBlastServiceParameters*>(parameters))
        return new LocalBlastParameterEditorPane(local, parent);
    // A null result is a normal answer: the dialog leaves that channel without a tab.
    return nullptr;
}

} // namespace

ChannelParameterEditorDialog::ChannelParameterEditorDialog(
    int channelIndex, const SharedChannelCollection& channels, const QRect& geometry, QWidget* parent)
    : ChannelParameterEditorDialog(SessionKind::Individual, channelIndex, channels, geometry, parent)
{
}

ChannelParameterEditorDialog::ChannelParameterEditorDialog(
    SessionKind kind, int channelIndex, const SharedChannelCollection& channels, const QRect& geometry, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle("Channel Options");
    setGeometry(geometry);
    auto* layout = new QVBoxLayout(this);
    tabWidget = new StyledTabWidget(this);
    tabWidget->setObjectName("DeroraraduvParameterEditorTabs");
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName("DeroraraduvParameterEditorOKCancelBox");
    layout->addWidget(tabWidget);
    layout->addWidget(buttons);
    QWidget* current = nullptr;
    for (std::size_t index = 0; index < channels->channelCount(); ++index) {
        AbstractChannel& channel = channels->channel(index);
        // The pane gets the channel's own parameters object, not a copy, so the channels must stay
        // alive and in place while the dialog is open.
        QWidget* pane = paneFor(channel.parameters(), kind == SessionKind::Grouped, tabWidget);
        if (!pane)
            continue;
        tabWidget->addTab(pane, QString::fromStdWString(channel.displayName()));
        // Qt calls the slots of a signal in the order they were connected. Each pane is connected
        // here, ahead of the dialog's own accept below, so the working copies are written back
        // before the dialog reports that it was accepted.
        checked_connect(buttons, SIGNAL(accepted()), pane, SLOT(acceptChanges()));
        // The pane is remembered rather than its number, because skipped channels shift the tabs:
        // if channel 1 has no pane, channel 2 sits in tab 1.
        if (int(index) == channelIndex)
            current = pane;
    }
    checked_connect(buttons, SIGNAL(accepted()), this, SLOT(accept()));
    checked_connect(buttons, SIGNAL(rejected()), this, SLOT(reject()));
    // Nothing is selected when the requested channel has no pane or the index matches no channel;
    // the tab widget then keeps its own current tab.
    if (current)
        tabWidget->setCurrentWidget(current);
}

// Differs from the base dialog only in the session kind it passes on, which paneFor uses to choose
// the panes.
GroupedChannelParameterEditorDialog::GroupedChannelParameterEditorDialog(
    int channelIndex, const SharedChannelCollection& channels, const QRect& geometry, QWidget* parent)
    : ChannelParameterEditorDialog(SessionKind::Grouped, channelIndex, channels, geometry, parent)
{
}
