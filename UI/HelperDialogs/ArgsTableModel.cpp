#include "UI/HelperDialogs/ArgsTableModel.h"

#include "Model/ServicePaths.h"
#include "UI/HelperDialogs/AlwaysOnTopMessageBox.h"
#include "Utilities/Paths.h"

#include <QMessageBox>

#include <boost/filesystem/operations.hpp>

namespace fs = boost::filesystem;

namespace {

QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), int(text.size())); }
std::string toUtf8(const QVariant& value)
{
    const QByteArray bytes = value.toString().toUtf8();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

} // namespace

ArgumentFiles ArgumentFiles::forPackage(const fs::path& packagePath)
{
    const fs::path toolName = ServicePaths::findPackageName(packagePath);
    return {fromUtf8(toolName.string()),
            HXUtilities::Paths::readweaverUserAppSupportPath() / "PlugIns" / packagePath / "Config.ser",
            HXUtilities::Paths::applicationBundlePath() / toolName / "DefaultConfig.ser"};
}

ArgsTableModel::ArgsTableModel(const fs::path& packagePath, QObject* parent)
    : ArgsTableModel(ArgumentFiles::forPackage(packagePath), parent)
{
}

ArgsTableModel::ArgsTableModel(ArgumentFiles files, QObject* parent)
    : QAbstractTableModel(parent)
    , argumentFiles(std::move(files))
{
    readArguments();
}

void ArgsTableModel::readArguments()
{
    const fs::path& userFile = argumentFiles.userFile;
    const QString& tool = argumentFiles.toolName;
    try {
        if (fs::exists(fs::status(userFile))) {
            args = ExeArgs::from(userFile);
            return;
        }
    } catch (const std::exception&) {
        AlwaysOnTopMessageBox::showModal(
            QMessageBox::Critical, tr("%1 Parameters Error").arg(tool),
            tr("Current parameters are unusable. They will be reset to defaults for %1.").arg(tool));
        // Kept for the user to look at, out of the runners' way; an older one is replaced. A failure
        // here leaves the constructor: the editor cannot work beside a file it can neither read
        // nor move.
        fs::rename(userFile, userFile.parent_path() / "Config_unusable.ser");
    }
    args = ExeArgs::from(argumentFiles.defaultFile);
}

int ArgsTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(args.list().size());
}

int ArgsTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(ColumnCount);
}

QVariant ArgsTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const CommandlineArg& argument = args.list()[std::size_t(index.row())];
    switch (index.column()) {
    case ArgumentColumn:
        if (role == Qt::DisplayRole)
            return fromUtf8(argument.argument());
        if (role == Qt::CheckStateRole)
            return argument.enabled() ? Qt::Checked : Qt::Unchecked;
        break;
    case ValueColumn:
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return fromUtf8(argument.value());
        break;
    case DescriptionColumn:
        if (role == Qt::DisplayRole)
            return fromUtf8(argument.description());
        if (role == Qt::ToolTipRole)
            return QStringLiteral("<font color='black'>") + fromUtf8(argument.description()) + QStringLiteral("</font>");
        break;
    default:
        break;
    }
    return {};
}

bool ArgsTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return false;
    if (role != Qt::EditRole && role != Qt::CheckStateRole)
        return false;
    CommandlineArg argument = args.list()[std::size_t(index.row())];
    const bool checked = value.toInt() != Qt::Unchecked;
    switch (index.column()) {
    case ArgumentColumn:
        if (role == Qt::EditRole)
            argument.argument(toUtf8(value));
        else
            argument.enabled(checked);
        break;
    case ValueColumn:
        if (role == Qt::EditRole)
            argument.value(toUtf8(value));
        else
            argument.argIsFlag(checked);
        break;
    case DescriptionColumn:
        if (role != Qt::EditRole)
            return false;
        argument.description(toUtf8(value));
        break;
    default:
        return false;
    }
    return storeArgument(index.row(), argument, index);
}

bool ArgsTableModel::storeArgument(int row, const CommandlineArg& argument, const QModelIndex& index)
{
    args.erase(std::size_t(row));
    args.insert(std::size_t(row), argument);
    emit dataChanged(index, index);
    return true;
}

QVariant ArgsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft);
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case ArgumentColumn: return tr("Argument");
    case ValueColumn: return tr("Value");
    default: return tr("Description");
    }
}

bool ArgsTableModel::insertRows(int row, int count, const QModelIndex& /*parent*/)
{
    if (row < 0 || row > rowCount() || count < 1)
        return false;
    beginInsertRows(QModelIndex(), row, row + count - 1);
    for (int i = 0; i < count; ++i)
        args.insert(std::size_t(row), CommandlineArg());
    endInsertRows();
    return true;
}

bool ArgsTableModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (row < 0 || count < 1 || qint64(row) + count > rowCount())
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    for (int i = 0; i < count; ++i)
        args.erase(std::size_t(row));
    endRemoveRows();
    // No cell changed, but the command-line preview listens to dataChanged only.
    emit dataChanged(parent, parent);
    return true;
}

Qt::ItemFlags ArgsTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return Qt::NoItemFlags;
    switch (index.column()) {
    case ArgumentColumn:
        return Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    case ValueColumn:
        if (args.list()[std::size_t(index.row())].argIsFlag())
            return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
    case DescriptionColumn:
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    default:
        return Qt::NoItemFlags;
    }
}

bool ArgsTableModel::saveToUserConfig()
{
    try {
        const fs::path folder = argumentFiles.userFile.parent_path();
        if (!fs::exists(fs::status(folder)))
            fs::create_directories(folder);
        args.to(argumentFiles.userFile);
        return true;
    } catch (const std::exception&) {
        reportInstallationIncomplete();
        return false;
    }
}

bool ArgsTableModel::resetToDefaults()
{
    beginResetModel();
    bool read = true;
    try {
        args = ExeArgs::from(argumentFiles.defaultFile);
    } catch (const std::exception&) {
        read = false;
        reportInstallationIncomplete();
    }
    // In both cases, so that attached views reload the rows they were told were going away.
    endResetModel();
    return read;
}

void ArgsTableModel::reportInstallationIncomplete() const
{
    const QString& tool = argumentFiles.toolName;
    QMessageBox::critical(nullptr, tr("%1 Parameters Error").arg(tool),
                          tr("Readweaver installation is incomplete. Please re-install to work with %1.").arg(tool),
                          QMessageBox::Ok);
}
