/*
 * Tests one sequence or project item against a criterion. The date and text criteria reduce either
 * kind of argument to plain values, seconds or texts, and hand them to one private test, so items
 * and sequences follow the same rule. The chromatogram criterion asks the object itself. A null
 * item matches nothing.
 */
#include "UI/HelperDialogs/SelectionCriteria.h"

#include "ApplicationModel/ProjectItems/ContigProjectItem.h"
#include "ApplicationModel/ProjectItems/FragmentProjectItem.h"
#include "Model/Contig.h"
#include "Model/Fragment.h"
#include "UI/Widgets/DateTimeText.h"

#include <QDateTime>

namespace {

// Passes the byte count, so a zero byte inside the text does not cut it short.
QString utf8(const std::string& text) { return QString::fromUtf8(text.data(), int(text.size())); }

// The model sequence an item shows; null for items that show none.
const HXModel::Sequence* sequenceOf(const boost::shared_ptr<ProjectItem>& item)
{
    if (auto* contig = dynamic_cast<const ContigProjectItem*>(item.get()))
        return contig->contig();
    if (auto* fragment = dynamic_cast<const FragmentProjectItem*>(item.get()))
        return fragment->fragment();
    return nullptr;
}

} // namespace

// Compares calendar days, not times. With date set to 5 March, 23:59 local time on 5 March
// matches; a minute later matches only with andAllDaysSince, which has no upper limit.
bool DateSelectionCriteria::matchesSeconds(std::int64_t seconds) const
{
    const QDate day = QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime).date();
    return andAllDaysSince ? day >= date : day == date;
}

bool DateSelectionCriteria::matches(const HXModel::Sequence& sequence) const
{
    return matchesSeconds(secondsSinceEpoch(sequence.modifiedDate()));
}

bool DateSelectionCriteria::matches(const boost::shared_ptr<ProjectItem>& item) const
{
    return item && matchesSeconds(secondsSinceEpoch(item->modifiedDate()));
}

// An empty search text matches no name, but it matches a label or comment that has any text, since
// contains() is true for an empty argument. An empty label or comment never matches.
bool TextSelectionCriteria::matchesTexts(const QString& name, const QString& label, const QString& comment,
                                         const HXModel::Sequence* sequence) const
{
    switch (location) {
    case Labels:
        return !label.isEmpty() && label.contains(text, caseSensitivity);
    case Comments:
        return !comment.isEmpty() && comment.contains(text, caseSensitivity);
    case SequenceNamed:
    case SequenceNameContaining: {
        // Looks at the names of the contig's reads, not at its own. With the text "read1", a read
        // "read10" fails SequenceNamed but passes SequenceNameContaining. A fragment, or an item
        // without a sequence, gives false.
        const HXModel::Contig* contig = sequence ? sequence->asConstContig() : nullptr;
        if (!contig)
            return false;
        for (const HXModel::Fragment* fragment : contig->fragments()) {
            const QString fragmentName = utf8(fragment->name());
            if (location == SequenceNamed ? fragmentName.compare(text, caseSensitivity) == 0
                                          : fragmentName.contains(text, caseSensitivity))
                return true;
        }
        return false;
    }
    case Names:
    default:
        return !text.isEmpty() && name.contains(text, caseSensitivity);
    }
}

bool TextSelectionCriteria::matches(const HXModel::Sequence& sequence) const
{
    return matchesTexts(utf8(sequence.name()), utf8(sequence.label()), utf8(sequence.comments()), &sequence);
}

bool TextSelectionCriteria::matches(const boost::shared_ptr<ProjectItem>& item) const
{
    return item && matchesTexts(item->name(), item->label(), item->comment(), sequenceOf(item));
}

// One fragment with data is enough for a contig; a contig without fragments does not match.
bool HasChromatogramSelectionCriteria::matches(const HXModel::Sequence& sequence) const
{
    if (const HXModel::Contig* contig = sequence.asConstContig()) {
        for (const HXModel::Fragment* fragment : contig->fragments())
            if (fragment->hasExperimentalData())
                return true;
        return false;
    }
    const HXModel::Fragment* fragment = sequence.asConstFragment();
    return fragment && fragment->hasExperimentalData();
}

bool HasChromatogramSelectionCriteria::matches(const boost::shared_ptr<ProjectItem>& item) const
{
    return item && item->hasExperimentalData();
}
