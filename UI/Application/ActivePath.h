// The activation chain. Every cluster and top-level window of the companion is an item with one
// parent; the root (the application cluster) keeps the active path, root first, down to the item
// in front. When a window is activated the items that leave the path are told (deactivated),
// then those that join it (activated), nearest the root first; each binds or clears its handlers
// on the shared actions there, so one action always runs the handler of the window in front.
//
// Pointers along the chain never own. Destroying an item does not touch the path: whoever
// destroys an item that may be on it takes it off first (deactivate), or activates an item above.
#pragma once

#include <QMainWindow>
#include <QObject>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <deque>

class RwQActions;
class PathSettings;

class ActivePathItem {
public:
    using Path = std::deque<ActivePathItem*>;

    ActivePathItem() = default;
    explicit ActivePathItem(ActivePathItem* parent) : parentItem(parent) { }
    virtual ~ActivePathItem() = default;
    ActivePathItem(const ActivePathItem&) = delete;
    ActivePathItem& operator=(const ActivePathItem&) = delete;

    void setParent(ActivePathItem* parent) { parentItem = parent; }
    ActivePathItem* parent() const { return parentItem; }

    // Makes this item the last one of the active path.
    virtual void activate();
    // Takes this item and every item below it off the active path.
    void deactivate();

    // Called along the chain only.
    virtual void activatePath(Path& path);
    virtual void deactivateFrom(ActivePathItem* item);

    // Called by the root only, when this item joins or leaves the active path.
    virtual void activated() { }
    virtual void deactivated() { }

private:
    ActivePathItem* parentItem = nullptr;
};

class ActivePathRoot : public ActivePathItem {
public:
    ActivePathRoot() = default;

    void activatePath(Path& path) override;
    void deactivateFrom(ActivePathItem* item) override;
    virtual void reportNoParent();

    const Path& activePath() const { return path; }

private:
    Path path;
};

// A top-level window in the chain: Qt's window activation activates it there. Losing activation
// changes nothing; the window stays on the path until another item is activated.
class MainWindow : public QMainWindow, public ActivePathItem {
public:
    MainWindow() = default;
    explicit MainWindow(ActivePathItem* parent) : ActivePathItem(parent) { }

    bool event(QEvent* event) override;
    // Brings the window to the front (restored first when minimized); the chain follows when the
    // window system reports the activation.
    void activate() override;
};

// A document window (project, contig editor). The companion has no application-wide menu bar on
// this platform, so each document window shows its own bar built from the shared actions.
class DataWindow : public MainWindow {
public:
    DataWindow(RwQActions& actions, PathSettings& paths);
    DataWindow(RwQActions& actions, PathSettings& paths, ActivePathItem* parent);
};

// A tool window (preferences, helpers, editors), opened on demand below a cluster.
class AuxiliaryWindow : public MainWindow {
public:
    AuxiliaryWindow() = default;
    explicit AuxiliaryWindow(ActivePathItem* parent) : MainWindow(parent) { }

    // Shows the companion's menu bar on this window, made wide enough for the whole bar; a window
    // of fixed size keeps a fixed size, grown by the bar. For the windows Readweaver brings up,
    // which may be the only windows of the companion on the screen: without an application-wide
    // menu bar their bar is the only way to the companion's own commands.
    void carryMenuBar(RwQActions& actions, PathSettings& paths);
};

// Holds at most one tool window made by a factory: the first show builds and shows it, later
// shows bring it to the front. The watcher filters the window's events and resets the reference
// when the window closes, so the next show builds a fresh one. Copies share the window.
class AuxiliaryWindowRef {
public:
    using Factory = boost::function<boost::shared_ptr<AuxiliaryWindow>()>;

    AuxiliaryWindowRef(const Factory& factory, QObject* watcher);

    // Exceptions of the factory pass to the caller; the reference then stays empty.
    void show();
    // Shows the window (making it first when needed) without taking the activation, and below
    // the other windows: a companion window that Readweaver asks for beside its own dialogs
    // must not cover them.
    void showBehind();
    void reset();
    void resetAndReturn();
    bool noteClosed(QObject* object);
    bool noteClosedAndReturn(QObject* object);

    AuxiliaryWindow* window() const { return shown.get(); }

private:
    // Makes the window when the reference holds none; true when it did (the window is not shown).
    bool makeIfNeeded();

    Factory factory;
    QObject* watcher;
    boost::shared_ptr<AuxiliaryWindow> shown;
};
