/*
 * Puts a button above a hidable frame and keeps the two in step. The visible state lives only in
 * the hidable container, and both the button's text and the next toggle are worked out from it.
 */
#include "UI/Widgets/ToggleContentsWidget.h"

#include "UI/Widgets/SmallWidgets.h"

#include <QVBoxLayout>

ToggleContentsWidget::ToggleContentsWidget(const QString& show, const QString& hide, QWidget* parent)
    : QWidget(parent)
    , showText(show)
    , hideText(hide)
    , button(new QPushButton(this))
    , contents(new QFrame)
    , hidable(new HidableContentsWidget(this))
{
    hidable->setContents(contents);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(button, 0, Qt::AlignLeft);
    layout->addWidget(hidable);
    // The container already starts hidden, but this call also gives the button its first text.
    setContentsVisible(false);
    connect(button, &QPushButton::clicked, this, &ToggleContentsWidget::toggleContentsVisible);
}

void ToggleContentsWidget::setContentsVisible(bool visible)
{
    // Has to come before the text is set, since currentToggleText reads the new state.
    hidable->setContentsHidden(!visible);
    button->setText(currentToggleText());
}

bool ToggleContentsWidget::contentsVisible() const { return hidable->contentsShown(); }
