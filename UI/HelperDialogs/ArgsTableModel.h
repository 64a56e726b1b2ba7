// The editable table of one outside tool's extra command-line arguments, over the tool's argument
// files: the user's Config.ser (written here) and the shipped DefaultConfig.ser (only read). The
// tool runners read the same two files before every run, so what is saved here is what the next
// run uses.
//
// Row i is argument i. Column 0 is the argument text with the enabled check box, column 1 the
// value (editable unless the argument is a flag), column 2 the description. Through the views only
// the check box and the value of a valued argument can be changed; the editor's "Add" form sets
// the other cells through setData, which accepts them all.
//
// Reading happens once, at construction, and never writes. An unusable user file is reported,
// moved aside to Config_unusable.ser and replaced by the defaults in the table; a default file
// that cannot be read then (or a failed move) leaves the constructor as an exception. Nothing
// reaches disk except through saveToUserConfig.
#pragma once

#include "BridgeGateWay/Services/ExeArgs.h"

#include <QAbstractTableModel>
#include <QString>

#include <boost/filesystem/path.hpp>

// Where one tool's two argument files are, and the tool name the messages show.
struct ArgumentFiles {
    QString toolName;
    boost::filesystem::path userFile;
    boost::filesystem::path defaultFile;

    // packagePath: "BWA/Rev01", "GSNAP/Rev01" or a single level such as "Velvet". The tool name is
    // its first level; the user file is the product's user application-support folder / "PlugIns"
    // / packagePath / "Config.ser" (the folders are created); the default file is the folder
    // holding the companion's bundle / tool name / "DefaultConfig.ser".
    static ArgumentFiles forPackage(const boost::filesystem::path& packagePath);
};

class ArgsTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { ArgumentColumn = 0, ValueColumn = 1, DescriptionColumn = 2, ColumnCount = 3 };

    ArgsTableModel(const boost::filesystem::path& packagePath, QObject* parent);
    ArgsTableModel(ArgumentFiles files, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Both refuse (false, nothing changed) a range that does not fit the list; the parent is unused.
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Creates the user file's folders as needed and writes the list. A failure is shown in a
    // critical message box and answered false; the list is kept either way.
    bool saveToUserConfig();
    // Replaces the list by the default file's; when that cannot be read the list stays and a
    // critical message box says so (false). Views reload in both cases. The user file is untouched.
    bool resetToDefaults();

    const ExeArgs& arguments() const { return args; }
    const ArgumentFiles& files() const { return argumentFiles; }

private:
    void readArguments();
    void reportInstallationIncomplete() const;
    // A copy of the argument with one field changed.
    bool storeArgument(int row, const CommandlineArg& argument, const QModelIndex& index);

    ArgumentFiles argumentFiles;
    ExeArgs args;
};
