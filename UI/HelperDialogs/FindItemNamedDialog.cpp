/*
 * Matches item and sequence names against a search text, ignoring case, and provides the small
 * dialog where that text is typed. For a sequence, the call operator sends the matcher through
 * accept(), the visit overload for its kind stores the answer in `matched`, and the operator
 * returns it. The dialog does no searching itself: its buttons pass the field's text to find or
 * findNext.
 */
#include "UI/HelperDialogs/FindItemNamedDialog.h"

#include "ApplicationModel/ProjectItems/ProjectItem.h"
#include "Model/Contig.h"
#include "Model/Fragment.h"
#include "UI_Common/QtConnector.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace HXSearching {

namespace {

// An empty text counts as contained in every name.
bool nameContains(const std::string& name, const QString& text)
{
    return QString::fromUtf8(name.data(), int(name.size())).contains(text, Qt::CaseInsensitive);
}

} // namespace

void NameMatchesString::visit(HXModel::Fragment& fragment) const { matched = nameContains(fragment.name(), text); }

void NameMatchesString::visit(HXModel::Contig& contig) const
{
    if (nameContains(contig.name(), text)) {
        matched = true;
        return;
    }
    // A contig also matches through its fragments. Each is tested with a fresh matcher, so this
    // one's `matched` is set once, from the combined answer.
    matched = std::any_of(contig.fragments().begin(), contig.fragments().end(),
                          [this](HXModel::Fragment* fragment) { return NameMatchesString(text)(*fragment); });
}

bool NameMatchesString::operator()(const boost::shared_ptr<ProjectItem>& item) const
{
    // A null item is no match.
    return item && item->name().contains(text, Qt::CaseInsensitive);
}

bool NameMatchesString::operator()(HXModel::Sequence& sequence) const
{
    sequence.accept(const_cast<NameMatchesString&>(*this));
    return matched;
}

} // namespace HXSearching

FindItemNamedDialog::FindItemNamedDialog(QWidget* parent)
    : QDialog(parent)
    , label(tr("Find What:"), this)
    , field(this)
    , findPush(tr("Find"), this)
    , findNextPush(tr("Find Next"), this)
    , donePush(tr("Done"), this)
{
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(tr("Find Name"));
    // Return in the field therefore triggers Find Next.
    findNextPush.setDefault(true);
    setFocusProxy(&field);
    auto* textRow = new QHBoxLayout;
    textRow->addWidget(&label);
    textRow->addWidget(&field);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(&findPush);
    buttonRow->addWidget(&findNextPush);
    buttonRow->addWidget(&donePush);
    auto* column = new QVBoxLayout(this);
    column->addLayout(textRow);
    column->addLayout(buttonRow);
    const QSize hint = sizeHint();
    setFixedSize(std::max(hint.width(), 375), hint.height());
    checked_connect(&donePush, SIGNAL(clicked()), this, SLOT(accept()));
    checked_connect(&findPush, SIGNAL(clicked()), this, SLOT(handleClickedFind()));
    checked_connect(&findNextPush, SIGNAL(clicked()), this, SLOT(handleClickedFindNext()));
}

// The text is read at each click, and the dialog stays open; Done closes it.
void FindItemNamedDialog::handleClickedFind() { find(field.text()); }

void FindItemNamedDialog::handleClickedFindNext() { findNext(field.text()); }
