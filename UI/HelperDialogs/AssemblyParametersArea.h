// The project window's second tool bar row: the project's assembly parameters and consensus
// method in one line ("Dirty Data, ReAligner prefer 3' gaps, 85% Min Match, ..."), cut at the
// right when the window is narrower, with the same facts as a table in the line's tool tip. The
// texts are computed afresh from the project settings each time; nothing is cached.
#pragma once

#include "Model/PropertyAttributeName.h"

#include <QStatusBar>
#include <QToolBar>

class ElidedLabel;

namespace HXModel {
class ProjectSettings;
}

class AssemblyParametersArea : public QToolBar {
    Q_OBJECT

public:
    // `settings` must outlive the row; it is read, never written.
    explicit AssemblyParametersArea(HXModel::ProjectSettings* settings);

    static QString summaryText(const HXModel::ProjectSettings& settings);
    static QString summaryHtml(const HXModel::ProjectSettings& settings);

    ElidedLabel& summaryLabel() { return *label; }

public slots:
    // Recomputes the line and its tool tip for "assemblyParams" and "consensusMethod"; other
    // settings do not show here.
    void projectSettingChanged(HXModel::PropertyAttributeName name);

private:
    HXModel::ProjectSettings* settings;
    // Owned by the status bar.
    ElidedLabel* label = nullptr;
    QStatusBar* statusBar = nullptr;
};
