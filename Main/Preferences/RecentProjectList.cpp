/*
 * Keeps an ordered list of project paths, unique by file name, and rebuilds a submenu from it.
 * Loading and adding share one move-to-front step that also applies the limit. The preference
 * table holds the lasting copy: adding and clearing write it, while removing changes memory alone.
 * Menu items follow the list order, so a changed list needs a new BuildMenu.
 */
#include "Main/Preferences/RecentProjectList.h"

#include "Main/Framework/CBartender.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// A Str255 is a length byte and up to 255 bytes of text; anything longer is cut.
void ToPascal(const std::string& text, Str255 out)
{
    const std::size_t length = std::min<std::size_t>(text.size(), 255);
    out[0] = static_cast<unsigned char>(length);
    std::memcpy(out + 1, text.data(), length);
}

} // namespace

RecentProjectList::RecentProjectList(CentralizedPreferenceManager& preferences) : preferences_(preferences)
{
    limit_ = std::uint32_t(preferences_.GetMaxNumMRUProjectPaths());
    const std::vector<Path> stored = preferences_.GetMRUforOpenRecent();
    // From the last to the first, so that the stored order stays and, of two paths with one name,
    // the more recent (stored earlier) wins.
    for (auto path = stored.rbegin(); path != stored.rend(); ++path)
        MoveToFront(*path);
}

void RecentProjectList::MoveToFront(const Path& path)
{
    const std::string name = path.fileName();
    const auto same = std::find_if(paths_.begin(), paths_.end(), [&](const Path& entry) { return entry.fileName() == name; });
    if (same != paths_.end()) {
        paths_.erase(same);
        paths_.insert(paths_.begin(), path);
        return;
    }
    paths_.insert(paths_.begin(), path);
    // With a limit of 0 the new path is cut away again at once.
    if (paths_.size() > limit_)
        paths_.resize(limit_);
}

void RecentProjectList::Cut(std::uint32_t count)
{
    limit_ = count;
    if (paths_.size() > count)
        paths_.resize(count);
}

void RecentProjectList::SetLimit(std::int32_t count)
{
    // Read as unsigned, a negative count becomes huge, so -1 ends up as 99.
    Cut(std::min(std::uint32_t(count), kLargestLimit));
    preferences_.SetMaxNumMRUProjectPaths(std::int32_t(limit_));
}

void RecentProjectList::Add(const Path& path)
{
    if (path.empty())
        return;
    MoveToFront(path);
    Save();
}

Path RecentProjectList::GetPath(std::size_t index) const
{
    return index < paths_.size() ? paths_[index] : Path();
}

void RecentProjectList::Remove(std::size_t index)
{
    if (index < paths_.size())
        paths_.erase(paths_.begin() + std::ptrdiff_t(index));
}

void RecentProjectList::Clear()
{
    paths_.clear();
    // Stored directly, since Save would also read the limit again and store it.
    preferences_.SetMRUforOpenRecent(paths_);
}

void RecentProjectList::Save()
{
    preferences_.SetMRUforOpenRecent(paths_);
    Cut(std::min(std::uint32_t(preferences_.GetMaxNumMRUProjectPaths()), kLargestLimit));
    preferences_.SetMaxNumMRUProjectPaths(std::int32_t(limit_));
}

void RecentProjectList::BuildMenu(CBartender& menuBar) const
{
    if (paths_.empty())
        return;
    MenuHandle menu = menuBar.GetMenuForID(kMenuId);
    if (!menu)
        return;
    // Removed through the menu bar, so that its table of command numbers stays in step.
    for (long item = long(CountMenuItems(menu)); item > 0; --item)
        menuBar.RemoveCommandItem(-(long(kMenuId) * 65536L + item));
    menuBar.EnableCommand(kSubmenuCommand);
    Str255 text;
    for (std::size_t index = 0; index < paths_.size(); ++index) {
        ToPascal(paths_[index].fileName(), text);
        menuBar.InsertCommandItem(-1, text, kMenuId, short(index));
        // Item numbers count from 1, so index 0 is enabled as -(164 * 65536 + 1), which is
        // -10747905.
        menuBar.EnableCommand(-(long(kMenuId) * 65536L + long(index + 1)));
    }
    // The last argument is the item to insert after: with three paths the separator becomes item 4
    // and the clear command item 5.
    const short count = short(paths_.size());
    ToPascal("-", text);
    menuBar.InsertCommandItem(-1, text, kMenuId, count);
    ToPascal(" ", text);
    menuBar.InsertCommandItem(kClearCommand, text, kMenuId, short(count + 1));
    menuBar.SetCommandTextC(kClearCommand, "Clear Menu");
    menuBar.EnableCommand(kClearCommand);
}
