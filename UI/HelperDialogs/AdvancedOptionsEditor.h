// The advanced option editor of one outside tool (BWA-MEM, the Cufflinks family, GSNAP, Velvet):
// the tool's argument table with "+" and "-", a preview of the command-line text the enabled
// arguments make, and OK (save into the user's Config.ser and close), Cancel (close, nothing
// written) and Restore Defaults (the shipped set into the table, not yet saved).
//
// The window is a tree of panes, each owning the next as members:
//   AdvancedOptionsEditor > MainPane > DataPane (splitter) > TablePane > ArgTablePane (view, model)
//                                                                      > TableEditButtonPane (+, -)
//                                                           > CommandlinePreview
// The editor never outlives its model; the application cluster makes one per tool on demand
// and lets it go when it closes, so every request reads the files afresh.
#pragma once

#include "UI/Application/ActivePath.h"
#include "UI/HelperDialogs/ArgsTableModel.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <boost/filesystem/path.hpp>
#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

// Turns an argument list into the command-line text the preview shows.
using ArgsFormatter = boost::function<QString(const ExeArgs&)>;

// Each enabled argument, then (unless it is a flag) the separator and its value, then one space:
// "-t 4 -M " and "-t=4 -M ". Disabled arguments add nothing; no argument enabled gives "".
QString formatArgsJoinedBySpace(const ExeArgs& arguments);
QString formatArgsJoinedByEquals(const ExeArgs& arguments);

// Makes an open cell editor of the view hand its text to the model, leaving the selection alone.
void commitPendingEdit(QTableView& view);

class ArgsTableView : public QTableView {
    Q_OBJECT

public:
    explicit ArgsTableView(QWidget* parent);
};

class ArgTablePane : public QFrame {
    Q_OBJECT

public:
    ArgTablePane(const ArgumentFiles& files, QWidget* parent);

    void resetToDefaults();
    bool saveToUserConfig();

    ArgsTableView& view() { return tableView; }
    ArgsTableModel& model() { return *argsModel; }

private:
    QVBoxLayout layout;
    ArgsTableView tableView;
    // A Qt child of the pane; made first, since its reading may throw.
    ArgsTableModel* argsModel;
};

class TableEditButtonPane : public QFrame {
    Q_OBJECT

public:
    explicit TableEditButtonPane(QWidget* parent);

    QAction& addAction() { return add; }
    QAction& removeAction() { return remove; }

private:
    QAction add;
    QAction remove;
};

class TablePane : public QFrame {
    Q_OBJECT

public:
    TablePane(const ArgumentFiles& files, QWidget* parent);

    ArgTablePane& argTablePane() { return table; }
    TableEditButtonPane& buttonPane() { return buttons; }

public slots:
    void removeArg();
    void addArg();

private:
    QVBoxLayout layout;
    ArgTablePane table;
    TableEditButtonPane buttons;
};

class CommandlinePreview : public QGroupBox {
    Q_OBJECT

public:
    CommandlinePreview(ArgsTableModel& model, ArgsFormatter formatter, QWidget* parent);

    const QPlainTextEdit& text() const { return commandline; }

public slots:
    void updateCommandline();

private:
    QVBoxLayout layout;
    QPlainTextEdit commandline;
    ArgsTableModel& model;
    ArgsFormatter formatter;
};

class DataPane : public QSplitter {
    Q_OBJECT

public:
    DataPane(const ArgumentFiles& files, const ArgsFormatter& formatter, QWidget* parent);

    TablePane& tablePane() { return table; }
    CommandlinePreview& preview() { return commandlinePreview; }

private:
    TablePane table;
    CommandlinePreview commandlinePreview;
};

class MainPane : public QFrame {
    Q_OBJECT

public:
    MainPane(const ArgumentFiles& files, const ArgsFormatter& formatter, QWidget* parent);

    DataPane& dataPane() { return data; }
    QDialogButtonBox& buttonBox() { return buttons; }

private:
    QVBoxLayout layout;
    DataPane data;
    QDialogButtonBox buttons;
};

// The form "+" opens for one new argument.
class NewArgumentForm : public QDialog {
    Q_OBJECT

public:
    explicit NewArgumentForm(QWidget* parent);

    QCheckBox& enabledBox() { return enabled; }
    QCheckBox& flagBox() { return flag; }
    QLineEdit& argumentEdit() { return argument; }
    QLineEdit& valueEdit() { return value; }
    QPlainTextEdit& descriptionEdit() { return description; }
    QDialogButtonBox& buttonBox() { return buttons; }

public slots:
    // Accepts unless the argument is empty (spaces count as text), which is reported instead.
    void canAccept();
    // A flag has no value: ticking the box empties the value.
    void adjustValue(bool isFlag);

private:
    QFormLayout layout;
    QCheckBox enabled;
    QCheckBox flag;
    QLineEdit argument;
    QLineEdit value;
    QPlainTextEdit description;
    QDialogButtonBox buttons;
};

class AdvancedOptionsEditor : public AuxiliaryWindow {
    Q_OBJECT

public:
    // Throws what reading the argument files throws (see ArgsTableModel); no window is left then.
    // The title names the package: the first level of packagePath.
    AdvancedOptionsEditor(const boost::filesystem::path& packagePath, const ArgsFormatter& formatter,
                          ActivePathItem* parent);
    AdvancedOptionsEditor(const ArgumentFiles& files, const ArgsFormatter& formatter, ActivePathItem* parent);

    MainPane& mainPane() { return pane; }
    ArgsTableModel& model() { return pane.dataPane().tablePane().argTablePane().model(); }
    ArgsTableView& tableView() { return pane.dataPane().tablePane().argTablePane().view(); }
    CommandlinePreview& preview() { return pane.dataPane().preview(); }
    TablePane& tablePane() { return pane.dataPane().tablePane(); }

public slots:
    void resetToDefaults();
    // Saves (a failure is reported) and closes in either case.
    void saveToUserConfigAndClose();

private:
    MainPane pane;
    QString packageName;
};

boost::shared_ptr<AuxiliaryWindow> makeAdvancedOptionsEditor(const boost::filesystem::path& packagePath,
                                                             const ArgsFormatter& formatter, ActivePathItem* parent);
