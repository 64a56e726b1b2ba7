/*
 * Empties contigs into one target container and decides which reference sequences are repeats.
 * DissolveContig sorts a contig's children into those to drop and those to move, moves the latter
 * in one step and then takes the contig out of its parent. IsDuplicateReference supplies the
 * decision by running IsSameSequence against the target's present children, so the outcome depends
 * on what earlier calls have already moved there.
 */
#include "Main/Chromatograms/ContigDissolver.h"

#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ProjectRecords/CDBAlignment.h"

#include <vector>

ContigDissolver::ContigDissolver(CPersistentAlignment& target)
    : target_(HXCounted<CPersistentAlignment>::Share(&target))
{
}

bool IsSameSequence(CPersistentAlignment& a, CPersistentAlignment& b)
{
    CPersistentAlignmentData& first = *a.GetData();
    CPersistentAlignmentData& second = *b.GetData();
    CDBAlignment& one = *first.GetDBRecord();
    CDBAlignment& other = *second.GetDBRecord();
    if (a.GetName() != b.GetName() || first.IsComplemented() != second.IsComplemented()
        || first.IsReferenceSequence() != second.IsReferenceSequence())
        return false;
    const std::int32_t length = first.GetStoredLength(true);
    if (length != second.GetStoredLength(true) || one.GetTrimStart() != other.GetTrimStart()
        || one.GetTrimmedLength() != other.GetTrimmedLength())
        return false;
    if (one.GetNumberingOriginSet() != other.GetNumberingOriginSet() || one.GetNumberingOrigin() != other.GetNumberingOrigin()
        || one.GetNumberingReversed() != other.GetNumberingReversed() || one.GetReferenceOrigin() != other.GetReferenceOrigin()
        || one.HasReferenceNumbering() != other.HasReferenceNumbering())
        return false;
    // Two empty sequences with equal attributes count as the same, without a read.
    if (length <= 0)
        return true;
    std::vector<std::uint8_t> firstBases(static_cast<std::size_t>(length)), secondBases(static_cast<std::size_t>(length));
    // A failed read counts as different, so a reference that cannot be compared is kept rather
    // than dropped.
    if (!first.ReadBases(firstBases.data(), 0, length, true) || !second.ReadBases(secondBases.data(), 0, length, true))
        return false;
    return firstBases == secondBases;
}

bool ContigDissolver::IsDuplicateReference(CPersistentAlignment& item)
{
    if (!item.GetData()->IsReferenceSequence())
        return false;
    const std::int32_t count = target_->CountChildren();
    // Child indexes run from 1 to count. The item itself is skipped below, since it may already be
    // a child of the target and would match itself.
    for (std::int32_t index = 1; index <= count; ++index) {
        CPersistentAlignment* child = target_->GetChild(index);
        if (child && child != &item && child->GetData()->IsReferenceSequence() && IsSameSequence(*child, item))
            return true;
    }
    return false;
}

bool ContigDissolver::DissolveContig(CPersistentAlignment& item)
{
    if (!item.IsContig())
        return false;
    // A contig that is the target or one of its containers would receive its own children: they
    // would leave the project with the contig when it is removed.
    for (CPersistentAlignment* container = target_.Get(); container; container = container->GetParent())
        if (container == &item)
            return false;
    // Holds the contig until the end, because its parent's reference may be the last one once
    // RemoveChild runs.
    HXCounted<CPersistentAlignment> contig = HXCounted<CPersistentAlignment>::Share(&item);
    item.LoadChildren();
    // The children are taken first: removing a duplicate reference renumbers the ones after it.
    std::vector<HXCounted<CPersistentAlignment>> children = item.CopyChildList();
    std::vector<CPersistentAlignment*> work;
    for (const HXCounted<CPersistentAlignment>& child : children) {
        // The target gains this contig's children only after the loop, so the check sees what it
        // held before. A second contig built on the same reference then meets the copy moved by
        // the first.
        if (IsDuplicateReference(*child)) {
            item.RemoveChild(child.Get(), true, true);
            continue;
        }
        work.push_back(child.Get());
        moved_.Append(child.Get());
    }
    item.AdoptChildren(work, *target_, true);
    // A contig without a parent is simply left emptied, and still counts as dissolved.
    if (CPersistentAlignment* parent = item.GetParent())
        parent->RemoveChild(&item, true, true);
    return true;
}
