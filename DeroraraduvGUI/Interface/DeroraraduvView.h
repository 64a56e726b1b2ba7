// The base of the two session views (grouped and individual): its session, the operations the
// sessions manager, the router and the session window ask of a view, the frame it paints, and the
// signal it sends when its window closes.
#pragma once

#include "DeroraraduvGUI/Searches/SessionStore.h"

#include <QColor>
#include <QWidget>

class QLabel;

Q_DECLARE_METATYPE(SharedDeroraraduvSession)

class DeroraraduvView : public QWidget {
    Q_OBJECT
public:
    explicit DeroraraduvView(SharedDeroraraduvSession session, QWidget* parent = nullptr) : QWidget(parent), viewSession(std::move(session)) {}

    const SharedDeroraraduvSession& session() const { return viewSession; }
    // No job of the session is active.
    virtual bool isIdle() const { return viewSession->channels()->allChannelsRunnable(); }
    // Cancels every active job without waiting.
    virtual void cancelAllJobs();
    virtual QColor frameColor() const { return QColor(145, 46, 142, 255); }
    // True when the window may close; asks the user while jobs run.
    virtual bool confirmClose() { return true; }
    virtual std::string resultsFolder() const { return viewSession->sessionLocations()->resultsFolder(); }
    virtual QString sessionWindowTitle() const { return {}; }
    virtual void addDataSources(const SharedDataSourceVector&) {}
    virtual void closeChildWindows() {}
    virtual void updateRow(int) {}

    // Asks every active search to stop and returns at once (the sessions manager's name for it).
    void cancelServices() { cancelAllJobs(); }
    // Puts the view into a new session window and shows it.
    void showInWindow();
    void showSearchEmail(const QString& address);
    void setSearchEmailLine(QLabel* label) { searchEmailLine = label; }

signals:
    void sessionClosing(SharedDeroraraduvSession session);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SharedDeroraraduvSession viewSession;
    QLabel* searchEmailLine = nullptr;
};

// "<prefix> <name>", the name decoded as UTF-8.
QString sessionTitleText(const std::string& prefix, const std::string& name);
