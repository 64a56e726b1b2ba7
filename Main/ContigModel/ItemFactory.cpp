// The item factory: folders, contigs, fragments and freezers of a project database, new, over a
// stored record or copied from another item, and their bare data objects.
#include "Main/ContigModel/ItemFactory.h"

#include "Main/ContigModel/CPAContig.h"
#include "Main/ContigModel/CPAFragment.h"
#include "Main/ContigModel/ProjectApplicationServices.h"
#include "Main/ContigModel/detail/InitialisedOrReleased.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/CDBAlignment.h"

namespace {

CDBAlignment* RecordOf(CPersistentAlignment* item) { return item->GetRecord(); }
CDBAlignment* RecordOf(CPersistentAlignmentData* data) { return data->GetDBRecord(); }

// New fragments and contigs take the enzymes selected in the application's restriction enzyme
// manager; without a manager the record keeps its empty selection.
template <class Made> Made* WithSelectedEnzymes(Made* made)
{
    const EnzymeSelection selection = ApplicationSelectedEnzymes();
    if (!selection.present)
        return made;
    try {
        RecordOf(made)->SetEnzymeSelection(selection);
    } catch (...) {
        made->Release();
        throw;
    }
    return made;
}

HXCounted<CPersistentAlignment> CountedOrThrow(CPersistentAlignment* made)
{
    if (!made)
        throw CException(-108);
    return HXCounted<CPersistentAlignment>::Adopt(made);
}

} // namespace

CPersistentAlignment* MakeItemFromRecord(CHXNeoDatabase* database, std::unique_ptr<CDBAlignment> record)
{
    if (!record)
        throw CException(10100);
    // Contigs and fragments are the assembly's item classes; folders and freezers the model's (a
    // kind outside 1 to 4 is refused when the data is made).
    if (record->GetItemKind() == ItemKind::kContig)
        return new CPAContig(database, std::move(record));
    if (record->GetItemKind() == ItemKind::kFragment)
        return new CPAFragment(database, std::move(record));
    return new CPersistentAlignment(database, std::move(record));
}

CPersistentAlignment* MakeItemForData(CPersistentAlignmentData* data)
{
    switch (data->GetKind()) {
    case ItemKind::kContig:
        return new CPAContig(data);
    case ItemKind::kFragment:
        return new CPAFragment(data);
    case ItemKind::kFolder:
    case ItemKind::kRefrigerator:
        return new CPersistentAlignment(data);
    default:
        throw CException(10070);
    }
}

CPersistentAlignment* NewItemOfKind(CHXNeoDatabase* database, std::int32_t kind)
{
    switch (kind) {
    case ItemKind::kContig:
        return NewContig(database);
    case ItemKind::kFragment:
        // Copies bring their enzyme selection with the record: a bare fragment.
        return NewBareFragment(database);
    default:
        return new CPersistentAlignment(database, kind, false);
    }
}

CPersistentAlignment* NewFragment(CHXNeoDatabase* database)
{
    return WithSelectedEnzymes(static_cast<CPersistentAlignment*>(new CPAFragment(database)));
}

CPersistentAlignment* NewBareFragment(CHXNeoDatabase* database)
{
    return new CPAFragment(database);
}

HXCounted<CPersistentAlignment> NewFragmentHandle(CHXNeoDatabase* database)
{
    return CountedOrThrow(NewFragment(database));
}

CPersistentAlignment* NewPersistentAlignmentFrom(CHXNeoDatabase* database, CPersistentAlignment* source, bool withTracePositions)
{
    CPersistentAlignment* made = NewFragment(database);
    if (!source)
        return made;
    return InitialisedOrReleased(made, [&](CPersistentAlignment& item) {
        return item.GetData()->CopyFrom(*source->GetData(), withTracePositions);
    });
}

CPersistentAlignment* NewContig(CHXNeoDatabase* database)
{
    return WithSelectedEnzymes(static_cast<CPersistentAlignment*>(new CPAContig(database, ItemKind::kContig, false)));
}

HXCounted<CPersistentAlignment> NewContigHandle(CHXNeoDatabase* database)
{
    return CountedOrThrow(NewContig(database));
}

CPersistentAlignment* NewContigFrom(CHXNeoDatabase* database, CPersistentAlignment& source)
{
    return InitialisedOrReleased(NewContig(database), [&](CPersistentAlignment& contig) {
        if (!contig.GetData()->CopyFrom(*source.GetData(), false))
            return false;
        // A contig's handle came over with its record's attributes; any other item's handle
        // follows from its name and is written to the new contig's attributes here.
        if (!source.IsContig())
            if (auto* made = dynamic_cast<CPAContig*>(&contig))
                made->SetAssemblyHandle(source.GetAssemblyHandle(0));
        contig.GetRecord()->SaveAttributes();
        return true;
    });
}

CPersistentAlignment* NewFolder(CHXNeoDatabase* database, bool addNow)
{
    return new CPersistentAlignment(database, ItemKind::kFolder, addNow);
}

CPersistentAlignment* NewRefrigerator(CHXNeoDatabase* database)
{
    return new CPersistentAlignment(database, ItemKind::kRefrigerator, false);
}

CPersistentAlignment* NewRefrigeratorFrom(CHXNeoDatabase* database, CPersistentAlignment& source)
{
    return InitialisedOrReleased(NewRefrigerator(database), [&](CPersistentAlignment& freezer) {
        if (!freezer.GetData()->CopyFrom(*source.GetData(), false))
            return false;
        // The copy brings the source's flags along; a freezer stays one.
        freezer.GetRecord()->SetRefrigerator(true);
        return true;
    });
}

CPersistentAlignmentData* NewSequenceAlignmentData(CHXNeoDatabase* database)
{
    return WithSelectedEnzymes(CPersistentAlignmentData::NewForKind(database, ItemKind::kFragment, false));
}

CPersistentAlignmentData* NewFragmentDataFrom(CHXNeoDatabase* database, CPersistentAlignmentData& source, bool withTracePositions)
{
    return InitialisedOrReleased(NewSequenceAlignmentData(database), [&](CPersistentAlignmentData& made) {
        return made.CopyFrom(source, withTracePositions);
    });
}

CPersistentAlignmentData* NewContigData(CHXNeoDatabase* database)
{
    return WithSelectedEnzymes(CPersistentAlignmentData::NewForKind(database, ItemKind::kContig, false));
}

CPersistentAlignmentData* NewRefrigeratorData(CHXNeoDatabase* database)
{
    return CPersistentAlignmentData::NewForKind(database, ItemKind::kRefrigerator, false);
}
