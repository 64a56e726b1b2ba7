// The abstract base of every model object that has bases (fragments and contigs): descriptive
// scalars, the contig offset, the number system and the link to the holding contig, the virtual
// interface through which sequences are treated alike, and their persisted properties.
//
// Coordinates: an index counts the sequence's own bases from 0; a contig position is an index plus
// the contig offset. Intervals are half-open.
#pragma once

#include "Model/Color.h"
#include "Model/Kind.h"
#include "Model/NumberSystem.h"
#include "Model/PersistedItem.h"
#include "Model/Position.h"
#include "Model/PropertyMap.h"
#include "Utilities/Intervals.h"

#include <boost/date_time/posix_time/ptime.hpp>
#include <boost/serialization/access.hpp>
#include <boost/serialization/assume_abstract.hpp>
#include <boost/serialization/export.hpp>
#include <boost/shared_ptr.hpp>

#include <string>

namespace HXUtilities {

// One contig offset: where index 0 of a sequence lies in its contig.
struct CoordSys {
    int offset = 0;
    operator int() const { return offset; }
    bool operator==(CoordSys const&) const = default;
};

} // namespace HXUtilities

namespace HXModel {

class BaseContainer;
class Contig;
class Fragment;
class SequenceVisitor;

class Sequence : public PersistedItem {
public:
    using Interval = HXUtilities::Intervals::Interval;

    // How the sequence came into the project; labels in howEnteredString.
    using HowEntered = int;
    HXMODEL_PROPERTY_TAG(HowEnteredPropertyTag, "howEntered", int, 1);

    Sequence();
    explicit Sequence(bool sequencedStrand);
    // Every member from its property; absent dates read as 1970-01-01 00:00:00. Conversion
    // failures of the typed readers pass to the caller.
    Sequence(bool sequencedStrand, PropertyMap const& properties);
    // The name gains "a" with `append`; with `keep` the dates, source, offset and how-entered
    // code are copied too, otherwise they are fresh.
    Sequence(Sequence const& other, bool append, bool keep);
    Sequence(Sequence const& other);
    Sequence& operator=(Sequence const&) = delete;
    ~Sequence() override = default;

    // The virtual interface, in the order of the model's interface.
    virtual void accept(SequenceVisitor& visitor);
    virtual Contig* asContig() { return nullptr; }
    virtual Fragment* asFragment() { return nullptr; }
    virtual Contig const* asConstContig() const { return nullptr; }
    virtual Fragment const* asConstFragment() const { return nullptr; }
    virtual BaseContainer const& bases() const = 0;
    virtual std::size_t size() const = 0;
    virtual Kind kind() const = 0;
    virtual bool hasConfidence() const = 0;
    virtual float qualityScore(int threshold) const = 0;
    virtual bool isSequencedStrand() const = 0;
    virtual bool hasExperimentalData() const = 0;
    virtual bool isGap(int index) const = 0;
    virtual void setScalarsDirty() = 0;
    virtual void setDataDirty() = 0;
    virtual bool scalarsDirty() const = 0;
    virtual bool dataDirty() const = 0;
    virtual void resetScalarsDirty() = 0;
    virtual void resetDataDirty() = 0;
    virtual void CPAinsertPositionalGaps(int index, int count) = 0;
    virtual void CPAdeleteBases(int start, int count) = 0;
    virtual std::string versionString() const { return "Modifiable"; }
    virtual void reverseComplement();
    virtual void setIsReferenceSequence(bool) {}
    virtual bool isReferenceSequence() const { return false; }
    virtual bool isEmpty() const { return false; }
    virtual bool numberingGoesBackwards() const;
    virtual Position position(int index) const;
    virtual void getProperties(PropertyMap& properties) const;
    // Reads back what getProperties wrote beyond the name and the contig offset, which an archive
    // carries: comment, label, colour, source, dates, how entered, the user-specified flag and the
    // numbering. Absent keys keep their values. Nothing is marked dirty and the dates are not
    // stamped, so a reopened item keeps the time of its last edit. A value that does not convert
    // throws, as PropertyMap::value does.
    virtual void restoreScalars(PropertyMap const& properties);

    // Scalars. Setters compare first and mark the scalars dirty only on a change.
    std::string name() const { return m_name; }
    // The user-specified flag is stored without dirty marking.
    void setName(std::string const& name, bool userSpecified);
    std::string const& comments() const { return m_comment; }
    void setComments(std::string const& text);
    std::string const& label() const { return m_label; }
    void setLabel(std::string const& text);
    std::string const& source() const { return m_source; }
    void setSource(std::string const& text);
    Color const& color() const { return m_color; }
    void setColor(Color const& color);
    HowEntered howEntered() const { return m_howEntered; }
    void setHowEntered(HowEntered code);
    bool nameIsUserSpecified() const { return m_nameIsUserSpecified; }
    boost::posix_time::ptime const& createdDate() const { return m_createdDate; }
    boost::posix_time::ptime const& modifiedDate() const { return m_modifiedDate; }

    int contigOffset() const { return m_contigOffset; }
    void setContigOffset(int offset);
    HXUtilities::CoordSys coordSys() const { return HXUtilities::CoordSys {m_contigOffset}; }
    // [offset, offset + size).
    Interval contigInterval() const;
    // The index of this sequence at the contig position of the other sequence's index.
    int convertOtherSequenceIndexToLocal(Sequence const& other, int index) const;
    bool intersectsContigInterval(Interval const& interval) const;

    // The contig that holds the sequence, or null; not owned.
    Contig* contig() const { return m_contig; }
    void setContig(Contig* contig) { m_contig = contig; }

    // Numbering.
    NumberSystem const& numberSystem() const { return m_numberSystem; }
    void setFixedNumbering(int value, int index);
    void setNumberingProperties(int value, int index, bool reverse, bool circular, int circularGenomeSize);
    void setReverseNumbering(bool reverse);
    void setCircularGenomeSize(int size);
    void setCircularNumbering(bool circular);
    void clearFixedNumbering();
    void invertNumbering();
    // The index whose position equals `position`, searching from `hint`; -1 when there is none.
    int index(Position const& position, int hint) const;
    int getOldStyleOriginOffsetProperty() const;

    std::string howEnteredString() const;
    bool wasEnteredFromDisk() const { return m_howEntered == 4 || m_howEntered == 6; }
    std::string originalString() const;

    // A copy of the sequence's bases without any gap.
    static boost::shared_ptr<BaseContainer> getGaplessBasesFrom(Sequence const& sequence);

    // Name, comment, label, colour, offset, how entered, source, user-specified flag and number
    // system; not the id, the dates or the contig link.
    bool operator==(Sequence const& other) const;

    // The current time in whole seconds (UTC), with which the dirty marking stamps the date.
    static boost::posix_time::ptime now();

protected:
    // Called by the subclasses' dirty marking; the only change of the date after construction.
    void stampModifiedDate() { m_modifiedDate = now(); }
    // For edits that keep the bases in their columns and leave the dirty marking to the caller.
    void setContigOffsetWithoutMarking(int offset) { m_contigOffset = offset; }
    void prefetchContigOffset() const { __builtin_prefetch(&m_contigOffset); }

private:
    friend class boost::serialization::access;
    // In an archive a sequence is its name and its contig offset, each as a property object.
    template <class Archive>
    void serialize(Archive& archive, unsigned /*version*/)
    {
        Property<NamePropertyTag> nameProperty(m_name);
        Property<ContigOffsetPropertyTag> offsetProperty(m_contigOffset);
        archive & nameProperty;
        archive & offsetProperty;
        m_name = nameProperty.value;
        m_contigOffset = offsetProperty.value;
    }

    std::string m_name;
    std::string m_comment;
    boost::posix_time::ptime m_createdDate;
    boost::posix_time::ptime m_modifiedDate;
    std::string m_label;
    Color m_color;
    std::string m_source;
    bool m_nameIsUserSpecified = false;
    HowEntered m_howEntered = 1;
    NumberSystem m_numberSystem;
    Contig* m_contig = nullptr;
    // Last, so that it shares a cache line with a fragment's bases, which follow: a contig's
    // consensus recalculation reads both of every fragment.
    int m_contigOffset = 0;
};

} // namespace HXModel

BOOST_SERIALIZATION_ASSUME_ABSTRACT(HXModel::Sequence)

BOOST_CLASS_EXPORT_KEY2(HXModel::Sequence, "HXModelSequence")
