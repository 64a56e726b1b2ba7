// Items that stand for one fragment: at the top level of a project, or inside a contig item. They
// answer the project window's columns from the fragment and never own it; the project contents
// (or the fragment's contig) do.
#pragma once

#include "ApplicationModel/Colors/BaseFormats.h"
#include "ApplicationModel/ProjectItems/ProjectItem.h"
#include "Model/BaseContainer.h"
#include "Utilities/Intervals.h"

#include <boost/function.hpp>

#include <vector>

namespace HXModel {
class Fragment;
class Arrangement;
class ProjectContents;
}

class FragmentProjectItem : public ProjectItem {
public:
    FragmentProjectItem(HXModel::Fragment* fragment, const RealBaseDisplayProperties& properties);
    FragmentProjectItem(HXModel::Fragment* fragment, const ProjectItemPtr& parent,
                        const RealBaseDisplayProperties& properties);
    ~FragmentProjectItem() override;

    bool represents(const HXModel::Sequence* sequence) const override;
    bool hasExperimentalData() const override;
    HXModel::Color labelColor() const override;
    QString comment() const override;
    QIcon icon() const override;
    HXModel::Kind kind() const override;
    QString label() const override;
    boost::posix_time::ptime modifiedDate() const override;
    QString name() const override;
    float quality() const override;
    QString sample() const override;
    std::uint64_t size() const override;
    std::string htmlDescription() const override;
    virtual bool isReferenceSequence() const;

    // The resource of the icon for the fragment's strand and reference flag.
    const char* iconResource() const;

    HXModel::Fragment* fragment() const { return fragmentPointer; }
    HXUtilities::Intervals::Interval wholeInterval() const;
    HXUtilities::Intervals::Interval contigInterval() const;
    HXModel::BaseContainer::Range baseRange(const HXUtilities::Intervals::Interval& interval) const;
    boost::shared_ptr<dna::CompositeBaseFormat> baseFormat() const;
    // Reverse-complements the fragment and returns the step that undoes it.
    boost::function<void()> reverseComplement();
    void addTo(HXModel::Arrangement& arrangement) const;
    // "n Low Confidence<separator>m Ambiguous", with percentages of the interval's length when
    // an interval is given; an empty interval counts every base.
    QString qualitySummary(const HXUtilities::Intervals::Interval& interval, const QString& separator) const;

protected:
    const RealBaseDisplayProperties& displayProperties() const { return properties; }

private:
    HXModel::Fragment* fragmentPointer;
    RealBaseDisplayProperties properties;
};

// A fragment inside a contig item; its parent is that contig item.
class AlignedFragmentProjectItem : public FragmentProjectItem {
public:
    AlignedFragmentProjectItem(HXModel::Fragment* fragment, const ProjectItemPtr& parentContigItem,
                               const RealBaseDisplayProperties& properties);

    void accept(ProjectItemVisitor& visitor) override;
    QFont font() const override;
    QString locationText() const override;
};

using FragmentProjectItemPtr = boost::shared_ptr<FragmentProjectItem>;
using AlignedFragmentProjectItemPtr = boost::shared_ptr<AlignedFragmentProjectItem>;

boost::shared_ptr<FragmentProjectItem> makeFragmentProjectItem(HXModel::Fragment* fragment, const ProjectItemPtr& parent,
                                                                const RealBaseDisplayProperties& properties);

// The table of bases an item's HTML description ends with: position, letter, confidence and one
// more column given by `last` (peak index for fragments, consensus mark for contigs).
std::string htmlBaseTable(const HXModel::Sequence& sequence, const char* lastHeader,
                          const boost::function<std::string(const HXModel::Base&)>& last);

// Appends one item per sequence visited: a contig item for a contig, a plain fragment item for a
// fragment (aligned items are made by their contig item).
void appendProjectItems(std::vector<ProjectItemPtr>& items, HXModel::ProjectContents* contents,
                        const std::vector<HXModel::Sequence*>& sequences, const ProjectItemPtr& parent,
                        const RealBaseDisplayProperties& properties);
