/*
 * Lets a run through when column 2 of the source model names an algorithm whose switch is on. The
 * switches share one array: a setter changes its entry, refilters and stores the whole set, while
 * restoring writes the array directly. One name table serves filtering, saving and restoring, so a
 * change to its order also changes how stored settings are read.
 */
#include "UI/Services/ExternalDataBrowserFilter.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QSettings>

namespace {

Q_LOGGING_CATEGORY(corvantBrowserFilter, "corvant.browser", QtInfoMsg)

struct AlgorithmName {
    // An index into the switch array, held as an int because the enum is private to the class and
    // cannot be named here.
    int algorithm;
    const char* name;
};

// The stored order, which puts MUSCLE before Velvet.
constexpr AlgorithmName storedOrder[] = {
    {0, "BWA"},       {1, "Cufflinks"}, {2, "Cuffmerge"},  {3, "Cuffdiff"},        {4, "Cuffquant"},   {5, "Cuffnorm"},
    {6, "GSNAP"},     {7, "Maq"},       {9, "MUSCLE"},     {8, "Velvet"},          {10, "GSNAP_Databases"},
    {11, "BWA_Indexes"},
};

} // namespace

ExternalDataBrowserRowFilterModel::ExternalDataBrowserRowFilterModel(QObject* parent) : QSortFilterProxyModel(parent)
{
    shown.fill(true);
    setSortRole(Qt::EditRole);
}

void ExternalDataBrowserRowFilterModel::setShown(Algorithm algorithm, bool on)
{
    // The switch has to change before the refiltering, which reads it for the rows.
    shown[algorithm] = on;
    invalidateFilter();
    saveFilterSettings();
}

bool ExternalDataBrowserRowFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QString algorithm = sourceModel()->index(sourceRow, 2, sourceParent).data(Qt::DisplayRole).toString();
    // A run whose algorithm is missing from the table stays hidden, even with every switch on.
    for (const AlgorithmName& entry : storedOrder)
        if (shown[std::size_t(entry.algorithm)] && algorithm == QLatin1String(entry.name))
            return true;
    return false;
}

QVariant ExternalDataBrowserRowFilterModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return section == 5 ? QVariant(int(Qt::AlignLeft)) : QVariant();
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case 0: return tr("%1 Runs").arg(rowCount());
    case 1: return tr("Date");
    case 2: return tr("Algorithm");
    case 3: return tr("Size");
    case 4: return tr("Final Run Status");
    case 5: return tr("Notes Preview");
    default: return QVariant();
    }
}

void ExternalDataBrowserRowFilterModel::sort(int column, Qt::SortOrder order)
{
    // Sorting by size works out every size not yet known, which can take a while.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    QSortFilterProxyModel::sort(column, order);
    QApplication::restoreOverrideCursor();
}

void ExternalDataBrowserRowFilterModel::restoreFilterSettings()
{
    const QString stored = QSettings().value(QLatin1String(settingsKey)).toString();
    const QStringList fields = stored.split(QLatin1Char(','));
    // A setting never stored also ends here: splitting an empty text gives one field, not twelve.
    if (fields.size() != algorithmCount) {
        if (!stored.isEmpty())
            qCWarning(corvantBrowserFilter, "ignored the stored browser filter \"%s\": it does not hold %d fields",
                      qPrintable(stored), int(algorithmCount));
        return;
    }
    // Field i belongs to storedOrder[i], not to switch i: field 8 sets switch 9 (MUSCLE) and field
    // 9 sets switch 8 (Velvet). Any text but exactly "1" turns a switch off.
    for (int i = 0; i < algorithmCount; ++i)
        shown[std::size_t(storedOrder[i].algorithm)] = fields[i] == QLatin1String("1");
}

void ExternalDataBrowserRowFilterModel::saveFilterSettings() const
{
    QStringList fields;
    for (const AlgorithmName& entry : storedOrder)
        fields << QLatin1String(shown[std::size_t(entry.algorithm)] ? "1" : "0");
    QSettings().setValue(QLatin1String(settingsKey), fields.join(QLatin1Char(',')));
}
