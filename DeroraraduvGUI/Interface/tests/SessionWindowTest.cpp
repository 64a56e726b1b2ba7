// The session window, the grid views and the proxy settings and dialog, in an offscreen application.
#include "WidgetTestEnvironment.h"

#include "../../ResultViews/tests/ScreenInput.h"

#include "../../Sessions/tests/TemporaryFolder.h"
#include "DeroraraduvGUI/Interface/DeroraraduvWindow.h"
#include "DeroraraduvGUI/Interface/NetworkProxy.h"
#include "DeroraraduvGUI/Interface/SessionViews.h"
#include "DeroraraduvGUI/ResultViews/BlastResultView.h"
#include "DeroraraduvGUI/Searches/ChannelCollection.h"
#include "DeroraraduvGUI/Sessions/NcbiServiceAddresses.h"
#include "DeroraraduvGUI/Sessions/ServiceParameters.h"

#include <QEventLoop>
#include <QFile>
#include <QHeaderView>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A click on the grid's cell, as a person picks a cell to see its result.
testing::AssertionResult clickSessionCell(QTableView* grid, int row, int column)
{
    // visualRect gives viewport coordinates, so the viewport is clicked. Columns are counted as in
    // the model, where channel 0 is column 2.
    return ScreenInput::click(grid->viewport(), grid->visualRect(grid->model()->index(row, column)).center());
}

class SessionWindow : public ::testing::Test {
protected:
    // Settings outlast a single case, so each one starts by emptying them. An address left in
    // "ClientEmail" would change the e-mail line that the next window shows.
    void SetUp() override { QSettings().clear(); }
    // Returns the view inside its session window, which is the view's parent widget. The window
    // deletes itself when closed, so cases close the window and do not delete the view.
    SequenceDeroraraduvView* openView(int rows)
    {
        auto session = makeStoredSession(root.path(), "4444444444444444", "Caf\xc3\xa9 study", false, rows);
        auto* view = new SequenceDeroraraduvView(session, 56840);
        createSessionWindow(view);
        return view;
    }
    TemporaryFolder root;
};

TEST_F(SessionWindow, WindowGeometryTitleAndEmailLine)
{
    auto* view = openView(1);
    auto* window = qobject_cast<DeroraraduvWindow*>(view->parentWidget());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->sizeHint(), QSize(900, 700));
    EXPECT_EQ(window->minimumSize(), QSize(600, 400));
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Readweaver Zerodivovav Individual:  Caf\xc3\xa9 study"));
    EXPECT_EQ(window->emailLabel()->text(), "Search Email: NOT SET");
    // An empty value has to read the same as a missing one.
    QSettings().setValue("ClientEmail", "");
    EXPECT_EQ(DeroraraduvWindow::emailStatusText(), "Search Email: NOT SET");
    QSettings().setValue("ClientEmail", "a@b.org");
    EXPECT_EQ(DeroraraduvWindow::emailStatusText(), "Search Email: <font color='#912e8e'>a@b.org</font>");
    QSettings().setValue("ClientEmail", "<b>x</b>@b.org");
    // The label's text is rich text, so the address is escaped before it goes between the font
    // tags. Unescaped, the <b> in it would be taken as markup and vanish from the line.
    EXPECT_EQ(DeroraraduvWindow::emailStatusText(), "Search Email: <font color='#912e8e'>&lt;b&gt;x&lt;/b&gt;@b.org</font>");
    // The settings still hold the other address at this point, so the label must show the one
    // passed in.
    view->showSearchEmail("c@d.org");
    EXPECT_EQ(window->emailLabel()->text(), "Search Email: <font color='#912e8e'>c@d.org</font>");
    // The window deletes itself once closed; left undeleted, its result pane's web page outlived
    // the web engine's profile when the application ended after this case.
    QPointer<DeroraraduvWindow> closing(window);
    window->close();
    // The window is deleted from the event loop some time after close returns; the QPointer turns
    // null when that has happened.
    EXPECT_TRUE(ScreenInput::waitUntil([&] { return closing.isNull(); }));
}

// Uses a view on the stack without a session window, and follows its result pane through clicks,
// model signals and the loss of the current cell.
TEST_F(SessionWindow, ResultPaneFollowsTheCurrentCell)
{
    auto session = makeStoredSession(root.path(), "6565656565656565", "Results", false, 2);
    SequenceDeroraraduvView view(session, 56840);
    BlastResultView* pane = view.resultView();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->tabText(0), "Web View");
    view.resize(900, 600);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(ScreenInput::focus(&view));
    // Column 0 belongs to no channel, yet the pane takes over the data source of the clicked row.
    ASSERT_TRUE(clickSessionCell(view.grid(), 1, 0));
    EXPECT_EQ(pane->dataSource()->name(), "seq1");
    EXPECT_FALSE(pane->result()->hasPrimers());
    // Column 3 is channel 1, since the channels start at column 2.
    ASSERT_TRUE(clickSessionCell(view.grid(), 0, 3));
    EXPECT_EQ(pane->dataSource()->name(), "seq0");
    EXPECT_TRUE(pane->result()->hasPrimers()) << "column 3 is the default Primer-BLAST channel";
    EXPECT_EQ(pane->tabText(pane->count() - 1), "Primer Picker");
    // A state change announced for the current cell shows its result again; one for another cell does not.
    pane->clearResult();
    // The pane was emptied just before, so a name in it can only come from a refresh. Row 1 is not
    // the current row and must leave it empty.
    emit view.model()->dataChanged(view.model()->index(1, 3), view.model()->index(1, 3));
    EXPECT_EQ(pane->dataSource()->name(), "");
    emit view.model()->dataChanged(view.model()->index(0, 3), view.model()->index(0, 3));
    EXPECT_EQ(pane->dataSource()->name(), "seq0");
    // With no current cell the pane is empty.
    view.grid()->setCurrentIndex(QModelIndex());
    EXPECT_EQ(pane->dataSource()->name(), "");
}

TEST_F(SessionWindow, ViewPaintsItsFrameFiveInsideEveryEdge)
{
    auto session = makeStoredSession(root.path(), "5555555555555555", "Frame", false, 0);
    auto view = std::make_unique<SequenceDeroraraduvView>(session, 56840);
    view->resize(700, 500);
    // The view is not shown in this case, so its layout is applied by hand before anything is
    // drawn.
    view->layout()->activate();
    const int w = view->width(), h = view->height();
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::white);
    // Without the DrawChildren flag only the view's own painting reaches the image, so the grid
    // cannot cover the points examined below.
    view->render(&image, {}, {}, QWidget::DrawWindowBackground);
    // The pen is 5 wide around the rectangle from (5, 5) to (w - 6, h - 6); the grid sits inside it.
    const QColor frame(145, 46, 142);
    // The points lie in the middle of each edge, away from the corners. For a view of 700 by 500
    // the right edge is read at x = 694 and the lower one at y = 494. A pen 5 wide centred on x =
    // 5 covers 3 to 7, so column 0 keeps its background.
    EXPECT_EQ(QColor(image.pixel(5, h / 2)), frame);
    EXPECT_EQ(QColor(image.pixel(w - 6, h / 2)), frame);
    EXPECT_EQ(QColor(image.pixel(w / 2, h - 6)), frame);
    EXPECT_EQ(QColor(image.pixel(w / 2, 5)), frame);
    EXPECT_NE(QColor(image.pixel(0, h / 2)), frame) << "nothing outside the pen";
}

TEST_F(SessionWindow, CloseIsRefusedWhileAJobRunsUnlessTheUserAgrees)
{
    auto* view = openView(1);
    // A QPointer, as the second close deletes the window and the case has to see that without
    // touching a dead object.
    QPointer<QWidget> window = view->parentWidget();
    QSignalSpy closing(view, &DeroraraduvView::sessionClosing);
    auto& job = *view->session()->channels()->channel(0).jobAt(0);
    // The state is set directly, so the window sees a running job although no search was started.
    job.state = BasicDeroraraduvService::Sending;
    QString question;
    {
        // Set up before close, which does not return until the question is answered. The block
        // ends the script, so the second close has to get through without a question.
        ModalScript script;
        script.on<QMessageBox>([&](QMessageBox* box) {
            question = box->windowTitle();
            box->button(QMessageBox::No)->click();
        });
        EXPECT_FALSE(window->close());
    }
    EXPECT_EQ(question, "Cancel Running Jobs?");
    EXPECT_TRUE(window);
    EXPECT_EQ(closing.count(), 0);
    // A queued job does not count as running, so the window closes without asking.
    job.state = BasicDeroraraduvService::Queued;
    EXPECT_TRUE(window->close());
    // Still one signal in all: the refused close sent none.
    EXPECT_EQ(closing.count(), 1);
    // Deferred deletions are normally carried out by the event loop, which is not running here, so
    // they are asked for by their event type.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window) << "the window deletes itself when closed";
}

// The view's session window on the screen with the input focus.
testing::AssertionResult showSessionWindowOf(SequenceDeroraraduvView* view)
{
    QWidget* window = view->window();
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return testing::AssertionFailure() << "the session window is not shown";
    return ScreenInput::focus(view);
}

// A right-click on the channel column's header, as a person opens the column's menu; the steps
// choose the entry and answer what comes up.
testing::AssertionResult rightClickChannelHeader(SequenceDeroraraduvView* view, int channel, ScreenInput::ScreenSteps& steps)
{
    QHeaderView* header = view->grid()->horizontalHeader();
    // Two columns come before the channels, so channel 0 is column 2 and 25 channels make 27
    // columns.
    const int column = channel + 2;
    // Button 3 is the right one. The caller fills steps before calling, so that they are ready
    // when the menu opens.
    if (auto clicked = ScreenInput::click(header->viewport(),
            QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2), 3);
        !clicked)
        return clicked;
    return steps.finish();
}

// The column menu's insert and remove entries, chosen by keys as a person does: a session of 25
// channels takes a 26th from "Insert Local-BLAST Channel Before" and refuses a 27th from "Insert
// BLAST Channel Before" with its info; in a session of two, "Remove Channel" takes one away and
// refuses the last.
TEST_F(SessionWindow, ChannelsAreInsertedUpToTwentySixAndTheLastIsKept)
{
    auto full = makeStoredSession(root.path(), "4545454545454545", "Full", false, 2);
    const PrimerBlastServiceParameters primer = PrimerBlastServiceParameters::defaults();
    // Fills the session up to 25 by inserting at the front, one short of the limit of 26.
    while (full->channels()->channelCount() < 25)
        full->channels()->addChannel(0, 2, &primer);
    auto* view = new SequenceDeroraraduvView(full, 56840);
    createSessionWindow(view);
    auto* model = view->model();
    ASSERT_EQ(model->columnCount(), 27);
    ASSERT_TRUE(showSessionWindowOf(view));
    QStringList entries;
    {
        ScreenInput::ScreenSteps steps;
        // The first Down highlights the first entry, so six of them reach the sixth, which is
        // index 5 in entries.
        steps.menu({ "Down", "Down", "Down", "Down", "Down", "Down", "Return" }, &entries);
        ASSERT_TRUE(rightClickChannelHeader(view, 0, steps));
    }
    EXPECT_EQ(entries.value(5), "Insert Local-BLAST Channel Before");
    ASSERT_TRUE(ScreenInput::waitUntil([&] { return model->columnCount() == 28; }));
    // "Before" puts the new channel in the place of the clicked one, so it is now channel 0.
    EXPECT_NE(dynamic_cast<const LocalBlastServiceParameters*>(full->channels()->channel(0).parameters()), nullptr);
    EXPECT_EQ(model->index(1, 2).data().toString(), "Queued") << "the new channel has a job for every row";
    QString refusal;
    {
        ScreenInput::ScreenSteps steps;
        // Four Downs reach index 3, the web BLAST entry.
        steps.menu({ "Down", "Down", "Down", "Down", "Return" }, &entries);
        steps.modal<QMessageBox>([&](QMessageBox* box) {
            refusal = box->text();
            ScreenInput::xdotool({ "key", "Return" });
        });
        ASSERT_TRUE(rightClickChannelHeader(view, 0, steps));
    }
    ASSERT_TRUE(ScreenInput::waitUntil([] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(entries.value(3), "Insert BLAST Channel Before");
    EXPECT_EQ(refusal, "The Zerodivovav application already has the maximum number of Channels allowed.\nPlease remove one or more and try again.");
    EXPECT_EQ(model->columnCount(), 28) << "26 channels take no 27th";
    view->parentWidget()->close();

    auto* pair = openView(1);
    // Two default channels and the two leading columns.
    ASSERT_EQ(pair->model()->columnCount(), 4);
    ASSERT_TRUE(showSessionWindowOf(pair));
    const QStringList removeChannel = { "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Return" };
    {
        ScreenInput::ScreenSteps steps;
        steps.menu(removeChannel, &entries);
        // Channel 1 is the Primer-BLAST channel, shown in column 3.
        ASSERT_TRUE(rightClickChannelHeader(pair, 1, steps));
    }
    EXPECT_EQ(entries.value(6), "Remove Channel");
    ASSERT_TRUE(ScreenInput::waitUntil([&] { return pair->model()->columnCount() == 3; }));
    EXPECT_NE(dynamic_cast<const BlastServiceParameters*>(pair->session()->channels()->channel(0).parameters()), nullptr)
        << "the Primer-BLAST channel went, the web BLAST channel stays";
    // Emptied so that the text of the earlier refusal cannot stand in for one that did not come.
    refusal.clear();
    {
        ScreenInput::ScreenSteps steps;
        steps.menu(removeChannel);
        steps.modal<QMessageBox>([&](QMessageBox* box) {
            refusal = box->text();
            ScreenInput::xdotool({ "key", "Return" });
        });
        ASSERT_TRUE(rightClickChannelHeader(pair, 0, steps));
    }
    ASSERT_TRUE(ScreenInput::waitUntil([] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(refusal, "The last Zerodivovav Channel cannot be removed.");
    EXPECT_EQ(pair->model()->columnCount(), 3);
    pair->parentWidget()->close();
}

// Sets a proxy with a password, then looks at the raw settings file and at a second proxy object.
TEST(NetworkProxy, PasswordStaysOutOfTheSettingsFile)
{
    QSettings().clear();
    PrefsBasedProxy proxy;
    proxy.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "proxy.example", 3128, "ann", "s3cret-pass"));
    QSettings settings;
    // QSettings may hold changes back, so they are written out before the file is read.
    settings.sync();
    QFile file(settings.fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    // The host name has to be there, or the missing password would prove nothing about a file that
    // was still empty.
    EXPECT_TRUE(stored.contains("proxy.example"));
    EXPECT_FALSE(stored.contains("s3cret-pass"));
    // A new object to which nothing was set, so what it returns comes from the settings and from
    // what the process keeps.
    const PrefsBasedProxy reloaded;
    EXPECT_EQ(reloaded.proxy().hostName(), "proxy.example");
    EXPECT_EQ(reloaded.proxy().password(), "s3cret-pass") << "kept in memory for the run";
    EXPECT_EQ(QNetworkProxy::applicationProxy().port(), 3128);
    // The application's proxy outlasts this case, so it is switched off again for those that
    // follow.
    proxy.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
}

// Turns the probe's callback into a plain return value by running a local event loop until the
// answer comes. The locals captured by reference stay alive because exec returns only after quit.
// The callback has to come from within that loop, as a quit before exec has no effect.
bool probe()
{
    bool result = false;
    QEventLoop loop;
    probeServiceAddress(QNetworkProxy(QNetworkProxy::NoProxy), [&](bool reachable) {
        result = reachable;
        loop.quit();
    });
    loop.exec();
    return result;
}

TEST(NetworkProxy, ProbeAsksTheConfiguredServiceAddress)
{
    // A copy, as current() gives access to the shared addresses that are changed below and put
    // back at the end.
    const auto saved = NcbiServiceAddresses::current();
    // Listening and closing again yields a port number on which nothing answers, so the connection
    // is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 closedPort = closed.serverPort();
    closed.close();
    NcbiServiceAddresses::current().webRoot = "http://127.0.0.1:" + std::to_string(closedPort) + "/";
    EXPECT_FALSE(probe()) << "refused connection";

    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket* socket = server.nextPendingConnection();
        // Answers only once the request has arrived. The empty body and "Connection: close" make
        // the answer complete in itself.
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            socket->readAll();
            socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
        });
    });
    NcbiServiceAddresses::current().webRoot = "http://127.0.0.1:" + std::to_string(server.serverPort()) + "/";
    EXPECT_TRUE(probe()) << "any HTTP answer shows the service can be reached";
    // The addresses are shared by the whole process, and the local server is gone after this case.
    NcbiServiceAddresses::current() = saved;
}

} // namespace
