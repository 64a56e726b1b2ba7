// The "Channel Options" dialogs: one tab per channel holding the pane of its parameters' kind, made
// on the channel's own parameters object. OK lets every pane write its working copy back; Cancel
// leaves every channel as it was.
#pragma once

#include "DeroraraduvGUI/Searches/ChannelCollection.h"

#include <QDialog>
#include <QRect>

class QDialogButtonBox;
class StyledTabWidget;

class ChannelParameterEditorDialog : public QDialog {
    Q_OBJECT
public:
    // An individual session: web BLAST, Primer-BLAST and local BLAST channels get a tab.
    ChannelParameterEditorDialog(int channelIndex, const SharedChannelCollection& channels, const QRect& geometry, QWidget* parent);

    StyledTabWidget* tabs() const { return tabWidget; }
    QDialogButtonBox* buttonBox() const { return buttons; }

protected:
    enum class SessionKind { Individual, Grouped };
    ChannelParameterEditorDialog(
        SessionKind kind, int channelIndex, const SharedChannelCollection& channels, const QRect& geometry, QWidget* parent);

private:
    StyledTabWidget* tabWidget;
    QDialogButtonBox* buttons;
};

// A grouped session: only MUSCLE channels get a tab.
class GroupedChannelParameterEditorDialog : public ChannelParameterEditorDialog {
    Q_OBJECT
public:
    GroupedChannelParameterEditorDialog(int channelIndex, const SharedChannelCollection& channels, const QRect& geometry, QWidget* parent);
};
