/*
 * Edits the notes of a run and writes them to its notes file as UTF-8, then puts the first 255
 * characters into the model as the preview. The Save button takes the run from the view's
 * selection, while saveNotes is given the index and path by its caller; both go through writeNotes
 * and touch the preview only when that succeeds. The document's modified flag carries the unsaved
 * state, and its changes are passed on as a signal.
 */
#include "UI/Services/NotesWidget.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QTextStream>
#include <QVBoxLayout>

NotesWidget::NotesWidget(QAbstractItemModel* model, QAbstractItemView* view, QWidget* parent)
    : QWidget(parent)
    , model(model)
    , view(view)
    , save(tr("Save"))
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&editor);
    auto* buttons = new QDialogButtonBox(Qt::Horizontal);
    buttons->addButton(&save, QDialogButtonBox::AcceptRole);
    layout->addWidget(buttons);
    connect(&save, &QPushButton::clicked, this, &NotesWidget::doSaveNotes);
    connect(&editor, &QPlainTextEdit::modificationChanged, this, &NotesWidget::modificationChanged);
}

// Opening truncates the old file. When opening fails the editor keeps its text, so the user can
// still copy it or save again.
bool NotesWidget::writeNotes(const QString& notesPath)
{
    // Not modified from here on, whatever the write gives: the user has been told either way.
    editor.document()->setModified(false);
    QFile file(notesPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        QMessageBox::critical(this, tr("Readweaver Error"),
                              tr("Readweaver was unable to save a Notes.txt file for this run."), QMessageBox::Ok);
        return false;
    }
    file.write(editor.toPlainText().toUtf8());
    return true;
}

void NotesWidget::saveNotes(const QModelIndex& preview, const QString& notesPath)
{
    if (writeNotes(notesPath))
        model->setData(preview, editor.toPlainText().left(previewLength), Qt::EditRole);
}

void NotesWidget::doSaveNotes()
{
    // selectedRows counts a row only when its whole width is selected, so the view has to select
    // by rows.
    const QModelIndexList selected = view->selectionModel()->selectedRows(0);
    if (selected.isEmpty())
        return;
    const int row = selected.first().row();
    // The model hands out the path of the notes file as the user data of column 4.
    const QString notesPath = model->index(row, 4).data(Qt::UserRole).toString();
    if (writeNotes(notesPath)) {
        // The write may have shown a message; the selection is asked again afterwards.
        const QModelIndexList still = view->selectionModel()->selectedRows(0);
        if (!still.isEmpty())
            model->setData(model->index(still.first().row(), 0), editor.toPlainText().left(previewLength),
                           Qt::EditRole);
    }
    // Sent after a failed write too; only the return for an empty selection skips it.
    emit notesHaveBeenSaved();
}

bool NotesWidget::notesMatchFile(const QString& notesPath) const
{
    const QFileInfo info(notesPath);
    if (!info.exists() || info.size() == 0)
        return editor.toPlainText().isEmpty();
    QFile file(notesPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    return stream.readAll() == editor.toPlainText();
}

void NotesWidget::clearNotes()
{
    editor.clear();
    editor.document()->setModified(false);
}
