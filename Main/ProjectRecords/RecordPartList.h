// A record's list of other stored records (an alignment's children and features, an original
// data record's features), kept in the object store's part-list form.
#pragma once

#include "Main/ObjectStore/CNeoPersist.h"
#include "Main/ObjectStore/ENeoPartMgr.h"
#include "Main/ObjectStore/NeoRef.h"

#include <cstdint>
#include <vector>

class CNeoFormat;
class CNeoStream;

class RecordPartList {
public:
    // `inOrder`: the parts stay in the order they were appended (the children of an alignment);
    // otherwise they are kept by ID (feature lists).
    RecordPartList(CNeoPersist* owner, NeoClassID partClass, bool inOrder);

    std::int32_t Count() const;
    // Appends a part; a part without an ID is filed in the owner's database first.
    void Append(CNeoPersist* part);
    void Remove(CNeoPersist* part);
    // Takes every part out, front first, deleting none: the end Remove gives for each part in
    // the list's order, where Remove of an unordered list (children) searches from the front.
    void RemoveAll();
    // The part at the 0-based index with a reference for the caller, or none past the end.
    CNeoPersist* At(std::int32_t index);
    // Every part in list order, held, from one walk of the list (calling At for each index walks
    // the list once per part); an entry whose part cannot be found stands as an empty reference.
    std::vector<NeoRef> Parts();
    // Empties the list; the parts themselves stay in the database.
    void Clear();
    void CopyFrom(const RecordPartList& other);

    static std::uint32_t StreamLength(const CNeoFormat* format);
    void Read(CNeoStream& stream);
    void Write(CNeoStream& stream);
    bool Commit(CNeoStream& stream, bool force, bool relocate, bool deep);
    void AssignMark();
    void DeleteFromFile();
    void Revert();
    bool Purge(std::int32_t& wanted);
    // True when the list's tree had `oldRoot` as its root and now has `newRoot`.
    bool RootReplaced(CNeoPersist* oldRoot, CNeoPersist* newRoot) { return fManager.RootReplaced(oldRoot, newRoot); }

private:
    ENeoPartMgr fManager;
};
