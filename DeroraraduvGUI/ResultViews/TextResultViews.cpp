// The plain-text result views.
#include "DeroraraduvGUI/ResultViews/TextResultViews.h"

#include "UI_Common/RwQAction.h"
#include "UI_Common/WaitCursorScope.h"
#include "Utilities/Paths.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QMenu>
#include <QMessageBox>
#include <QTextStream>

#include <sstream>

namespace {

// Fills read-only text widgets and saves what they show. The setView() methods remember the
// source's name and render its text into the widget, while XmlView gets its name and text from
// outside. A right click runs a one-entry menu whose action calls the view's save method, and all
// of these end in saveWithDialog() with a name cleaned for the file system. What is saved is the
// widget's plain text, so an error message on display is saved like any other text.
void makeReadOnlyMonospaced(QPlainTextEdit* edit)
{
    edit->setReadOnly(true);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setWordWrapMode(QTextOption::NoWrap);
    edit->setFont(QFont("Courier New", 11));
}

// One-action menu replacing the edit's own; the action lives while the menu runs.
void runSaveMenu(QWidget* owner, const char* shortText, const char* menuText, const char* description,
    const boost::function<void()>& save)
{
    RwQAction action(shortText, menuText, nullptr, description, save);
    QMenu menu(owner);
    menu.addAction(&action);
    menu.exec(QCursor::pos());
}

// Asks for a file; a cancelled dialog writes nothing. A file that cannot be opened or written is
// told in a message under the dialog's caption: a save that failed without a word would leave the
// person believing the result kept.
void saveWithDialog(QWidget* owner, const char* caption, const char* filter, const std::string& fileName, const QString& text)
{
    const QString chosen = QFileDialog::getSaveFileName(owner, caption, proposedSavePath(fileName), filter);
    if (chosen.isEmpty())
        return;
    QFile file(chosen);
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Text);
    if (written) {
        QTextStream stream(&file);
        stream << text;
        // The text must leave the stream's buffer before its status means anything, and
        // file.flush() then hands it to the system, so a full disk is noticed here and not after
        // the check.
        stream.flush();
        written = stream.status() == QTextStream::Ok && file.flush();
    }
    if (!written)
        QMessageBox::warning(owner, caption,
            QString("The file \u201c%1\u201d could not be saved: %2.").arg(QDir::toNativeSeparators(chosen), file.errorString()));
}

} // namespace

QString proposedSavePath(const std::string& fileName)
{
    return QString::fromStdString((HXUtilities::Paths::userDocumentsPath() / fileName).string());
}

// A block size of 0 stands for 10, which also keeps formatBlocks() from dividing by zero.
SequenceView::SequenceView(QWidget* parent, int blockSize) : QPlainTextEdit(parent), bases(blockSize == 0 ? 10 : blockSize)
{
    makeReadOnlyMonospaced(this);
    // Comes after the font is set, because the block width is measured with it.
    updateBlocksPerLine();
}

void SequenceView::updateBlocksPerLine()
{
    // A block is measured as its letters plus one blank: at 8 pixels a character, 10 bases take 88
    // pixels and a 700 pixel frame holds 7 blocks.
    const int blockWidth = QFontMetrics(font()).horizontalAdvance(QString(bases, 'A') + ' ');
    const int count = blockWidth > 0 ? frameGeometry().width() / blockWidth : 0;
    // At least 1, since formatBlocks() counts up from 1 and would never meet 0, leaving the text
    // without line breaks.
    blocks = count > 0 ? count : 1;
}

std::string SequenceView::formatBlocks(const std::string& text) const
{
    std::string laidOut;
    // Room for a blank and a line end at every block boundary, the most the loop can add.
    laidOut.reserve(text.size() + text.size() / std::size_t(bases) * 2);
    int blocksOnLine = 0;
    for (std::size_t index = 0; index < text.size(); ++index) {
        // Runs only when another byte follows, so a full last block gets no trailing blank. With 2
        // bases and 2 blocks, "AACCGGTTA" gets a blank at index 2, a blank and a line end at 4, a
        // blank at 6 and both again at 8.
        if (index > 0 && index % std::size_t(bases) == 0) {
            laidOut += ' ';
            if (++blocksOnLine == blocks) {
                laidOut += '\n';
                blocksOnLine = 0;
            }
        }
        laidOut += text[index];
    }
    return laidOut;
}

void SequenceView::setView(const SharedDataSource& source)
{
    const WaitCursorScope waiting;
    safeName = HXUtilities::replaceIllegalFilesystemChars(source->name());
    setUpdatesEnabled(false);
    // Measured anew for each source, which overrides an earlier setBlocksPerLine(). Resizing
    // afterwards does not lay the text out again.
    updateBlocksPerLine();
    try {
        // Collected in a string first, so a source that throws halfway shows only its error and
        // none of the partial text.
        std::ostringstream fasta;
        source->writeFasta(fasta);
        setPlainText(QString::fromStdString(formatBlocks(fasta.str())));
    } catch (const DataSource::DataSourceException& error) {
        setPlainText(QString::fromLatin1(error.what()));
    }
    setUpdatesEnabled(true);
}

void SequenceView::contextMenuEvent(QContextMenuEvent*)
{
    runSaveMenu(this, "Save as Text", "Save as Text...", "Save the current sequence bases as a plain text file.",
        [this] { saveAsText(); });
}

// The blanks and line ends of the block layout are saved too.
void SequenceView::saveAsText() { saveWithDialog(this, "Save as Text", "Text Files (*.txt)", safeName + ".txt", toPlainText()); }

XmlView::XmlView(QWidget* parent) : QPlainTextEdit(parent) { makeReadOnlyMonospaced(this); }

void XmlView::contextMenuEvent(QContextMenuEvent*)
{
    runSaveMenu(this, "Save XML", "Save XML...", "Save the current XML result file.", [this] { saveXml(); });
}

// The name is kept as the source gives it, but the file proposed for it must not step into
// another folder ("/") or carry a character the desktop's file systems refuse (":").
void XmlView::saveXml()
{
    saveWithDialog(this, "Save XML", "XML Files (*.xml)", HXUtilities::replaceIllegalFilesystemChars(xmlName) + ".xml", toPlainText());
}

GenbankView::GenbankView(QWidget* parent) : QPlainTextEdit(parent) { makeReadOnlyMonospaced(this); }

void GenbankView::setView(const SharedDataSource& source)
{
    const WaitCursorScope waiting;
    // Kept unaltered for recordName(); saveGenbank() cleans it when proposing a file.
    record = source->name();
    setUpdatesEnabled(false);
    try {
        std::ostringstream report;
        source->writeSecondaryReport(report);
        setPlainText(QString::fromStdString(report.str()));
    } catch (const DataSource::DataSourceException& error) {
        setPlainText(QString::fromLatin1(error.what()));
    }
    setUpdatesEnabled(true);
}

void GenbankView::contextMenuEvent(QContextMenuEvent*)
{
    runSaveMenu(this, "Save GenBank", "Save GenBank File...", "Save the GenBank data as a .gb file.", [this] { saveGenbank(); });
}

void GenbankView::saveGenbank()
{
    saveWithDialog(this, "Save GenBank", "GenBank Files (*.gb)", HXUtilities::replaceIllegalFilesystemChars(record) + ".gb", toPlainText());
}

PlainTextResult::PlainTextResult(QWidget* parent) : QTextEdit(parent) { setReadOnly(true); }

void PlainTextResult::setView(const SharedServiceResult& result, const SharedDataSource& source)
{
    // Cleaned at once, unlike the GenBank and XML names: "chr1/part:2" is kept as "chr1_part_2".
    name = HXUtilities::replaceIllegalFilesystemChars(source->name());
    setHtml(QString::fromStdString(result->plainText()));
}

void PlainTextResult::contextMenuEvent(QContextMenuEvent*)
{
    runSaveMenu(this, "Save as Text", "Save as Text...", "Save the current plain text result as a plain text file.",
        [this] { saveText(); });
}

void PlainTextResult::saveText()
{
    // toPlainText() gives the text without the markup that setHtml() was handed.
    saveWithDialog(this, "Save Text", "Text Files (*.txt)", "Result for " + name + ".txt", toPlainText());
}
