// Index nodes in a database file: a split abandoned because entries left the full node while its
// new sibling was given file space, and stored trees that loop back on themselves.
#include "Main/ObjectStore/CNeoApp.h"
#include "Main/ObjectStore/CNeoFileStream.h"
#include "Main/ObjectStore/CNeoInode.h"
#include "Main/ObjectStore/CNeoMetaClass.h"
#include "Main/ObjectStore/NeoRef.h"
#include "NeoTreeTestSupport.h"

using namespace neotest;

namespace {

constexpr NeoClassID kHookedLeafClass = 95;

// A long index leaf that runs a hook when it is given file space, as the free-space tree's
// nodes see their neighbours change when a block is taken for a new node.
class HookedLeaf : public CNeoLongIndex {
public:
    NeoClassID GetClassID() const override { return kHookedLeafClass; }
    void AssignMark() override
    {
        CNeoLongIndex::AssignMark();
        if (sHook) {
            auto hook = std::move(sHook);
            sHook = nullptr;
            hook();
        }
    }
    static inline std::function<void()> sHook;
};

class NodeFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        NeoCompleteClassRegistry();
        new CNeoMetaClass(kHookedLeafClass, 0, "HookedLeaf", [] () -> CNeoPersist* { return new HookedLeaf; },
                          &NeoLongKeyFactory, NeoFourCC("long"));
        fDatabase.SetFilePath(fFolder.File("nodes.rwp"));
        fDatabase.GetStream()->CreateFile();
        fDatabase.NewDatabaseID();
        ASSERT_EQ(fDatabase.Open(CNeoDatabase::kReadWritePermission, true), 0);
    }
    void TearDown() override
    {
        fDatabase.Close(0);
        delete GetMetaClass(kHookedLeafClass);
    }

    CNeoAppAlone fApp{0xA447454C, 0xA4365072};
    TemporaryFolder fFolder;
    CNeoDatabase fDatabase;
};

} // namespace

TEST_F(NodeFileTest, ASplitNoLongerNeededLeavesTheTreeAsItWas)
{
    NeoDatabaseScope scope(&fDatabase);
    NeoKeyTagScope keyTag(kKeyTag);
    NeoNodeClassScope nodeClass(kHookedLeafClass);
    auto* root = new HookedLeaf;
    root->fID = kHookedLeafClass;
    root->AssignMark();
    for (int i = 0; i < 32; ++i) {
        NeoLongEntry entry{i + 1, i * 10};
        ASSERT_EQ(root->InsertEntry(static_cast<int16_t>(i), &entry, false), nullptr);
    }
    // While the sibling is given file space, an entry leaves the full node.
    HookedLeaf::sHook = [root] { root->RemoveEntry(0); };
    NeoLongEntry last{99, 1000};
    EXPECT_EQ(root->InsertEntry(32, &last, false), nullptr) << "no new root: the split was abandoned";
    EXPECT_TRUE(root->GetFlag(kNeoRoot));
    EXPECT_EQ(root->fParent, nullptr);
    EXPECT_EQ(root->fID, kHookedLeafClass);
    ASSERT_EQ(root->GetCount(), 32);
    EXPECT_EQ(static_cast<NeoLongEntry*>(root->GetEntry(0))->key, 10);
    EXPECT_EQ(static_cast<NeoLongEntry*>(root->GetEntry(31))->key, 1000);
    root->Release();
}

TEST_F(NodeFileTest, AStoredTreeThatLoopsIsRefused)
{
    NeoDatabaseScope scope(&fDatabase);
    NeoNodeClassScope nodeClass(kNeoLongIndexClassID);
    NeoRef written = NeoRef::Adopt(CNeoInode::Create(0, true));
    auto* inode = static_cast<CNeoInode*>(written.Get());
    // Its only child is itself.
    CNeoInode::Entry self{inode->fMark, nullptr};
    inode->SetEntry(0, &self, false);
    inode->SetCount(1);
    inode->WriteObject(*fDatabase.GetStream(), NeoFourCC("obj "));
    fDatabase.GetStream()->Flush(false);
    NeoRef read = NeoRef::Adopt(CNeoCollection::ReadNode(kNeoLongIndexClassID, inode->fMark, nullptr, kNeoLongIndexClassID));
    auto* loop = static_cast<CNeoCollection*>(read.Get());
    loop->SetFlag(kNeoRoot, true);
    try {
        loop->FirstLeaf();
        ADD_FAILURE() << "a looping tree was walked";
    } catch (const CException& error) {
        EXPECT_EQ(error.code, 28787);
    }
    inode->SetCount(0);
}
