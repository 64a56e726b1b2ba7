/*
 * Drives RwQAction and the signal and slot connection helpers with real Qt objects and checks what
 * they do when bound, triggered or misused. The included environment registers the one offscreen
 * application before any test runs. The main fixture swaps in a reporter that records a failed
 * assertion and returns, so the code under test carries on and a test can count reports() step by
 * step. The display text cases run on a separate parameterised fixture without that recorder.
 */
#include "UI_Common/RwQAction.h"

#include "UI_Common/QtConnector.h"
#include "UI_Common/tests/QtTestEnvironment.h"

#include <QAction>
#include <QSignalSpy>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <stdexcept>

namespace {

// The reporter is process-wide, so each test installs its own recorder and removes it afterwards;
// otherwise reports of one test would be counted in the next.
class RwQActionTest : public ::testing::Test {
protected:
    void SetUp() override { RecordingAssertReporter::install(); }
    // Null deletes the recorder and brings back the default report, which throws. The recorded
    // texts live in a static list and stay until the next install() clears them.
    void TearDown() override { HXUtilities::AssertFailureReporter::instance().setReporter(nullptr); }
    static const std::vector<std::string>& reports() { return RecordingAssertReporter::messages(); }
};

TEST_F(RwQActionTest, EnabledExactlyWhileBound)
{
    int calls = 0;
    RwQAction unbound("Print Preview", "Print Pre&view", nullptr, nullptr);
    EXPECT_FALSE(unbound.isEnabled());
    EXPECT_EQ(unbound.name(), "Print Preview");
    EXPECT_TRUE(unbound.description().isEmpty());
    EXPECT_TRUE(unbound.icon().isNull());

    unbound.setExecuteFunction([&] { ++calls; });
    EXPECT_TRUE(unbound.isEnabled());
    unbound.trigger();
    EXPECT_EQ(calls, 1);

    // Rebinding replaces the handler and emits no change of the enabled state.
    int otherCalls = 0;
    // Created after the first binding, so it counts only what the rebinding emits, and read before
    // trigger() runs.
    QSignalSpy changes(&unbound, SIGNAL(changed()));
    unbound.setExecuteFunction([&] { ++otherCalls; });
    EXPECT_EQ(changes.count(), 0);
    unbound.trigger();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(otherCalls, 1);

    // An empty function counts as no handler and disables the action just as
    // clearExecuteFunction() does.
    unbound.setExecuteFunction(boost::function<void()>());
    EXPECT_FALSE(unbound.isEnabled());
    // Bound again first, so that the disabled state checked next comes from clearExecuteFunction()
    // and not from the empty function above.
    unbound.setExecuteFunction([&] { ++calls; });
    unbound.clearExecuteFunction();
    EXPECT_FALSE(unbound.isEnabled());
    EXPECT_TRUE(reports().empty());
}

TEST_F(RwQActionTest, CancelledHandlerIsQuietAndStaysBound)
{
    int calls = 0;
    // Counts before it throws: reaching 2 after two triggers shows that the first cancellation
    // neither unbound nor disabled the action.
    RwQAction action("Save", "&Save", nullptr, "Saves the project.", [&] {
        ++calls;
        throw RwQAction::CanceledException();
    });
    EXPECT_EQ(action.description(), "Saves the project.");
    EXPECT_NO_THROW(action.trigger());
    EXPECT_NO_THROW(action.trigger());
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(action.isEnabled());
    EXPECT_TRUE(reports().empty());
}

TEST_F(RwQActionTest, OtherExceptionsLeaveExecute)
{
    RwQAction action("Fail", "Fail", nullptr, nullptr, [] { throw std::runtime_error("handler failed"); });
    // Calls execute() directly, so the exception reaches the test without crossing Qt's signal
    // delivery, which does not support exceptions leaving a slot.
    EXPECT_THROW(action.execute(), std::runtime_error);
}

TEST_F(RwQActionTest, InvariantAndPreconditionReports)
{
    RwQAction action("Exit", "E&xit", nullptr, nullptr);
    action.setText("Quit");
    action.setCheckable(true);
    action.setShortcut(QKeySequence("Ctrl+Q"));
    EXPECT_TRUE(reports().empty()) << "text, checkable and shortcut changes keep the invariant";

    // Enabling an action that has no handler breaks the rule that enabled means bound. The
    // recorder returns, so the test goes on with the action in that state.
    action.setEnabled(true);
    // ASSERT rather than EXPECT: it ends the test before an element that was never recorded is
    // read.
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0], "RwQAction::setFnc: invariant failed");

    action.execute();
    ASSERT_EQ(reports().size(), 2u);
    EXPECT_EQ(reports()[1], "RwQAction::execute: precondition failed");
}

TEST_F(RwQActionTest, CheckableHandlerSeesFlippedState)
{
    bool seen = false;
    RwQAction* pointer = nullptr;
    // Captures pointer by reference, so the handler reads the address assigned after construction;
    // it must be set before the first trigger.
    RwQAction action("Confidence Colors", "Confidence Colors", nullptr, nullptr, [&] { seen = pointer->isChecked(); });
    pointer = &action;
    action.setCheckable(true);
    // Qt flips a checkable action before it emits triggered, so the handler already sees true.
    action.trigger();
    EXPECT_TRUE(seen);
}

TEST_F(RwQActionTest, DestroyingReleasesWithoutCalling)
{
    auto held = boost::make_shared<int>(0);
    boost::weak_ptr<int> watch = held;
    {
        RwQAction action("Close", "&Close", nullptr, nullptr, [held] { ++*held; });
        // Drops the test's own reference. The copy inside the handler is then what keeps the
        // integer alive, so the watch expires only when the action lets go of its handler.
        held.reset();
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired());
}

// One row of the table below; name becomes the suffix of the test name, so it must be unique and
// made of letters, digits or underscores.
struct DisplayTextCase {
    const char* name;
    const char* menuText;
    const char* expected;
};

class RwQActionDisplayText : public ::testing::TestWithParam<DisplayTextCase> { };

TEST_P(RwQActionDisplayText, DropsMnemonics)
{
    RwQAction action("x", GetParam().menuText, nullptr, nullptr);
    EXPECT_EQ(action.displayText().toStdString(), GetParam().expected);
}

// A single ampersand disappears, a doubled one becomes one literal ampersand, and one at the very
// end, as in "Odd&", is dropped with nothing after it to mark.
INSTANTIATE_TEST_SUITE_P(Texts, RwQActionDisplayText,
                         ::testing::Values(DisplayTextCase {"plain", "Assembly Parameters...", "Assembly Parameters..."},
                                           DisplayTextCase {"mnemonic", "&Open Window", "Open Window"},
                                           DisplayTextCase {"literalAmpersand", "Cut && Paste", "Cut & Paste"},
                                           DisplayTextCase {"trailing", "Odd&", "Odd"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A null object throws std::domain_error and records nothing, while an unknown signature goes to
// the reporter, so that call returns here.
TEST_F(RwQActionTest, CheckedConnectRefusalsAndMissingObjects)
{
    RwQAction action("x", "x", nullptr, nullptr);
    EXPECT_THROW(checked_connect(nullptr, SIGNAL(changed()), &action, SLOT(execute())), std::domain_error);
    EXPECT_THROW(checked_connect(&action, SIGNAL(changed()), nullptr, SLOT(execute())), std::domain_error);
    EXPECT_TRUE(reports().empty());
    checked_connect(&action, SIGNAL(noSuchSignal()), &action, SLOT(execute()));
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0], "Failed checked_connect");

    EXPECT_TRUE(bool(checked_connect_bare(&action, "toggled(bool)", &action, "handleChange()")));
    EXPECT_EQ(reports().size(), 1u);
}

// The connector passes encoded texts through, encodes bare ones, and reports a null object before
// it tries anything (the sender first) and a refused signature once.
TEST_F(RwQActionTest, ConnectorConnectsItsPairBySignature)
{
    QAction sender(nullptr);
    QAction receiver(nullptr);
    receiver.setCheckable(true);

    // Gives the text of the refusal, or an empty string when nothing was thrown, so a missing
    // refusal shows up as a mismatch.
    const auto refusal = [](const QtConnector& connector) {
        try {
            connector.connectSignalToSlot("triggered()", "toggle()");
        } catch (const std::domain_error& error) {
            return std::string(error.what());
        }
        return std::string();
    };
    EXPECT_EQ(refusal(QtConnector(nullptr, nullptr)), "Signaler was not initialized");
    EXPECT_EQ(refusal(QtConnector(&sender, nullptr)), "Receiver was not initialized");
    EXPECT_TRUE(reports().empty());

    const QtConnector connector(&sender, &receiver);
    EXPECT_TRUE(bool(connector.connectSignalToSlot("triggered()", "toggle()")));
    QSignalSpy hovered(&receiver, SIGNAL(hovered()));
    EXPECT_TRUE(bool(connector.connectSignalToSignal("triggered(bool)", "hovered()")));
    EXPECT_TRUE(bool(connector.connect(SIGNAL(changed()), SLOT(hover()))));
    // One trigger takes two routes: triggered() toggles the receiver to checked, and
    // triggered(bool) is passed on as the first hovered().
    sender.trigger();
    EXPECT_TRUE(receiver.isChecked());
    EXPECT_EQ(hovered.count(), 1);
    sender.setText("changed");
    EXPECT_EQ(hovered.count(), 2) << "changed() reached the receiver's hover() slot";
    EXPECT_TRUE(reports().empty());

    // With a reporter that returns, a refused signature yields a connection that tests false, plus
    // one report.
    EXPECT_FALSE(bool(connector.connectSignalToSlot("triggered()", "noSuchSlot()")));
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0], "Failed checked_connect");
    // SIGNAL() and SLOT() put a code digit before the signature, giving "2clicked()" and
    // "1print()"; the encoders must produce the same bytes.
    EXPECT_EQ(QtConnector::asQtSignal("clicked()"), QByteArray(SIGNAL(clicked())));
    EXPECT_EQ(QtConnector::asQtSlot("print()"), QByteArray(SLOT(print())));
}

} // namespace
