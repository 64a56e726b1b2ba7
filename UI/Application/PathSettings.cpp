/*
 * Keeps the open and import histories, their menu sizes and the start folder in one process-wide
 * object that the settings registry loads and stores as a group. Both histories go through the
 * same helper functions, so a change to a helper affects both. Loading overlays stored values on
 * the current ones, and a key absent from the store leaves its field alone. Picking a recent entry
 * runs an installed callback and does not itself reorder the list.
 */
#include "UI/Application/PathSettings.h"

#include "UI_Common/RwQAction.h"

#include <QStringList>

#include <algorithm>

namespace {

const QString openSizeKey = QStringLiteral("openMruSize");
const QString importSizeKey = QStringLiteral("importMruSize");
const QString folderKey = QStringLiteral("lastFolder");
const QString openListKey = QStringLiteral("MRU_Open Recent");
const QString importListKey = QStringLiteral("MRU_Import Recent");

// A repeated path moves to the front instead of appearing twice. With 99 entries, a new path makes
// 100 and the resize drops the oldest, while re-adding one held once goes to 98 and back to 99,
// losing nothing.
void putFirst(std::vector<boost::filesystem::path>& list, const boost::filesystem::path& path)
{
    list.erase(std::remove(list.begin(), list.end(), path), list.end());
    list.insert(list.begin(), path);
    if (list.size() > PathSettings::maximumListSize)
        list.resize(PathSettings::maximumListSize);
}

void readSize(const SettingsMap& values, const QString& key, std::uint64_t& size)
{
    const auto entry = values.find(key);
    if (entry == values.end() || !entry->canConvert(QMetaType::ULong))
        return;
    // An allowed conversion that fails (text that is no number) reads as 0.
    size = entry->value<qulonglong>();
}

// An absent key keeps the current list, but a key holding an empty list clears it.
void readList(const SettingsMap& values, const QString& key, std::vector<boost::filesystem::path>& list)
{
    const auto entry = values.find(key);
    if (entry == values.end())
        return;
    list.clear();
    for (const QString& text : entry->toStringList()) {
        if (list.size() == PathSettings::maximumListSize)
            break;
        list.emplace_back(text.toUtf8().toStdString());
    }
}

QStringList listText(const std::vector<boost::filesystem::path>& list)
{
    QStringList texts;
    for (const boost::filesystem::path& path : list)
        texts << QString::fromStdString(path.string());
    return texts;
}

void visitFirst(const std::vector<boost::filesystem::path>& list, std::uint64_t size,
                const PathSettings::PathFunction& visitor)
{
    // The minimum is taken in 64 bits, so narrowing afterwards cannot cut a huge size to a small
    // one. Twelve entries with size 5 give 5 visits, three entries give 3, and size 0 gives none.
    const std::size_t shown = std::size_t(std::min<std::uint64_t>(list.size(), size));
    for (std::size_t i = 0; i < shown; ++i)
        visitor(list[i]);
}

void callSwallowingCancel(const PathSettings::PathFunction& callback, const boost::filesystem::path& path)
{
    // Calling an empty boost::function would throw, so without a callback the request does
    // nothing. Exceptions other than a cancel still reach the caller.
    if (callback.empty())
        return;
    try {
        callback(path);
    } catch (const RwQAction::CanceledException&) {
    }
}

} // namespace

PathSettings& PathSettings::instance()
{
    static PathSettings settings;
    return settings;
}

PathSettings::PathSettings()
{
    // Inside the constructor this virtual call runs PathSettings' own version, and nothing can be
    // connected yet to hear its signal.
    setDefaults();
}

QString PathSettings::groupName() const
{
    return QStringLiteral("ImportExport");
}

void PathSettings::loadValues(const SettingsMap& values)
{
    readSize(values, openSizeKey, openSize);
    readSize(values, importSizeKey, importSize);
    const auto entry = values.find(folderKey);
    if (entry != values.end())
        folder = entry->toString().toUtf8().toStdString();
    readList(values, openListKey, openList);
    readList(values, importListKey, importList);
    // Sent once after all five values are in place, so a listener does not see a half-loaded
    // group.
    emit valuesChanged();
}

void PathSettings::storeValues(SettingsMap& values) const
{
    // Stored as 32 bits, as the store's readers of this group expect.
    values.insert(openSizeKey, QVariant(uint(openSize)));
    values.insert(importSizeKey, QVariant(uint(importSize)));
    values.insert(folderKey, QVariant(QString::fromStdString(folder)));
    values.insert(openListKey, QVariant(listText(openList)));
    values.insert(importListKey, QVariant(listText(importList)));
}

void PathSettings::setDefaults()
{
    folder.clear();
    openSize = defaultMruSize;
    importSize = defaultMruSize;
    emit valuesChanged();
}

void PathSettings::addOpenRecent(const boost::filesystem::path& path)
{
    putFirst(openList, path);
}

void PathSettings::addImportRecent(const boost::filesystem::path& path)
{
    putFirst(importList, path);
}

void PathSettings::removeOpenRecent(const boost::filesystem::path& path)
{
    openList.erase(std::remove(openList.begin(), openList.end(), path), openList.end());
}

void PathSettings::removeImportRecent(const boost::filesystem::path& path)
{
    importList.erase(std::remove(importList.begin(), importList.end(), path), importList.end());
}

void PathSettings::visitOpenRecent(PathFunction visitor) const
{
    visitFirst(openList, openSize, visitor);
}

void PathSettings::visitImportRecent(PathFunction visitor) const
{
    visitFirst(importList, importSize, visitor);
}

void PathSettings::openRecent(const boost::filesystem::path& path)
{
    callSwallowingCancel(openCallback, path);
}

void PathSettings::importRecent(const boost::filesystem::path& path)
{
    callSwallowingCancel(importCallback, path);
}

void registerPathSettings(SettingsRegistry& registry)
{
    registry.registerGroup(&PathSettings::instance());
}
