/*
 * Implements a name prompt, an eliding label, a two-page container, a read-only log and a tool
 * button without a menu arrow. The label keeps its full text apart from the shown text and derives
 * the latter again whenever the text or width changes.
 */
#include "UI/Widgets/SmallWidgets.h"

#include <QFontMetrics>
#include <QStyleOptionToolButton>
#include <QStylePainter>

CreateNewSequenceDialog::CreateNewSequenceDialog(const QString& proposedName, QWidget* parent) : QInputDialog(parent)
{
    setWindowTitle(QInputDialog::tr("Create New Sequence"));
    setLabelText(QInputDialog::tr("New Sequence's Name:"));
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::MSWindowsFixedSizeDialogHint);
    setTextValue(proposedName);
    // The height is taken after the label and the text are set, so that the hint accounts for
    // them.
    setFixedSize(350, sizeHint().height());
}

std::optional<QString> CreateNewSequenceDialog::askForName(const QString& proposedName, QWidget* parent)
{
    CreateNewSequenceDialog dialog(proposedName, parent);
    // exec blocks in its own event loop until the dialog closes, so the dialog can live on the
    // stack.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

ElidedLabel::ElidedLabel(const QString& fullText, Qt::TextElideMode mode) : full(fullText), mode(mode)
{
    setTextFormat(Qt::PlainText);
    // Ignoring the width hint lets a layout make the label narrower than its full text, which is
    // when eliding takes effect.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedLabel::setFullText(const QString& text)
{
    full = text;
    showElided();
}

void ElidedLabel::showElided()
{
    setText(fontMetrics().elidedText(full, mode, width()));
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    showElided();
}

QSize ElidedLabel::sizeHint() const
{
    // Measured on the full text; the elided one would make the wanted width shrink along with the
    // label.
    return QSize(fontMetrics().horizontalAdvance(full), QLabel::sizeHint().height());
}

HidableContentsWidget::HidableContentsWidget(QWidget* parent) : QWidget(parent), layout(this)
{
    layout.addWidget(&placeholder);
    layout.setCurrentIndex(0);
}

void HidableContentsWidget::setContents(QWidget* newContents)
{
    // Must be read before the layout changes, because removing the current page alters the current
    // index.
    const bool hidden = !contentsShown();
    if (contents)
        layout.removeWidget(contents);
    contents = newContents;
    if (contents)
        layout.addWidget(contents);
    // Replacing shown contents keeps the new ones shown. Setting null falls back to page 0, so
    // contents set after that start hidden.
    layout.setCurrentIndex(hidden || !contents ? 0 : 1);
}

void HidableContentsWidget::setContentsHidden(bool hidden)
{
    layout.setCurrentIndex(hidden || !contents ? 0 : 1);
}

RunLog::RunLog(QWidget* parent) : QPlainTextEdit(parent)
{
    setFont(QFont(QStringLiteral("Courier New"), 10));
    setReadOnly(true);
}

QToolButton_NoLilMenuArrow::QToolButton_NoLilMenuArrow(QWidget* parent) : QToolButton(parent) { }

void QToolButton_NoLilMenuArrow::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // Changes only the option for this drawing; the button keeps its menu.
    option.features &= ~QStyleOptionToolButton::HasMenu;
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}
