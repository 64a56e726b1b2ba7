// "Item Named...": a small dialog that announces the typed text for a search of the project's
// item list by a piece of name, and the name test itself, for items and for model sequences
// (where a contig also matches through its reads' names). Case is ignored.
#pragma once

#include "Model/SequenceVisitor.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <boost/shared_ptr.hpp>

class ProjectItem;

namespace HXModel {
class Sequence;
}

namespace HXSearching {

class NameMatchesString : public HXModel::SequenceVisitor {
public:
    explicit NameMatchesString(const QString& text) : text(text) { }

    void visit(HXModel::Contig& contig) const override;
    void visit(HXModel::Fragment& fragment) const override;

    // The item's own name only; an empty text matches every item.
    bool operator()(const boost::shared_ptr<ProjectItem>& item) const;
    bool operator()(HXModel::Sequence& sequence) const;

    const QString text;

private:
    mutable bool matched = false;
};

} // namespace HXSearching

class FindItemNamedDialog : public QDialog {
    Q_OBJECT

public:
    explicit FindItemNamedDialog(QWidget* parent = nullptr);

    virtual void find(const QString& text) { emit DEPRECATEDfind(text); }
    virtual void findNext(const QString& text) { emit DEPRECATEDfindNext(text); }

    QLineEdit& textField() { return field; }
    QPushButton& findButton() { return findPush; }
    QPushButton& findNextButton() { return findNextPush; }
    QPushButton& doneButton() { return donePush; }

signals:
    void DEPRECATEDfind(const QString& text);
    void DEPRECATEDfindNext(const QString& text);

public slots:
    void handleClickedFind();
    void handleClickedFindNext();

private:
    QLabel label;
    QLineEdit field;
    QPushButton findPush;
    QPushButton findNextPush;
    QPushButton donePush;
};
