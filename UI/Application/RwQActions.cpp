/*
 * Expands ActionTable.def repeatedly, for the id strings, the member constructors, the pointer
 * array and the checkable flags, so a row's position is its index in each of them. Lookups, hot
 * keys and handler clearing then loop over those parallel arrays. The category ranges and the
 * application-action test hold row numbers as literals, so inserting, removing or moving a row
 * means updating them too.
 */
#include "UI/Application/RwQActions.h"

#include "UI/Application/ProjectItemIcons.h"

#include <QCoreApplication>

#include <cstring>

namespace {

const char* const actionIds[] = {
#define RW_ACTION(id, menuText, name, icon, checkable, description) #id,
#include "UI/Application/ActionTable.def"
#undef RW_ACTION
};
// A row added to or removed from the table without changing count stops the build here.
static_assert(sizeof(actionIds) / sizeof(actionIds[0]) == RwQActions::count, "one id per action");

// Both ends are inclusive, so File with 0 and 23 covers 24 actions.
struct CategoryRange {
    const char* name;
    std::size_t first;
    std::size_t last;
};

// Contiguous runs of the table. The developer commands and the editing keys between and after
// them belong to none, so the hot-key editor does not list them.
const CategoryRange categories[RwQActions::categoryCount] = {
    {QT_TRANSLATE_NOOP("RwQActions", "File"), 0, 23},      {QT_TRANSLATE_NOOP("RwQActions", "Edit"), 24, 50},
    {QT_TRANSLATE_NOOP("RwQActions", "Select"), 51, 80},   {QT_TRANSLATE_NOOP("RwQActions", "Contig"), 81, 103},
    {QT_TRANSLATE_NOOP("RwQActions", "Sequence"), 104, 124}, {QT_TRANSLATE_NOOP("RwQActions", "View"), 125, 175},
    {QT_TRANSLATE_NOOP("RwQActions", "Window"), 176, 186}, {QT_TRANSLATE_NOOP("RwQActions", "Help"), 194, 196},
};

} // namespace

// Members initialise in declaration order: the images are registered first, then the actions load
// their icons, and byIndex takes the actions' addresses last. A copy's pointers would still lead
// to the first object's actions, so copying must stay deleted.
RwQActions::RwQActions()
    : imagesRegistered(registerProgramImages()),
#define RW_ACTION(id, menuText, name, icon, checkable, description) id(name, menuText, icon, description),
#include "UI/Application/ActionTable.def"
#undef RW_ACTION
    byIndex{{
#define RW_ACTION(id, menuText, name, icon, checkable, description) &id,
#include "UI/Application/ActionTable.def"
#undef RW_ACTION
    }}
{
#define RW_ACTION(id, menuText, name, icon, checkable, description)                                                   \
    if (checkable)                                                                                                    \
        id.setCheckable(true);
#include "UI/Application/ActionTable.def"
#undef RW_ACTION
}

const char* RwQActions::idAt(std::size_t index)
{
    return index < count ? actionIds[index] : nullptr;
}

RwQAction* RwQActions::find(const std::string& id)
{
    for (std::size_t i = 0; i < count; ++i)
        if (id == actionIds[i])
            return byIndex[i];
    return nullptr;
}

int RwQActions::indexOf(const QAction* action) const
{
    for (std::size_t i = 0; i < count; ++i)
        if (byIndex[i] == action)
            return int(i);
    return -1;
}

bool RwQActions::isApplicationAction(std::size_t index)
{
    // The ranges add up as 2 + 1 + 3 + 12 + 3 + 1 + 3 = 25 commands. A command that must work with
    // no project open has to be covered here, or clearProjectExecuteFunctions strips its handler.
    return index <= 1 || index == 23 || (index >= 48 && index <= 50) || (index >= 164 && index <= 175)
           || (index >= 179 && index <= 181) || index == 185 || (index >= 194 && index <= 196);
}

void RwQActions::clearProjectExecuteFunctions()
{
    for (std::size_t i = 0; i < count; ++i)
        if (!isApplicationAction(i))
            byIndex[i]->clearExecuteFunction();
}

void RwQActions::clearAllExecuteFunctions()
{
    for (RwQAction* action : byIndex)
        action->clearExecuteFunction();
}

void RwQActions::applyHotKeys(const QVariantMap& hotKeys)
{
    for (std::size_t i = 0; i < count; ++i) {
        const QString text = hotKeys.value(QString::fromLatin1(actionIds[i]), QVariant(QString())).toString();
        byIndex[i]->setShortcut(QKeySequence(text, QKeySequence::NativeText));
        byIndex[i]->setShortcutContext(Qt::ApplicationShortcut);
    }
}

void RwQActions::collectHotKeys(QVariantMap& hotKeys) const
{
    for (std::size_t i = 0; i < count; ++i) {
        const QKeySequence shortcut = byIndex[i]->shortcut();
        // An unbound action is skipped, not erased, so an older entry for it in the map survives;
        // start with an empty map for an exact snapshot.
        if (shortcut.isEmpty())
            continue;
        hotKeys[QString::fromLatin1(actionIds[i])] = QVariant(shortcut.toString(QKeySequence::PortableText));
    }
}

void RwQActions::restoreDefaultShortcuts()
{
    // An action the defaults do not name ends up unbound instead of keeping a user's key.
    for (RwQAction* action : byIndex)
        action->setShortcut(QKeySequence());
#define RW_SHORTCUT_TEXT(id, text) id.setShortcut(QKeySequence(QStringLiteral(text)));
#define RW_SHORTCUT_STANDARD(id, key) id.setShortcut(QKeySequence(QKeySequence::key));
#define RW_SHORTCUT_CODE(id, code) id.setShortcut(QKeySequence(int(code)));
#include "UI/Application/DefaultShortcuts.def"
#undef RW_SHORTCUT_TEXT
#undef RW_SHORTCUT_STANDARD
#undef RW_SHORTCUT_CODE
}

std::vector<QAction*> RwQActions::allActions() const
{
    return std::vector<QAction*>(byIndex.begin(), byIndex.end());
}

std::vector<QAction*> RwQActions::categoryActions(Category category) const
{
    if (category < 0 || category >= categoryCount)
        return {};
    const CategoryRange& range = categories[category];
    return std::vector<QAction*>(byIndex.begin() + range.first, byIndex.begin() + range.last + 1);
}

QString RwQActions::categoryName(Category category)
{
    if (category < 0 || category >= categoryCount)
        return QString();
    // The table holds only marked source text, so the result follows the translator installed at
    // the time of the call.
    return QCoreApplication::translate("RwQActions", categories[category].name);
}

QAction* RwQActions::actionForShortcut(const QKeySequence& sequence) const
{
    // An empty sequence equals the shortcut of an unbound action, so it returns the first of
    // those.
    for (RwQAction* action : byIndex)
        if (action->shortcut() == sequence)
            return action;
    return nullptr;
}
