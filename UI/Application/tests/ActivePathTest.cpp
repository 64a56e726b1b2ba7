/*
 * Checks which items are told when the active path changes, in what order, and how windows and
 * tool windows take part. Recording wraps the real classes and writes "+name" or "-name" into one
 * shared list, which the tests empty with take() between steps. The fixture's tree is root, then
 * P, with W and C below P and E below C. The last two tests cover the reference that builds a tool
 * window on demand and drops it when the window closes.
 */
#include "UI/Application/ActivePath.h"

#include "UI/Application/PathSettings.h"
#include "UI/Application/RwQActions.h"
#include "UI_Common/tests/QtTestEnvironment.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenuBar>

#include <boost/make_shared.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Shared by all recording items, so the order across different items is kept; SetUp empties it for
// each test.
std::vector<std::string> calls;

// Puts the recording on top of any path class; the arguments after the name go to that class's
// constructor.
template <class Base>
class Recording : public Base {
public:
    template <class... Arguments>
    explicit Recording(std::string name, Arguments&&... arguments)
        : Base(std::forward<Arguments>(arguments)...)
        , name(std::move(name))
    {
    }
    void activated() override { calls.push_back("+" + name); }
    void deactivated() override
    {
        // Logged before the throw, so a refused notification still shows in the list.
        calls.push_back("-" + name);
        if (throwOnDeactivate)
            throw std::runtime_error("refused");
    }
    std::string name;
    bool throwOnDeactivate = false;
};

using Item = Recording<ActivePathItem>;
using Root = Recording<ActivePathRoot>;

class ActivePathTest : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    // Hands over the calls so far and leaves the list empty, so each check sees only its own step.
    std::vector<std::string> take()
    {
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }
    // Parents are declared before their children: each child is given its parent's address, and
    // members are destroyed in reverse order.
    Root root {"root"};
    Item project {"P", &root};
    Item window {"W", &project};
    Item contig {"C", &project};
    Item editor {"E", &contig};
};

using Calls = std::vector<std::string>;

TEST_F(ActivePathTest, SwitchesTellLeaversThenJoinersNearestTheRootFirst)
{
    window.activate();
    EXPECT_EQ(take(), (Calls {"+root", "+P", "+W"})) << "the first activation includes the root";
    window.activate();
    EXPECT_EQ(take(), Calls {}) << "the item already in front";
    editor.activate();
    // root and P lie on both paths, so they hear nothing; only W leaves, and C and E join.
    EXPECT_EQ(take(), (Calls {"-W", "+C", "+E"}));
    EXPECT_EQ(root.activePath(), (ActivePathItem::Path {&root, &project, &contig, &editor}));
    project.activate();
    EXPECT_EQ(take(), (Calls {"-C", "-E"}));
    root.activate();
    EXPECT_EQ(take(), (Calls {"-P"}));
    EXPECT_EQ(root.activePath(), (ActivePathItem::Path {&root}));
}

// Deactivating an item takes everything below it off the path too, while its parent stays active.
TEST_F(ActivePathTest, DeactivateCutsBelowAndIncludingTheItem)
{
    editor.activate();
    take();
    window.deactivate();
    EXPECT_EQ(take(), Calls {}) << "not on the path";
    contig.deactivate();
    EXPECT_EQ(take(), (Calls {"-C", "-E"}));
    EXPECT_EQ(root.activePath(), (ActivePathItem::Path {&root, &project}));
}

TEST_F(ActivePathTest, AThrowingNotificationLeavesThePathAsItWas)
{
    window.activate();
    take();
    window.throwOnDeactivate = true;
    // W refuses, so the path must still end in W, not in E.
    EXPECT_THROW(editor.activate(), std::runtime_error);
    EXPECT_EQ(root.activePath(), (ActivePathItem::Path {&root, &project, &window}));
}

TEST_F(ActivePathTest, AnItemWithoutAParentIsReported)
{
    Item orphan {"O"};
    EXPECT_THROW(orphan.activate(), std::runtime_error);
    EXPECT_THROW(orphan.deactivate(), std::runtime_error);
    EXPECT_THROW(root.reportNoParent(), std::runtime_error);
    EXPECT_EQ(take(), Calls {});
}

// The window system's activation event must have the same effect as calling activate().
TEST_F(ActivePathTest, WindowActivationEventJoinsThePath)
{
    Recording<MainWindow> frame("M", &project);
    QEvent activation(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&frame, &activation);
    EXPECT_EQ(take(), (Calls {"+root", "+P", "+M"}));
    QEvent deactivation(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(&frame, &deactivation);
    EXPECT_EQ(take(), Calls {}) << "losing activation changes nothing";
    // Minimized first, so that activate() has something to restore.
    frame.showMinimized();
    frame.activate();
    EXPECT_FALSE(frame.isMinimized()) << "restored before it is raised";
    root.activate();
}

TEST_F(ActivePathTest, DocumentWindowsShowTheirOwnMenuBar)
{
    RwQActions actions;
    PathSettings paths;
    DataWindow window(actions, paths, &project);
    ASSERT_NE(window.menuBar(), nullptr);
    EXPECT_EQ(window.menuBar()->objectName(), "MainMenuBar");
    EXPECT_EQ(window.menuBar()->actions().size(), 9);
}

// A watcher that lets the reference go when its window closes, as the clusters do.
class Watcher : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close && reference)
            closed += reference->noteClosed(watched);
        // Returning false lets the close event go on to the window.
        return false;
    }
    AuxiliaryWindowRef* reference = nullptr;
    int closed = 0;
};

TEST_F(ActivePathTest, ToolWindowIsBuiltOnceAndAfreshAfterItCloses)
{
    int built = 0;
    Watcher watcher;
    AuxiliaryWindowRef reference(
        [&]() -> boost::shared_ptr<AuxiliaryWindow> {
            ++built;
            return boost::make_shared<Recording<AuxiliaryWindow>>("T", &root);
        },
        &watcher);
    // Set afterwards because each object needs the other: the reference takes the watcher in its
    // constructor.
    watcher.reference = &reference;
    reference.show();
    reference.show();
    EXPECT_EQ(built, 1);
    ASSERT_NE(reference.window(), nullptr);
    EXPECT_TRUE(reference.window()->isVisible());
    EXPECT_FALSE(reference.noteClosed(&watcher)) << "another object";

    // The close reaches the watcher, whose noteClosed call empties the reference, so the next
    // show() builds a second window.
    reference.window()->close();
    EXPECT_EQ(watcher.closed, 1);
    EXPECT_EQ(reference.window(), nullptr);
    reference.show();
    EXPECT_EQ(built, 2);
    reference.reset();
    // Runs what is still queued while root and the watcher exist.
    QCoreApplication::processEvents();
}

TEST_F(ActivePathTest, FailingFactoryLeavesTheReferenceEmpty)
{
    AuxiliaryWindowRef empty(AuxiliaryWindowRef::Factory(), nullptr);
    // An empty boost::function throws when it is called.
    EXPECT_THROW(empty.show(), boost::bad_function_call);
    AuxiliaryWindowRef failing([]() -> boost::shared_ptr<AuxiliaryWindow> { throw std::runtime_error("no window"); },
                               nullptr);
    EXPECT_THROW(failing.show(), std::runtime_error);
    EXPECT_EQ(failing.window(), nullptr);
}

} // namespace
