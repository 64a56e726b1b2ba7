// The item factory's data objects made without an item. They live apart from the item factory
// because the sequence formats library defines a function of the same signature as NewContigData:
// a program that links both only pulls this file in when it uses these.
#include "Main/ContigModel/ItemFactory.h"

#include "Main/ContigModel/detail/InitialisedOrReleased.h"
#include "Main/ProjectRecords/CDBAlignment.h"

CPersistentAlignmentData* NewSequenceAlignmentData(CHXNeoDatabase* database)
{
    return CPersistentAlignmentData::NewForKind(database, ItemKind::kFragment, false);
}

CPersistentAlignmentData* NewFragmentDataFrom(CHXNeoDatabase* database, CPersistentAlignmentData& source, bool withTracePositions)
{
    return InitialisedOrReleased(NewSequenceAlignmentData(database), [&](CPersistentAlignmentData& made) {
        return made.CopyFrom(source, withTracePositions);
    });
}

CPersistentAlignmentData* NewContigData(CHXNeoDatabase* database)
{
    return CPersistentAlignmentData::NewForKind(database, ItemKind::kContig, false);
}

CPersistentAlignmentData* NewRefrigeratorData(CHXNeoDatabase* database)
{
    return CPersistentAlignmentData::NewForKind(database, ItemKind::kRefrigerator, false);
}
