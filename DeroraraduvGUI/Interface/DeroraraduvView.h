// What the sessions manager and the router ask of a session view (the grouped and the individual
// session views derive from it): its session, whether its searches are idle, a way to cancel them,
// and the signal it sends when its window closes.
#pragma once

#include "DeroraraduvGUI/Searches/SessionStore.h"

#include <QWidget>

Q_DECLARE_METATYPE(SharedDeroraraduvSession)

class DeroraraduvView : public QWidget {
    Q_OBJECT
public:
    explicit DeroraraduvView(SharedDeroraraduvSession session, QWidget* parent = nullptr) : QWidget(parent), viewSession(std::move(session)) {}

    const SharedDeroraraduvSession& session() const { return viewSession; }
    // No search of the view is active.
    virtual bool isIdle() const { return viewSession->channels()->allChannelsRunnable(); }
    // Asks every active search to stop and returns at once.
    virtual void cancelServices();

signals:
    void sessionClosing(SharedDeroraraduvSession session);

private:
    SharedDeroraraduvSession viewSession;
};
