// The file button (where its chooser opens, what a choice or a cancel does), the input boxes'
// completeness, the function radio button and Maq's additional analysis box.
#include "Main/ToolFrontEnds/Services/NgsInputWidgets.h"

#include "Main/ToolFrontEnds/Services/tests/ToolDialogTestSupport.h"

namespace {

// The widgets need a window to be built in and a supervisor, and a plain OK dialog lends both.
// Each test keeps its widgets as locals, so they are gone before TearDown takes the dialog away.
class NgsInputWidgetsTest : public ToolDialogTest {
protected:
    void SetUp() override
    {
        ToolDialogTest::SetUp();
        // The dialog takes the application, so the base SetUp has to start it first.
        host = std::make_unique<SimpleOkDialog>(app, "Widgets", "", "OK");
    }
    void TearDown() override
    {
        // The dialog must go while the application still runs; the base TearDown stops it.
        host.reset();
        ToolDialogTest::TearDown();
    }
    // The window the widgets are built in.
    CView* Enclosure() { return host->dlg.GetContents(); }
    CBureaucrat* Supervisor() { return &host->dlg; }
    // The newest entry of the responder's log, or empty text when nothing has been asked, since
    // back() on an empty log is undefined.
    std::string LastQuestion() const { return Platform::ResponderLog().empty() ? "" : Platform::ResponderLog().back(); }

    std::unique_ptr<SimpleOkDialog> host;
};

TEST_F(NgsInputWidgetsTest, TheFileButtonOpensBesideAStartFileAndHandsTheChoiceOn)
{
    std::vector<std::string> chosen;
    SelectFileButton button(Enclosure(), Supervisor(), 150, 20, 10, 10, "Select File", {FileTypeFilter("All Documents", {"*"})},
                            Path(File("a.fq")), [&](const Path& path) { chosen.push_back(path.utf8()); });
    // The answer has to be in place before the click, because the chooser opens and is answered
    // within DoGoodClick.
    Platform::SetResponderScript("open dialog -> " + File("b.fq") + "\n");
    button.DoGoodClick(kControlButtonPart);
    EXPECT_EQ(chosen, (std::vector<std::string>{File("b.fq")}));
    // The log entry names the folder the chooser opened in: for the start file in/a.fq that is
    // home/in, not the file's own path.
    EXPECT_NE(LastQuestion().find("[in " + (home / "in").string() + "]"), std::string::npos) << LastQuestion();

    Platform::SetResponderScript("open dialog -> cancel\n");
    button.DoGoodClick(kControlButtonPart);
    EXPECT_EQ(chosen.size(), 1u) << "a cancelled chooser calls nothing";
}

TEST_F(NgsInputWidgetsTest, ADualBoxIsCompleteByItsSecondFileRule)
{
    const FileTypeFilterList filters = MakeReadsFileFilters();
    DualInputDataBox optional(Enclosure(), Supervisor(), 400, 75, 10, 10, filters, Path(), {}, {}, false);
    // The last argument alone sets the two boxes apart: true makes the second file required, which
    // shows in the selector's text and in IsComplete().
    DualInputDataBox required(Enclosure(), Supervisor(), 400, 75, 10, 100, filters, Path(), {}, {}, true);
    EXPECT_EQ(required.secondSelector.text.text, "Required");
    EXPECT_EQ(optional.secondSelector.text.text, "Optional");
    for (DualInputDataBox* box : {&optional, &required})
        EXPECT_FALSE(box->IsComplete());
    // Both boxes get the same first file, so the different answers below come from the second file
    // rule alone.
    optional.selector.SetPath(Path(File("a.fq")));
    required.selector.SetPath(Path(File("a.fq")));
    EXPECT_TRUE(optional.IsComplete()) << "the first file is enough when the second is optional";
    EXPECT_FALSE(required.IsComplete());
    required.secondSelector.SetPath(Path(File("b.fq")));
    EXPECT_TRUE(required.IsComplete());
    EXPECT_TRUE(required.HasPath());
}

TEST_F(NgsInputWidgetsTest, AFunctionRadioButtonStaysChosenAndCallsItsAction)
{
    int calls = 0;
    // Both buttons of the group count into the same variable, while "Idle" gets an empty function
    // and joins no group.
    FunctionRadioButton live(Enclosure(), Supervisor(), 80, 14, 10, 10, "Live", [&] { ++calls; });
    FunctionRadioButton other(Enclosure(), Supervisor(), 80, 14, 10, 50, "Other", [&] { ++calls; });
    FunctionRadioButton idle(Enclosure(), Supervisor(), 80, 14, 10, 30, "Idle", {});
    live.SetGroupNumber(7);
    other.SetGroupNumber(7);
    EXPECT_TRUE(Live(live));
    EXPECT_FALSE(Live(idle)) << "no action: dimmed";
    live.DoGoodClick(kControlButtonPart);
    EXPECT_EQ(live.GetValue(), 1);
    live.DoGoodClick(kControlButtonPart);
    EXPECT_EQ(live.GetValue(), 1) << "a second click must not leave the group without a choice";
    EXPECT_EQ(calls, 2) << "the action follows every click";
    other.DoGoodClick(kControlButtonPart);
    EXPECT_EQ(other.GetValue(), 1);
    EXPECT_EQ(live.GetValue(), 0) << "the group's other button gives way";
}

TEST_F(NgsInputWidgetsTest, TheSnpReportIsCheckedForAnalysisTypeOneOnly)
{
    for (std::int32_t type : {0, 1, 2}) {
        AdditionalAnalysisBox box(Enclosure(), Supervisor(), 400, 40, 10, 10, type);
        EXPECT_EQ(box.IsSnpReportChecked(), type == 1) << type;
        // 1 - type gives 1, 0 and -1 for the types 0, 1 and 2. The box thus goes from unchecked to
        // checked, from checked to unchecked, and stays unchecked for a value that is no analysis
        // type tested above.
        box.SetAnalysisType(1 - type);
        EXPECT_EQ(box.IsSnpReportChecked(), type == 0) << type;
    }
}

} // namespace
