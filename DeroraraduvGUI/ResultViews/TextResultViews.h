// The plain-text views of a result pane: the data source's bases in blocks (SequenceView), the
// result's XML (XmlView), an accession's GenBank record (GenbankView) and the result's text output
// (PlainTextResult). Each is read-only, is filled by its owner, and offers one context menu action
// that saves its text in a file the user picks, proposed in the Documents folder.
#pragma once

#include "DeroraraduvGUI/Sessions/DataSource.h"
#include "DeroraraduvGUI/Sessions/ServiceResult.h"

#include <QPlainTextEdit>
#include <QTextEdit>

#include <string>

// The Documents folder joined with the file name, as the save dialogs propose it.
QString proposedSavePath(const std::string& fileName);

class SequenceView : public QPlainTextEdit {
    Q_OBJECT
public:
    SequenceView(QWidget* parent, int blockSize);

    // Shows the data source's FASTA text in blocks; a data source that cannot write its sequences
    // shows its error text instead.
    void setView(const SharedDataSource& source);
    void updateBlocksPerLine();
    // A blank before every byte whose index is a positive multiple of the block size, and a line
    // end after that blank when the line then holds blocks-per-line blocks. Only the byte count
    // decides; line ends in the text are bytes like any other.
    std::string formatBlocks(const std::string& text) const;
    void saveAsText();

    int blockSize() const { return bases; }
    int blocksPerLine() const { return blocks; }
    void setBlocksPerLine(int count) { blocks = count; }
    const std::string& name() const { return safeName; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int bases;
    int blocks = 10;
    std::string safeName;
};

class XmlView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit XmlView(QWidget* parent);
    void setName(const std::string& text) { xmlName = text; }
    const std::string& name() const { return xmlName; }
    void saveXml();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    std::string xmlName;
};

class GenbankView : public QPlainTextEdit {
public:
    explicit GenbankView(QWidget* parent);
    // Shows the record the data source writes; its DataSourceException's text when it cannot.
    void setView(const SharedDataSource& source);
    void saveGenbank();
    const std::string& recordName() const { return record; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    std::string record;
};

class PlainTextResult : public QTextEdit {
public:
    explicit PlainTextResult(QWidget* parent);
    // The result's text output, taken as HTML: NCBI sends its text results as a PRE block.
    void setView(const SharedServiceResult& result, const SharedDataSource& source);
    void saveText();
    const std::string& resultName() const { return name; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    std::string name;
};
