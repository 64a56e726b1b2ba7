// The on-screen level over Qt Widgets: one top-level widget per classic window, kept in step with
// the window manager's list each time the program looks for events, painting from an image that
// the window's port draws into.
//
// Keeping in step (reconcile): the classic side decides title, position, size, visibility and
// stacking; a widget follows what changed there since it last looked. What the person does to a
// frame goes the other way at once (MoveWindow) or as classic input the program handles itself
// (a grow-box drag, a close-box click), so the program's own code runs for every change.
#include "Platform/Screen/Screen.h"
#include "Platform/Screen/detail/ScreenState.h"

#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/WheelEvents.h"
#include "Platform/MacRoman.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/UI/ScreenTrace.h"
#include "Platform/UI/EventTargets.h"
#include "Platform/UI/Help.h"
#include "Platform/UI/MenuColors.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/Scrap.h"
#include "Platform/UI/Windows.h"
#include "Platform/UI/WindowModality.h"
#include "Platform/UI/detail/QtSupport.h"

#include <QAbstractEventDispatcher>
#include <QClipboard>
#include <QCursor>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QIcon>
#include <QHelpEvent>
#include <QImage>
#include <QImageWriter>
#include <QKeyEvent>
#include <QPointer>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <sys/stat.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

namespace ScreenDetail {

class ClassicWindow;


ScreenState& screenState()
{
    static ScreenState s;
    return s;
}

void trace(const std::string& line)
{
    if (screenState().trace)
        std::fprintf(stderr, "screen: %s\n", line.c_str());
}

std::string utf8Of(const unsigned char* pascal)
{
    return MacRomanToUTF8(std::string(reinterpret_cast<const char*>(pascal + 1), pascal[0]));
}

Rect contentBounds(WindowPtr window)
{
    Rect r{0, 0, 0, 0};
    GetWindowBounds(window, kWindowContentRgn, &r);
    return r;
}

// The parent a window hangs from as its sheet, or null.
WindowPtr sheetParentOf(WindowPtr window)
{
    UInt32 modality = kWindowModalityNone;
    WindowPtr parent = nullptr;
    if (GetWindowModality(window, &modality, &parent) != noErr || modality != kWindowModalityWindowModal)
        return nullptr;
    return parent;
}

// Whether the window holds the whole program while it shows. A sheet never does, whatever its
// kind: it holds only its parent.
bool isModalKind(WindowPtr window)
{
    UInt32 modality = kWindowModalityNone;
    if (GetWindowModality(window, &modality, nullptr) == noErr && modality == kWindowModalityAppModal)
        return true;
    if (modality == kWindowModalityWindowModal)
        return false;
    SInt16 kind = GetWindowKind(window);
    SInt16 proc = window->procID;
    return kind == dialogKind && (proc == dBoxProc || proc == plainDBox || proc == altDBoxProc || proc == movableDBoxProc);
}

// Whether the mouse is held from a window of the program by the window in front: one that holds
// the program but leaves the keys to the classic queue (a wait notice, which Qt does not hold
// for it). A click, a turn of the wheel or a drop on a busy program's other window does nothing,
// as behind any modal window.
bool mouseHeldFrom(WindowPtr window)
{
    WindowPtr front = FrontWindow();
    return window && front && front != window && IsWindowVisible(front) && isModalKind(front) && WindowLeavesKeysQueued(front) &&
           !WindowHearsClicksOutside(front);
}

// The menu bar belongs to the screen; a window carries a copy of it only when it is a document
// window by its definition. Dialogs, alerts, movable modal and floating windows never do, whatever
// kind the program gave the window (a class library tags its own dialogs with a kind of its own).
bool carriesMenuBar(WindowPtr window)
{
    SInt16 proc = window->procID;
    return proc == documentProc || proc == noGrowDocProc || proc == zoomDocProc || proc == zoomNoGrow;
}

bool hasGrowBox(WindowPtr window)
{
    SInt16 proc = window->procID;
    return proc == documentProc || proc == zoomDocProc || proc == floatGrowProc || proc == floatZoomGrowProc;
}

EventModifiers classicModifiers(Qt::KeyboardModifiers mods, bool buttonDown)
{
    EventModifiers m = 0;
    if (mods & Qt::ControlModifier)
        m |= cmdKey;
    if (mods & Qt::ShiftModifier)
        m |= shiftKey;
    if (mods & Qt::AltModifier)
        m |= optionKey;
    if (mods & Qt::MetaModifier)
        m |= controlKey;
    if (!buttonDown)
        m |= btnState;  // set while the button is up, as the toolbox has it
    return m;
}

void noteModifiers(Qt::KeyboardModifiers mods, bool buttonDown)
{
    SetCurrentModifiers(classicModifiers(mods, buttonDown));
    SetKeyDown(kVK_Command, mods & Qt::ControlModifier);
    SetKeyDown(kVK_Shift, mods & Qt::ShiftModifier);
    SetKeyDown(kVK_Option, mods & Qt::AltModifier);
    SetKeyDown(kVK_Control, mods & Qt::MetaModifier);
}

void postAt(EventKind what, Point where, UInt32 message = 0, UInt32 when = 0)
{
    EventRecord event{};
    event.what = what;
    event.message = message;
    event.where = where;
    event.when = when != 0 ? when : TickCount();
    event.modifiers = CurrentModifiers();
    (void)PostEventRecord(event);
    screenState().postedSinceIdle = true;
}

// The tick at which the window server says a button went down or up. A program busy drawing
// takes its events late and together; stamped on arrival, a click and the next one half a
// second later in the same place would count as a double click. The server's clock (ms) is
// tied to ours by the event that came soonest, so it is never read past our own now.
UInt32 serverTicks(ulong serverMs)
{
    static bool tied = false;
    static ulong tiedMs = 0;
    static UInt32 tiedTicks = 0;
    const UInt32 now = TickCount();
    if (serverMs == 0 || IsVirtualClock())
        return now;
    if (tied && serverMs >= tiedMs) {
        const UInt32 ticks = tiedTicks + UInt32((serverMs - tiedMs) * 60 / 1000);
        if (SInt32(now - ticks) >= 0)
            return ticks;
    }
    tied = true;
    tiedMs = serverMs;
    tiedTicks = now;
    return now;
}

void postMouseMoved(Point where)
{
    postAt(osEvt, where, mouseMovedMessage << 24);
}

Point centre(const Rect& r)
{
    return Point{SInt16((r.top + r.bottom) / 2), SInt16((r.left + r.right) / 2)};
}

// The drawn content of one classic window.
class ContentWidget : public QWidget {
public:
    explicit ContentWidget(ClassicWindow* owner, QWidget* parent) : QWidget(parent), owner_(owner)
    {
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    QImage image;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.drawImage(0, 0, image);
        // A sheet has no frame of its own: an edge sets it off from the parent's content.
        if (window()->windowFlags() & Qt::FramelessWindowHint) {
            painter.setPen(QColor(0x80, 0x80, 0x80));
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override { mousePressEvent(e); }
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    bool focusNextPrevChild(bool) override { return false; }  // Tab is the program's key
    bool event(QEvent* e) override;

public:
    void showHelpTag(const QPoint& local, const QPoint& global);

private:
    Point classicPoint(const QPoint& local) const;
    ClassicWindow* owner_;
};

// One top-level window: the menu bar (document windows) over the content.
class ClassicWindow : public QWidget {
public:
    ClassicWindow(WindowPtr window, bool withMenuBar) : window_(window)
    {
        serial_ = window ? GetWindowEventMessage(window) : 0;
        // No layout: the content is placed by hand below the bar, at exactly the classic content
        // size, so that neither a bar that fills in later nor one that wraps squeezes it.
        if (withMenuBar) {
            bar_ = new QMenuBar(this);
            bar_->setNativeMenuBar(false);
        }
        content_ = new ContentWidget(this, this);
        setAttribute(Qt::WA_DeleteOnClose, false);
        setAcceptDrops(true);
        installEventFilter(this);
    }

    WindowPtr window() const { return window_; }
    UInt32 serial() const { return serial_; }
    ContentWidget* content() const { return content_; }
    QMenuBar* bar() const { return bar_; }
    // The bar's height at a window width: more than one row when its titles wrap.
    int barHeight(int width) const
    {
        if (!bar_)
            return 0;
        return std::max(bar_->heightForWidth(std::max(1, width)), bar_->sizeHint().height());
    }
    int barHeight() const { return barHeight(width()); }

    // The bar over the full width, the content below it.
    void placeChildren()
    {
        const int bar = barHeight();
        if (bar_)
            bar_->setGeometry(0, 0, width(), bar);
        content_->setGeometry(0, bar, width(), std::max(1, height() - bar));
    }

    // The bar alone (no classic window): its titles at full length over a sliver of content.
    void fitBarOnly(int width)
    {
        const QSize size(width, barHeight(width) + 1);
        if (size != this->size())
            setFixedSize(size);
        placeChildren();
    }

    // Follows the classic window: title, size, place, visibility.
    void follow()
    {
        if (!window_)
            return;
        Str255 title;
        GetWTitle(window_, title);
        QString text = QString::fromStdString(utf8Of(title));
        if (text != windowTitle())
            setWindowTitle(text);
        Rect c = contentBounds(window_);
        QSize size(std::max(1, c.right - c.left), std::max(1, c.bottom - c.top));
        if (content_->image.size() != size) {
            QImage grown(size, QImage::Format_RGB32);
            grown.fill(Qt::white);
            QPainter(&grown).drawImage(0, 0, content_->image);
            content_->image = grown;
        }
        bool shown = IsWindowVisible(window_) && !IsWindowCollapsed(window_);
        // The content is exactly the classic content rectangle; a bar, when there is one, sits
        // above it and makes the window taller, never the content shorter. The bar's height is
        // followed too: its titles arrive after the window is first sized and may wrap.
        const int bar = barHeight(size.width());
        if (c.top != applied_.top || c.left != applied_.left || c.bottom != applied_.bottom || c.right != applied_.right || bar != appliedBar_) {
            applied_ = c;
            appliedBar_ = bar;
            following_ = true;
            if (!hasGrowBox(window_))
                setFixedSize(size.width(), size.height() + bar);
            else
                setMinimumSize(64, 48 + bar);
            setGeometry(c.left, c.top - bar, size.width(), size.height() + bar);
            placeChildren();
            following_ = false;
        }
        if (shown != isVisible()) {
            if (shown) {
                followModality();
                show();
                // An untitled window the program puts on the screen ahead of work that takes no
                // events is a notice asking the person to wait: the trace names it so, since an
                // untitled window is otherwise an alert or a question waiting for an answer.
                const bool notice = screenState().presenting && text.isEmpty();
                trace(notice ? std::string("shown notice \"\"") : "shown \"" + text.toStdString() + "\"");
                // An alert's or a notice's words, for tests that read what it says.
                DialogPtr dialog = GetDialogFromWindow(window_);
                if (dialog && (dialog->isAlert || notice)) {
                    std::string words;
                    for (const std::string& item : Platform::DialogItemTexts(dialog))
                        if (!item.empty())
                            words += (words.empty() ? "" : " | ") + MacRomanToUTF8(item);
                    trace((dialog->isAlert ? "alert says \"" : "notice says \"") + words + "\"");
                }
            } else {
                hide();
            }
        }
    }

    // The window system's close and minimise buttons follow the classic window's close and
    // collapse boxes. A window whose boxes never changed keeps the frame it was made with; a
    // change goes to the shown window in place (the widget is not made again).
    void followBoxes()
    {
        UInt32 attributes = 0;
        if (GetWindowAttributes(window_, &attributes) != noErr || attributes == appliedBoxes_ || !windowHandle() || !isVisible())
            return;
        appliedBoxes_ = attributes;
        const bool close = (attributes & kWindowCloseBoxAttribute) != 0;
        const bool collapse = (attributes & kWindowCollapseBoxAttribute) != 0;
        Qt::WindowFlags flags = windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                Qt::WindowMaximizeButtonHint;
        flags.setFlag(Qt::WindowCloseButtonHint, close);
        flags.setFlag(Qt::WindowMinimizeButtonHint, collapse);
        overrideWindowFlags(flags);
        windowHandle()->setFlags(flags);
        trace(std::string("boxes of \"") + windowTitle().toStdString() + "\"" + (close ? " close" : "") +
              (collapse ? " collapse" : "") + (close || collapse ? "" : " none"));
    }

    void markDirty(const QRect& area) { content_->update(area); }

    // Read just before the window shows (Qt takes a window's modality when it shows). A sheet is
    // window-modal to its parent's window, which the window system keeps it in front of; the
    // person's clicks and keys still reach every other window.
    void followModality();

    // Where the menu of the bar's action index drops down, in screen coordinates.
    QPoint menuPlace(int actionIndex) const
    {
        if (!bar_ || actionIndex < 0 || actionIndex >= bar_->actions().size())
            return QCursor::pos();
        QRect r = bar_->actionGeometry(bar_->actions().at(actionIndex));
        return bar_->mapToGlobal(r.bottomLeft());
    }

    // For the process tests: where each title of the bar and the content sit on the screen, said
    // again when they move.
    void traceBar()
    {
        if (!screenState().trace || !isVisible())
            return;
        std::string said;
        for (QAction* action : bar_ ? bar_->actions() : QList<QAction*>()) {
            QRect r = bar_->actionGeometry(action);
            QPoint at = bar_->mapToGlobal(r.topLeft());
            said += "bar \"" + windowTitle().toStdString() + "\" " + action->text().toStdString() + " at " + std::to_string(at.x()) + " "
                + std::to_string(at.y()) + " " + std::to_string(r.width()) + " " + std::to_string(r.height()) + "\n";
        }
        // Where the content's top-left lies on the screen, for tests that click into it, and the
        // size the program gave it (which lags behind a frame the window manager resized until
        // the program has followed).
        const QPoint content = content_->mapToGlobal(QPoint(0, 0));
        const Rect classic = window_ ? contentBounds(window_) : Rect{0, 0, SInt16(content_->height()), SInt16(content_->width())};
        said += "content \"" + windowTitle().toStdString() + "\" at " + std::to_string(content.x()) + " " + std::to_string(content.y()) + " size "
            + std::to_string(classic.right - classic.left) + " " + std::to_string(classic.bottom - classic.top) + "\n";
        if (said != tracedBar_) {
            tracedBar_ = said;
            std::fprintf(stderr, "%s", said.c_str());
        }
    }

    void setBarSignature(const std::string& signature) { barSignature_ = signature; }
    const std::string& barSignature() const { return barSignature_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // The classic window to where the content now lies on the screen.
    void followMove();
public:
    // A size the window manager gave the frame, handed to the program as a grow-box drag.
    void followFrameSize();
protected:
    void dragEnterEvent(QDragEnterEvent* e) override
    {
        if (screenState().dropHandler && !mouseHeldFrom(window_) && !droppedPaths(e->mimeData()).empty()) {
            e->acceptProposedAction();
            trackDrag(kDragTrackingEnterHandler, e->pos());
            trackDrag(kDragTrackingEnterWindow, e->pos());
            trackDrag(kDragTrackingInWindow, e->pos());
        } else {
            e->ignore();
        }
    }
    void dragMoveEvent(QDragMoveEvent* e) override
    {
        e->acceptProposedAction();
        trackDrag(kDragTrackingInWindow, e->pos());
    }
    void dragLeaveEvent(QDragLeaveEvent* e) override
    {
        e->accept();
        trackDrag(kDragTrackingLeaveWindow, QPoint());
        trackDrag(kDragTrackingLeaveHandler, QPoint());
    }
    // The program's tracking handler, told where the drag is (global classic coordinates).
    void trackDrag(short message, const QPoint& at)
    {
        DragTrackingHandler handler = screenState().dragTracker;
        if (!handler || !window_ || !IsLiveWindow(window_))
            return;
        const Rect c = contentBounds(window_);
        const QPoint local = content_->mapFrom(this, at);
        handler(message, window_, Point{SInt16(c.top + local.y()), SInt16(c.left + local.x())});
        if (message == kDragTrackingEnterWindow || message == kDragTrackingLeaveWindow)
            trace(std::string(message == kDragTrackingEnterWindow ? "drag entered" : "drag left") + " \"" + windowTitle().toStdString() + "\"");
    }
    void dropEvent(QDropEvent* e) override
    {
        trackDrag(kDragTrackingLeaveWindow, QPoint());
        trackDrag(kDragTrackingLeaveHandler, QPoint());
        std::vector<std::string> paths = droppedPaths(e->mimeData());
        FileDropHandler handler = screenState().dropHandler;
        if (!handler || paths.empty() || !window_ || !IsLiveWindow(window_)) {
            e->ignore();
            return;
        }
        e->acceptProposedAction();
        trace("dropped " + std::to_string(paths.size()) + " files on \"" + windowTitle().toStdString() + "\"");
        // The program's handler may show dialogs and notices: it runs after Qt's drop is over.
        WindowPtr target = window_;
        QTimer::singleShot(0, [target, paths, handler] {
            if (IsLiveWindow(target))
                handler(target, paths);
        });
    }
    // The paths of a drag's items when every one of them is a local file; none otherwise.
    static std::vector<std::string> droppedPaths(const QMimeData* data)
    {
        std::vector<std::string> paths;
        if (!data || !data->hasUrls())
            return paths;
        for (const QUrl& url : data->urls()) {
            if (!url.isLocalFile())
                return {};
            paths.push_back(url.toLocalFile().toStdString());
        }
        return paths;
    }

private:
    WindowPtr window_;
    UInt32 serial_ = 0;
    QMenuBar* bar_ = nullptr;
    ContentWidget* content_ = nullptr;
    Rect applied_{0, 0, 0, 0};
    int appliedBar_ = -1;
    bool following_ = false;
    bool growWanted_ = false;
    UInt32 appliedBoxes_ = kWindowCloseBoxAttribute | kWindowCollapseBoxAttribute;
    std::string barSignature_;
    std::string tracedBar_;
};

// The widget already showing a classic window, or null (never makes one).
ClassicWindow* shownWindowOf(WindowPtr window);

void ClassicWindow::followModality()
{
    ClassicWindow* parent = nullptr;
    if (WindowPtr classicParent = sheetParentOf(window_))
        parent = shownWindowOf(classicParent);
    const bool sheet = parent && parent->isVisible() && parent->windowHandle();
    // A dialog to the window system, so that it says whose window it belongs to, and without a
    // frame: it hangs from the top of the parent's content and goes where the parent goes.
    const Qt::WindowFlags flags = sheet ? Qt::Dialog | Qt::FramelessWindowHint : Qt::Window;
    if ((windowFlags() & (Qt::WindowType_Mask | Qt::FramelessWindowHint)) != flags)
        setWindowFlags((windowFlags() & ~(Qt::WindowType_Mask | Qt::FramelessWindowHint)) | flags);
    if (sheet) {
        setWindowModality(Qt::WindowModal);
        create();
        windowHandle()->setTransientParent(parent->windowHandle());
        trace("sheet of \"" + parent->windowTitle().toStdString() + "\"");
        return;
    }
    // The same window may show again as a window of its own: nothing is kept from a sheet.
    if (windowHandle())
        windowHandle()->setTransientParent(nullptr);
    // Qt's own modality swallows a click on another window before the program sees it; a window
    // that hears such clicks is held modal by the program's desktop and the activation guard.
    // Qt's modality drops the keys of the other windows as well, among them a key pressed in the
    // window the person had clicked before the window manager has moved the keyboard to the new
    // one: a window that leaves the keys queued (a wait notice, whose work looks for Escape there)
    // holds only the mouse, through mouseHeldFrom.
    const bool heldByQt = isModalKind(window_) && !WindowHearsClicksOutside(window_) && !WindowLeavesKeysQueued(window_);
    setWindowModality(heldByQt ? Qt::ApplicationModal : Qt::NonModal);
    // Nor does such a window take the keyboard: the keys reach the queue from the window that has
    // it, and the activation stays where it was rather than going there and back in a moment.
    setAttribute(Qt::WA_ShowWithoutActivating, WindowLeavesKeysQueued(window_));
}

Point ContentWidget::classicPoint(const QPoint& local) const
{
    Rect c = owner_->window() ? contentBounds(owner_->window()) : Rect{0, 0, 0, 0};
    return Point{SInt16(c.top + local.y()), SInt16(c.left + local.x())};
}

void ContentWidget::mousePressEvent(QMouseEvent* e)
{
    if (mouseHeldFrom(owner_->window()))
        return;
    if (!owner_->window() || e->button() != Qt::LeftButton) {
        // The right button is the control-click that asks for a context menu.
        if (owner_->window() && e->button() == Qt::RightButton) {
            Point where = classicPoint(e->pos());
            SetMouseLocation(where);
            SetMouseButtonDown(true);
            noteModifiers(e->modifiers() | Qt::MetaModifier, true);
            postAt(mouseDown, where, 0, serverTicks(e->timestamp()));
        }
        return;
    }
    Point where = classicPoint(e->pos());
    SetMouseLocation(where);
    SetMouseButtonDown(true);
    noteModifiers(e->modifiers(), true);
    postAt(mouseDown, where, 0, serverTicks(e->timestamp()));
    trace("mouse down at " + std::to_string(e->pos().x()) + " " + std::to_string(e->pos().y()) + " in \"" + owner_->windowTitle().toStdString() + "\"");
}

void ContentWidget::mouseReleaseEvent(QMouseEvent* e)
{
    if (!owner_->window())
        return;
    if (mouseHeldFrom(owner_->window())) {
        // The button is up all the same, for whatever reads its state.
        SetMouseButtonDown(false);
        return;
    }
    Point where = classicPoint(e->pos());
    SetMouseLocation(where);
    SetMouseButtonDown(false);
    noteModifiers(e->modifiers(), false);
    postAt(mouseUp, where, 0, serverTicks(e->timestamp()));
    trace("mouse up in \"" + owner_->windowTitle().toStdString() + "\"");
}

void ContentWidget::mouseMoveEvent(QMouseEvent* e)
{
    if (!owner_->window() || mouseHeldFrom(owner_->window()))
        return;
    Point where = classicPoint(e->pos());
    Point was = MouseLocation();
    SetMouseLocation(where);
    // Only a held button makes events: tracking loops follow them; the resting mouse is read.
    if ((e->buttons() & (Qt::LeftButton | Qt::RightButton)) && (was.h != where.h || was.v != where.v))
        postMouseMoved(where);
}

void ContentWidget::wheelEvent(QWheelEvent* e)
{
    // Each notch is an event of its own, which the program hands to its wheel handler (one line
    // a notch, as Page Up and Page Down keys are the program's own).
    if (mouseHeldFrom(owner_->window()))
        return;
    QPoint notches = e->angleDelta() / 120;
    noteModifiers(e->modifiers(), false);
    Point where = classicPoint(e->position().toPoint());
    SetMouseLocation(where);
    for (int i = 0; i < std::abs(notches.y()); ++i)
        postAt(osEvt, where, VerticalWheelEventMessage(notches.y() > 0 ? 1 : -1));
    if (notches.x() != 0)
        postAt(osEvt, where, HorizontalWheelEventMessage(notches.x()));
    // For the process tests: a turn of the wheel, which they wait for the program to handle.
    if (notches.x() != 0 || notches.y() != 0)
        trace("wheel in \"" + owner_->windowTitle().toStdString() + "\"");
}

// Classic key code and character of a key, or false for a key the program never sees.
bool classicKey(const QKeyEvent* e, UInt32* keyCode, UInt32* character)
{
    struct Named {
        int qtKey;
        UInt32 code;
        UInt32 ch;
    };
    static const Named named[] = {
        {Qt::Key_Return, 36, 0x0D}, {Qt::Key_Enter, 76, 0x03}, {Qt::Key_Tab, 48, 0x09},
        {Qt::Key_Backspace, 51, 0x08}, {Qt::Key_Escape, 53, 0x1B}, {Qt::Key_Delete, 117, 0x7F},
        {Qt::Key_Left, 123, 0x1C}, {Qt::Key_Right, 124, 0x1D}, {Qt::Key_Down, 125, 0x1F},
        {Qt::Key_Up, 126, 0x1E}, {Qt::Key_Home, 115, 0x01}, {Qt::Key_End, 119, 0x04},
        {Qt::Key_PageUp, 116, 0x0B}, {Qt::Key_PageDown, 121, 0x0C}, {Qt::Key_Space, 49, 0x20},
    };
    for (const Named& n : named)
        if (e->key() == n.qtKey) {
            *keyCode = n.code;
            *character = n.ch;
            return true;
        }
    *keyCode = 0;
    // With the command key held the text is a control character: the letter is the key's.
    if (e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z) {
        bool upper = e->modifiers() & Qt::ShiftModifier;
        *character = UInt32((upper ? 'A' : 'a') + (e->key() - Qt::Key_A));
        if (!(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !e->text().isEmpty())
            *character = UInt32(static_cast<unsigned char>(UTF8ToMacRoman(e->text().toStdString())[0]));
        return true;
    }
    std::string roman = e->text().isEmpty() ? std::string() : UTF8ToMacRoman(e->text().toStdString());
    if (roman.empty() || static_cast<unsigned char>(roman[0]) < 0x20)
        return false;
    *character = static_cast<unsigned char>(roman[0]);
    return true;
}

namespace {

// The last key let go, by the X server's key code, and the server's time of it.
struct LetGo {
    quint32 scanCode = 0;
    ulong time = 0;
};

LetGo& lastLetGo()
{
    static LetGo last;
    return last;
}

// The X server repeats a held key as a release and a press stamped with the same time. Qt takes
// the pair for a repeat only when the press has already come in as it reads the release; a busy
// program reads them apart, and the press would pass for a fresh one: a held Ctrl+Z would undo,
// redo and undo again. The same stamp is the repeat, whenever the press is read.
bool isRepeat(const QKeyEvent* e)
{
    const LetGo& last = lastLetGo();
    return e->isAutoRepeat() || (last.time != 0 && e->nativeScanCode() == last.scanCode && e->timestamp() == last.time);
}

}  // namespace

void ContentWidget::keyPressEvent(QKeyEvent* e)
{
    noteModifiers(e->modifiers(), false);
    const bool repeat = isRepeat(e);
    // The Help key is the application's help command, not a key of the window.
    if (owner_ && e->key() == Qt::Key_Help) {
        if (!repeat)
            postAt(osEvt, MouseLocation(), CommandEventMessage(kHICommandAppHelp));
        return;
    }
    UInt32 code = 0, ch = 0;
    if (!owner_ || !classicKey(e, &code, &ch))
        return;
    postAt(repeat ? autoKey : keyDown, MouseLocation(), (code << 8) | ch);
    if (!repeat)
        trace("key down in \"" + owner_->windowTitle().toStdString() + "\"");
}

void ContentWidget::keyReleaseEvent(QKeyEvent* e)
{
    noteModifiers(e->modifiers(), false);
    if (!e->isAutoRepeat())
        lastLetGo() = LetGo{e->nativeScanCode(), e->timestamp()};
    UInt32 code = 0, ch = 0;
    if (e->isAutoRepeat() || !classicKey(e, &code, &ch))
        return;
    postAt(keyUp, MouseLocation(), (code << 8) | ch);
}

// A rest of the mouse that came while the program was busy: asked once it waits for its next
// event again, if the mouse is still there.
struct PendingHelpTag {
    QPointer<ContentWidget> widget;
    QPoint local, global;
};

PendingHelpTag& pendingHelpTag()
{
    static PendingHelpTag pending;
    return pending;
}

bool ContentWidget::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        const auto* help = static_cast<const QHelpEvent*>(e);
        showHelpTag(help->pos(), help->globalPos());
        return true;
    }
    return QWidget::event(e);
}

// The mouse has rested (Qt's own delay, and again soon after each move while a tag shows): the
// window's help tag at that point shows beside the mouse, or none where it has none. The tag
// comes from the program's own window callback, so it is asked only while the program waits for
// its next event: inside one of its handlers (a pump while it works) its ports and views are in
// use, and the rest is kept until it waits again. A held button is a tracking loop, whose pane is
// prepared for drawing: no tag then.
void ContentWidget::showHelpTag(const QPoint& local, const QPoint& global)
{
    if (!owner_->window() || mouseHeldFrom(owner_->window()) || Button()) {
        QToolTip::hideText();
        return;
    }
    if (!WaitingForNextEvent()) {
        pendingHelpTag() = PendingHelpTag{this, local, global};
        trace("help tag waits for the program");
        return;
    }
    std::string text;
    GrafPtr port = nullptr;
    GetPort(&port);
    try {
        text = HelpTagAt(classicPoint(local));
    } catch (const std::exception& failure) {
        trace(std::string("help tag failed: ") + failure.what());
        text.clear();
    } catch (...) {
        trace("help tag failed");
        text.clear();
    }
    SetPort(port);
    if (text.empty()) {
        if (QToolTip::isVisible())
            trace("help tag hidden in \"" + owner_->windowTitle().toStdString() + "\"");
        QToolTip::hideText();
        return;
    }
    const QString shown = QString::fromStdString(text);
    if (QToolTip::isVisible() && QToolTip::text() == shown)
        return;
    QToolTip::showText(global, shown, this);
    // For the process tests: what the person now reads, and where the mouse rests.
    trace("help tag \"" + text + "\" at " + std::to_string(global.x()) + " " + std::to_string(global.y()) + " in \"" +
          owner_->windowTitle().toStdString() + "\"");
}

// The rest kept while the program was busy, now that it waits for its next event.
void askPendingHelpTag()
{
    PendingHelpTag pending = pendingHelpTag();
    pendingHelpTag() = PendingHelpTag{};
    if (pending.widget && QCursor::pos() == pending.global)
        pending.widget->showHelpTag(pending.local, pending.global);
}

ClassicWindow* shownWindowOf(WindowPtr window)
{
    auto it = screenState().windows.find(GetWindowEventMessage(window));
    return it != screenState().windows.end() && it->second->window() == window ? it->second : nullptr;
}

bool ClassicWindow::eventFilter(QObject* watched, QEvent* e)
{
    // For the process tests: which window the program takes keys and clicks in, so that a road
    // sends them once the program (not only the window manager) has moved the activation.
    if (watched == this && e->type() == QEvent::ActivationChange && !isActiveWindow() && window_ && IsLiveWindow(window_))
        trace("inactive \"" + windowTitle().toStdString() + "\"");
    if (watched == this && e->type() == QEvent::ActivationChange && isActiveWindow() && window_ && IsLiveWindow(window_)) {
        WindowPtr front = FrontWindow();
        // A window in front that leaves the keys queued (a wait notice) needs no activation: the
        // keys reach the queue from here, and the classic front stays where it is.
        if (front && front != window_ && IsWindowVisible(front) && isModalKind(front) && WindowLeavesKeysQueued(front))
            return QWidget::eventFilter(watched, e);
        if (front && front != window_ && IsWindowVisible(front) && isModalKind(front)) {
            // A modal window in front keeps the activation, as a click behind a modal dialog
            // does nothing: the window manager may hand the focus to the window a closed one
            // (a progress window) leaves behind after the modal one has shown, and the person's
            // keys would then go to a window the program does not listen to.
            if (ClassicWindow* modal = shownWindowOf(front)) {
                QPointer<ClassicWindow> guard(modal);
                QTimer::singleShot(0, modal, [guard] {
                    if (guard && guard->isVisible()) {
                        guard->raise();
                        guard->activateWindow();
                    }
                });
            }
            return QWidget::eventFilter(watched, e);
        }
        // Activated by the person (a click on the frame, the task bar): the classic window comes
        // to the front, and the program gets its activate and deactivate events.
        if (front != window_ && IsWindowVisible(window_)) {
            SelectWindow(window_);
            screenState().lastFront = window_;
            screenState().lastFrontSerial = serial_;
        }
        content_->setFocus();
        trace("active \"" + windowTitle().toStdString() + "\"");
        // The activation is input too: the next sleep says the program has taken it, also when it
        // came while the program slept and posted it no event (the window was in front already).
        screenState().postedSinceIdle = true;
    }
    return QWidget::eventFilter(watched, e);
}

void ClassicWindow::closeEvent(QCloseEvent* e)
{
    e->ignore();
    if (!window_) {
        // The bar alone: closing it is the Quit command, with its own questions.
        SetCurrentModifiers(cmdKey);
        postAt(keyDown, MouseLocation(), (12u << 8) | 'q');
        SetCurrentModifiers(btnState);
        return;
    }
    if (!IsLiveWindow(window_))
        return;
    if (!window_->goAwayFlag) {
        // A dialog without a close box: the close button is its cancel key, which would go to a
        // modal dialog in front of it and cancel that one instead.
        WindowPtr front = FrontWindow();
        if (front && front != window_ && IsWindowVisible(front) && isModalKind(front))
            return;
        postAt(keyDown, MouseLocation(), (53u << 8) | 0x1B);
        return;
    }
    if (FrontWindow() != window_)
        SelectWindow(window_);
    Rect box{0, 0, 0, 0};
    RgnHandle region = NewRgn();
    GetWindowRegion(window_, kWindowCloseBoxRgn, region);
    box = (**region).rgnBBox;
    DisposeRgn(region);
    Point at = centre(box);
    SetCurrentModifiers(btnState);
    postAt(mouseDown, at);
    postAt(mouseUp, at);
}

void ClassicWindow::moveEvent(QMoveEvent* e)
{
    QWidget::moveEvent(e);
    if (following_ || !window_ || !IsLiveWindow(window_) || !isVisible())
        return;
    followMove();
}

void ClassicWindow::followMove()
{
    QPoint at = content_->mapToGlobal(QPoint(0, 0));
    Rect c = contentBounds(window_);
    if (at.x() != c.left || at.y() != c.top) {
        MoveWindow(window_, SInt16(at.x()), SInt16(at.y()), false);
        applied_ = contentBounds(window_);
        Str255 title{};
        GetWTitle(window_, title);
        trace("content \"" + utf8Of(title) + "\" at " + std::to_string(at.x()) + " " + std::to_string(at.y()));
    }
}

void ClassicWindow::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    placeChildren();
    if (following_ || !window_ || !IsLiveWindow(window_) || !isVisible() || !hasGrowBox(window_))
        return;
    // Handed on once the window system has said everything it has to say: Maximize, say, comes as
    // a resize and a move and another move, and a grow-box drag posted at the first of them would
    // start where the grow box no longer is after the last.
    growWanted_ = true;
}

void ClassicWindow::followFrameSize()
{
    if (!growWanted_)
        return;
    growWanted_ = false;
    if (!window_ || !IsLiveWindow(window_) || !isVisible() || !hasGrowBox(window_))
        return;
    followMove();
    Rect c = contentBounds(window_);
    QSize want(width(), height() - barHeight());
    int dh = want.width() - (c.right - c.left), dv = want.height() - (c.bottom - c.top);
    if (dh == 0 && dv == 0)
        return;
    // A drag of the grow box: the program's own growing code sizes the window and its panes.
    if (FrontWindow() != window_)
        SelectWindow(window_);
    Point start{SInt16(c.bottom - 4), SInt16(c.right - 4)};
    Point end{SInt16(start.v + dv), SInt16(start.h + dh)};
    SetCurrentModifiers(btnState);
    postAt(mouseDown, start);
    postMouseMoved(end);
    postAt(mouseUp, end);
    trace("grow box dragged " + std::to_string(dh) + " " + std::to_string(dv) + " from " + std::to_string(start.h) + " " + std::to_string(start.v));
}

// Draws each operation into the image of the window whose port it was drawn in; the desktop's
// own drawing (classic frames and the drawn menu bar) has no place on a real screen.
class WindowCanvas : public Canvas {
public:
    void draw(const DrawOp& op) override;
};

WindowCanvas& windowCanvas()
{
    static WindowCanvas canvas;
    return canvas;
}

ClassicWindow* windowFor(WindowPtr window);

void WindowCanvas::draw(const DrawOp& op)
{
    if (op.kind == DrawKind::Comment)
        return; // nothing to paint or to mark dirty
    WindowPtr window = op.port ? GetWindowFromPort(const_cast<CGrafPtr>(reinterpret_cast<const GrafPort*>(op.port))) : nullptr;
    if (!window || !IsLiveWindow(window))
        return;
    ClassicWindow* shown = windowFor(window);
    if (!shown)
        return;
    Rect c = contentBounds(window);
    QImage& image = shown->content()->image;
    QSize size(std::max(1, c.right - c.left), std::max(1, c.bottom - c.top));
    if (image.size() != size) {
        QImage grown(size, QImage::Format_RGB32);
        grown.fill(Qt::white);
        QPainter(&grown).drawImage(0, 0, image);
        image = grown;
    }
    detail::PaintOperationOnImage(image, op, c);
    QRect area(op.global.left - c.left, op.global.top - c.top, op.global.right - op.global.left, op.global.bottom - op.global.top);
    if (op.kind == DrawKind::Line)
        area = QRect(QPoint(std::min(op.from.h, op.to.h) - c.left - 2, std::min(op.from.v, op.to.v) - c.top - 2),
                     QPoint(std::max(op.from.h, op.to.h) - c.left + 2, std::max(op.from.v, op.to.v) - c.top + 2));
    if (op.kind == DrawKind::Text || area.isEmpty())
        area = QRect(QPoint(0, 0), size);
    shown->markDirty(area.adjusted(-1, -1, 1, 1));
}

QString itemText(MenuHandle menu, int item)
{
    Str255 text;
    GetMenuItemText(menu, SInt16(item), text);
    std::string s = utf8Of(text);
    // The framework's command numbers ride after '#' in a menu resource; never shown.
    if (auto hash = s.rfind('#'); hash != std::string::npos && hash + 1 < s.size()
        && s.find_first_not_of("0123456789", hash + 1) == std::string::npos)
        s.erase(hash);
    return QString::fromStdString(s).replace(QLatin1Char('&'), QLatin1String("&&"));
}

QString titleText(MenuHandle menu)
{
    std::string title = utf8Of((**menu).menuData);
    // The application menu's title is the apple mark, which no font here has.
    if ((**menu).menuData[0] == 1 && (**menu).menuData[1] == 0x14)
        title = "Readweaver";
    return QString::fromStdString(title).replace(QLatin1Char('&'), QLatin1String("&&"));
}

// Fills a Qt menu from a classic menu, submenus included; each choice carries id << 16 | item.
void fillMenu(QMenu* shown, MenuHandle menu, int depth = 0)
{
    int count = CountMenuItems(menu);
    for (int i = 1; i <= count; ++i) {
        Str255 raw;
        GetMenuItemText(menu, SInt16(i), raw);
        if (raw[0] >= 1 && raw[1] == '-') {
            shown->addSeparator();
            continue;
        }
        MenuID sub = 0;
        GetMenuItemHierarchicalID(menu, SInt16(i), &sub);
        bool enabled = IsMenuItemEnabled(menu, MenuItemIndex(i));
        if (sub && depth < 8) {
            if (MenuHandle subMenu = GetMenuHandle(sub)) {
                QMenu* child = shown->addMenu(itemText(menu, i));
                child->setEnabled(enabled);
                fillMenu(child, subMenu, depth + 1);
                // A submenu says, as the menu does, where the arrow keys have come to, and on
                // opening which of its items carry a check mark, so that a test walks it by name
                // and reads its marks.
                const std::string title = itemText(menu, i).toStdString();
                QObject::connect(child, &QMenu::hovered, child, [title](QAction* action) {
                    if (action && !action->isSeparator())
                        trace("menu \"" + title + "\" at " + action->text().section(QLatin1Char('\t'), 0, 0).toStdString());
                });
                QObject::connect(child, &QMenu::aboutToShow, child, [title, child] {
                    for (QAction* action : child->actions())
                        if (action->isChecked())
                            trace("menu \"" + title + "\" checks " + action->text().section(QLatin1Char('\t'), 0, 0).toStdString());
                    trace("menu \"" + title + "\" open");
                });
                continue;
            }
        }
        QString text = itemText(menu, i);
        SInt16 key = 0;
        GetItemCmd(menu, SInt16(i), &key);
        if (key > 0x20 && key != hMenuCmd) {
            UInt8 needs = 0;
            (void)GetMenuItemModifiers(menu, SInt16(i), &needs);
            text += QStringLiteral("\tCtrl+");
            if (needs & kMenuControlModifier)
                text += QStringLiteral("Meta+");
            if (needs & kMenuOptionModifier)
                text += QStringLiteral("Alt+");
            if (needs & kMenuShiftModifier)
                text += QStringLiteral("Shift+");
            text += QChar(std::toupper(key));
        }
        QAction* action = shown->addAction(text);
        action->setEnabled(enabled);
        SInt16 mark = 0;
        GetItemMark(menu, SInt16(i), &mark);
        if (mark == checkMark) {
            action->setCheckable(true);
            action->setChecked(true);
        } else if (mark > 0x20) {
            action->setText(QString::fromStdString(MacRomanToUTF8(std::string(1, char(mark)))) + QLatin1Char(' ') + text);
        }
        Style style = 0;
        GetItemStyle(menu, SInt16(i), &style);
        if (style) {
            QFont font = action->font();
            font.setBold(style & bold);
            font.setItalic(style & italic);
            font.setUnderline(style & underline);
            action->setFont(font);
        }
        // An item of the menu colour table (the label menu's) shows its text colour as a swatch.
        if (const MCEntry* colors = GetMCEntry((**menu).menuID, SInt16(i))) {
            QPixmap swatch(12, 12);
            swatch.fill(QColor(colors->mctRGB2.red >> 8, colors->mctRGB2.green >> 8, colors->mctRGB2.blue >> 8));
            action->setIcon(QIcon(swatch));
        }
        action->setData(QVariant::fromValue<qlonglong>((qlonglong((**menu).menuID) << 16) | i));
    }
}

// The menu taken off the screen, and the windows it covered drawn again from their pictures,
// before MenuSelect answers: the command that follows may keep the program from waiting for
// events for a long time (a wait for RW Zerodivovav's reply), and until then the screen would
// keep the menu's image over the windows, its window still mapped.
void uncoverAfterMenu(QMenu& menu)
{
    const QRect covered = menu.frameGeometry();
    menu.hide();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != &menu && top->isVisible() && top->frameGeometry().intersects(covered))
            top->repaint();
    // Sends the unmapping and the pictures to the window system now.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

long showMenu(MenuHandle menu, const QPoint& place, int activeItem)
{
    QMenu shown;
    fillMenu(&shown, menu);
    QAction* active = nullptr;
    if (activeItem > 0)
        for (QAction* a : shown.actions())
            if (a->data().isValid() && (a->data().toLongLong() & 0xFFFF) == activeItem)
                active = a;
    // Said once the menu runs its own loop, so that a test's keys reach the menu, not the window.
    std::string title = titleText(menu).toStdString();
    // Before it, as a submenu does, which of its items carry a check mark.
    QTimer::singleShot(150, &shown, [title, &shown] {
        for (QAction* action : shown.actions())
            if (action->isChecked())
                trace("menu \"" + title + "\" checks " + action->text().section(QLatin1Char('\t'), 0, 0).toStdString());
        trace("menu \"" + title + "\" open");
    });
    // The item the arrow keys or the pointer have come to, by its title (without its key), so that
    // a test walks to an item by name rather than by counting the items before it.
    QObject::connect(&shown, &QMenu::hovered, &shown, [title](QAction* action) {
        if (action && !action->isSeparator())
            trace("menu \"" + title + "\" at " + action->text().section(QLatin1Char('\t'), 0, 0).toStdString());
    });
    QAction* chosen = shown.exec(place, active);
    uncoverAfterMenu(shown);
    // The press that opened the menu and the release that chose are the menu's, not the window's.
    SetMouseButtonDown(false);
    if (!chosen || !chosen->data().isValid()) {
        trace("menu \"" + title + "\" closed without a choice");
        return 0;
    }
    // The keys held as the item was chosen (Shift turns a search round): the menu's own loop took
    // the key presses that would have told the program of them.
    noteModifiers(QApplication::keyboardModifiers(), false);
    trace("menu \"" + title + "\" chose " + chosen->text().toStdString());
    return long(chosen->data().toLongLong());
}

long hostMenuSelect(Point startPt)
{
    for (MenuHandle menu : MenuBarMenus()) {
        Rect title = MenuTitleRect((**menu).menuID);
        if (!PtInRect(startPt, &title))
            continue;
        ScreenState& s = screenState();
        QPoint place = QCursor::pos();
        if (s.lastBarClicked)
            place = s.lastBarClicked->menuPlace(s.lastBarAction);
        return showMenu(menu, place, 0);
    }
    return 0;
}

// A classic global point in screen coordinates: through the window whose content holds it.
QPoint screenPoint(Point global)
{
    for (auto& [serial, shown] : screenState().windows) {
        WindowPtr w = shown->window();
        if (!w || !IsLiveWindow(w) || !shown->isVisible())
            continue;
        Rect c = contentBounds(w);
        if (PtInRect(global, &c))
            return shown->content()->mapToGlobal(QPoint(global.h - c.left, global.v - c.top));
    }
    return QPoint(global.h, global.v);
}

long hostPopUpMenuSelect(MenuHandle menu, SInt16 top, SInt16 left, SInt16 popUpItem)
{
    return showMenu(menu, screenPoint(Point{top, left}), popUpItem);
}

// Rebuilds a window's bar when the Menu Manager's titles changed; a title clicked is a press in
// the classic menu bar, which the program answers by enabling its menus and calling MenuSelect.
void followMenuBar(ClassicWindow* shown)
{
    QMenuBar* bar = shown->bar();
    if (!bar)
        return;
    std::vector<MenuHandle> menus = MenuBarMenus();
    std::string signature;
    for (MenuHandle m : menus)
        signature += std::to_string((**m).menuID) + ":" + titleText(m).toStdString() + (IsMenuItemEnabled(m, 0) ? "+" : "-") + "|";
    if (signature == shown->barSignature())
        return;
    shown->setBarSignature(signature);
    bar->clear();
    int index = 0;
    for (MenuHandle m : menus) {
        QAction* action = bar->addAction(titleText(m));
        action->setEnabled(IsMenuItemEnabled(m, 0));
        MenuID id = (**m).menuID;
        QObject::connect(action, &QAction::triggered, bar, [shown, id, index] {
            ScreenState& s = screenState();
            s.lastBarClicked = shown;
            s.lastBarAction = index;
            Rect title = MenuTitleRect(id);
            if (title.right <= title.left)
                return;
            if (shown->window() && IsLiveWindow(shown->window()) && FrontWindow() != shown->window())
                SelectWindow(shown->window());
            noteModifiers(QApplication::keyboardModifiers(), false);
            trace("menu title " + std::to_string(id) + " clicked");
            postAt(mouseDown, centre(title));
        });
        ++index;
    }
}

ClassicWindow* windowFor(WindowPtr window)
{
    ScreenState& s = screenState();
    UInt32 serial = GetWindowEventMessage(window);
    auto it = s.windows.find(serial);
    if (it != s.windows.end())
        return it->second;
    if (!s.app)
        return nullptr;
    auto* shown = new ClassicWindow(window, carriesMenuBar(window));
    s.windows[serial] = shown;
    Str255 title;
    GetWTitle(window, title);
    trace("window \"" + utf8Of(title) + "\" made");
    return shown;
}

void scheduleScreenshot();

// Brings the widgets in step with the window manager's list (see the file's head).
void reconcile()
{
    ScreenState& s = screenState();
    if (!s.app || s.reconciling)
        return;
    s.reconciling = true;
    // The beeps the program made since it last looked: each sounds and is one line of the trace.
    for (const int made = BeepCount(); s.beepsSounded < made; ++s.beepsSounded) {
        QApplication::beep();
        trace("beep");
    }
    // Gone windows first, so that a serial never meets a stale widget.
    for (auto it = s.windows.begin(); it != s.windows.end();) {
        WindowPtr w = it->second->window();
        if (!IsLiveWindow(w) || GetWindowEventMessage(w) != it->first) {
            if (s.lastBarClicked == it->second)
                s.lastBarClicked = nullptr;
            it->second->hide();
            it->second->deleteLater();
            it = s.windows.erase(it);
        } else {
            ++it;
        }
    }
    bool anyDocument = false;
    for (WindowPtr w = GetWindowList(); w; w = GetNextWindow(w)) {
        ClassicWindow* shown = windowFor(w);
        followMenuBar(shown);  // first: the bar's height is part of the window's size
        shown->follow();
        shown->followBoxes();
        shown->traceBar();
        anyDocument = anyDocument || (shown->bar() && shown->isVisible());
    }
    WindowPtr front = FrontWindow();
    // Told apart by serial number: a window made as another goes may take its address.
    const UInt32 frontSerial = front ? GetWindowEventMessage(front) : 0;
    if (front != s.lastFront || frontSerial != s.lastFrontSerial) {
        const bool backFromNotice = front && frontSerial == s.frontBeforeNotice;
        s.frontBeforeNotice = 0;
        s.lastFront = front;
        s.lastFrontSerial = frontSerial;
        if (front) {
            ClassicWindow* shown = windowFor(front);
            if (shown->isVisible()) {
                // Back from a wait notice while the person works in another program (RW
                // Zerodivovav's session, which the wait was often for), the window stays where the
                // window manager keeps it: raised, it came over the other program's window, and
                // the person's next click there landed in this one.
                const bool personElsewhere = backFromNotice && !QApplication::activeWindow();
                if (!personElsewhere)
                    shown->raise();
                trace("front \"" + shown->windowTitle().toStdString() + "\"" + (personElsewhere ? " behind another program" : ""));
                if (shown->isActiveWindow()) {
                    // The window manager gave it the activation while a wait notice stood in
                    // front, which kept the keys for itself (see eventFilter): with the notice
                    // gone the activation is this window's, and no new one will come to say so.
                    trace("active \"" + shown->windowTitle().toStdString() + "\"");
                    s.postedSinceIdle = true;
                } else if (!WindowLeavesKeysQueued(front) && !backFromNotice) {
                    shown->activateWindow();
                }
                shown->content()->setFocus();
            }
        }
    }
    // With no document window the bar stays reachable in a window of its own.
    if (!MenuBarMenus().empty()) {
        if (!s.menuOnly) {
            s.menuOnly = new ClassicWindow(nullptr, true);
            s.menuOnly->setWindowTitle(QStringLiteral("Readweaver"));
        }
        followMenuBar(s.menuOnly);
        s.menuOnly->fitBarOnly(360);
        s.menuOnly->traceBar();
        if (anyDocument == s.menuOnly->isVisible()) {
            if (anyDocument) {
                s.menuOnly->hide();
            } else {
                s.menuOnly->show();
                trace("menu bar window shown");
            }
        }
    }
    if (!s.screenshotPath.empty() && !s.screenshotScheduled && (anyDocument || (s.menuOnly && s.menuOnly->isVisible())))
        scheduleScreenshot();
    s.reconciling = false;
}

// What the window manager did to the frames while the window system's events were handled.
void followFrameSizes()
{
    for (auto& [serial, shown] : screenState().windows)
        shown->followFrameSize();
}

void hostPump()
{
    ++screenState().pumps;
    reconcile();
    if (WaitingForNextEvent() && !Button())
        askPendingHelpTag();
    screenState().app->processEvents(QEventLoop::AllEvents);
    followFrameSizes();
}

// A release over a window that a modal window holds reaches no widget: Qt keeps every mouse
// event from such a window, though it counts the button as up. A press whose handler brought up
// an alert before its release came then stayed down to the program, and the click it began,
// taken up again once the alert was answered, followed the pointer as a drag that never ended.
void releaseButtonHeldUnderAModalWindow()
{
    if (Button() && QGuiApplication::modalWindow()
        && !(QGuiApplication::mouseButtons() & (Qt::LeftButton | Qt::RightButton)))
        SetMouseButtonDown(false);
}

void hostWait(UInt32 ticks)
{
    ++screenState().waits;
    reconcile();
    // For the process tests: the program sleeps, so it has handled every click and key that came
    // before (its handlers run before it asks for the next event). Said from the loop below, once
    // Qt has painted what the program drew (its queued paints run before a timer).
    if (screenState().postedSinceIdle) {
        screenState().postedSinceIdle = false;
        if (screenState().trace)
            QTimer::singleShot(0, screenState().app, [] { trace("idle after input"); });
    }
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(int(std::min<UInt32>(ticks, 600u * 60u) * 1000 / 60));
    // Sleeps in the window system's loop until something arrives (input, a wake from another
    // thread, the deadline); whatever arrived has been handled when it returns.
    if (WaitingForNextEvent() && !Button())
        askPendingHelpTag();
    screenState().app->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    followFrameSizes();
    releaseButtonHeldUnderAModalWindow();
}

void hostWake()
{
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(screenState().app ? screenState().app->thread() : nullptr))
        dispatcher->wakeUp();
}


// The windows the program closed (an alert just answered) unmapped, and what they covered drawn
// again, before the program goes on: input stays in the window system's queue for the next pump.
void hostUncover()
{
    reconcile();
    screenState().app->processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The windows the program has just shown (a notice that asks the person to wait) mapped and drawn
// on the screen before the program goes on: the work that follows may keep it from asking for
// events for many seconds (the wait for RW Zerodivovav to take a connection), and until then the
// window system would show nothing of them. Input stays in the window system's queue. A window
// the window manager has not mapped within two seconds is left to the next wait for events.
void hostPresent()
{
    ScreenState& s = screenState();
    const UInt32 before = s.lastFrontSerial;
    const UInt32 beforeTheNotices = before != 0 && before == s.presentedFront ? s.frontBeforeNotice : before;
    s.presenting = true;
    reconcile();
    s.presenting = false;
    if (s.lastFrontSerial != before) {
        s.frontBeforeNotice = beforeTheNotices;
        s.presentedFront = s.lastFrontSerial;
    }
    if (s.mode != ScreenMode::OnScreen) {
        s.app->processEvents(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    const auto unexposed = [&s] {
        for (auto& [serial, shown] : s.windows)
            if (shown->isVisible() && (!shown->windowHandle() || !shown->windowHandle()->isExposed()))
                return true;
        return false;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    s.app->processEvents(QEventLoop::ExcludeUserInputEvents);
    while (unexposed() && std::chrono::steady_clock::now() < deadline) {
        QThread::msleep(5);
        s.app->processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    for (auto& [serial, shown] : s.windows)
        if (shown->isVisible())
            shown->content()->repaint();
    // Sends the pictures to the window system now.
    s.app->processEvents(QEventLoop::ExcludeUserInputEvents);
    // For the process tests: the window in front (the notice) is on the screen now.
    if (WindowPtr front = FrontWindow()) {
        ClassicWindow* shown = windowFor(front);
        if (shown->isVisible() && shown->windowHandle() && shown->windowHandle()->isExposed())
            trace("presented \"" + shown->windowTitle().toStdString() + "\"");
    }
}

const EventHost kEventHost{hostPump, hostWait, hostWake, hostUncover, hostPresent};
const MenuHost kMenuHost{hostMenuSelect, hostPopUpMenuSelect};

// Whether a shown window still waits for the program to draw it (an update event not yet taken).
bool updatesPending()
{
    for (auto& [serial, shown] : screenState().windows) {
        WindowPtr w = shown->window();
        if (w && IsLiveWindow(w) && IsWindowVisible(w) && shown->isVisible() && !EmptyRgn(w->updateRgn))
            return true;
    }
    return false;
}

// Takes a picture once the program has drawn what it shows: a shot taken the moment a window
// appears would show it blank. After `triesLeft` looks 20 ms apart it is taken as it is.
void writeScreenshotWhenDrawn(const std::string& path, int triesLeft)
{
    ScreenState& s = screenState();
    if (triesLeft > 0 && updatesPending()) {
        QTimer::singleShot(20, s.app, [path, triesLeft] { writeScreenshotWhenDrawn(path, triesLeft - 1); });
        return;
    }
    bool written = WriteScreenshot(path);
    std::fprintf(stderr, "Readweaver: %s %s\n", written ? "screenshot written to" : "could not write the screenshot", path.c_str());
}

void scheduleScreenshot()
{
    ScreenState& s = screenState();
    s.screenshotScheduled = true;
    QTimer::singleShot(1000, s.app, [] { writeScreenshotWhenDrawn(screenState().screenshotPath, 100); });
}


bool displaySocketMissing(const char* display)
{
    // ":N" or ":N.S" is the local socket /tmp/.X11-unix/XN; other forms are left to Qt.
    if (!display || display[0] != ':')
        return false;
    std::string number(display + 1);
    number = number.substr(0, number.find('.'));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        return false;
    struct stat info {};
    return ::stat(("/tmp/.X11-unix/X" + number).c_str(), &info) != 0;
}

}  // namespace ScreenDetail

using namespace ScreenDetail;

ScreenMode ChooseScreenMode(std::string* why)
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && std::string(platform) == "offscreen")
        return ScreenMode::Unseen;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    bool haveDisplay = (display && *display && !displaySocketMissing(display)) || (wayland && *wayland);
    if (!haveDisplay) {
        if (why)
            *why = display && *display ? std::string("cannot reach the display ") + display + "; set QT_QPA_PLATFORM=offscreen to run unseen"
                                       : "no display (DISPLAY is not set); set QT_QPA_PLATFORM=offscreen to run unseen";
        return ScreenMode::NoDisplay;
    }
    return ScreenMode::OnScreen;
}

ScreenMode StartScreen(int& argc, char** argv, std::string* why)
{
    ScreenState& s = screenState();
    if (s.app)
        return s.mode;
    ScreenMode mode = ChooseScreenMode(why);
    if (mode == ScreenMode::NoDisplay)
        return mode;
    if (QCoreApplication::instance()) {
        if (why)
            *why = "the window system was brought up before the screen";
        return ScreenMode::NoDisplay;
    }
    s.trace = std::getenv("RW_SCREEN_TRACE") != nullptr;
    if (s.trace)
        Platform::SetScreenTraceWriter(&ScreenDetail::trace);
    if (const char* shot = std::getenv("RW_SCREENSHOT"); shot && *shot)
        s.screenshotPath = shot;
    // Every window is drawn through QPainter onto an image, so OpenGL is never used; probing for
    // it loads the system's GL driver, which costs start-up time and, once the driver is unloaded
    // at exit, leaves an allocation LeakSanitizer reports against an unknown module.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    s.app = new QApplication(argc, argv);
    s.beepsSounded = BeepCount();
    s.ownsApp = true;
    s.mode = mode;
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setDoubleClickInterval(QApplication::doubleClickInterval());
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        QRect g = primary->geometry();
        SetScreenBounds(Rect{SInt16(g.top()), SInt16(g.left()), SInt16(g.bottom() + 1), SInt16(g.right() + 1)});
    }
    UseRealFontMetrics(true);
    SetScreenCanvas(&windowCanvas());
    SetEventHost(&kEventHost);
    SetMenuHost(&kMenuHost);
    SetHostAnswerer(hostAnswer);
    SetInteractive(mode == ScreenMode::OnScreen);
    if (mode == ScreenMode::OnScreen) {
        SetScrapChangedHook(publishScrapText);
        QObject::connect(QApplication::clipboard(), &QClipboard::dataChanged, [] { takeSystemClipboard(); });
        takeSystemClipboard();
    }
    if (!s.screenshotPath.empty())
        installScreenshotSignal();
    trace(mode == ScreenMode::OnScreen ? "started on screen" : "started unseen");
    return mode;
}

void StopScreen()
{
    ScreenState& s = screenState();
    if (!s.app)
        return;
    trace("stopped after " + std::to_string(s.waits) + " waits and " + std::to_string(s.pumps) + " looks");
    removeScreenshotSignal();
    removeEndSignals();
    screenState().endHandler = nullptr;
    SetScrapChangedHook(nullptr);
    SetEventHost(nullptr);
    SetMenuHost(nullptr);
    SetHostAnswerer(nullptr);
    SetScreenCanvas(nullptr);
    SetInteractive(false);
    for (auto& [serial, shown] : s.windows)
        delete shown;
    s.windows.clear();
    delete s.menuOnly;
    s.menuOnly = nullptr;
    s.lastBarClicked = nullptr;
    s.lastFront = nullptr;
    s.lastFrontSerial = 0;
    s.frontBeforeNotice = 0;
    s.presentedFront = 0;
    // Widgets of windows disposed of since the last look are deleted before the application.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (s.ownsApp) {
        if (s.mode == ScreenMode::Unseen) {
            // Qt's offscreen platform leaves some of its objects behind when the application
            // object goes; the process is ending, so it is kept (and stays reachable) instead.
            s.retiredApp = s.app;
        } else {
            delete s.app;
        }
    }
    s.app = nullptr;
}

bool ScreenStarted() { return screenState().app != nullptr; }

void SetFileDropHandler(FileDropHandler handler) { screenState().dropHandler = handler; }
void SetDragTrackingHandler(DragTrackingHandler handler) { screenState().dragTracker = handler; }

void SetEndRequestHandler(EndRequestHandler handler)
{
    screenState().endHandler = handler;
    if (handler)
        installEndSignals();
    else
        removeEndSignals();
}

namespace {

// A picture is written as a PNG packed at zlib's fastest level: the process tests ask for pictures
// all along their roads, and Qt's default level took about two and a half times the processor for
// a file a fifth smaller. The pixels are the same at any level. Qt's PNG writer takes the level
// from the quality, 85 being level 1 (its compression setting counts from 0 to 100, where 1 is no
// packing at all: files of megabytes).
bool writeScreenshotPicture(const QImage& picture, const std::string& path)
{
    QImageWriter writer(QString::fromStdString(path), "PNG");
    writer.setQuality(85);
    return writer.write(picture);
}

}  // namespace

bool WriteScreenshot(const std::string& path)
{
    ScreenState& s = screenState();
    if (!s.app)
        return false;
    s.app->processEvents(QEventLoop::AllEvents);
    if (s.mode == ScreenMode::OnScreen) {
        if (QScreen* primary = QGuiApplication::primaryScreen()) {
            // The part of the screen the program's windows cover (with their frames), so that a
            // picture shows them at full size; the whole screen when none is shown.
            QRect covered;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && top->isWindow())
                    covered = covered.united(top->frameGeometry());
            covered = covered.adjusted(-8, -8, 8, 8).intersected(primary->geometry());
            QPixmap shot = covered.isEmpty() ? primary->grabWindow(0)
                                             : primary->grabWindow(0, covered.x(), covered.y(), covered.width(), covered.height());
            if (!shot.isNull())
                return writeScreenshotPicture(shot.toImage(), path);
        }
    }
    // Unseen: the visible windows side by side, each as it would look.
    std::vector<QPixmap> shots;
    for (auto& [serial, shown] : s.windows)
        if (shown->isVisible())
            shots.push_back(shown->grab());
    if (s.menuOnly && s.menuOnly->isVisible())
        shots.push_back(s.menuOnly->grab());
    if (shots.empty())
        return false;
    int width = 0, height = 0;
    for (const QPixmap& p : shots) {
        width += p.width() + 8;
        height = std::max(height, p.height());
    }
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(QColor(0x80, 0x80, 0x80));
    QPainter painter(&sheet);
    int x = 0;
    for (const QPixmap& p : shots) {
        painter.drawPixmap(x, 0, p);
        x += p.width() + 8;
    }
    painter.end();
    return writeScreenshotPicture(sheet, path);
}

}  // namespace Platform

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig keeps caches for the life of the process that LeakSanitizer reports once Qt has
// looked up a font; they are the library's, not ours. Only programs link this level.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libdbus-1\n";
}
#endif
