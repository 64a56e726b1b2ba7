// Conditions that say whether a project item, or a sequence of the model, is one the user wants
// selected: edited on (or since) a day, a text in its name, label or comment, a contig holding a
// read of a given name, or chromatogram data. The selection dialogs build them; the project's
// item list applies them. A criteria is immutable once built and keeps nothing between tests.
#pragma once

#include <QDate>
#include <QString>

#include <boost/shared_ptr.hpp>

#include <memory>

class ProjectItem;

namespace HXModel {
class Sequence;
}

class SelectionCriteria {
public:
    virtual ~SelectionCriteria() = default;
    virtual bool matches(const HXModel::Sequence& sequence) const = 0;
    virtual bool matches(const boost::shared_ptr<ProjectItem>& item) const = 0;
};

using SelectionCriteriaPtr = std::shared_ptr<SelectionCriteria>;

// Days begin at local midnight.
class DateSelectionCriteria : public SelectionCriteria {
public:
    DateSelectionCriteria(const QDate& date, bool andAllDaysSince) : date(date), andAllDaysSince(andAllDaysSince) { }
    bool matches(const HXModel::Sequence& sequence) const override;
    bool matches(const boost::shared_ptr<ProjectItem>& item) const override;

    const QDate date;
    const bool andAllDaysSince;

private:
    bool matchesSeconds(std::int64_t seconds) const;
};

class TextSelectionCriteria : public SelectionCriteria {
public:
    enum TextSearchLocation : std::int32_t {
        Names = 0,
        Labels = 1,
        Comments = 2,
        SequenceNamed = 3,
        SequenceNameContaining = 4,
    };

    TextSelectionCriteria(TextSearchLocation location, const QString& text, Qt::CaseSensitivity caseSensitivity)
        : location(location), text(text), caseSensitivity(caseSensitivity)
    {
    }
    bool matches(const HXModel::Sequence& sequence) const override;
    bool matches(const boost::shared_ptr<ProjectItem>& item) const override;

    const TextSearchLocation location;
    const QString text;
    const Qt::CaseSensitivity caseSensitivity;

private:
    bool matchesTexts(const QString& name, const QString& label, const QString& comment,
                      const HXModel::Sequence* sequence) const;
};

class HasChromatogramSelectionCriteria : public SelectionCriteria {
public:
    bool matches(const HXModel::Sequence& sequence) const override;
    bool matches(const boost::shared_ptr<ProjectItem>& item) const override;
};
