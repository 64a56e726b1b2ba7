// The item factory: makes the project items (folder, contig, fragment, freezer) of a project
// database, new or over a stored record; contigs and fragments are the assembly's item classes
// (CPAContig, CPAFragment). Every item made comes with one reference that the
// caller owns; an item whose initialisation from a source fails is released before the failure
// reaches the caller.
//
// New fragments and contigs (and their bare data objects) take the enzymes selected in the
// application's restriction enzyme manager as their record's enzyme selection
// (ProjectApplicationServices.h); NewBareFragment and copies keep the record's own.
#pragma once

#include "Main/ContigModel/CPersistentAlignment.h"

#include <cstdint>
#include <memory>

class CDBAlignment;
class CHXNeoDatabase;

// The item of the record's kind; CException 10070 for a kind outside 1 to 4.
// CException 10100 without a record.
CPersistentAlignment* MakeItemFromRecord(CHXNeoDatabase* database, std::unique_ptr<CDBAlignment> record);
// The item of the data's kind over the data (a reference is taken); CException 10070 for a kind
// outside 1 to 4.
CPersistentAlignment* MakeItemForData(CPersistentAlignmentData* data);
// A new item of the kind with its record's defaults, not yet stored; CException 10070 for a kind
// outside 1 to 4.
CPersistentAlignment* NewItemOfKind(CHXNeoDatabase* database, std::int32_t kind);

CPersistentAlignment* NewFragment(CHXNeoDatabase* database);
CPersistentAlignment* NewBareFragment(CHXNeoDatabase* database);
// CException -108 when nothing was made.
HXCounted<CPersistentAlignment> NewFragmentHandle(CHXNeoDatabase* database);
CPersistentAlignmentData* NewSequenceAlignmentData(CHXNeoDatabase* database);
// A new fragment's data copied from `source` (trace positions too when `withTracePositions`);
// null when the copy is refused.
CPersistentAlignmentData* NewFragmentDataFrom(CHXNeoDatabase* database, CPersistentAlignmentData& source, bool withTracePositions);
// A new fragment copied from `source`; without a source, a plain new fragment. Null when the copy
// is refused.
CPersistentAlignment* NewPersistentAlignmentFrom(CHXNeoDatabase* database, CPersistentAlignment* source, bool withTracePositions);

CPersistentAlignment* NewContig(CHXNeoDatabase* database);
HXCounted<CPersistentAlignment> NewContigHandle(CHXNeoDatabase* database);
CPersistentAlignmentData* NewContigData(CHXNeoDatabase* database);
// A new contig holding a copy of the source item's record with the source's assembly handle, its
// attributes saved.
CPersistentAlignment* NewContigFrom(CHXNeoDatabase* database, CPersistentAlignment& source);

// `addNow` stores the folder's record in the database at once.
CPersistentAlignment* NewFolder(CHXNeoDatabase* database, bool addNow);

CPersistentAlignment* NewRefrigerator(CHXNeoDatabase* database);
CPersistentAlignmentData* NewRefrigeratorData(CHXNeoDatabase* database);
CPersistentAlignment* NewRefrigeratorFrom(CHXNeoDatabase* database, CPersistentAlignment& source);
