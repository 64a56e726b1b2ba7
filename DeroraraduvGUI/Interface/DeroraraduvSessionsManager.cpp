// The sessions manager.
#include "DeroraraduvGUI/Interface/DeroraraduvSessionsManager.h"

#include "DeroraraduvGUI/Packets/DeroraraduvLoadPacket.h"
#include "DeroraraduvGUI/Sessions/SmallUtilities.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>

#include <boost/filesystem.hpp>

#include <vector>

namespace fs = boost::filesystem;

DeroraraduvSessionsManager::DeroraraduvSessionsManager()
{
    // Registration lets a signal carry the session through a queued connection, where Qt has to
    // copy the argument by its type name.
    qRegisterMetaType<SharedDeroraraduvSession>("SharedDeroraraduvSession");
}

void DeroraraduvSessionsManager::addSession(DeroraraduvView* view)
{
    // The entry holds the session itself but only a guarded pointer to its view, which turns null
    // when the window is deleted. The session stays listed until closeSession erases it, so users
    // of an entry must check the view first.
    openSessions[view->session()->descriptor()->id()] = { view->session(), view };
    connect(view, &DeroraraduvView::sessionClosing, this, &DeroraraduvSessionsManager::closeSession);
}

DeroraraduvView* DeroraraduvSessionsManager::findSession(const SharedDeroraraduvSession& session) const
{
    const auto found = openSessions.find(session->descriptor()->id());
    // Null means either that the session is not listed or that its view is already gone.
    return found == openSessions.end() ? nullptr : found->second.second.data();
}

bool DeroraraduvSessionsManager::hasRunningSearches() const
{
    for (const auto& [id, entry] : openSessions) {
        if (entry.second && !entry.second->isIdle())
            return true;
    }
    return false;
}

bool DeroraraduvSessionsManager::isSessionOpen(const std::string& id) const { return openSessions.count(id) != 0; }

bool DeroraraduvSessionsManager::isSessionBusy(const std::string& id) const
{
    const auto found = openSessions.find(id);
    // An unknown id and a session whose view is gone both count as not busy.
    return found != openSessions.end() && found->second.second && !found->second.second->isIdle();
}

std::vector<std::pair<SharedDeroraraduvSession, QPointer<DeroraraduvView>>> DeroraraduvSessionsManager::selected(
    const std::vector<std::string>& ids) const
{
    std::vector<std::pair<SharedDeroraraduvSession, QPointer<DeroraraduvView>>> chosen;
    for (const auto& [id, entry] : openSessions) {
        // An empty list of ids selects all open sessions; closeAllSessions relies on this.
        if (ids.empty() || std::find(ids.begin(), ids.end(), id) != ids.end())
            chosen.push_back(entry);
    }
    return chosen;
}

void DeroraraduvSessionsManager::cancelSessionServices(const std::vector<std::string>& ids)
{
    // A copy of the entries is used, because events run during the wait below and may close a
    // session, which erases it from openSessions.
    const auto chosen = selected(ids);
    // All views are asked to cancel before any is waited for, so the cancellations overlap instead
    // of following one another.
    for (const auto& [session, view] : chosen) {
        if (view)
            view->cancelServices();
    }
    // A counter rather than a flag: the event loop below can lead into another wait, and the end
    // of the inner one must not hide the outer.
    ++waiting;
    // The range 0 to 0 makes the bar a busy indicator without a percentage.
    QProgressDialog progress(QStringLiteral("Please be patient. Sometimes canceling services can take several minutes."), QString(), 0, 0);
    progress.setWindowModality(Qt::WindowModal);
    progress.setCancelButton(nullptr);
    progress.show();
    // Events run in short slices, so the window stays responsive; no 10 ms sleeps on the GUI thread.
    for (;;) {
        bool allIdle = true;
        for (const auto& [session, view] : chosen) {
            // A view deleted during the wait counts as idle, so it cannot hold the loop.
            if (view && !view->isIdle())
                allIdle = false;
        }
        if (allIdle)
            break;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        // The short pause keeps the loop from using a whole processor core when no events are
        // pending.
        QThread::msleep(1);
    }
    progress.hide();
    --waiting;
}

void DeroraraduvSessionsManager::closeSessionWindows(const std::vector<std::string>& ids)
{
    cancelSessionServices(ids);
    std::vector<QPointer<QWidget>> windows;
    // The windows are collected first, since closing one can reach closeSession, which erases from
    // the map being walked here. The guarded pointers cover windows deleted while another one
    // closes.
    for (const auto& [id, entry] : openSessions) {
        if (std::find(ids.begin(), ids.end(), id) != ids.end() && entry.second && entry.second->parentWidget())
            windows.push_back(entry.second->parentWidget());
    }
    for (const auto& window : windows) {
        if (window)
            window->close();
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

std::vector<std::string> DeroraraduvSessionsManager::deleteSessionFolders(const std::vector<std::string>& ids, const std::string& runFolderRoot)
{
    // The windows go first, so that the sessions are saved and closed before their folders are
    // removed.
    closeSessionWindows(ids);
    std::vector<std::string> remaining;
    for (const auto& id : ids) {
        // An id from a packet names a folder that is removed: only a session id as the main
        // application makes them, directly below the root, is acted on.
        if (!isWellFormedSessionId(id)) {
            remaining.push_back(id);
            continue;
        }
        const fs::path folder = fs::path(runFolderRoot) / id;
        removeFolderTree(folder.string());
        boost::system::error_code error;
        // The result is taken from the disk, not from the removal call. The status of the path
        // itself is read, so a symbolic link left there counts as remaining even if its target is
        // gone. A folder that never existed counts as removed.
        if (fs::exists(fs::symlink_status(folder, error)))
            remaining.push_back(id);
    }
    return remaining;
}

void DeroraraduvSessionsManager::closeAllSessions()
{
    bool anyVisible = false;
    for (QWidget* widget : QApplication::topLevelWidgets())
        anyVisible = anyVisible || widget->isVisible();
    if (!anyVisible)
        return;
    // Reset before the windows are closed, as an earlier call may have left it true and the wait
    // below would end at once.
    lastWindowClosed = false;
    // The unique connection keeps repeated calls from attaching the slot again.
    connect(qApp, &QGuiApplication::lastWindowClosed, this, &DeroraraduvSessionsManager::handleLastWindowClose, Qt::UniqueConnection);
    cancelSessionServices({});
    // Each shown window is closed by itself, not by QApplication::closeAllWindows: that one closes
    // a shown window-modal box (the start-up's "No Internet Detected", a packet's message) through
    // its platform window, and the box, deleted on close, stayed behind in Qt's list of modal
    // windows, so the next dialog or message box shown ended the program in a crash.
    {
        // Closing one window can delete others, so the list is made beforehand and each pointer is
        // checked before use.
        std::vector<QPointer<QWidget>> shown;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && widget->windowType() != Qt::Popup && widget->windowType() != Qt::Desktop)
                shown.push_back(widget);
        for (const QPointer<QWidget>& widget : shown)
            if (widget)
                widget->close();
    }
    ++waiting;
    // The wait ends on Qt's signal or when no top-level widget is visible any more, whichever is
    // noticed first. A window that stays open keeps it going.
    while (!lastWindowClosed) {
        bool anyLeft = false;
        for (QWidget* widget : QApplication::topLevelWidgets())
            anyLeft = anyLeft || widget->isVisible();
        if (!anyLeft)
            break;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    --waiting;
}

void DeroraraduvSessionsManager::closeSession(SharedDeroraraduvSession session)
{
    // The session is saved before its Temp folder is removed and its entry dropped. The parameter
    // is held by value, so erasing the entry does not take the session away while this method
    // still uses it.
    SessionFile::save(*session);
    session->sessionLocations()->removeTempFolder();
    openSessions.erase(session->descriptor()->id());
}

// Only sets the flag that the loop in closeAllSessions watches; the signal arrives while that loop
// processes events or closes windows.
void DeroraraduvSessionsManager::handleLastWindowClose() { lastWindowClosed = true; }
