// The result pane of a grouped session: one MUSCLE job's HTML alignment page, the aligned sequences,
// the run log, the guide tree drawn as a phylogram and the group's input sequences. Only the tab the
// user selects is filled, when it is selected; a new result refills the tab now shown and empties the
// alignment, log and tree tabs.
#pragma once

#include "DeroraraduvGUI/ResultViews/ResultWebView.h"
#include "DeroraraduvGUI/ResultViews/StyledTabWidget.h"
#include "DeroraraduvGUI/Sessions/DataSource.h"
#include "DeroraraduvGUI/Sessions/ServiceResult.h"

#include <QPlainTextEdit>

// The guide tree of a result as a phylogram, drawn by the tree page's scripts, which the page finds
// under "qrc:/documents/" in the program's resources. Every new filling draws it rectangular; the
// context menu switches between the rectangular and the circular form.
class PhylogeneticTreeView : public QWebEngineView {
    Q_OBJECT
public:
    explicit PhylogeneticTreeView(QWidget* parent);
    ~PhylogeneticTreeView() override;

    void setView(const SharedServiceResult& result, const SharedDataSource& source);
    void render();
    void toggleTree();
    bool isCircular() const { return circular; }
    // The page last set, as given to the view.
    const QString& pageHtml() const { return html; }
    // The one-entry menu of the tree; the caller owns it.
    QMenu* makeContextMenu();

public slots:
    void showCustomContextMenu(const QPoint& position);

private:
    bool circular = false;
    SharedServiceResult result;
    SharedDataSource source;
    QString html;
};

class MuscleResultView : public StyledTabWidget {
    Q_OBJECT
public:
    class AlignmentView : public QPlainTextEdit {
    public:
        explicit AlignmentView(QWidget* parent) : QPlainTextEdit(parent) {}
        void setView(const SharedServiceResult& result);
    };
    class LogView : public QPlainTextEdit {
    public:
        explicit LogView(QWidget* parent) : QPlainTextEdit(parent) {}
        void setView(const SharedServiceResult& result);
    };
    class SequenceView : public QPlainTextEdit {
    public:
        explicit SequenceView(QWidget* parent) : QPlainTextEdit(parent) {}
        // The group's FASTA file as written for its searches; empty when there is none.
        void setView(const SharedDataSource& source);
    };

    explicit MuscleResultView(QWidget* parent = nullptr);
    ~MuscleResultView() override;

    void setResult(const SharedServiceResult& result, const SharedDataSource& source);
    void clearPages();

    // Both null where this process cannot make web views; their tabs then say why.
    ResultWebView* webView() const { return web; }
    AlignmentView* alignmentView() const { return alignment; }
    LogView* logView() const { return log; }
    PhylogeneticTreeView* treeView() const { return tree; }
    SequenceView* sequenceView() const { return sequence; }
    const SharedServiceResult& result() const { return shownResult; }
    const SharedDataSource& dataSource() const { return shownSource; }

public slots:
    void setView(int index);

private:
    ResultWebView* web;
    AlignmentView* alignment;
    LogView* log;
    PhylogeneticTreeView* tree;
    SequenceView* sequence;
    SharedServiceResult shownResult;
    SharedDataSource shownSource;
};
