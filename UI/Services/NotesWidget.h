// The notes editor of the external data browser: the free-text notes of one run, kept in the
// run folder's Notes.txt, with a Save button. The browser window decides which run's notes are
// shown and what happens to unsaved ones; this widget writes a notes file and updates the run's
// notes preview through the browser's model.
#pragma once

#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

class QAbstractItemModel;
class QAbstractItemView;

class NotesWidget : public QWidget {
    Q_OBJECT

public:
    // The longest notes preview a run shows.
    static constexpr int previewLength = 255;

    NotesWidget(QAbstractItemModel* model, QAbstractItemView* view, QWidget* parent = nullptr);

    // Writes the editor's text to the path and shows its start as the preview of the index;
    // the selection plays no part.
    void saveNotes(const QModelIndex& preview, const QString& notesPath);
    // Whether the editor holds exactly what the file holds; a missing or empty file matches an
    // empty editor only, and a file that cannot be read matches nothing.
    bool notesMatchFile(const QString& notesPath) const;
    void setNotesText(const QString& text) { editor.setPlainText(text); }
    void clearNotes();
    void markNotesSaved() { editor.document()->setModified(false); }

    QPlainTextEdit& notesEditor() { return editor; }
    QPushButton& saveButton() { return save; }

signals:
    void modificationChanged(bool modified);
    void notesHaveBeenSaved();

public slots:
    // Saves into the notes of the first selected run; with none selected, does nothing.
    void doSaveNotes();

private:
    // False when the file could not be written (the user has been told).
    bool writeNotes(const QString& notesPath);

    QAbstractItemModel* model;
    QAbstractItemView* view;
    QPlainTextEdit editor;
    QPushButton save;
};
