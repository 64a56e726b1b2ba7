// A trace printed where nothing can be written, as a person does it: File > Print Experimental
// Data... in the trace window of a real ABI trace, the print dialog's output file typed over with
// another place, Return. What the program then says is read from the alert it shows; afterwards
// the same window prints to the file offered, so the failed job left nothing stuck. The project
// window, which prints through the framework's printer, is taken the same way.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <sstream>

namespace {

using namespace ReadweaverProcessTesting;

RW_WITH_WINDOW_MANAGER();

// Where the person points the job, what the print dialog asks about that place with the key that
// answers it, and the alert the program shows afterwards (empty: none, the dialog stays for
// another try and is cancelled).
struct PrintFailure {
    const char* name;
    const char* place;
    const char* question;
    const char* answer;
    const char* alert;
};
void PrintTo(const PrintFailure& c, std::ostream* out) { *out << c.place; }

// The full device opens as a file does and takes no byte, as a disk that fills while the pages are
// written; the dialog itself refuses a folder that is not there.
const PrintFailure kPrintFailures[] = {
    {"Full", "/dev/full", "/dev/full already exists. Do you want to overwrite it?", "alt+y", "Printing Error!  Error = -34"},
    {"NoFolder", "/no-such-folder/trace.pdf", "File /no-such-folder/trace.pdf is not writable. Please choose a different file name.", "Return",
     ""},
};

class PrintFailureRoad : public ReadweaverContigTraceRoad {
protected:
    // The print dialog, once it offers `offered`, pointed at `c.place` and its question about that
    // place answered.
    void printTo(const fs::path& offered, const PrintFailure& c)
    {
        ASSERT_TRUE(waitForText(log_, "print dialog open " + offered.string())) << readFile(log_);
        ASSERT_NO_FATAL_FAILURE(typeOutputFile(c.place));
        const auto active = [] { return firstWindowNumber(run({"/usr/bin/xdotool", "getactivewindow"})); };
        const std::string printDialog = active();
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForText(log_, std::string("print dialog asks \"") + c.question + "\"")) << readFile(log_);
        // The answer once the X server has given the question the activation.
        std::string question;
        for (const auto deadline = std::chrono::steady_clock::now() + 10s;
             ((question = active()).empty() || question == printDialog) && std::chrono::steady_clock::now() < deadline;)
            std::this_thread::sleep_for(50ms);
        ASSERT_NE(question, printDialog) << "the question never took the activation\n" << readFile(log_);
        xdotool({"key", c.answer});

    }
    // The alert the program shows next, once it says `words` (its button's title first), kept as
    // the X server shows it and answered.
    void readAlert(const std::string& words, const std::string& picture)
    {
        ASSERT_TRUE(waitForText(log_, "alert says \"OK | " + words + "\"", 120s)) << readFile(log_);
        run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath(picture).string()});
        ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    }

    // The print dialog's output file typed over with `place`, as the field says it holds it.
    void typeOutputFile(const std::string& place)
    {
        const std::string at = "print dialog file field at ";
        ASSERT_TRUE(waitForText(log_, at)) << readFile(log_);
        const std::string log = readFile(log_);
        int x = 0, y = 0, width = 0, height = 0;
        std::istringstream(log.substr(log.rfind(at) + at.size())) >> x >> y >> width >> height;
        ASSERT_GT(width, 0) << log;
        xdotool({"windowactivate", "--sync", windowNamed("Print")});
        // Letters typed while the dialog still takes the focus on a loaded machine are lost: the
        // field is typed over again until it says it holds the place.
        const std::string holds = "print dialog file \"" + place + "\"";
        for (int attempt = 0; attempt < 3; ++attempt) {
            pointerTo(x + width / 2, y + height / 2);
            xdotool({"click", "1"});
            xdotool({"key", "ctrl+a"});
            xdotool({"type", "--delay", "20", place});
            if (waitForText(log_, holds, 3s))
                return;
        }
        FAIL() << "the output file's field does not hold " << place << "\n" << readFile(log_);
    }
};

class TracePrintFailure : public PrintFailureRoad, public ::testing::WithParamInterface<PrintFailure> {
protected:
    // The trace imported into a new project, its sequence window opened from the project window and
    // its trace window from the sequence window's Display menu, in front.
    void openTraceOf(const fs::path& trace, const std::string& shot)
    {
        ASSERT_NO_FATAL_FAILURE(launchForTools(shot));
        EXPECT_EQ(client({"open", trace.string()}), "");
        ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
        const std::string name = client({"get", "name", "fragment", "1"});
        ASSERT_FALSE(name.empty());
        xdotool({"windowactivate", "--sync", window_});
        clickFirstRow(log_, "Untitled Project", 2);
        ASSERT_TRUE(waitForText(log_, "shown \"" + name + "\"")) << readFile(log_);
        xdotool({"windowactivate", "--sync", windowNamed(name)});
        ASSERT_TRUE(chooseInWindow(name, "Display", "Up", 1, "Show Chromatogram")) << readFile(log_);
        title_ = "{Experimental Data} " + name;
        ASSERT_TRUE(waitForText(log_, "shown \"" + title_ + "\"")) << readFile(log_);
        const std::string traceWindow = windowBroughtForward(title_);
        ASSERT_FALSE(traceWindow.empty()) << readFile(log_);
        xdotool({"windowactivate", "--sync", traceWindow});
    }

    std::string title_;
};

TEST_P(TracePrintFailure, AlertsAndPrintsAgain)
{
    const PrintFailure& c = GetParam();
    const fs::path trace = realTrace("3100.ab1");
    if (trace.empty())
        GTEST_SKIP() << "Biopython's test traces are missing (python-biopython-doc)";
    ASSERT_NO_FATAL_FAILURE(openTraceOf(trace, std::string("print-fails-") + c.name));
    const fs::path documents = folder_ / "documents";
    const fs::path offered = documents / (title_ + ".pdf");
    const int alerts = occurrences(log_, "alert says");

    ASSERT_TRUE(chooseNamedInWindow(title_, "File", "Print Experimental Data\u2026")) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(printTo(offered, c));
    if (*c.alert) {
        ASSERT_TRUE(waitForText(log_, std::string("print dialog chose ") + c.place)) << readFile(log_);
        ASSERT_NO_FATAL_FAILURE(readAlert(c.alert, std::string("print-fails-") + c.name + "-alert"));
    } else {
        // Still the dialog: the person gives up on it.
        xdotool({"windowactivate", "--sync", windowNamed("Print")});
        xdotool({"key", "Escape"});
        ASSERT_TRUE(waitForText(log_, "print dialog cancelled")) << readFile(log_);
    }
    // Nothing was written: neither a file where the dialog offered one nor an alert that said so.
    EXPECT_FALSE(fs::exists(offered));
    EXPECT_EQ(occurrences(log_, "alert says"), alerts + (*c.alert ? 1 : 0)) << readFile(log_);

    // The window prints again, to the file offered, as if nothing had happened.
    xdotool({"windowactivate", "--sync", windowNamed(title_)});
    ASSERT_TRUE(chooseNamedInWindow(title_, "File", "Print Experimental Data\u2026")) << readFile(log_);
    EXPECT_FALSE(answerPrintDialog(offered).empty()) << readFile(log_);
    EXPECT_EQ(occurrences(log_, "alert says"), alerts + (*c.alert ? 1 : 0)) << readFile(log_);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

INSTANTIATE_TEST_SUITE_P(At, TracePrintFailure, ::testing::ValuesIn(kPrintFailures),
                         [](const ::testing::TestParamInfo<PrintFailure>& info) { return std::string(info.param.name); });

// The other windows print through the framework's printer, which tells of the same full disk in
// its error alert: the project window's File > Print (Ctrl+P) to the full device.
TEST_F(PrintFailureRoad, TheProjectWindowTellsOfAFullDisk)
{
    ASSERT_NO_FATAL_FAILURE(launchForTools("print-fails-project"));
    const fs::path offered = folder_ / "documents" / "Untitled Project.pdf";
    xdotool({"windowactivate", "--sync", window_});
    xdotool({"key", "--clearmodifiers", "ctrl+p"});
    ASSERT_NO_FATAL_FAILURE(printTo(offered, kPrintFailures[0]));
    ASSERT_NO_FATAL_FAILURE(readAlert("The disk is full. Make room on it and try again. (-34)", "print-fails-project-alert"));
    EXPECT_FALSE(fs::exists(offered));
    xdotool({"windowactivate", "--sync", window_});
    xdotool({"key", "--clearmodifiers", "ctrl+p"});
    EXPECT_FALSE(answerPrintDialog(offered).empty()) << readFile(log_);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
