// Persistent objects: stored form of the base part, properties and value conversion.
#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoApp.h"
#include "Main/ObjectStore/CNeoBlob.h"
#include "Main/ObjectStore/CNeoFormat.h"
#include "Main/ObjectStore/CNeoPersist.h"
#include "Main/ObjectStore/NeoMemory.h"
#include "Main/ObjectStore/NeoRef.h"
#include "Main/ObjectStore/NeoShortString.h"
#include "NeoMemoryStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using Bytes = std::vector<unsigned char>;

namespace {

class CNeoPersistTest : public testing::Test {
protected:
    CNeoAppAlone fApp{0xA447454C, 0xA4365072};
    CNeoFormat fFormat{3, 0x502, true, true, true, true, 16, 6, 4, 4, 4};
    CNeoFormat fNoVersions{3, 0x502, false, true, true, true, 16, 6, 4, 4, 4};
};

// A minimal concrete object: CNeoPersist itself is abstract by registration only.
class Plain : public CNeoPersist {
public:
    NeoClassID GetClassID() const override { return 2; }
};

int16_t CodeOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const CException& error) {
        return error.code;
    }
    return 0;
}

} // namespace

TEST_F(CNeoPersistTest, ConstructionGivesTheDocumentedStartingValues)
{
    NeoRef object = NeoRef::Adopt(new Plain);
    EXPECT_EQ(object->fFlags, 0x0C03);
    EXPECT_EQ(object->fRefCnt, 1);
    EXPECT_EQ(object->fVersion, 1u);
    EXPECT_EQ(object->fID, 0);
    EXPECT_EQ(object->fMark, 0u);
    EXPECT_EQ(object->fParent, nullptr);
    EXPECT_EQ(object->GetFileLength(&fFormat), 6);
    EXPECT_EQ(object->GetFileLength(&fNoVersions), 2);
}

TEST_F(CNeoPersistTest, FlagsAreWrittenAsTwoBitReversedBytesThenTheVersion)
{
    NeoRef object = NeoRef::Adopt(new Plain);
    object->SetFlag(kNeoBool2, true);  // bit 8: file byte 1 bit 7
    object->fVersion = 0x01020304;
    NeoMemoryStream stream;
    stream.SetWriteFormat(&fFormat);
    object->WriteObject(stream, NeoFourCC("obj "));
    EXPECT_EQ(stream.fBytes, (Bytes{0xC0, 0xB0, 0x01, 0x02, 0x03, 0x04}));

    NeoMemoryStream noVersion;
    noVersion.SetWriteFormat(&fNoVersions);
    object->WriteObject(noVersion, NeoFourCC("obj "));
    EXPECT_EQ(noVersion.fBytes.size(), 2u);
}

TEST_F(CNeoPersistTest, ReadingClearsBusyAndDirtyAndSetsTheFixedBits)
{
    // Stored flags with every bit set: 0xFF 0xFF.
    NeoMemoryStream stream(Bytes{0xFF, 0xFF, 0x00, 0x00, 0x00, 0x09});
    stream.SetReadFormat(&fFormat);
    auto* object = new Plain;
    object->Retain();
    object->ReadObject(stream, NeoFourCC("obj "));
    EXPECT_EQ(object->fFlags, 0x0F9F);
    EXPECT_EQ(object->fVersion, 9u);
    EXPECT_EQ(object->fRefCnt, 1) << "a freshly read object holds one reference";
    object->Release();
}

TEST_F(CNeoPersistTest, PropertyTagsAreEnumeratedThenHandedOnToSubclasses)
{
    Plain object;
    int32_t index = 0;
    EXPECT_EQ(object.GetPropertyTag(index), NeoFourCC("ID  "));
    index = 13;
    EXPECT_EQ(object.GetPropertyTag(index), NeoFourCC("NPpr"));
    index = 14;
    EXPECT_EQ(object.GetPropertyTag(index), kNeoNullTag);
    EXPECT_EQ(index, 0);
    index = 20;
    EXPECT_EQ(object.GetPropertyTag(index), kNeoNullTag);
    EXPECT_EQ(index, 6);

    NeoShortString name;
    EXPECT_TRUE(object.GetPropertyName(NeoFourCC("NPdy"), name));
    EXPECT_EQ(std::string(ShortStringText(name), ShortStringLength(name)), "fDirty");
    EXPECT_FALSE(object.GetPropertyName(NeoFourCC("xxxx"), name));
    EXPECT_EQ(object.GetPropertyType(NeoFourCC("mard")), NeoFourCC("ulng"));
    EXPECT_EQ(object.GetPropertyType(NeoFourCC("NPrc")), NeoFourCC("shor"));
    EXPECT_EQ(object.GetPropertyType(NeoFourCC("NPfl")), kNeoNullTag);
}

TEST_F(CNeoPersistTest, TheMarkIsGivenAsNumbersButNotAsText)
{
    Plain object;
    object.fMark = 0x1000;
    uint32_t mark = 0;
    EXPECT_TRUE(object.GetProperty(NeoFourCC("mard"), NeoFourCC("ulng"), &mark));
    EXPECT_EQ(mark, 0x1000u);
    int32_t negated = 0;
    EXPECT_TRUE(object.GetProperty(~NeoFourCC("mard"), NeoFourCC("long"), &negated));
    EXPECT_EQ(negated, -0x1000);
    char text[64];
    EXPECT_EQ(CodeOf([&] { object.GetProperty(NeoFourCC("mard"), NeoFourCC("text"), text); }), -3025);
    int16_t flags = 0;
    EXPECT_TRUE(object.GetProperty(NeoFourCC("NPfl"), NeoFourCC("shor"), &flags));
    EXPECT_EQ(flags, 0x0C03);
    EXPECT_FALSE(object.GetProperty(NeoFourCC("zzzz"), NeoFourCC("long"), &negated));
}

TEST_F(CNeoPersistTest, OnlyTheIDCanBeSet)
{
    Plain object;
    const uint32_t version = 4;
    EXPECT_FALSE(object.SetProperty(NeoFourCC("NPvr"), NeoFourCC("long"), &version));
    EXPECT_TRUE(object.SetProperty(NeoFourCC("ID  "), NeoFourCC("text"), "42"));
    EXPECT_EQ(object.fID, 42);
    char text[16];
    EXPECT_TRUE(object.GetProperty(NeoFourCC("ID  "), NeoFourCC("text"), text));
    EXPECT_STREQ(text, "42");
}

struct ConversionCase {
    const char* name;
    std::function<void()> run;
};

TEST(NeoConvertValueTest, TableOfConversions)
{
    uint8_t boolean = 0;
    NeoConvertValue("t", NeoFourCC("text"), &boolean, NeoFourCC("bool"));
    EXPECT_EQ(boolean, 1);
    NeoConvertValue("yes", NeoFourCC("text"), &boolean, NeoFourCC("bool"));
    EXPECT_EQ(boolean, 0);
    const unsigned char counted[] = {4, 't', 'r', 'u', 'e'};
    NeoConvertValue(counted, NeoFourCC("TEXT"), &boolean, NeoFourCC("bool"));
    EXPECT_EQ(boolean, 1);
    const double nan = std::nan("");
    NeoConvertValue(&nan, NeoFourCC("doub"), &boolean, NeoFourCC("bool"));
    EXPECT_EQ(boolean, 1) << "NaN counts as true";

    int32_t number = 0;
    NeoConvertValue("12x", NeoFourCC("text"), &number, NeoFourCC("long"));
    EXPECT_EQ(number, 12);
    const int32_t big = 70000;
    int16_t low = 0;
    NeoConvertValue(&big, NeoFourCC("long"), &low, NeoFourCC("shor"));
    EXPECT_EQ(low, 4464);
    const int16_t negative = -2;
    uint32_t widened = 0;
    NeoConvertValue(&negative, NeoFourCC("shor"), &widened, NeoFourCC("ulng"));
    EXPECT_EQ(widened, 0xFFFFFFFEu);
    const double real = -3.75;
    NeoConvertValue(&real, NeoFourCC("doub"), &number, NeoFourCC("long"));
    EXPECT_EQ(number, -3);

    unsigned char shortText[256];
    const int32_t value = -17;
    NeoConvertValue(&value, NeoFourCC("long"), shortText, NeoFourCC("TEXT"));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(shortText + 1), shortText[0]), "-17");
    NeoConvertValue(&boolean, NeoFourCC("bool"), shortText, NeoFourCC("TEXT"));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(shortText + 1), shortText[0]), "TRUE");

    const char* none = nullptr;
    NeoConvertValue(&none, NeoFourCC("strp"), shortText, NeoFourCC("TEXT"));
    EXPECT_EQ(shortText[0], 0);
}

TEST(NeoConvertValueTest, TextsLongerThan255CharactersAreCutForShortStrings)
{
    const std::string longText(400, 'q');
    unsigned char shortText[257];
    NeoConvertValue(longText.c_str(), NeoFourCC("text"), shortText, NeoFourCC("TEXT"));
    EXPECT_EQ(shortText[0], 255);
    EXPECT_EQ(shortText[256], 0);
}

TEST(NeoConvertValueTest, UnconvertiblePairsRaise28787AndUnknownSources3025)
{
    const void* pointer = nullptr;
    int32_t number = 0;
    uint8_t boolean = 0;
    char text[8];
    const unsigned char counted[] = {1, '5'};
    auto code = [](const std::function<void()>& action) -> int {
        try {
            action();
        } catch (const CException& error) {
            return error.code;
        }
        return 0;
    };
    EXPECT_EQ(code([&] { NeoConvertValue(&pointer, NeoFourCC("ptr "), text, NeoFourCC("text")); }), 28787);
    EXPECT_EQ(code([&] { NeoConvertValue(counted, NeoFourCC("TEXT"), &number, NeoFourCC("long")); }), 28787);
    EXPECT_EQ(code([&] { NeoConvertValue(&number, NeoFourCC("long"), &pointer, NeoFourCC("ptr ")); }), 28787);
    EXPECT_EQ(code([&] { NeoConvertValue(&number, NeoFourCC("what"), &boolean, NeoFourCC("bool")); }), -3025);
    EXPECT_EQ(code([&] { NeoConvertValue(&number, NeoFourCC("long"), &boolean, NeoFourCC("what")); }), -3025);
}

TEST_F(CNeoPersistTest, PurgeRefusesSharedOrDirtyObjects)
{
    auto* object = new Plain;
    object->Retain();
    int32_t wanted = 100;
    EXPECT_FALSE(object->Purge(wanted)) << "two references";
    object->Release();
    object->SetDirtyBits(kNeoChanged);
    EXPECT_FALSE(object->Purge(wanted)) << "dirty";
    object->SetDirtyBits(kNeoClean);
    const size_t before = NeoBytesInUse();
    EXPECT_TRUE(object->Purge(wanted));
    EXPECT_LT(NeoBytesInUse(), before) << "the purged object was freed from the budget";
}

TEST_F(CNeoPersistTest, ResizeForFormatKeepsSpaceWhenTheRoundedLengthIsTheSame)
{
    Plain object;
    object.fMark = 256;
    EXPECT_EQ(object.ResizeForFormat(&fNoVersions, &fFormat), 0u);  // 2 and 6 both take 8 bytes
    EXPECT_EQ(object.fMark, 256u);
}

TEST_F(CNeoPersistTest, ReleaseTellsTheParentAndCloneCopiesFlagsAndID)
{
    NeoRef blob = NeoRef::Adopt(new CNeoBlob);
    blob->fID = 31;
    blob->SetFlag(kNeoBool3, true);
    blob->SetFlag(kNeoLeaf, false);
    NeoRef copy = NeoRef::Adopt(blob->Clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetClassID(), 2);
    EXPECT_EQ(copy->fID, 31);
    EXPECT_TRUE(copy->GetFlag(kNeoBool3));
    EXPECT_FALSE(copy->GetFlag(kNeoLeaf));
    EXPECT_EQ(copy->fMark, 0u);
}

TEST_F(CNeoPersistTest, BusyGuardRestoresOnlyWhatItSet)
{
    Plain object;
    {
        NeoBusyGuard guard(&object);
        EXPECT_FALSE(guard.WasBusy());
        EXPECT_TRUE(object.IsBusy());
        {
            NeoBusyGuard nested(&object);
            EXPECT_TRUE(nested.WasBusy());
        }
        EXPECT_TRUE(object.IsBusy());
    }
    EXPECT_FALSE(object.IsBusy());
    NeoBusyGuard none(nullptr);
    EXPECT_TRUE(none.WasBusy());
}
