// The pages shown for web results that NCBI no longer keeps: each address of the results loads from
// the program's resources with its pictures, and says what the user can still do.
#include "DeroraraduvGUI/ResultViews/ResultWebView.h"

#include <QEventLoop>
#include <QSignalSpy>
#include <QWebEnginePage>

#include <gtest/gtest.h>

namespace {

QVariant evaluate(QWebEnginePage* page, const QString& script)
{
    QVariant answer;
    QEventLoop loop;
    page->runJavaScript(script, [&](const QVariant& value) {
        answer = value;
        loop.quit();
    });
    loop.exec();
    return answer;
}

struct ExpiredPage {
    const char* name;
    const char* address;
    const char* insertEntry;
};

class ExpiredResultPages : public ::testing::TestWithParam<ExpiredPage> {};

TEST_P(ExpiredResultPages, LoadFromTheResourcesWithTheirPictures)
{
    ResultWebView view(true, nullptr);
    view.resize(800, 600);
    QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
    view.load(QUrl(GetParam().address));
    ASSERT_TRUE(loaded.wait(20000));
    ASSERT_TRUE(loaded.front().front().toBool()) << GetParam().address;
    EXPECT_EQ(view.title(), "Zerodivovav Expired Web Results");
    const QString text = evaluate(view.page(), "document.body.innerText").toString();
    EXPECT_TRUE(text.contains("You can see a copy of your results in text format in the Text and Schematic views.")) << text.toStdString();
    EXPECT_TRUE(text.contains(GetParam().insertEntry));
    EXPECT_TRUE(text.contains("Note that any new search will also expire"));
    // Both pictures come from beside the page and decode.
    EXPECT_EQ(evaluate(view.page(), "Array.from(document.images).filter(i => i.complete && i.naturalWidth > 0).length").toInt(), 2);
}

INSTANTIATE_TEST_SUITE_P(Results, ExpiredResultPages,
    ::testing::Values(ExpiredPage { "WebBlast", "qrc:///Resources/NCBI_BLAST_result_expired.html", "Insert BLAST Channel Before" },
        ExpiredPage { "PrimerBlast", "qrc:///Resources/NCBI_PrimerBLAST_result_expired.html", "Insert Primer-BLAST Channel Before" }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
