// Sequences: scalars with change-marking setters, numbering, properties and equality.
#include "Model/Sequence.h"

#include "Model/BaseContainer.h"
#include "Model/Contig.h"
#include "Model/PositionProvider.h"
#include "Model/SequenceVisitor.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <boost/make_shared.hpp>

namespace HXModel {

// Keeps the scalars that fragments and contigs share and reports edits to them through the dirty
// marking that the subclasses supply. Numbering settings live in the number system, while turning
// an index into a position or back goes through a PositionProvider, built for each call from the
// contig link and the sequence. Values leave through getProperties and come back through the
// property constructor or restoreScalars, so these must agree on their keys. The contig offset
// relates the indexes of two sequences in one contig.
boost::posix_time::ptime Sequence::now()
{
    return boost::posix_time::second_clock::universal_time();
}

Sequence::Sequence() : Sequence(true) {}

// The modified date copies the created date instead of reading the clock again, so both are equal
// in a new sequence even if a second passes meanwhile. This relies on m_createdDate being declared
// before m_modifiedDate.
Sequence::Sequence(bool sequencedStrand)
    : m_createdDate(now()), m_modifiedDate(m_createdDate), m_numberSystem(sequencedStrand)
{
}

Sequence::Sequence(bool sequencedStrand, PropertyMap const& properties)
    : m_name(properties.value<NamePropertyTag>()), m_comment(properties.value<CommentPropertyTag>()),
      m_createdDate(properties.value<CreatedDatePropertyTag>()),
      m_modifiedDate(properties.value<ModifiedDatePropertyTag>()), m_label(properties.value<LabelPropertyTag>()),
      m_color(properties.value<ColorPropertyTag>()), m_source(properties.value<SourcePropertyTag>()),
      m_nameIsUserSpecified(properties.value<NameIsUserSpecifiedPropertyTag>()),
      m_howEntered(properties.value<HowEnteredPropertyTag>()), m_numberSystem(sequencedStrand, properties),
      m_contigOffset(properties.value<ContigOffsetPropertyTag>())
{
}

// The persisted base is built afresh, not copied from the other item. The contig link is taken
// over in either mode, but nothing here tells the contig about the new sequence. With `append`,
// "read1" becomes "read1a".
Sequence::Sequence(Sequence const& other, bool append, bool keep)
    : PersistedItem(), m_name(append ? other.m_name + "a" : other.m_name), m_comment(other.m_comment),
      m_createdDate(keep ? other.m_createdDate : now()), m_modifiedDate(keep ? other.m_modifiedDate : m_createdDate),
      m_label(other.m_label), m_color(other.m_color), m_source(keep ? other.m_source : std::string()),
      m_nameIsUserSpecified(other.m_nameIsUserSpecified), m_howEntered(keep ? other.m_howEntered : 1),
      m_numberSystem(other.m_numberSystem), m_contig(other.m_contig), m_contigOffset(keep ? other.m_contigOffset : 0)
{
}

Sequence::Sequence(Sequence const& other) : Sequence(other, false, true) {}

// A visitor can receive only a contig or a fragment, so at this level, where neither is known, a
// visit does nothing.
void Sequence::accept(SequenceVisitor&) {}

void Sequence::reverseComplement()
{
    // Only the numbering and the marks are handled here; the bases are not touched. Both marks are
    // set even when the numbering did not change.
    invertNumbering();
    setScalarsDirty();
    setDataDirty();
}

bool Sequence::numberingGoesBackwards() const
{
    // Compares two independent facts: the strand now shown and the strand that the numbers follow.
    // If both are true or both false, numbers rise with the index; if they differ, they fall.
    return isSequencedStrand() != m_numberSystem.sequencedStrandNumbering();
}

Position Sequence::position(int index) const
{
    return PositionProvider(m_contig, *this).position(index);
}

int Sequence::index(Position const& position, int hint) const
{
    return PositionProvider(m_contig, *this).index(position, hint);
}

int Sequence::getOldStyleOriginOffsetProperty() const
{
    int number = position(0).offset();
    // Closes the gap left by a numbering without zero, so that -1 and 1 become the neighbours -1
    // and 0. A first base numbered 5 gives 4, returned as -4 for forward numbering and 4 for
    // backward; one numbered -3 gives 3 forward.
    if (number > 0)
        number -= 1;
    return numberingGoesBackwards() ? number : -number;
}

void Sequence::getProperties(PropertyMap& properties) const
{
    m_numberSystem.getProperties(properties);
    properties.setProperty(LabelProperty, m_label);
    properties.setProperty(ColorProperty, m_color);
    properties.setProperty(NameProperty, m_name);
    properties.setProperty(NameIsUserSpecifiedProperty, m_nameIsUserSpecified);
    properties.setProperty(CreatedDateProperty, m_createdDate);
    properties.setProperty(ModifiedDateProperty, m_modifiedDate);
    properties.setProperty(HowEnteredProperty, m_howEntered);
    properties.setProperty(SourceProperty, m_source);
    properties.setProperty(ContigOffsetProperty, m_contigOffset);
    properties.setProperty(CommentProperty, m_comment);
}

namespace {

template <class Tag, class Member>
void restoreIfPresent(PropertyMap const& properties, Member& member)
{
    // The check matters because value() would otherwise put a default in place of the member's
    // present value.
    if (properties.hasProperty(Tag::key()))
        member = properties.value<Tag>();
}

} // namespace

void Sequence::restoreScalars(PropertyMap const& properties)
{
    restoreIfPresent<CommentPropertyTag>(properties, m_comment);
    restoreIfPresent<LabelPropertyTag>(properties, m_label);
    restoreIfPresent<ColorPropertyTag>(properties, m_color);
    restoreIfPresent<SourcePropertyTag>(properties, m_source);
    restoreIfPresent<CreatedDatePropertyTag>(properties, m_createdDate);
    restoreIfPresent<ModifiedDatePropertyTag>(properties, m_modifiedDate);
    restoreIfPresent<NameIsUserSpecifiedPropertyTag>(properties, m_nameIsUserSpecified);
    if (properties.hasProperty(HowEnteredProperty))
        m_howEntered = properties.getPropertyValueAsInt(HowEnteredProperty);
    // This one key decides for the whole number system: without it, other numbering keys in the
    // map are not read. The present strand setting is handed in as the starting value.
    if (properties.hasProperty(SequencedStrandNumbering))
        m_numberSystem = NumberSystem(m_numberSystem.sequencedStrandNumbering(), properties);
}

namespace {

template <class Value>
bool assignIfChanged(Value& member, Value const& value)
{
    // Writing an equal value must not count as an edit, since the dirty marking also stamps the
    // modified date.
    if (member == value)
        return false;
    member = value;
    return true;
}

} // namespace

void Sequence::setName(std::string const& name, bool userSpecified)
{
    m_nameIsUserSpecified = userSpecified;
    if (assignIfChanged(m_name, name))
        setScalarsDirty();
}

void Sequence::setComments(std::string const& text)
{
    if (assignIfChanged(m_comment, text))
        setScalarsDirty();
}

void Sequence::setLabel(std::string const& text)
{
    if (assignIfChanged(m_label, text))
        setScalarsDirty();
}

void Sequence::setSource(std::string const& text)
{
    if (assignIfChanged(m_source, text))
        setScalarsDirty();
}

void Sequence::setColor(Color const& color)
{
    if (assignIfChanged(m_color, color))
        setScalarsDirty();
}

void Sequence::setHowEntered(HowEntered code)
{
    if (assignIfChanged(m_howEntered, code))
        setScalarsDirty();
}

void Sequence::setContigOffset(int offset)
{
    if (assignIfChanged(m_contigOffset, offset))
        setScalarsDirty();
}

Sequence::Interval Sequence::contigInterval() const
{
    return Interval::makeSized(m_contigOffset, static_cast<int>(size()));
}

int Sequence::convertOtherSequenceIndexToLocal(Sequence const& other, int index) const
{
    // Goes through the contig position: index 3 of a sequence at offset 10 is position 13, which
    // is index 9 for a sequence at offset 4. The result is not limited to this sequence and may be
    // negative or past its end.
    return index + other.m_contigOffset - m_contigOffset;
}

bool Sequence::intersectsContigInterval(Interval const& interval) const
{
    return interval.intersects(contigInterval());
}

void Sequence::setFixedNumbering(int value, int index)
{
    if (m_numberSystem.setFixedNumbering(value, index))
        setScalarsDirty();
}

void Sequence::setNumberingProperties(int value, int index, bool reverse, bool circular, int circularGenomeSize)
{
    // Marks without a comparison, so setting the same values again still counts as an edit.
    m_numberSystem.setNumberingProperties(value, index, reverse, circular, circularGenomeSize);
    setScalarsDirty();
}

void Sequence::setReverseNumbering(bool reverse)
{
    if (m_numberSystem.setIsSequencedStrand(!reverse))
        setScalarsDirty();
}

void Sequence::setCircularGenomeSize(int size)
{
    if (m_numberSystem.setCircularGenomeSize(size))
        setScalarsDirty();
}

void Sequence::setCircularNumbering(bool circular)
{
    if (m_numberSystem.setIsCircular(circular))
        setScalarsDirty();
}

void Sequence::clearFixedNumbering()
{
    // Only the strand setting survives; the rest of the number system, circular settings included,
    // starts again from its defaults.
    m_numberSystem = NumberSystem(m_numberSystem.sequencedStrandNumbering());
    setScalarsDirty();
}

void Sequence::invertNumbering()
{
    bool changed;
    // A fixed number stays with its base, so its index is mirrored: in 10 bases, index 2 becomes
    // 7, and a second call brings it back to 2. Without a fixed origin there is no base to follow,
    // and the strand setting is flipped instead.
    if (isReferenceSequence() || m_numberSystem.originHasBeenSet())
        changed = m_numberSystem.setFixedNumbering(m_numberSystem.fixedNumberValue(),
                                                   static_cast<int>(size()) - 1 - m_numberSystem.fixedNumberIndex());
    else
        changed = m_numberSystem.setIsSequencedStrand(!m_numberSystem.sequencedStrandNumbering());
    if (changed)
        setScalarsDirty();
}

std::string Sequence::howEnteredString() const
{
    switch (m_howEntered) {
    case 1: return "Unknown";
    case 2: return "Contig created in this project";
    case 3: return "Entered at keyboard";
    case 4: return "Imported from disk";
    case 5: return "Digitized from gel";
    case 6: return "Imported from disk";
    case 7: return "Network Access";
    case 8: return "Imported from VozEvuv";
    case 9: return "Created for Low Quality Sequences";
    case 10:
    case 11: return "Imported from BioLIMS";
    default: return "";
    }
}

std::string Sequence::originalString() const
{
    // Codes 4 and 6 answer with the stored source instead of their label.
    return wasEnteredFromDisk() ? m_source : howEnteredString();
}

boost::shared_ptr<BaseContainer> Sequence::getGaplessBasesFrom(Sequence const& sequence)
{
    // Gaps are stripped from a copy of the container, so the sequence keeps its columns.
    auto copy = boost::make_shared<BaseContainer>(sequence.bases());
    copy->stripGaps(false);
    return copy;
}

bool Sequence::operator==(Sequence const& other) const
{
    // Bases are not compared at this level, so sequences with different bases can be equal here.
    return m_name == other.m_name && m_comment == other.m_comment && m_label == other.m_label
        && m_color == other.m_color && m_contigOffset == other.m_contigOffset && m_howEntered == other.m_howEntered
        && m_source == other.m_source && m_nameIsUserSpecified == other.m_nameIsUserSpecified
        && m_numberSystem == other.m_numberSystem;
}

} // namespace HXModel
