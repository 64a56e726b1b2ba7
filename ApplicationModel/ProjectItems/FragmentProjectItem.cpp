/*
 * Presents a fragment to the project window. Name, icon, size, quality and the HTML page are read
 * from the fragment on each call, so the items keep no copies of them to refresh after an edit;
 * the display properties are copied in at construction. Confidence limits come from the shared
 * ConfidenceSettings. Mixed lists of sequences go through appendProjectItems, whose visitor makes
 * a contig item or a fragment item for each.
 */
#include "ApplicationModel/ProjectItems/FragmentProjectItem.h"

#include "ApplicationModel/Colors/DNAColors.h"
#include "ApplicationModel/ProjectItems/ContigProjectItem.h"
#include "ApplicationModel/Settings/ConfidenceSettings.h"
#include "Model/AmbiguitySet.h"
#include "Model/Arrangement.h"
#include "Model/Contig.h"
#include "Model/ExperimentalData.h"
#include "Model/Fragment.h"
#include "Model/PropertyMap.h"
#include "Model/SequenceVisitor.h"
#include "Model/TraceContainer.h"

#include <QCoreApplication>
#include <QObject>

#include <cctype>
#include <sstream>

namespace {

// One bit of bitsByte, tested with & because other bits may be set beside it: 33 & 32 gives 32 and
// counts as edited, 31 & 32 gives 0.
constexpr std::uint8_t editedFlag = 32;

HXModel::ConfidenceClassifier confidenceClassifier()
{
    return ConfidenceSettings::instance().classifier();
}

} // namespace

std::string htmlBaseTable(const HXModel::Sequence& sequence, const char* lastHeader,
                          const boost::function<std::string(const HXModel::Base&)>& last)
{
    // Taken once before the loop, so all rows are coloured by the same classification.
    const HXModel::ConfidenceClassifier classifier = confidenceClassifier();
    std::ostringstream html;
    html << "<table border='0' cellpadding='3' cellspacing='5'>"
         << "<tr style='background-color:#aaaaaa'><td></td><td>Base</td><td>Conf.</td><td>" << lastHeader
         << "</td></tr>";
    int index = 0;
    for (const HXModel::Base& base : sequence.bases()) {
        html << "<tr><td style='background-color:#aaaaaa'>" << sequence.position(index++).toString() << "</td>";
        const char letter = HXModel::AmbiguitySet::getDisplayCharFrom(base);
        // Edited bases show as a lower-case magenta letter without the base colour behind it. The
        // cast to unsigned char is needed because std::tolower is undefined for negative char
        // values.
        if (base.bitsByte() & editedFlag)
            html << "<td style='color:magenta;'><center>" << char(std::tolower(static_cast<unsigned char>(letter)))
                 << "</center></td>";
        else
            html << "<td style='color:white;background-color:" << DNAColors::baseCssColor(base.code()) << "'><center>"
                 << letter << "</center></td>";
        html << "<td style='background-color:" << ConfidenceColors::cssColor(base.confidenceColor(classifier))
             << "'><center>" << int(base.confidence) << "</center></td>"
             << "<td>" << last(base) << "</td></tr>";
    }
    html << "</table>";
    return html.str();
}

FragmentProjectItem::FragmentProjectItem(HXModel::Fragment* fragment, const RealBaseDisplayProperties& properties)
    : fragmentPointer(fragment)
    , properties(properties)
{
}

FragmentProjectItem::FragmentProjectItem(HXModel::Fragment* fragment, const ProjectItemPtr& parent,
                                         const RealBaseDisplayProperties& properties)
    : ProjectItem(parent, QRect())
    , fragmentPointer(fragment)
    , properties(properties)
{
}

FragmentProjectItem::~FragmentProjectItem() = default;

// Compares addresses, not contents: two fragments with the same bases stay distinct.
bool FragmentProjectItem::represents(const HXModel::Sequence* sequence) const
{
    return sequence == fragmentPointer;
}

// The flag is tested before experimentalData() is dereferenced. A fragment without bases is turned
// away even if it has traces.
bool FragmentProjectItem::hasExperimentalData() const
{
    if (fragmentPointer->bases().empty() || !fragmentPointer->hasExperimentalData())
        return false;
    // A trace with an empty lane cannot be drawn as a chromatogram.
    return !fragmentPointer->experimentalData()->traces.get()->empty();
}

HXModel::Color FragmentProjectItem::labelColor() const { return fragmentPointer->color(); }
QString FragmentProjectItem::comment() const { return QString::fromLatin1(fragmentPointer->comments().c_str()); }

// The reference flag chooses the pair of images, then the strand chooses down for the sequenced
// strand and up for the other. The result is a string literal, so it outlives the item.
const char* FragmentProjectItem::iconResource() const
{
    if (fragmentPointer->isReferenceSequence())
        return fragmentPointer->isSequencedStrand() ? ":/images/icon_ref_down.png" : ":/images/icon_ref_up.png";
    return fragmentPointer->isSequencedStrand() ? ":/images/icon_frag_down.png" : ":/images/icon_frag_up.png";
}

QIcon FragmentProjectItem::icon() const { return QIcon(QString::fromLatin1(iconResource())); }
HXModel::Kind FragmentProjectItem::kind() const { return fragmentPointer->kind(); }
QString FragmentProjectItem::label() const { return QString::fromLatin1(fragmentPointer->label().c_str()); }
boost::posix_time::ptime FragmentProjectItem::modifiedDate() const { return fragmentPointer->modifiedDate(); }
QString FragmentProjectItem::name() const { return QString::fromLatin1(fragmentPointer->name().c_str()); }

float FragmentProjectItem::quality() const
{
    return fragmentPointer->qualityScore(ConfidenceSettings::instance().lowConfidenceBoundary);
}

QString FragmentProjectItem::sample() const { return QLatin1String(""); }
std::uint64_t FragmentProjectItem::size() const { return fragmentPointer->size(); }
bool FragmentProjectItem::isReferenceSequence() const { return fragmentPointer->isReferenceSequence(); }

std::string FragmentProjectItem::htmlDescription() const
{
    std::ostringstream html;
    html << "<h1>" << fragmentPointer->name() << "</h1>"
         << "Length: " << fragmentPointer->size() << "<br/><br/>";
    HXModel::PropertyMap propertyMap;
    fragmentPointer->getProperties(propertyMap);
    html << propertyMap.toHtml() << "<br/><br/>"
         << htmlBaseTable(*fragmentPointer, "<center>Peak<br/>Index</center>",
                          [](const HXModel::Base& base) { return std::to_string(unsigned(base.peakIndex)); })
         << "<br/><hr/><br/>";
    return html.str();
}

HXUtilities::Intervals::Interval FragmentProjectItem::wholeInterval() const
{
    return HXUtilities::Intervals::Interval::makeSized(0, int(fragmentPointer->size()));
}

HXUtilities::Intervals::Interval FragmentProjectItem::contigInterval() const
{
    return fragmentPointer->contigInterval();
}

HXModel::BaseContainer::Range FragmentProjectItem::baseRange(const HXUtilities::Intervals::Interval& interval) const
{
    return fragmentPointer->baseRangeFrom(interval);
}

boost::shared_ptr<dna::CompositeBaseFormat> FragmentProjectItem::baseFormat() const
{
    return makeCompositeBaseFormat(properties);
}

// Acts at once. The undo step is the same call, since reverse-complementing twice restores the
// sequence. The lambda holds the fragment's pointer, not the item, so it may run after the item is
// gone but not after the fragment is destroyed.
boost::function<void()> FragmentProjectItem::reverseComplement()
{
    HXModel::Fragment* const fragment = fragmentPointer;
    fragment->reverseComplement();
    return [fragment] { fragment->reverseComplement(); };
}

void FragmentProjectItem::addTo(HXModel::Arrangement& arrangement) const
{
    arrangement.adopt(fragmentPointer);
}

QString FragmentProjectItem::qualitySummary(const HXUtilities::Intervals::Interval& interval,
                                            const QString& separator) const
{
    const int boundary = ConfidenceSettings::instance().lowConfidenceBoundary;
    // An empty interval stands for the whole fragment. Others are clipped to it, so the loop stays
    // on bases that exist: 90 to 110 on a fragment of 100 bases walks from 90 to the end.
    const HXUtilities::Intervals::Interval counted
        = interval.empty() ? wholeInterval() : HXUtilities::Intervals::proper_intersection(interval, wholeInterval());
    long low = 0;
    long ambiguous = 0;
    const HXModel::BaseContainer::Range range = fragmentPointer->baseRangeFrom(counted);
    for (auto position = range.first; position != range.second; ++position) {
        const HXModel::Base& base = *position;
        const int code = base.code().value();
        // The boundary itself counts as low: with a boundary of 20, confidence 20 is counted and
        // 21 is not. Edited bases, code 0 and the confidence value 255 are left out whatever the
        // boundary.
        if (!(base.bitsByte() & editedFlag) && code != 0 && base.confidence != 255 && base.confidence <= boundary)
            ++low;
        // Codes 1, 2, 4 and 8 have one bit set and 0 has none; others, such as 5 (1 + 4), are
        // ambiguous. This test is independent of the one above, so one base can raise both counts.
        if (code != 0 && code != 1 && code != 2 && code != 4 && code != 8)
            ++ambiguous;
    }
    const QString lowText = QCoreApplication::translate("FragmentProjectItem", "%1 Low Confidence").arg(low);
    const QString ambiguousText = QCoreApplication::translate("FragmentProjectItem", "%1 Ambiguous").arg(ambiguous);
    if (interval.empty())
        return QStringLiteral("%1%2%3").arg(lowText, separator, ambiguousText);
    // The empty interval has already returned, which keeps it away from the divisions. With begin
    // 10 and end 18 the length is 8, and 3 low bases give 100 * 3 / 8 = 37.5%.
    const double length = double(interval.endIndex() - interval.beginIndex());
    return QStringLiteral("%1 (%2%)%3%4 (%5%)")
        .arg(lowText)
        .arg(100.0 * double(low) / length, 0, 'f', 1)
        .arg(separator)
        .arg(ambiguousText)
        .arg(100.0 * double(ambiguous) / length, 0, 'f', 1);
}

AlignedFragmentProjectItem::AlignedFragmentProjectItem(HXModel::Fragment* fragment,
                                                       const ProjectItemPtr& parentContigItem,
                                                       const RealBaseDisplayProperties& properties)
    : FragmentProjectItem(fragment, parentContigItem, properties)
{
}

// shared_from_this needs an item already owned by a shared_ptr, so accept must not be called from
// a constructor or on a stack object.
void AlignedFragmentProjectItem::accept(ProjectItemVisitor& visitor)
{
    visitor.visitAlignedFragment(boost::static_pointer_cast<AlignedFragmentProjectItem>(shared_from_this()));
}

QFont AlignedFragmentProjectItem::font() const
{
    QFont italic;
    italic.setItalic(true);
    return italic;
}

// The parent may be null; the text is then the prefix alone.
QString AlignedFragmentProjectItem::locationText() const
{
    const ProjectItemPtr contigItem = parent();
    return QObject::tr("In Contig ") + (contigItem ? contigItem->name() : QString());
}

boost::shared_ptr<FragmentProjectItem> makeFragmentProjectItem(HXModel::Fragment* fragment, const ProjectItemPtr& parent,
                                                                const RealBaseDisplayProperties& properties)
{
    return boost::make_shared<FragmentProjectItem>(fragment, parent, properties);
}

namespace {

// The sequence's accept picks the visit overload, which replaces type tests. The visits are const
// yet can append, because constness does not reach through the items reference; the vector must
// outlive the visitor.
class MakeProjectItem : public HXModel::SequenceVisitor {
public:
    MakeProjectItem(std::vector<ProjectItemPtr>& items, HXModel::ProjectContents* contents, ProjectItemPtr parent,
                    const RealBaseDisplayProperties& properties)
        : items(items)
        , contents(contents)
        , parent(std::move(parent))
        , properties(properties)
    {
    }

    void visit(HXModel::Contig& contig) const override
    {
        items.push_back(ContigProjectItem::create(&contig, contents));
    }
    void visit(HXModel::Fragment& fragment) const override
    {
        items.push_back(makeFragmentProjectItem(&fragment, parent, properties));
    }

private:
    std::vector<ProjectItemPtr>& items;
    HXModel::ProjectContents* contents;
    ProjectItemPtr parent;
    RealBaseDisplayProperties properties;
};

} // namespace

// Keeps the order of the sequences and does not clear the list, so repeated calls join several
// groups; Project::rebuildItems relies on this to put contigs before fragments.
void appendProjectItems(std::vector<ProjectItemPtr>& items, HXModel::ProjectContents* contents,
                        const std::vector<HXModel::Sequence*>& sequences, const ProjectItemPtr& parent,
                        const RealBaseDisplayProperties& properties)
{
    MakeProjectItem maker(items, contents, parent, properties);
    for (HXModel::Sequence* sequence : sequences)
        sequence->accept(maker);
}
