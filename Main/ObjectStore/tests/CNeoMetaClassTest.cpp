// Metaclasses and the class registry.
#include "Main/ObjectStore/CNeoApp.h"
#include "Main/ObjectStore/CNeoMetaClass.h"
#include "Main/ObjectStore/CNeoPersist.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks how metaclasses enter the registry, replace one another and leave it. Constructing one
// registers it under its class ID, which is why some tests drop the pointer that new returns and
// look the class up by ID. The application object supplies the store classes and releases the
// metaclasses when it ends, so each test starts afresh.
class CNeoMetaClassTest : public testing::Test {
protected:
    CNeoAppAlone fApp{0xA447454C, 0xA4365072};
};

// The name is read by its stored length, not up to a terminator.
std::string NameOf(CNeoMetaClass* metaClass)
{
    return std::string(ShortStringText(metaClass->GetName()), ShortStringLength(metaClass->GetName()));
}

} // namespace

TEST_F(CNeoMetaClassTest, StoreClassesAreRegisteredWithTheirKeys)
{
    CNeoMetaClass* persist = GetMetaClass(1);
    ASSERT_NE(persist, nullptr);
    EXPECT_EQ(NameOf(persist), "CNeoPersist");
    EXPECT_EQ(persist->GetCreator(), nullptr);
    ASSERT_EQ(persist->GetKeyCount(), 1);
    EXPECT_EQ(persist->GetKey(0).indexClassID, 7);
    EXPECT_EQ(persist->GetKey(0).keyTag, NeoFourCC("ID  "));

    CNeoMetaClass* blob = GetMetaClass(2);
    ASSERT_NE(blob, nullptr);
    EXPECT_NE(blob->GetCreator(), nullptr);
    // FindKey answers a position, so 0 is a hit on the first key; a miss is -1.
    EXPECT_EQ(blob->FindKey(7, NeoFourCC("ID  ")), 0);
}

TEST_F(CNeoMetaClassTest, InheritanceFollowsTheSuperclassChain)
{
    // Superclasses are registered before their subclasses, since a missing one would be filled in
    // by a placeholder. The walk from -40 passes -39 to reach -38, and a class also counts as
    // inheriting from itself.
    new CNeoMetaClass(-38, 1, "CNeoLocation", nullptr, nullptr, kNeoNullTag);
    new CNeoMetaClass(-39, -38, "CNeoContainerLocation", nullptr, nullptr, kNeoNullTag);
    new CNeoMetaClass(-40, -39, "CNeoFileLocation", nullptr, nullptr, kNeoNullTag);
    EXPECT_TRUE(InheritsFrom(GetMetaClass(-40), -38));
    EXPECT_TRUE(InheritsFrom(GetMetaClass(-40), -40));
    EXPECT_FALSE(InheritsFrom(GetMetaClass(2), 7));
    EXPECT_TRUE(InheritsFrom(GetMetaClass(2), 1));
}

TEST_F(CNeoMetaClassTest, ARootClassKeepsItsKeyFactoryAndKeyType)
{
    // The factory is never called here; only its being kept matters.
    auto factory = [](NeoTag, void*, void*, void*) -> void* { return nullptr; };
    auto* index = new CNeoMetaClass(-7, 0, "CNeoLongIndex", nullptr, factory, NeoFourCC("long"));
    EXPECT_EQ(index->GetKeyCount(), 0);
    EXPECT_EQ(index->GetKeyType(), NeoFourCC("long"));
    EXPECT_NE(index->GetKeyFactory(), nullptr);
    EXPECT_EQ(index->FindKey(7, NeoFourCC("ID  ")), -1);
}

TEST_F(CNeoMetaClassTest, AMissingSuperclassGetsAnUnknownPlaceholder)
{
    ASSERT_FALSE(IsRegistered(55));
    auto* child = new CNeoMetaClass(56, 55, "Child", nullptr, nullptr, kNeoNullTag);
    CNeoMetaClass* parent = child->GetSuperclass(0);
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->GetClassID(), 55);
    EXPECT_EQ(NameOf(parent), "Unknown");
    EXPECT_TRUE(IsRegistered(55));
    // The argument is a position among the superclasses. Past the last one the answer is 0, the
    // same value a root class gives as its superclass.
    EXPECT_EQ(child->GetSuperclassID(1), 0);
}

TEST_F(CNeoMetaClassTest, ALaterRegistrationReplacesAndReleasesTheFirst)
{
    auto* first = new CNeoMetaClass(21, 1, "Persistent Alignment", nullptr, nullptr, kNeoNullTag);
    // The count goes from 1 to 2 here, and back to 1 when the second registration drops the
    // registry's hold. The last Release then destroys the first metaclass, which must not clear
    // the entry for 21, now held by the second.
    first->Retain();  // someone else still holds it
    auto* second = new CNeoMetaClass(21, 1, "Persistent Alignment", nullptr, nullptr, kNeoNullTag);
    EXPECT_EQ(GetMetaClass(21), second);
    EXPECT_EQ(first->fRefCount, 1);
    first->Release();  // destroyed now; the registry keeps the second
    EXPECT_EQ(GetMetaClass(21), second);
}

TEST_F(CNeoMetaClassTest, IDsOutsideTheRegistryAreNeverRegistered)
{
    auto* outside = new CNeoMetaClass(101, 1, "Outside", nullptr, nullptr, kNeoNullTag);
    EXPECT_FALSE(IsRegistered(101));
    EXPECT_EQ(GetMetaClass(101), nullptr);
    EXPECT_FALSE(IsRegistered(0));
    // The registry never took this one, so the test has to delete it.
    delete outside;
}

TEST(CNeoMetaClassLifetimeTest, ANewApplicationRestoresTheStoreClasses)
{
    {
        // The inner scope ends the first application before the second starts, so the classes
        // found afterwards must have been registered anew.
        CNeoAppAlone app(1, 2);
    }  // its end releases every metaclass
    EXPECT_FALSE(IsRegistered(2));
    CNeoAppAlone again(1, 2);
    EXPECT_TRUE(IsRegistered(1));
    EXPECT_TRUE(IsRegistered(2));
}
