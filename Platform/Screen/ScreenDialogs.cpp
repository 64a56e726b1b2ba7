// The window system's own dialogs for the classic program's questions: the file dialogs (open,
// save, choose folder) with the asking program's filter and items, the print dialog and page setup.
#include "Platform/Screen/Screen.h"
#include "Platform/Screen/detail/ScreenState.h"

#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/WheelEvents.h"
#include "Platform/MacRoman.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/UI/EventTargets.h"
#include "Platform/UI/MenuColors.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/Scrap.h"
#include "Platform/UI/Windows.h"
#include "Platform/UI/WindowModality.h"
#include "Platform/UI/detail/QtSupport.h"

#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QClipboard>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPageSetupDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <sys/stat.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

namespace ScreenDetail {

// The window system's print dialog, offering a PDF file of the job's name in the Documents
// folder. A PDF chosen is answered with its path; a printer chosen is answered "ok", and the pages
// are then only captured (printers are not supported).
std::string hostPrintDialog(const HostQuestion& question)
{
    QPrinter printer;
    printer.setDocName(QString::fromStdString(question.title));
    printer.setOutputFormat(QPrinter::PdfFormat);
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    printer.setOutputFileName(folder + "/" + QString::fromStdString(question.defaultName));
    // Heap-held without a parent for the reason the file dialogs are.
    auto* dialog = new QPrintDialog(&printer, nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setWindowTitle(QStringLiteral("Print"));
    const std::string offered = printer.outputFileName().toStdString();
    // Where the output file's field lies and what a person typed there, for tests that print
    // elsewhere than offered; and the questions the dialog asks about the file chosen (whether to
    // write over it, that it cannot be written), each said with its text.
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    QTimer::singleShot(300, dialog, [offered, field, dialog] {
        trace("print dialog open " + offered);
        // Activated before it said it is open: said again after, for the tests that wait on it.
        if (dialog->isActiveWindow())
            trace("print dialog active");
        if (field && field->isVisible()) {
            const QPoint at = field->mapToGlobal(QPoint(0, 0));
            trace("print dialog file field at " + std::to_string(at.x()) + " " + std::to_string(at.y()) + " " + std::to_string(field->width())
                + " " + std::to_string(field->height()));
        }
    });
    if (field)
        QObject::connect(field, &QLineEdit::textEdited, dialog, [](const QString& text) { trace("print dialog file \"" + text.toStdString() + "\""); });
    struct Questions : QObject {
        QPrintDialog* dialog = nullptr;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // Once the dialog has the activation, the keys a person presses go to it.
            if (watched == dialog && event->type() == QEvent::WindowActivate)
                trace("print dialog active");
            if (event->type() == QEvent::Show)
                if (auto* box = qobject_cast<QMessageBox*>(watched))
                    trace("print dialog asks \"" + box->text().replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString() + "\"");
            return false;
        }
    } questions;
    questions.dialog = dialog;
    screenState().app->installEventFilter(&questions);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    screenState().app->removeEventFilter(&questions);
    delete dialog;
    if (!accepted) {
        trace("print dialog cancelled");
        return "cancel";
    }
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        const std::string path = QFileInfo(printer.outputFileName()).absoluteFilePath().toStdString();
        trace("print dialog chose " + path);
        return path;
    }
    trace("print dialog chose a printer");
    return "ok";
}

// The window system's page setup dialog, showing the paper pages are printed on (US Letter with
// 18-point margins); its orientation is the answer ("portrait", "landscape"). Another paper chosen
// there is not taken: the printing level knows Letter only.
std::string hostPageSetup(const HostQuestion& question)
{
    QPrinter printer;
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Point);
    printer.setPageOrientation(question.defaultName == "landscape" ? QPageLayout::Landscape : QPageLayout::Portrait);
    auto* dialog = new QPageSetupDialog(&printer, nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setWindowTitle(QString::fromStdString(question.title.empty() ? std::string("Page Setup") : question.title));
    QTimer::singleShot(300, dialog, [] { trace("page setup open"); });
    const bool accepted = dialog->exec() == QDialog::Accepted;
    delete dialog;
    if (!accepted) {
        trace("page setup cancelled");
        return "cancel";
    }
    const std::string orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? "landscape" : "portrait";
    trace("page setup chose " + orientation);
    return orientation;
}

// The browser of a file dialog lists what the asking program's filter lists; folders are always
// listed, so that a person can walk to the files.
class CallerFilterModel : public QSortFilterProxyModel {
public:
    explicit CallerFilterModel(std::function<bool(const std::string&)> lists) : lists_(std::move(lists)) {}
    void refilter() { invalidateFilter(); }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (!files || !lists_)
            return true;
        const QModelIndex index = files->index(row, 0, parent);
        return files->isDir(index) || lists_(files->filePath(index).toStdString());
    }

private:
    std::function<bool(const std::string&)> lists_;
};

// What the browser lists in the folder it shows, for the trace: "a.amb, notes/".
std::string listedNames(QFileDialog* dialog)
{
    auto* proxy = qobject_cast<QAbstractProxyModel*>(dialog->proxyModel());
    auto* files = qobject_cast<QFileSystemModel*>(proxy ? proxy->sourceModel() : nullptr);
    if (!files)
        return {};
    const QModelIndex folder = proxy->mapFromSource(files->index(dialog->directory().absolutePath()));
    QStringList names;
    for (int row = 0; row < proxy->rowCount(folder); ++row) {
        const QModelIndex source = proxy->mapToSource(proxy->index(row, 0, folder));
        names << files->fileName(source) + (files->isDir(source) ? "/" : "");
    }
    names.sort();
    return names.join(", ").toStdString();
}

// The asking program's types, filter and items in the file dialog: the types as the dialog's
// own type list (its pattern left to the program's filter), the items in a row below the browser.
void addCallersPart(QFileDialog* dialog, const HostQuestion& question)
{
    // The program's items and filter live in Qt's own dialog, never in a desktop portal's.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    CallerFilterModel* filter = nullptr;
    if (question.lists) {
        filter = new CallerFilterModel(question.lists);
        dialog->setProxyModel(filter);
        // A folder's entries arrive after the dialog shows it; the trace names them once they have.
        // A folder whose entries were read before the dialog went into it (the completion list
        // reads the folders of a path being typed) loads no more: it is named when entered.
        if (auto* files = qobject_cast<QFileSystemModel*>(filter->sourceModel())) {
            auto loaded = std::make_shared<std::set<QString>>();
            QObject::connect(files, &QFileSystemModel::directoryLoaded, dialog, [dialog, loaded](const QString& folder) {
                loaded->insert(QDir(folder).absolutePath());
                if (QDir(folder) == dialog->directory())
                    QTimer::singleShot(100, dialog, [dialog] { trace("file dialog lists " + listedNames(dialog)); });
            });
            // The dialog goes into a folder typed in its name field by setting the model's root,
            // which says so.
            QObject::connect(files, &QFileSystemModel::rootPathChanged, dialog, [dialog, loaded](const QString& folder) {
                if (loaded->count(QDir(folder).absolutePath()))
                    QTimer::singleShot(100, dialog, [dialog] { trace("file dialog lists " + listedNames(dialog)); });
            });
        }
    }
    if (!question.fileTypes.empty()) {
        QStringList names;
        std::vector<std::size_t> entries;
        for (std::size_t i = 0; i < question.fileTypes.size(); ++i)
            if (question.fileTypes[i] != "-" && !question.fileTypes[i].empty()) {
                names << QString::fromStdString(question.fileTypes[i]) + " (*)";
                entries.push_back(i);
            }
        dialog->setOption(QFileDialog::HideNameFilterDetails, true);
        dialog->setNameFilters(names);
        trace("file dialog types \"" + names.join("\" \"").remove(" (*)").toStdString() + "\"");
        QObject::connect(dialog, &QFileDialog::filterSelected, dialog, [dialog, names, entries, filter, &question](const QString& chosen) {
            // The signal gives the entry as the list shows it, without its pattern.
            int at = int(names.indexOf(chosen));
            for (int i = 0; at < 0 && i < names.size(); ++i)
                if (QString(names[i]).remove(" (*)") == chosen)
                    at = i;
            if (at < 0)
                return;
            if (question.chooseFileType)
                question.chooseFileType(entries[std::size_t(at)]);
            trace("file dialog type \"" + question.fileTypes[entries[std::size_t(at)]] + "\"");
            if (filter) {
                filter->refilter();
                trace("file dialog lists " + listedNames(dialog));
            }
        });
    }
    if (question.items.empty())
        return;
    auto* grid = qobject_cast<QGridLayout*>(dialog->layout());
    if (!grid)
        return;
    auto* area = new QWidget(dialog);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    // Filled before any is connected, so that each press can show every item's new value.
    std::vector<QAbstractButton*> buttons(question.items.size(), nullptr);
    for (std::size_t i = 0; i < question.items.size(); ++i) {
        const HostQuestion::Item& item = question.items[i];
        const QString title = QString::fromStdString(item.title);
        QAbstractButton* button = nullptr;
        switch (item.kind) {
        case HostQuestion::Item::Kind::CheckBox: button = new QCheckBox(title, area); break;
        case HostQuestion::Item::Kind::RadioButton:
            button = new QRadioButton(title, area);
            button->setAutoExclusive(false);  // the program decides which is on
            break;
        case HostQuestion::Item::Kind::Button: button = new QPushButton(title, area); break;
        case HostQuestion::Item::Kind::Text: row->addWidget(new QLabel(title, area)); break;
        case HostQuestion::Item::Kind::Other: break;
        }
        if (!button)
            continue;
        if (button->isCheckable())
            button->setChecked(item.value != 0);
        buttons[i] = button;
        row->addWidget(button);
    }
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i])
            continue;
        QObject::connect(buttons[i], &QAbstractButton::clicked, area, [i, buttons, &question] {
            if (!question.pressItem)
                return;
            const std::vector<int> values = question.pressItem(i);
            // After a press the program says what each item now holds, and the items show it.
            for (std::size_t k = 0; k < buttons.size() && k < values.size(); ++k)
                if (buttons[k] && buttons[k]->isCheckable())
                    buttons[k]->setChecked(values[k] != 0);
            trace("file dialog item \"" + question.items[i].title + "\"" + (i < values.size() ? " value " + std::to_string(values[i]) : ""));
        });
    }
    row->addStretch(1);
    grid->addWidget(area, grid->rowCount(), 0, 1, grid->columnCount());
    // Which of them has the keyboard, for a test that reaches them with Tab.
    QObject::connect(qApp, &QApplication::focusChanged, area, [buttons, &question](QWidget*, QWidget* now) {
        for (std::size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i] && buttons[i] == now)
                trace("file dialog focus \"" + question.items[i].title + "\"");
    });
}

// What a test needs to hear of the file dialog's parts as they happen: a list that drops down over
// the dialog (the completion list that typing opens under the name field, the type list's entries)
// takes the keys for itself while it shows, Escape closing it rather than the dialog; and the
// name field, clicked to give it the keyboard, moves with the dialog.
class FileDialogWatch : public QObject {
public:
    FileDialogWatch(QObject* parent, std::function<void(QEvent::Type)> heard) : QObject(parent), heard_(std::move(heard)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        heard_(e->type());
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<void(QEvent::Type)> heard_;
};

// "file dialog <list> shown", "... hidden".
void followDroppedList(QFileDialog* dialog, QWidget* list, const std::string& name)
{
    list->installEventFilter(new FileDialogWatch(dialog, [name](QEvent::Type type) {
        if (type == QEvent::Show)
            trace("file dialog " + name + " shown");
        else if (type == QEvent::Hide)
            trace("file dialog " + name + " hidden");
    }));
}

QLineEdit* nameFieldOf(QFileDialog* dialog) { return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

// Where the type list lies on the screen, for tests that choose a type with the mouse: the
// dialog keeps the list out of its Tab order.
void sayTypeListPlace(QFileDialog* dialog)
{
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    if (!types || !types->isVisible() || types->count() < 2)
        return;
    const QPoint at = types->mapToGlobal(QPoint(0, 0));
    trace("file dialog type list at " + std::to_string(at.x()) + " " + std::to_string(at.y()) + " " + std::to_string(types->width()) + " "
        + std::to_string(types->height()));
}

void sayNameFieldPlace(QLineEdit* field)
{
    const QPoint at = field->mapToGlobal(QPoint(0, 0));
    trace("file dialog name field at " + std::to_string(at.x()) + " " + std::to_string(at.y()) + " " + std::to_string(field->width()) + " "
        + std::to_string(field->height()));
}

// The name field as a test that types into it needs to see it: when it takes the keyboard and
// gives it up, and what it holds once typing has paused for a moment (letters lost while the
// dialog came up on a loaded machine show there, and the test types again). Nothing of it is said
// before the dialog has said it is open (`opened`, see sayNameField), so that what a test reads
// after that line is this dialog's.
void followNameField(QFileDialog* dialog, const std::shared_ptr<bool>& opened)
{
    QLineEdit* field = nameFieldOf(dialog);
    if (!field)
        return;
    QObject::connect(qApp, &QApplication::focusChanged, dialog, [field, opened](QWidget* before, QWidget* now) {
        if (!*opened)
            return;
        if (now == field)
            trace("file dialog name field focus");
        else if (before == field)
            trace("file dialog name field focus lost");
    });
    auto* settled = new QTimer(dialog);
    settled->setSingleShot(true);
    settled->setInterval(150);
    QObject::connect(field, &QLineEdit::textChanged, settled, qOverload<>(&QTimer::start));
    QObject::connect(settled, &QTimer::timeout, dialog, [field, opened] {
        if (*opened)
            trace("file dialog name \"" + field->text().toStdString() + "\"");
    });
    if (QCompleter* completer = field->completer())
        followDroppedList(dialog, completer->popup(), "completion list");
    // The window manager may place the dialog after it has said where the field lies.
    dialog->installEventFilter(new FileDialogWatch(dialog, [dialog, field, opened](QEvent::Type type) {
        if (*opened && (type == QEvent::Move || type == QEvent::Resize))
            QTimer::singleShot(0, dialog, [dialog, field] {
                sayNameFieldPlace(field);
                sayTypeListPlace(dialog);
            });
    }));
}

// The name field's state when the dialog says it is open: where it lies (for a test that clicks
// it to give it the keyboard) and whether it has the keyboard already. What it holds is said only
// once somebody types there.
void sayNameField(QFileDialog* dialog, const std::shared_ptr<bool>& opened)
{
    *opened = true;
    QLineEdit* field = nameFieldOf(dialog);
    if (!field || !field->isVisible())
        return;
    sayNameFieldPlace(field);
    if (field->hasFocus())
        trace("file dialog name field focus");
}

// The files the name field of an open dialog names when the person accepts: one name, or several
// each in double quotes, a name taken in the dialog's folder unless it is a whole path; empty when
// the field is empty or names anything that is not an existing file. The dialog's own answer
// prefers the browser's selection, which the dialog makes from the typed names only for the files
// its folder listing already holds: of two names typed while the listing (and the completion list
// over it) is still coming, it would bring in only the first.
QStringList typedFilesOf(QFileDialog* dialog)
{
    QLineEdit* field = nameFieldOf(dialog);
    const QString text = field ? field->text().trimmed() : QString();
    if (text.isEmpty())
        return {};
    QStringList names;
    if (text.startsWith(QLatin1Char('"'))) {
        const QStringList parts = text.split(QLatin1Char('"'));
        // "a" "b" splits into "", a, " ", b, "": the names stand at the odd places, the blanks
        // between them at the even ones.
        for (int i = 1; i < parts.size(); i += 2)
            if (!parts[i].isEmpty())
                names << parts[i];
            else
                return {};
        for (int i = 2; i < parts.size(); i += 2)
            if (!parts[i].trimmed().isEmpty())
                return {};
    } else {
        names << text;
    }
    QStringList files;
    for (const QString& name : names) {
        const QFileInfo file(QDir(dialog->directory()).filePath(name));
        if (!file.isFile())
            return {};
        files << file.absoluteFilePath();
    }
    return files;
}

std::optional<std::string> hostAnswer(const HostQuestion& question)
{
    ScreenState& s = screenState();
    if (s.mode != ScreenMode::OnScreen)
        return std::nullopt;  // unseen: the responder's rules hold
    QString title = QString::fromStdString(question.title);
    QString start = QString::fromStdString(question.location);
    auto quoted = [](const QString& path) { return "\"" + path.toStdString() + "\""; };
    // The dialog has no parent window and lives on the heap: a classic window that is taken down
    // while the dialog runs (a notice the program closes from a timer) would otherwise delete the
    // dialog under its own loop.
    auto run = [&](QFileDialog::AcceptMode accept, QFileDialog::FileMode mode, const QString& where) -> QStringList {
        auto* dialog = new QFileDialog(nullptr, title, where);
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->setAcceptMode(accept);
        dialog->setFileMode(mode);
        if (mode == QFileDialog::Directory)
            dialog->setOption(QFileDialog::ShowDirsOnly, true);
        addCallersPart(dialog, question);
        const auto opened = std::make_shared<bool>(false);
        followNameField(dialog, opened);
        if (accept == QFileDialog::AcceptSave)
            dialog->selectFile(where);
        QStringList chosen;
        const std::string kind = accept == QFileDialog::AcceptSave ? "save" : mode == QFileDialog::Directory ? "folder" : "open";
        // Asked from a window that keeps the keyboard (a modal dialog, the menu bar just left),
        // the window manager may leave the focus there: the dialog asks for it.
        QTimer::singleShot(300, dialog, [dialog, kind, opened] {
            dialog->raise();
            dialog->activateWindow();
            trace("file dialog " + kind + " open");
            sayNameField(dialog, opened);
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            if (types && types->isVisible() && types->count() > 1) {
                followDroppedList(dialog, types->view()->window(), "type list");
                sayTypeListPlace(dialog);
            }
        });
        if (dialog->exec() == QDialog::Accepted) {
            chosen = dialog->selectedFiles();
            if (accept == QFileDialog::AcceptOpen && mode != QFileDialog::Directory) {
                const QStringList typed = typedFilesOf(dialog);
                if (!typed.isEmpty() && (mode == QFileDialog::ExistingFiles || typed.size() == 1))
                    chosen = typed;
            }
        }
        delete dialog;
        trace("file dialog " + kind + (chosen.isEmpty() ? " cancelled" : " chose " + chosen.front().toStdString()));
        return chosen;
    };
    if (question.question == "open dialog") {
        QStringList files = run(QFileDialog::AcceptOpen, question.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile, start);
        if (files.isEmpty())
            return std::string("cancel");
        std::string answer;
        for (const QString& f : files)
            answer += (answer.empty() ? "" : " ") + quoted(f);
        return answer;
    }
    if (question.question == "save dialog") {
        QString suggested = start.isEmpty() ? QString::fromStdString(question.defaultName) : start + "/" + QString::fromStdString(question.defaultName);
        QStringList file = run(QFileDialog::AcceptSave, QFileDialog::AnyFile, suggested);
        return file.isEmpty() ? std::string("cancel") : file.front().toStdString();
    }
    if (question.question == "choose folder") {
        QStringList folder = run(QFileDialog::AcceptOpen, QFileDialog::Directory, start);
        return folder.isEmpty() ? std::string("cancel") : quoted(folder.front());
    }
    if (question.question == "print dialog")
        return hostPrintDialog(question);
    if (question.question == "page setup")
        return hostPageSetup(question);
    return std::nullopt;
}

}  // namespace ScreenDetail

}  // namespace Platform
