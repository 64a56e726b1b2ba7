/*
 * Keeps one chain of active items, from the root down to the window in front, in step with Qt's
 * window activation. A request starts at an item and climbs the parent links; the root at the top
 * compares the collected path with the one it holds and notifies the items that differ. Tool
 * windows join through a reference that makes them on demand and takes them off the path before
 * letting them go.
 */
#include "UI/Application/ActivePath.h"

#include "UI/Application/MenuBar.h"
#include "UI_Common/Activation.h"
#include "Utilities/Assert.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <stdexcept>

void ActivePathItem::activate()
{
    Path path;
    activatePath(path);
}

void ActivePathItem::activatePath(Path& path)
{
    // The climb ends in the root's override, so reaching this point without a parent means that
    // the item was never attached to a root.
    if (!parentItem) {
        HXASSERT(false, "ActivePathItem::activate must have a parent");
        return;
    }
    // Adding at the front while climbing leaves the path ordered root first.
    path.push_front(this);
    parentItem->activatePath(path);
}

void ActivePathItem::deactivateFrom(ActivePathItem* item)
{
    if (parentItem)
        parentItem->deactivateFrom(item);
}

void ActivePathItem::deactivate()
{
    if (!parentItem) {
        HXASSERT(false, "ActivePathItem::activate must have a parent");
        return;
    }
    parentItem->deactivateFrom(this);
}

void ActivePathRoot::activatePath(Path& newPath)
{
    newPath.push_front(this);
    const std::size_t common = std::min(path.size(), newPath.size());
    std::size_t split = 0;
    // With root, A, B active and root, A, C requested, split becomes 2: B is deactivated, C is
    // activated, and root and A hear nothing. Activating the current path again notifies nobody.
    while (split < common && path[split] == newPath[split])
        ++split;
    // The old path stays in force while the items are told, so a throwing notification leaves
    // the root as it was.
    for (std::size_t i = split; i < path.size(); ++i)
        path[i]->deactivated();
    for (std::size_t i = split; i < newPath.size(); ++i)
        newPath[i]->activated();
    path.swap(newPath);
}

void ActivePathRoot::deactivateFrom(ActivePathItem* item)
{
    // An item that is not on the path is ignored, so taking one off twice does no harm.
    const auto at = std::find(path.begin(), path.end(), item);
    if (at == path.end())
        return;
    for (auto i = at; i != path.end(); ++i)
        (*i)->deactivated();
    // Erased only after the notifications, so activePath() still shows the leaving items while
    // they are told.
    path.erase(at, path.end());
}

void ActivePathRoot::reportNoParent()
{
    HXASSERT(false, "Root does not have a parent");
}

bool MainWindow::event(QEvent* event)
{
    // The qualified call updates the chain only. The virtual activate() would ask the window
    // system to activate the window again.
    if (event->type() == QEvent::WindowActivate)
        ActivePathItem::activate();
    return QMainWindow::event(event);
}

void MainWindow::activate()
{
    if (isMinimized())
        showNormal();
    // The path does not change here; it follows when the WindowActivate event reaches event().
    activateWindow();
    raise();
}

DataWindow::DataWindow(RwQActions& actions, PathSettings& paths)
{
    setMenuBar(new ReadweaverMenuBar(actions, paths));
}

DataWindow::DataWindow(RwQActions& actions, PathSettings& paths, ActivePathItem* parent)
    : MainWindow(parent)
{
    setMenuBar(new ReadweaverMenuBar(actions, paths));
}

void AuxiliaryWindow::carryMenuBar(RwQActions& actions, PathSettings& paths)
{
    // Equal limits mark a fixed size. This is read first because the limits are changed further
    // down.
    const bool fixedSize = minimumSize() == maximumSize();
    auto* bar = new ReadweaverMenuBar(actions, paths);
    setMenuBar(bar);
    // Wide enough that no menu hides behind the bar's overflow button.
    const int wanted = std::max(width(), bar->sizeHint().width() + 10);
    if (fixedSize) {
        // The old limits would hold the window at its former size, so they are lifted before
        // adjustSize and fixed anew afterwards. With a width of 300 and a bar that wants 590, the
        // result is at least 600 wide.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        adjustSize();
        setFixedSize(std::max(width(), wanted), height());
    } else {
        resize(wanted, height() + bar->sizeHint().height());
    }
}

AuxiliaryWindowRef::AuxiliaryWindowRef(const Factory& factory, QObject* watcher)
    : factory(factory)
    , watcher(watcher)
{
}

bool AuxiliaryWindowRef::makeIfNeeded()
{
    if (shown)
        return false;
    boost::shared_ptr<AuxiliaryWindow> made = factory();
    // Thrown before shown is assigned, so a later call asks the factory again.
    if (!made)
        throw std::runtime_error("The window could not be made");
    if (watcher)
        made->installEventFilter(watcher);
    shown = made;
    return true;
}

void AuxiliaryWindowRef::show()
{
    if (makeIfNeeded())
        shown->show();
    shown->activate();
    activateAndShow(shown.get());
}

void AuxiliaryWindowRef::showBehind()
{
    makeIfNeeded();
    shown->setAttribute(Qt::WA_ShowWithoutActivating);
    if (shown->isMinimized())
        shown->showNormal();
    else
        shown->show();
    shown->lower();
    // Cleared again so that a later ordinary show can take the activation.
    shown->setAttribute(Qt::WA_ShowWithoutActivating, false);
}

void AuxiliaryWindowRef::reset()
{
    if (shown) {
        boost::shared_ptr<AuxiliaryWindow> closing;
        // Emptying the reference first means that a nested reset or noteClosed, run while the
        // window hides, finds nothing to do.
        closing.swap(shown);
        // deactivate() asserts when there is no parent, so a window outside the chain skips it.
        if (closing->ActivePathItem::parent())
            closing->deactivate();
        closing->hide();
        // A reset usually runs inside the window's own close event, so the window is let go from
        // the event loop, not here. The call is posted to the watcher: if the watcher goes first,
        // the pending call and the window go with it, while the application can still destroy
        // widgets.
        QObject* context = watcher ? watcher : QCoreApplication::instance();
        if (context)
            QMetaObject::invokeMethod(context, [closing] { }, Qt::QueuedConnection);
    }
}

void AuxiliaryWindowRef::resetAndReturn()
{
    reset();
    activateParentApplication();
}

bool AuxiliaryWindowRef::noteClosed(QObject* object)
{
    // Events of other objects return false and leave the reference alone, so an event filter may
    // pass on whatever object it was given.
    if (!shown || object != shown.get())
        return false;
    reset();
    return true;
}

bool AuxiliaryWindowRef::noteClosedAndReturn(QObject* object)
{
    if (!shown || object != shown.get())
        return false;
    resetAndReturn();
    return true;
}
