// The numbering of a sequence's bases and how it follows insertions and deletions.
#include "Model/NumberSystem.h"

namespace HXModel {

// Holds the numbering fields of a sequence, fills them from a property map or through setters, and
// writes them back to a map. The simple setters share one compare-then-assign helper, while
// setFixedNumbering weighs number, index and origin flag together because those three describe one
// origin. getProperties writes out the same six fields that the map constructor fills.
NumberSystem::NumberSystem(bool sequencedStrand) : m_sequencedStrand(sequencedStrand) {}

// The strand flag is looked up with hasProperty first, since a missing key would read as false and
// override the caller's choice. A missing fixed number arrives as 0, which
// PositionProvider::firstBaseNumber takes as 1.
NumberSystem::NumberSystem(bool sequencedStrand, PropertyMap const& properties)
    : m_fixedNumberIndex(properties.value(FixedNumberIndexPropertyTag()))
    , m_fixedNumberValue(properties.value(FixedNumberValuePropertyTag()))
    , m_circularGenomeSize(properties.value(CircularGenomeSizePropertyTag()))
    , m_circular(properties.value(CircularNumberingPropertyTag()))
    , m_originHasBeenSet(properties.value(OriginHasBeenSetPropertyTag()))
    , m_sequencedStrand(properties.hasProperty(SequencedStrandNumbering)
              ? properties.getPropertyValueAsBool(SequencedStrandNumbering)
              : sequencedStrand)
{
}

namespace {

template <class Field, class Value>
bool assignIfChanged(Field& field, Value value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

bool NumberSystem::setIsSequencedStrand(bool sequencedStrand)
{
    return assignIfChanged(m_sequencedStrand, sequencedStrand);
}

bool NumberSystem::setCircularGenomeSize(int genomeSize)
{
    return assignIfChanged(m_circularGenomeSize, genomeSize);
}

bool NumberSystem::setIsCircular(bool circular)
{
    return assignIfChanged(m_circular, circular);
}

bool NumberSystem::setFixedNumbering(int value, int index)
{
    // Setting the default numbers explicitly still counts as a change: the origin becomes set.
    if (m_originHasBeenSet && value == fixedNumberValue() && index == fixedNumberIndex())
        return false;
    m_fixedNumberValue.value = value;
    m_fixedNumberIndex.value = index;
    m_originHasBeenSet = true;
    return true;
}

bool NumberSystem::setNumberingProperties(int value, int index, bool reverse, bool circular, int genomeSize)
{
    // The result can be ignored because this method reports a change in any case.
    setFixedNumbering(value, index);
    // The argument has the opposite sense of the field: reverse = true stores false.
    m_sequencedStrand = !reverse;
    m_circular = circular;
    if (genomeSize != 0)
        m_circularGenomeSize = genomeSize;
    return true;
}

void NumberSystem::getProperties(PropertyMap& properties) const
{
    properties.setProperty(SequencedStrandNumbering, m_sequencedStrand);
    properties.setProperty(CircularGenomeSize, m_circularGenomeSize);
    properties.setProperty(CircularNumbering, m_circular);
    properties.setProperty(OriginHasBeenSet, m_originHasBeenSet);
    properties.setProperty(FixedNumberIndex, m_fixedNumberIndex);
    properties.setProperty(FixedNumberValue, m_fixedNumberValue);
}

} // namespace HXModel
