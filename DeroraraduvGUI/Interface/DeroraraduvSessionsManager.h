// The register of open sessions and their views, and the operations on several sessions at once:
// find, ask whether searches run, cancel and wait, close windows, delete session folders, close all.
// All on the GUI thread. Waits keep the GUI responsive (they process events in short slices); while
// one runs, the router holds back new packets (PacketRouter::isDispatchHeld), so a wait never re-enters
// packet dispatch.
#pragma once

#include "DeroraraduvGUI/Interface/DeroraraduvView.h"

#include <QObject>
#include <QPointer>

#include <map>
#include <set>
#include <string>
#include <vector>

class DeroraraduvSessionsManager : public QObject {
    Q_OBJECT
public:
    DeroraraduvSessionsManager();

    void addSession(DeroraraduvView* view);
    DeroraraduvView* findSession(const SharedDeroraraduvSession& session) const;
    bool hasRunningSearches() const;
    bool isSessionOpen(const std::string& id) const;
    bool isSessionBusy(const std::string& id) const;
    // Cancels the searches of the listed sessions (all when empty) and waits until they stopped, with
    // a busy dialog up.
    void cancelSessionServices(const std::vector<std::string>& ids);
    void closeSessionWindows(const std::vector<std::string>& ids);
    // Removes runFolderRoot/<id> for each id; the ids whose folders remain. Only well-formed ids (16
    // hexadecimal digits) are acted on, the folder must lie directly in the root, and links are
    // never followed; an id refused for that comes back in the result.
    std::vector<std::string> deleteSessionFolders(const std::vector<std::string>& ids, const std::string& runFolderRoot);
    void closeAllSessions();
    bool isWaiting() const { return waiting > 0; }

public slots:
    void closeSession(SharedDeroraraduvSession session);
    void handleLastWindowClose();

private:
    std::vector<std::pair<SharedDeroraraduvSession, QPointer<DeroraraduvView>>> selected(const std::vector<std::string>& ids) const;

    std::map<std::string, std::pair<SharedDeroraraduvSession, QPointer<DeroraraduvView>>> openSessions;
    bool lastWindowClosed = false;
    int waiting = 0;
};
