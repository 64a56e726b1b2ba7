/*
 * Turns a project's assembly settings into one line of text and an HTML table, and shows them in a
 * tool bar row. Both static builders read the settings passed in and share the helpers below, so
 * line and table agree on the handle name and on whether the ReAligner applies; the table adds the
 * parse rule. The constructor shows both once, and projectSettingChanged rebuilds them when a
 * setting they depend on changes.
 */
#include "UI/HelperDialogs/AssemblyParametersArea.h"

#include "Model/ABNParams.h"
#include "Model/AssemblyParameters.h"
#include "Model/ProjectSettings.h"
#include "UI/Widgets/SmallWidgets.h"


namespace {

QString fromModel(const std::string& text) { return QString::fromUtf8(text.data(), int(text.size())); }

// The active handle's name; a damaged parameter set may name a handle it does not have.
QString activeHandleName(const HXModel::ABNParams& parameters)
{
    // The size check guards the indexing: with three names, 0 to 2 give a name and 3 gives an
    // empty string, which both texts then show in place of the handle.
    const auto index = std::size_t(parameters.activeHandle());
    return index < parameters.handleNames().size() ? fromModel(parameters.handleNames()[index]) : QString();
}

// Large Gap overrides the stored flag: the parameters dialog only disables its ReAligner boxes for
// that algorithm and leaves useReAligner as it was, so the flag alone can still be true.
bool reAlignerApplies(const HXModel::AssemblyParameters& parameters)
{
    return parameters.useReAligner && parameters.algorithm != HXModel::LargeGap;
}

} // namespace

AssemblyParametersArea::AssemblyParametersArea(HXModel::ProjectSettings* settings) : settings(settings)
{
    label = new ElidedLabel(summaryText(*settings), Qt::ElideRight);
    setWindowTitle(tr("Current Assembly Parameters"));
    setMovable(false);
    setFloatable(false);
    setAllowedAreas(Qt::TopToolBarArea);
    label->setToolTip(summaryHtml(*settings));
    label->setObjectName(QStringLiteral("assemblyParamsLabel"));
    statusBar = new QStatusBar(this);
    statusBar->setSizeGripEnabled(false);
    addWidget(statusBar);
    // The stretch of 1 gives the label the row's spare width, so it follows the window. The label
    // was made without a parent; this call hands it to the status bar.
    statusBar->addWidget(label, 1);
    const QMargins margins = label->contentsMargins();
    label->setContentsMargins(margins.left() + 4, 0, margins.right(), 0);
}

QString AssemblyParametersArea::summaryText(const HXModel::ProjectSettings& settings)
{
    const HXModel::AssemblyParameters parameters = settings.assemblyParameters();
    QString byName;
    if (parameters.assembleByName) {
        QString handle = activeHandleName(parameters.abnParams);
        // Names of up to 15 characters stay whole; one of 16 becomes its first 13 and an ellipsis,
        // 14 in all. The tool tip keeps the full name.
        if (handle.size() > 15)
            handle = handle.left(13) + QChar(0x2026);
        byName = tr("Assemble by %1, ").arg(handle);
    }
    const QString algorithmName = fromModel(parameters.algorithmName());
    const QString algorithm = parameters.algorithm == HXModel::CleanData
        ? tr("%1 %2bp max loop, ").arg(algorithmName).arg(parameters.maxLoopOut)
        : tr("%1, ").arg(algorithmName);
    QString reAligner;
    if (reAlignerApplies(parameters))
        reAligner = parameters.prefer3PrimeGaps ? tr("ReAligner prefer 3' gaps, ") : tr("ReAligner, ");
    // arg() fills the lowest-numbered marker present, here %4, and the second percent sign stays:
    // 85 gives "85% Min Match, ".
    const QString match = tr("%4% Min Match, ").arg(parameters.minMatchPercentage);
    const QString overlap = tr("%1bp Min Overlap, ").arg(parameters.minOverlap);
    QString consensus;
    switch (settings.consensusMethod()) {
    case 1:
        consensus = tr("Consensus by Inclusivity");
        break;
    case 2:
        consensus = tr("Consensus by Plurality");
        break;
    case 3:
        consensus = tr("Consensus by Confidence");
        break;
    default:
        break;
    }
    // The six-argument arg() fills the markers in one pass, so a handle name that itself contains
    // "%2" is not taken for a marker, as it would be with chained calls.
    return tr("%1%2%3%4%5%6").arg(byName, algorithm, reAligner, match, overlap, consensus);
}

QString AssemblyParametersArea::summaryHtml(const HXModel::ProjectSettings& settings)
{
    const HXModel::AssemblyParameters parameters = settings.assemblyParameters();
    QString html = QStringLiteral("<table>");
    if (parameters.assembleByName) {
        // A handle name is the user's text: shown as typed, never read as markup.
        html += tr("<tr><td>Assemble by</td><td>: %1</td></tr>")
                    .arg(activeHandleName(parameters.abnParams).toHtmlEscaped());
        const unsigned delimiter = parameters.abnParams.delimiter();
        // The value is unsigned, so this one test limits the label index below to 0 to 10.
        if (delimiter > 10)
            html += tr("<tr><td>Parse Rule</td><td>: Advanced Expression</td></tr>");
        else
            html += tr("<tr><td>Parse Rule</td><td>: %1 delimiter</td></tr>")
                        .arg(fromModel(HXModel::ABNParams::delimiterLabels()[delimiter]));
    }
    const QString algorithmName = fromModel(parameters.algorithmName());
    if (parameters.algorithm == HXModel::CleanData)
        html += tr("<tr><td>Algorithm</td><td>: %1 (%2bp max loop)</td></tr>")
                    .arg(algorithmName)
                    .arg(parameters.maxLoopOut);
    else
        html += tr("<tr><td>Algorithm</td><td>: %1</td></tr>").arg(algorithmName);
    const QString gapPlacement = tr("Gap Placement");
    if (!reAlignerApplies(parameters))
        html += tr("<tr><td>%1</td><td>: no ReAligner</td></tr>").arg(gapPlacement);
    else if (parameters.prefer3PrimeGaps)
        html += tr("<tr><td>%1</td><td>: ReAligner (prefer 3' gaps)</td></tr>").arg(gapPlacement);
    else
        html += tr("<tr><td>%1</td><td>: ReAligner</td></tr>").arg(gapPlacement);
    html += tr("<tr><td>Min Match</td><td>: %4%</td></tr>").arg(parameters.minMatchPercentage);
    html += tr("<tr><td>Min Overlap</td><td>: %1bp</td></tr>").arg(parameters.minOverlap);
    switch (settings.consensusMethod()) {
    case 1:
        html += tr("<tr><td>Consensus</td><td>: by Inclusivity</td></tr>");
        break;
    case 2:
        html += tr("<tr><td>Consensus</td><td>: by Plurality</td></tr>");
        break;
    case 3:
        html += tr("<tr><td>Consensus</td><td>: by Confidence</td></tr>");
        break;
    default:
        break;
    }
    return html + QStringLiteral("</table>");
}

void AssemblyParametersArea::projectSettingChanged(HXModel::PropertyAttributeName name)
{
    if (name.text() != "assemblyParams" && name.text() != "consensusMethod")
        return;
    // Line and tip are rebuilt together to stay in step, and from the settings object, since the
    // call brings only the setting's name.
    label->setFullText(summaryText(*settings));
    label->setToolTip(summaryHtml(*settings));
}
