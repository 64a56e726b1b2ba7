// The record interface's attribute operations, reference counting and deletion notices.
#include "Main/ProjectRecords/CDBInterface.h"
#include "Main/ProjectRecords/CDeleteSubject.h"
#include "Main/ProjectRecords/HXSwizzlerObject.h"

#include <gtest/gtest.h>

namespace {

// A record with no stored form: only the attribute operations of the interface are exercised.
class MemoryRecord : public CDBInterface {
public:
    bool CopyFrom(CDBInterface&, bool) override { return true; }
    bool HasField(std::int32_t) override { return false; }
    void GetFieldSize(std::int32_t, std::int32_t&) override {}
    void MarkDirty(std::int16_t) override {}
    void CountRelated(std::int32_t, std::int32_t&) override {}
    // Sets the caller's pointer to null, so it does not stay uninitialised when there is no
    // related record.
    void GetRelated(std::int32_t, std::int32_t, CDBInterface*& record) override { record = nullptr; }
    void AddRelated(std::int32_t, CDBInterface*) override {}
    void NewRelated(std::int32_t, CDBInterface**) override {}
    void Store(CHXNeoDatabase&) override {}
    bool IsStored() override { return false; }
    bool IsDirty() override { return false; }
};

// The empty root is given as XML and in base64, followed by an empty text. All three must lead to
// a store that exists but has no attributes, which is different from having no store.
TEST(CDBInterfaceAttributes, EmptyRootInEitherFormAndEmptyTextGiveAnEmptyStore)
{
    for (const char* text : {"<HXExtendedAttributes/>", "PEhYRXh0ZW5kZWRBdHRyaWJ1dGVzLz4=\n", ""}) {
        MemoryRecord record;
        // Put in first to show that SetAttributeText replaces the store and does not add to it.
        record.SetAttributeString("stale", "value");
        record.SetAttributeText(text);
        EXPECT_TRUE(record.HasAttributeStore()) << text;
        EXPECT_FALSE(record.HasAttribute("stale")) << text;
        // The output has a fixed form with separate start and end tags and a line feed, even when
        // the input used the short tag.
        EXPECT_EQ(record.GetAttributeXml(), "<HXExtendedAttributes></HXExtendedAttributes>\n") << text;
    }
}

TEST(CDBInterfaceAttributes, StoredFormIsBase64OfTheXmlAndReadsBack)
{
    MemoryRecord record;
    record.SetAttributeString("MID", "mid-7");
    record.SetAttributeInteger("count", -3);
    const std::string text = record.GetAttributeText();
    // Tells base64 from plain XML: the upper six bits of the character < are 15, which base64
    // writes as P, while XML would begin with < itself.
    EXPECT_EQ(text.front(), 'P');

    MemoryRecord copy;
    copy.SetAttributeText(text);
    EXPECT_EQ(copy.GetAttributeString("MID"), "mid-7");
    EXPECT_EQ(copy.GetAttributeInteger("count"), -3);
    MemoryRecord fromXml;
    // The same setter also takes plain XML. Comparing the whole XML covers both attributes at
    // once.
    fromXml.SetAttributeText(record.GetAttributeXml());
    EXPECT_EQ(fromXml.GetAttributeXml(), record.GetAttributeXml());
}

// The text has to be understood before the old store is given up; replacing the store first would
// lose the attribute when the exception is thrown.
TEST(CDBInterfaceAttributes, TextInNeitherFormIsRefusedAndTheOldStoreStays)
{
    MemoryRecord record;
    record.SetAttributeString("a", "kept");
    EXPECT_THROW(record.SetAttributeText("zzz"), std::invalid_argument);
    EXPECT_EQ(record.GetAttributeString("a"), "kept");
}

// The size leaves room for a terminating zero: "four" needs 5, and a missing attribute needs 1,
// whether or not a store exists. Reading without a store gives an empty text or 0 and no error.
TEST(CDBInterfaceAttributes, SizeIsLengthPlusOne)
{
    MemoryRecord record;
    EXPECT_FALSE(record.HasAttributeStore());
    EXPECT_EQ(record.GetAttributeSize("a"), 1);
    EXPECT_EQ(record.GetAttributeString("a"), "");
    EXPECT_EQ(record.GetAttributeInteger("a"), 0);
    record.SetAttributeString("a", "four");
    EXPECT_EQ(record.GetAttributeSize("a"), 5);
    EXPECT_EQ(record.GetAttributeSize("missing"), 1);
}

// Counts its own deletions in a variable of the test, which must outlive the object because the
// destructor writes to it.
class Counted : public HXSwizzlerObject {
public:
    explicit Counted(int& deletions) : fDeletions(deletions) {}
    ~Counted() override { ++fDeletions; }

private:
    int& fDeletions;
};

TEST(HXSwizzlerObject, LastReleaseDeletesAndSelfAssignmentIsHarmless)
{
    int deletions = 0;
    auto* object = new Counted(deletions);
    EXPECT_EQ(object->GetReferenceCount(), 1);
    {
        // A new object already has a count of 1. Adopt takes over that reference without adding
        // one, so the copy below brings the count to 2; adding one here would keep the object from
        // being deleted.
        HXCounted<Counted> holder = HXCounted<Counted>::Adopt(object);
        HXCounted<Counted> second = holder;
        EXPECT_EQ(object->GetReferenceCount(), 2);
        second = holder;
        // Both this and the assignment above replace a pointer by the same pointer, so the count
        // must come out unchanged.
        holder.Reset(holder.Get());
        EXPECT_EQ(object->GetReferenceCount(), 2);
        EXPECT_EQ(deletions, 0);
    }
    // Both holders have ended, and the object is deleted exactly once. From here on object points
    // to freed memory and must not be used.
    EXPECT_EQ(deletions, 1);
}

class Watcher : public CDeleteWatcher {
public:
    // Looks at the subject during the notice itself, so the flag shows that the link was already
    // cleared when the watcher was called.
    void SubjectDeleted() override { sawClearedSubject = GetSubject() == nullptr; ++notices; }
    bool sawClearedSubject = false;
    int notices = 0;
};

// The watchers are declared outside the block, so the subject is destroyed first and its
// destructor sends the notices. The third watcher is taken off before that and must hear nothing.
TEST(CDeleteSubject, BothWatchersAreToldAndSeeNoSubject)
{
    Watcher first;
    Watcher second;
    Watcher removed;
    {
        CDeleteSubject subject;
        subject.AddWatcher(&first);
        subject.AddWatcher(&second);
        subject.AddWatcher(&removed);
        subject.RemoveWatcher(&removed);
        EXPECT_EQ(first.GetSubject(), &subject);
    }
    EXPECT_EQ(first.notices, 1);
    EXPECT_EQ(second.notices, 1);
    EXPECT_EQ(removed.notices, 0);
    EXPECT_TRUE(first.sawClearedSubject);
    EXPECT_TRUE(second.sawClearedSubject);
}

// The reverse order of destruction: a watcher that goes first has to take itself off the subject's
// list.
TEST(CDeleteSubject, AWatcherDeletedBeforeItsSubjectIsForgotten)
{
    Watcher kept;
    {
        CDeleteSubject subject;
        subject.AddWatcher(&kept);
        {
            Watcher shortLived;
            subject.AddWatcher(&shortLived);
        }
        // The subject's destructor must not touch the destroyed watcher (ASan checks), and must
        // still tell the one that remains.
    }
    EXPECT_EQ(kept.notices, 1);
    EXPECT_TRUE(kept.sawClearedSubject);
    EXPECT_EQ(kept.GetSubject(), nullptr);
}

} // namespace

#include "Main/ProjectRecords/ERwString.h"

namespace {

// Setters that appended would store a text set twice twice.
TEST(ERwString, SettingTwiceStoresTheSecondTextWithOneZero)
{
    ERwString text;
    text.SetCString("first");
    text.SetCString("second");
    // Six characters and one terminating zero; appending to the first text would give more.
    EXPECT_EQ(text.GetLength(), 7);
    char c[4];
    // The buffer of 4 takes three characters and a zero, so a text that is too long is cut but
    // still terminated.
    text.GetCString(c, sizeof c);
    EXPECT_STREQ(c, "sec");
    // The literal is split because a, b and c are hexadecimal digits and would otherwise be read
    // as part of the escape.
    const unsigned char pascal[] = "\x03" "abc";
    text.SetPString(pascal);
    unsigned char out[256];
    text.GetPString(out, 256);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out + 1), out[0]), "abc");
    EXPECT_FALSE(text.IsLocked());
    text.SetCString("");
    // An empty text is stored as nothing at all, without its zero, and still reads back as an
    // empty C string.
    EXPECT_EQ(text.GetLength(), 0);
    text.GetCString(c, sizeof c);
    EXPECT_STREQ(c, "");
}

} // namespace

#include "Main/ProjectRecords/BusyBlob.h"

namespace {

// The marker is shared: the blob stays locked until the last copy is gone, and then returns to the
// state it had before the marker was made.
TEST(BusyBlob, PutsTheBusyBitBackAsItWas)
{
    ERwString idle;
    {
        auto marker = BusyBlob::Make(idle);
        auto copy = marker;
        // Releasing the first marker must not unlock the blob while copy still exists.
        marker.reset();
        EXPECT_TRUE(idle.IsLocked());
    }
    EXPECT_FALSE(idle.IsLocked());
    ERwString busy;
    // Locked before the marker is made, so the marker's end must not unlock it.
    busy.SetLocked(true);
    { auto marker = BusyBlob::Make(busy); }
    EXPECT_TRUE(busy.IsLocked());
}

} // namespace
