// Event handlers that read hit ranges out of result XML: BlastXmlHandler (NCBI's BLAST XML, one BlastHit
// per valid HSP) and PrimerBlastXmlHandler (our Primer-BLAST result XML, one PrimerPairRange per valid
// pair). Both derive from SchematicXmlHandler<T>, which keeps the element-state stack, the current text
// callback and the ranges read. parseResultXml drives them with Qt's streaming XML reader, one start
// tag, text piece and end tag at a time.
//
// A state stack out of step (an end tag without its start) stops the parse: the handler answers false
// and names the fault; nothing is thrown through the reader. A malformed document stops it at the
// reader's error. Ranges completed before either stay in items(), and the fault is kept.
#pragma once

#include "DeroraraduvGUI/Searches/BlastHit.h"
#include "DeroraraduvGUI/Sessions/PrimerPairRange.h"

#include <QString>
#include <QXmlStreamAttributes>

#include <boost/shared_ptr.hpp>

#include <deque>
#include <functional>
#include <vector>

// What the reader calls; an answer of false stops the parse.
class XmlEventHandler {
public:
    virtual ~XmlEventHandler() = default;
    virtual bool startElement(const QString& localName, const QXmlStreamAttributes& attributes) = 0;
    virtual bool endElement(const QString& localName) = 0;
    virtual bool characters(const QString& text) = 0;
    virtual void setFault(const QString& text) = 0;
};

template <class T>
class SchematicXmlHandler : public XmlEventHandler {
public:
    using TextCallback = std::function<void(const QString&)>;

    SchematicXmlHandler() : textCallback(doNothing()) {}

    bool characters(const QString& text) override
    {
        textCallback(text);
        return true;
    }
    void setFault(const QString& text) override { fault = text; }

    const std::vector<T>& items() const { return collected; }
    bool isDone() const { return documentComplete; }
    // Why the handler stopped the parse; empty when it did not.
    const QString& handlerFault() const { return fault; }
    virtual T currentItem() = 0;

protected:
    static TextCallback doNothing()
    {
        static const TextCallback ignore = [](const QString&) {};
        return ignore;
    }
    void pushState(int state) { states.push_back(state); }
    // False (with the fault recorded) when the top of the stack is not the expected state.
    bool popState(int expected)
    {
        if (states.empty() || states.back() != expected) {
            fault = QStringLiteral("element nesting out of step: expected state %1").arg(expected);
            return false;
        }
        states.pop_back();
        return true;
    }
    int topState() const { return states.empty() ? -1 : states.back(); }
    void setTextHandler(TextCallback callback) { textCallback = std::move(callback); }
    void resetTextHandler() { textCallback = doNothing(); }
    void addCurrentItem()
    {
        T item = currentItem();
        if (item && item->isValid())
            collected.push_back(item);
    }
    void setDocumentComplete(bool complete) { documentComplete = complete; }

private:
    TextCallback textCallback;
    std::deque<int> states;
    bool documentComplete = false;
    std::vector<T> collected;
    QString fault;
};

class BlastXmlHandler : public SchematicXmlHandler<boost::shared_ptr<BlastHit>> {
public:
    BlastXmlHandler();
    bool startElement(const QString& localName, const QXmlStreamAttributes&) override;
    bool endElement(const QString& localName) override;
    boost::shared_ptr<BlastHit> currentItem() override { return hit; }

private:
    boost::shared_ptr<BlastHit> hit;
    HitStats stats;
    int queryFrom = -1;
    int queryTo = -1;
    int queryNumber = 0;
};

class PrimerBlastXmlHandler : public SchematicXmlHandler<boost::shared_ptr<PrimerPairRange>> {
public:
    PrimerBlastXmlHandler();
    bool startElement(const QString& localName, const QXmlStreamAttributes& attributes) override;
    bool endElement(const QString& localName) override;
    boost::shared_ptr<PrimerPairRange> currentItem() override { return pair; }

private:
    boost::shared_ptr<PrimerPairRange> pair;
    PrimerStats primer;
};

// Feeds the XML text to the handler; false when the parse stopped early (the reason is in the handler).
bool parseResultXml(const std::string& xmlText, XmlEventHandler& handler);
std::vector<boost::shared_ptr<BlastHit>> blastHitsOfXml(const std::string& xmlText);
std::vector<boost::shared_ptr<PrimerPairRange>> primerPairsOfXml(const std::string& xmlText);
std::vector<boost::shared_ptr<PrimerPairRange>> primerPairsOfResult(const SharedServiceResult& result);
