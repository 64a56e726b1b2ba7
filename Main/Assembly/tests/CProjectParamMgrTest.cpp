// The project header as an item data object: its counters, the packed window rectangle, the
// display modes with their reading rule, and copying another project's stored header.
#include "Main/ContigModel/CProjectParamMgr.h"

#include "Main/Assembly/AssemblyProject.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/CDBProjectHeader.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/CProjectFactory.h"

#include <gtest/gtest.h>

namespace {

// A new, empty project database, made current; dropped with the fixture.
struct ScratchDatabase {
    CProjectFactory factory;
    HXCounted<CHXDatabase> slot;
    // Borrowed from `slot`, which holds the counted reference, so it is valid only as long as the
    // fixture.
    CHXNeoDatabase* database = nullptr;
    ScratchDatabase()
    {
        factory.MakeDatabase(slot, -1);
        database = dynamic_cast<CHXNeoDatabase*>(slot.Get());
        database->Create();
        database->MakeCurrent();
    }
    // The destructor body runs before the members are destroyed, so `slot` still holds the
    // database while it is dropped.
    ~ScratchDatabase() { database->DropDatabase(); }
};

TEST(CProjectParamMgr, CountersAndModes)
{
    // Declared before the header so that it is destroyed after it: locals go in reverse order, and
    // the header is released before its database is dropped.
    ScratchDatabase scratch;
    HXCounted<CProjectParamMgr> header = HXCounted<CProjectParamMgr>::Adopt(new CProjectParamMgr(scratch.database));
    EXPECT_FALSE(header->IsStored()) << "a database without a header gets a new one";
    EXPECT_EQ(header->GetHeaderModeC(), 2) << "a stored 0 reads as 2";
    header->AdvanceContigCounter();
    header->AdvanceContigCounter();
    header->DecrementContigCounter();
    EXPECT_EQ(header->GetContigCounter(), 1);
    // The argument is the step: a new header's counter goes from 0 to 3 in one call.
    header->AdvanceUntitledCounter(3);
    EXPECT_EQ(header->GetUntitledCounter(), 3);

    // A reference to the header's own record, not a copy, so values set here show up through the
    // header's getters below.
    CDBProjectHeader& record = *header->GetHeaderRecord();
    record.SetDisplayModeC(0x0312);
    record.SetDisplayModeA(-1);
    record.SetDisplayModeB(2);
    record.SetFindFieldSetting(7);
    EXPECT_EQ(header->GetHeaderModeC(), 0x0312);
    // The high byte stays in place instead of being shifted down: 0x0312 gives 0x0300, not 0x03.
    EXPECT_EQ(header->GetDisplayModeCHigh(), 0x0300);
    EXPECT_EQ(header->GetHeaderModeA(), -1) << "16-bit values are sign-extended";
    EXPECT_EQ(header->GetHeaderModeB(), 2);
    EXPECT_EQ(header->GetFindFieldSetting(), 7);
    EXPECT_EQ(header->GetConstantYes(), 1);
}

TEST(CProjectParamMgr, WindowBoundsArePackedTopLeftBottomRight)
{
    ScratchDatabase scratch;
    HXCounted<CProjectParamMgr> header = HXCounted<CProjectParamMgr>::Adopt(new CProjectParamMgr(scratch.database));
    // Each argument packs two 16-bit sides, the low word first: 0x000A0028 is top 0x28 = 40 and
    // left 0x0A = 10, and 0x02BC01F4 is bottom 0x1F4 = 500 and right 0x2BC = 700.
    header->SetWindowBounds(0x000A0028u, 0x02BC01F4u);
    CDBProjectHeader& record = *header->GetHeaderRecord();
    EXPECT_EQ(record.GetWindowTop(), 40);
    EXPECT_EQ(record.GetWindowLeft(), 10);
    EXPECT_EQ(record.GetWindowBottom(), 500);
    EXPECT_EQ(record.GetWindowRight(), 700);
    // Read back as one 64-bit value, with bottom and right in the upper half and top and left in
    // the lower.
    EXPECT_EQ(header->GetWindowBounds(), 0x02BC01F4000A0028ull);
    // A window above or left of the screen's origin keeps its negative sides.
    header->SetWindowBounds(0xFFF6FFECu, 0x00640064u);
    EXPECT_EQ(record.GetWindowTop(), -20);
    EXPECT_EQ(record.GetWindowLeft(), -10);
    // 0xFFEC is -20 and 0xFFF6 is -10 as signed 16-bit values. Packing must cut each side back to
    // 16 bits, or the sign bits of a negative top or left would spill into the sides above it.
    EXPECT_EQ(header->GetWindowBounds(), 0x00640064FFF6FFECull);
}

TEST(CProjectParamMgr, StoredHeaderIsFoundAndCopied)
{
    ScratchDatabase source;
    {
        HXCounted<CProjectParamMgr> header = HXCounted<CProjectParamMgr>::Adopt(new CProjectParamMgr(source.database));
        header->GetHeaderRecord()->SetContigCounter(41);
        header->GetHeaderRecord()->SetDisplayModeC(4);
        header->Store();
        EXPECT_TRUE(header->IsStored());
    }
    // The first header is released at the end of its block, so 41 has to come from the database.
    HXCounted<CProjectParamMgr> reread = HXCounted<CProjectParamMgr>::Adopt(new CProjectParamMgr(source.database));
    EXPECT_TRUE(reread->IsStored()) << "the stored header, not a new one";
    EXPECT_EQ(reread->GetContigCounter(), 41);

    ScratchDatabase target;
    HXCounted<CProjectParamMgr> header = HXCounted<CProjectParamMgr>::Adopt(new CProjectParamMgr(target.database));
    header->CopyStoredFrom(*source.database);
    EXPECT_EQ(header->GetContigCounter(), 41);
    EXPECT_EQ(header->GetHeaderModeC(), 4);

    // The values come from `reread`, but the copy is made for the target database.
    HXCounted<CProjectParamMgr> copy =
        HXCounted<CProjectParamMgr>::Adopt(new CProjectParamMgr(*reread, target.database));
    EXPECT_EQ(copy->GetContigCounter(), 41);
    EXPECT_FALSE(copy->IsStored()) << "a copy is a new record";

    ScratchDatabase empty;
    // A value other than the 41 copied earlier, so that a failed copy which still changed the
    // counter would be noticed.
    header->GetHeaderRecord()->SetContigCounter(5);
    try {
        header->CopyStoredFrom(*empty.database);
        // Records the failure without leaving the test, so the check after the catch still runs.
        ADD_FAILURE() << "a database without a header gave one";
    } catch (const CException& missing) {
        EXPECT_EQ(missing.code, 10015);
    }
    EXPECT_EQ(header->GetContigCounter(), 5) << "the header is left as it was";
}

// The engine names contigs from the counter of the project whose root folder it fills.
TEST(CProjectParamMgr, EngineAdvancesTheStoredCounter)
{
    ScratchDatabase scratch;
    {
        HXCounted<CProjectParamMgr> header = HXCounted<CProjectParamMgr>::Adopt(new CProjectParamMgr(scratch.database));
        header->GetHeaderRecord()->SetContigCounter(41);
        header->Store();
    }
    // The root is created on the scratch database, which ties the engine's counter to the header
    // stored there.
    HXCounted<CPersistentAlignment> root = HXCounted<CPersistentAlignment>::Adopt(new CPersistentAlignment(scratch.database, 1, false));
    SetAssemblyProjectRoot(root.Get());
    // The call returns the counter after the step, so a stored 41 gives 42 first.
    EXPECT_EQ(AdvanceContigCounter(), 42);
    EXPECT_EQ(AdvanceContigCounter(), 43);
    // Unset before the tree is released, so the assembly is not left with a root that is being
    // taken apart.
    SetAssemblyProjectRoot(nullptr);
    root->ReleaseTree();
    // A fresh header reads the database again, so 43 shows that both steps were stored and not
    // just counted in memory.
    HXCounted<CProjectParamMgr> reread = HXCounted<CProjectParamMgr>::Adopt(new CProjectParamMgr(scratch.database));
    EXPECT_EQ(reread->GetContigCounter(), 43);
}

} // namespace
