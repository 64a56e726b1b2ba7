// The Apple Event Manager: coercions by table, lists and records, events dispatched to
// handlers, object specifiers resolved through accessors, and the scripting socket driven by a
// real client on another thread while the main thread runs the event loop.
#include "Platform/DateTimeUtils.h"
#include "Platform/Files.h"
#include "Platform/PlatformReset.h"
#include "Platform/UI/AppleEventSocket.h"
#include "Platform/UI/AppleEvents.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// The bytes of the value go in as the machine holds them, so T must have the size the type calls
// for, as SInt32 has for typeSInt32. The failure is reported with EXPECT because ASSERT returns
// without a value and cannot be used in a function that returns one. The caller disposes of the
// descriptor.
template <typename T>
AEDesc descOf(DescType type, T value)
{
    AEDesc d;
    EXPECT_EQ(AECreateDesc(type, &value, sizeof value, &d), noErr);
    return d;
}

// The length is passed on its own, so the data holds the characters alone, with no closing zero
// byte.
AEDesc textDesc(const std::string& text)
{
    AEDesc d;
    EXPECT_EQ(AECreateDesc(typeText, text.data(), Size(text.size()), &d), noErr);
    return d;
}

// A file that exists, so that its FSSpec converts back to its path.
std::string touched(const std::string& path)
{
    std::ofstream(path).put('x');
    return path;
}

// Text bytes under a type other than 'TEXT'. The URL rows of the table use it to label a URL as
// typeFileURL.
AEDesc textOfType(DescType type, const std::string& text)
{
    AEDesc d;
    EXPECT_EQ(AECreateDesc(type, text.data(), Size(text.size()), &d), noErr);
    return d;
}

// The FSSpec starts zeroed, so its bytes are defined even when the path conversion fails and its
// result is ignored.
AEDesc specDesc(const std::string& path)
{
    FSSpec spec{};
    (void)FSSpecFromPOSIXPath(path, &spec);  // the file need not exist
    AEDesc d;
    EXPECT_EQ(AECreateDesc(typeFSS, &spec, sizeof spec, &d), noErr);
    return d;
}

// The raw data without the type code. Two descriptors of different types but the same content
// therefore compare equal, which the test of insertion locations relies on.
std::string bytesOf(const AEDesc& d)
{
    std::string out(std::size_t(AEGetDescDataSize(&d)), '\0');
    AEGetDescData(&d, out.data(), Size(out.size()));
    return out;
}

// One row of the table. The source is built by a function pointer, so descriptors and the files
// some rows need are made when the row's test runs, not when the table is set up. Such a lambda
// can capture nothing.
struct CoercionCase {
    const char* name;
    AEDesc (*make)();
    DescType to;
    OSErr result;
    std::string expectedText;  // compared through a 'TEXT' coercion of the result
};

class Coercions : public testing::TestWithParam<CoercionCase> {};

// The type and text of the result are looked at only when the row expects success; the
// expectedText of a failing row is never compared.
TEST_P(Coercions, ByTable)
{
    const CoercionCase& c = GetParam();
    AEDesc source = c.make();
    AEDesc result;
    // A coercion that fails may leave the result alone, so it starts as a null descriptor that can
    // be disposed of at the end.
    AEInitializeDesc(&result);
    EXPECT_EQ(AECoerceDesc(&source, c.to, &result), c.result);
    if (c.result == noErr) {
        // A wildcard asks for no type in particular, so the result must keep the source's: the row
        // wildcardKeeps goes in as typeText and must come out as typeText.
        EXPECT_EQ(result.descriptorType, c.to == typeWildCard ? source.descriptorType : c.to);
        EXPECT_EQ(Platform::DescriptorText(result), c.expectedText);
    }
    AEDisposeDesc(&source);
    AEDisposeDesc(&result);
}

INSTANTIATE_TEST_SUITE_P(Table, Coercions, testing::Values(
    CoercionCase{"longToText", [] { return descOf<SInt32>(typeSInt32, -42); }, typeText, noErr, "-42"},
    CoercionCase{"textToShort", [] { return textDesc(" 17 "); }, typeSInt16, noErr, "17"},
    CoercionCase{"textNotANumber", [] { return textDesc("abc"); }, typeSInt32, errAECoercionFail, ""},
    CoercionCase{"longTooBigForShort", [] { return descOf<SInt32>(typeSInt32, 70000); }, typeSInt16, errAECoercionFail, ""},
    CoercionCase{"fractionToLong", [] { return descOf<double>(typeIEEE64BitFloatingPoint, 2.5); }, typeSInt32, errAECoercionFail, ""},
    CoercionCase{"doubleToText", [] { return descOf<double>(typeIEEE64BitFloatingPoint, 2.5); }, typeText, noErr, "2.5"},
    CoercionCase{"trueToBool", [] { AEDesc d; AECreateDesc(typeTrue, nullptr, 0, &d); return d; }, typeBoolean, noErr, "true"},
    CoercionCase{"textToBool", [] { return textDesc("FALSE"); }, typeBoolean, noErr, "false"},
    CoercionCase{"twoToBool", [] { return descOf<SInt16>(typeSInt16, 2); }, typeBoolean, errAECoercionFail, ""},
    CoercionCase{"enumToType", [] { return descOf<UInt32>(typeEnumerated, FOUR_CHAR_CODE("yes ")); }, typeType, noErr, ""},
    CoercionCase{"wildcardKeeps", [] { return textDesc("x"); }, typeWildCard, noErr, "x"},
    CoercionCase{"textToUnicodeAndBack", [] { return textDesc("caf\x8E"); }, typeUnicodeText, noErr, "caf\x8E"},
    CoercionCase{"textToIntl", [] { return textDesc("hi"); }, typeIntlText, noErr, "hi"},
    CoercionCase{"enumToText", [] { return descOf<UInt32>(typeEnumerated, 0); }, typeText, errAECoercionFail, ""},
    // Files named the way another process can name them: by file URL or absolute path.
    CoercionCase{"fileURLToSpec", [] { touched("/tmp/a b.rwp"); return textOfType(typeFileURL, "file:///tmp/a%20b.rwp"); }, typeFSS, noErr, "/tmp/a b.rwp"},
    CoercionCase{"localhostURLToSpec", [] { touched("/tmp/c.rwp"); return textOfType(typeFileURL, "file://localhost/tmp/c.rwp"); }, typeFSS, noErr, "/tmp/c.rwp"},
    CoercionCase{"pathToSpec", [] { return textDesc(touched("/tmp/d.rwp")); }, typeFSS, noErr, "/tmp/d.rwp"},
    CoercionCase{"relativePathRefused", [] { return textDesc("d.rwp"); }, typeFSS, errAECoercionFail, ""},
    CoercionCase{"remoteURLRefused", [] { return textOfType(typeFileURL, "http://host/tmp/d.rwp"); }, typeFSS, errAECoercionFail, ""},
    CoercionCase{"badEscapeRefused", [] { return textOfType(typeFileURL, "file:///tmp/%2"); }, typeFSS, errAECoercionFail, ""},
    CoercionCase{"specToFileURL", [] { return specDesc(touched("/tmp/e f.rwp")); }, typeFileURL, noErr, "/tmp/e f.rwp"}),
    [](const testing::TestParamInfo<CoercionCase>& info) { return std::string(info.param.name); });

// A list read item by item is parsed once and the parse used again, not once for each of the
// 2,000 files of one open request. Whatever changes the list, or another list read in
// between, must never be answered from the parse of other bytes.
TEST(AEDescriptors, ItemsReadByIndexFollowEveryChangeOfTheList)
{
    Platform::ResetPlatformForTests();
    AEDescList first, second;
    ASSERT_EQ(AECreateList(nullptr, 0, false, &first), noErr);
    ASSERT_EQ(AECreateList(nullptr, 0, false, &second), noErr);
    // Index 0 appends, so the items end up in the order 1, 2, 3.
    for (SInt32 v : {1, 2, 3})
        ASSERT_EQ(AEPutPtr(&first, 0, typeSInt32, &v, sizeof v), noErr);
    for (SInt32 v : {7, 8})
        ASSERT_EQ(AEPutPtr(&second, 0, typeSInt32, &v, sizeof v), noErr);
    // Gives the item, or the error code in its place, so one comparison covers both outcomes: with
    // four items in the list, index 5 gives errAEIllegalIndex.
    const auto nth = [](const AEDescList& list, long index) {
        SInt32 value = -1;
        AEKeyword key;
        DescType type;
        Size size;
        const OSErr error = AEGetNthPtr(&list, index, typeSInt32, &key, &type, &value, sizeof value, &size);
        return error == noErr ? value : SInt32(error);
    };
    EXPECT_EQ(nth(first, 2), 2);
    // Both lists have an item 2, so an answer taken from the parse of the first list would be 2
    // instead of 8, and no error would show it.
    EXPECT_EQ(nth(second, 2), 8) << "another list read in between";
    EXPECT_EQ(nth(first, 3), 3);
    // Replaced in place, the list keeps its size: the new item is what is read.
    const SInt32 replaced = 20;
    ASSERT_EQ(AEPutPtr(&first, 2, typeSInt32, &replaced, sizeof replaced), noErr);
    EXPECT_EQ(nth(first, 2), 20);
    const SInt32 more = 4;
    ASSERT_EQ(AEPutPtr(&first, 0, typeSInt32, &more, sizeof more), noErr);
    EXPECT_EQ(nth(first, 4), 4);
    // The list holds four items after the append, so 5 is the first index past its end.
    EXPECT_EQ(nth(first, 5), SInt32(errAEIllegalIndex));
    EXPECT_EQ(nth(second, 1), 7);
    EXPECT_EQ(nth(first, 1), 1);
    AEDisposeDesc(&first);
    AEDisposeDesc(&second);
}

// Appending to a list writes the new item in place while the list is the one the last append
// left (an append that read and wrote the whole list would cost minutes for a sender naming
// 10,000 files). Random appends, replacements, deletions and copies on two lists at once, each checked
// against a plain vector after every step: an in-place append must never land on a list whose
// bytes another step changed, nor a read be answered from an old parse.
TEST(AEDescriptors, ListsBuiltByAppendsKeepEveryItemThroughOtherChanges)
{
    Platform::ResetPlatformForTests();
    // The list under test beside the plain vector that says what it must hold. Each operation
    // below is applied to both, and list indexes count from 1 while the vector's count from 0.
    struct ModelList {
        AEDescList list{typeNull, nullptr};
        std::vector<SInt32> items;
    };
    ModelList lists[2];
    for (ModelList& model : lists)
        ASSERT_EQ(AECreateList(nullptr, 0, false, &model.list), noErr);
    // With a fixed seed the generator gives the same numbers on every run, so the step named in a
    // failure can be reached again.
    std::mt19937 random(73);
    // Each value written is new, so an old item read by mistake cannot match the expected one by
    // chance.
    SInt32 next = 0;
    // An ASSERT in here leaves only this lambda, which is why the calls are wrapped in
    // ASSERT_NO_FATAL_FAILURE: without it the test would run on after a failed check.
    const auto check = [](const ModelList& model, int step) {
        long count = -1;
        ASSERT_EQ(AECountItems(&model.list, &count), noErr);
        ASSERT_EQ(count, long(model.items.size())) << "step " << step;
        for (long index = 1; index <= count; ++index) {
            SInt32 value = -1;
            AEKeyword key;
            DescType type;
            Size size;
            ASSERT_EQ(AEGetNthPtr(&model.list, index, typeSInt32, &key, &type, &value, sizeof value, &size), noErr);
            ASSERT_EQ(value, model.items[std::size_t(index - 1)]) << "step " << step << ", item " << index;
        }
    };
    for (int step = 0; step < 600; ++step) {
        ModelList& model = lists[random() % 2];
        const long count = long(model.items.size());
        // Of the ten outcomes, 0 to 4 append, 5 and 6 replace, 7 deletes, 8 copies and 9 rebuilds
        // the list from its bytes. Appends outweigh deletions, so the lists tend to grow.
        const unsigned operation = random() % 10;
        // An empty list gets an append whatever was drawn: there is nothing to replace or delete,
        // and the index drawn below would be a remainder by zero.
        if (operation < 5 || count == 0) {
            // Appended as senders do (index 0), or by naming the place after the last.
            const SInt32 value = next++;
            // Odd draws pass index 0 and even ones the place after the last. With three items, a
            // draw of 4 passes index 4; on an empty list, a draw of 8 passes index 1.
            ASSERT_EQ(AEPutPtr(&model.list, operation % 2 ? 0 : count + 1, typeSInt32, &value, sizeof value), noErr);
            model.items.push_back(value);
        } else if (operation < 7) {
            // The remainder runs from 0 to count - 1, so adding 1 gives a valid list index from 1
            // to count.
            const long index = 1 + long(random() % std::size_t(count));
            const SInt32 value = next++;
            ASSERT_EQ(AEPutPtr(&model.list, index, typeSInt32, &value, sizeof value), noErr);
            model.items[std::size_t(index - 1)] = value;
        } else if (operation < 8) {
            const long index = 1 + long(random() % std::size_t(count));
            // The items after the deleted one move down by one, as they do when the vector erases
            // its element.
            ASSERT_EQ(AEDeleteItem(&model.list, index), noErr);
            model.items.erase(model.items.begin() + (index - 1));
        } else if (operation < 9) {
            // The list given up for a copy of itself: appends go on on the copy.
            AEDescList copy{typeNull, nullptr};
            ASSERT_EQ(AEDuplicateDesc(&model.list, &copy), noErr);
            AEDisposeDesc(&model.list);
            // The descriptor is handed over, not duplicated again: model.list now owns the data,
            // so copy must not be disposed of. The old list has to be disposed of before this line
            // overwrites it.
            model.list = copy;
        } else {
            // The same bytes made again from outside, as a received event's list is.
            std::vector<char> bytes(std::size_t(AEGetDescDataSize(&model.list)));
            ASSERT_EQ(AEGetDescData(&model.list, bytes.data(), Size(bytes.size())), noErr);
            AEDescList made{typeNull, nullptr};
            // A list made from bare bytes has no append behind it, so the next append must work
            // from the bytes alone.
            ASSERT_EQ(AECreateDesc(typeAEList, bytes.data(), Size(bytes.size()), &made), noErr);
            AEDisposeDesc(&model.list);
            model.list = made;
        }
        // Both lists are checked although one step changes only one of them, since a misplaced
        // append could damage the other.
        ASSERT_NO_FATAL_FAILURE(check(lists[0], step));
        ASSERT_NO_FATAL_FAILURE(check(lists[1], step));
    }
    // Flattened and read back whole, an appended list is what it holds.
    for (ModelList& model : lists) {
        std::vector<char> flat(std::size_t(AESizeOfFlattenedDesc(&model.list)));
        Size written = 0;
        ASSERT_EQ(AEFlattenDesc(&model.list, flat.data(), Size(flat.size()), &written), noErr);
        AEDescList back{typeNull, nullptr};
        // The length passed is the number of bytes written, not the size of the buffer.
        ASSERT_EQ(AEUnflattenDesc(flat.data(), written, &back), noErr);
        AEDisposeDesc(&model.list);
        model.list = back;
        // Step -1 in a failure message stands for this last check, after the 600 steps.
        ASSERT_NO_FATAL_FAILURE(check(model, -1));
        AEDisposeDesc(&model.list);
    }
}

TEST(AEDescriptors, ListsRecordsAndPointsFromLists)
{
    Platform::ResetPlatformForTests();
    AEDescList list;
    ASSERT_EQ(AECreateList(nullptr, 0, false, &list), noErr);
    for (SInt16 v : {10, 20})
        ASSERT_EQ(AEPutPtr(&list, 0, typeSInt16, &v, sizeof v), noErr);
    long count = 0;
    ASSERT_EQ(AECountItems(&list, &count), noErr);
    EXPECT_EQ(count, 2);
    AEDesc point;
    // A list of two numbers becomes a point in the order a QuickDraw Point is stored: the first
    // item, 10, is the vertical coordinate and the second, 20, the horizontal one.
    ASSERT_EQ(AECoerceDesc(&list, typeQDPoint, &point), noErr);
    SInt16 vh[2];
    ASSERT_EQ(AEGetDescData(&point, vh, sizeof vh), noErr);
    EXPECT_EQ(vh[0], 10);
    EXPECT_EQ(vh[1], 20);
    SInt32 second = 0;
    AEKeyword key;
    DescType type;
    Size size;
    ASSERT_EQ(AEGetNthPtr(&list, 2, typeSInt32, &key, &type, &second, sizeof second, &size), noErr);
    EXPECT_EQ(second, 20) << "items coerce on the way out";
    EXPECT_EQ(AEGetNthPtr(&list, 3, typeSInt32, &key, &type, &second, sizeof second, &size), errAEIllegalIndex);

    AERecord record;
    // The third argument makes this a record, whose items are reached by keyword, where the calls
    // above pass false for a plain list.
    ASSERT_EQ(AECreateList(nullptr, 0, true, &record), noErr);
    ASSERT_EQ(AEPutKeyDesc(&record, FOUR_CHAR_CODE("pts "), &list), noErr);
    AEDesc back;
    ASSERT_EQ(AEGetKeyDesc(&record, FOUR_CHAR_CODE("pts "), typeWildCard, &back), noErr);
    EXPECT_EQ(bytesOf(back), bytesOf(list)) << "nested lists survive whole";
    EXPECT_EQ(AEGetKeyDesc(&record, FOUR_CHAR_CODE("none"), typeWildCard, &back), errAEDescNotFound);

    // An insertion location is a record under another type: its fields stay readable.
    DescType position = FOUR_CHAR_CODE("end ");
    ASSERT_EQ(AEPutKeyPtr(&record, FOUR_CHAR_CODE("kpos"), typeEnumerated, &position, sizeof position), noErr);
    AEDesc location;
    ASSERT_EQ(AECoerceDesc(&record, typeInsertionLoc, &location), noErr);
    EXPECT_EQ(location.descriptorType, typeInsertionLoc);
    DescType read = 0;
    ASSERT_EQ(AEGetKeyPtr(&location, FOUR_CHAR_CODE("kpos"), typeEnumerated, &type, &read, sizeof read, &size), noErr);
    EXPECT_EQ(read, position);
    AEDesc again;
    ASSERT_EQ(AECoerceDesc(&location, typeAERecord, &again), noErr);
    // Going to the insertion location type and back changes only the type code, so the bytes, with
    // both the "pts " and "kpos" fields, are the same as at the start.
    EXPECT_EQ(bytesOf(again), bytesOf(record));
    EXPECT_EQ(AECoerceDesc(&point, typeInsertionLoc, &again), errAECoercionFail) << "a point is no record";
    for (AEDesc* d : {&list, &point, &record, &back, &location, &again})
        AEDisposeDesc(d);
}

// A small object model: the application holds documents named "alpha" and "beta"; a token's
// data is the document's index (1-based), never an address.
const char* const kDocuments[] = {"alpha", "beta"};

// Turns one step of a specifier into a token. Asked for "beta" it finds index 2 and makes a
// cDocument token holding 2; asked for position 7 it answers errAEIndexTooLarge.
OSErr documentAccessor(DescType, const AEDesc* container, DescType containerClass, DescType keyForm, const AEDesc* keyData, AEDesc* token, long)
{
    // A null container stands for the application. Documents exist only at that top level, so a
    // document asked for inside anything else is not found, even though the accessor is installed
    // for every container type.
    if (containerClass != typeNull || container->descriptorType != typeNull)
        return errAENoSuchObject;
    // Zero means not found. An unknown name leaves it there and is caught by the range check
    // below, so it answers errAEIndexTooLarge just as a bad position does.
    SInt32 index = 0;
    if (keyForm == formAbsolutePosition) {
        AEDesc number;
        if (AECoerceDesc(keyData, typeSInt32, &number) != noErr)
            return errAECoercionFail;
        AEGetDescData(&number, &index, sizeof index);
        AEDisposeDesc(&number);
    } else if (keyForm == formName) {
        // The name must match exactly, including upper and lower case.
        std::string name = Platform::DescriptorText(*keyData);
        for (SInt32 i = 0; i < 2; ++i)
            if (name == kDocuments[i])
                index = i + 1;
    } else {
        return errAEBadKeyForm;
    }
    if (index < 1 || index > 2)
        return errAEIndexTooLarge;
    return AECreateDesc(cDocument, &index, sizeof index, token);
}

// Answers with the name of the document the direct object points to. An error returned from here
// is not lost: the sender finds it in the reply under keyErrorNumber.
OSErr getDataHandler(const AppleEvent* event, AppleEvent* reply, long)
{
    AEDesc specifier, token;
    if (OSErr e = AEGetParamDesc(event, keyDirectObject, typeWildCard, &specifier); e != noErr)
        return e;
    OSErr error = AEResolve(&specifier, 0, &token);
    // Disposed of before the result is tested, so the specifier is released whether or not it
    // resolved.
    AEDisposeDesc(&specifier);
    if (error != noErr)
        return error;
    SInt32 index = 0;
    AEGetDescData(&token, &index, sizeof index);
    AEDisposeDesc(&token);
    // The index needs no check here, because documentAccessor makes tokens only for 1 and 2.
    const char* name = kDocuments[index - 1];
    return AEPutParamPtr(reply, keyDirectObject, typeText, name, Size(std::strlen(name)));
}

// Builds "get data of document keyData". It consumes keyData, so callers must not dispose of it,
// but they do dispose of the event returned. A null target addresses this process itself.
AppleEvent getDataEvent(AEDesc& keyData, DescType keyForm, const AEDesc* target)
{
    AEDesc application, specifier;
    AEInitializeDesc(&application);
    // The null application descriptor is the container, which is what documentAccessor demands.
    // Passing true lets the call dispose of its inputs, the container and keyData.
    EXPECT_EQ(CreateObjSpecifier(cDocument, &application, keyForm, &keyData, true, &specifier), noErr);
    AppleEvent event;
    EXPECT_EQ(AECreateAppleEvent(kAECoreSuite, kAEGetData, target, kAutoGenerateReturnID, kAnyTransactionID, &event), noErr);
    EXPECT_EQ(AEPutParamDesc(&event, keyDirectObject, &specifier), noErr);
    AEDisposeDesc(&specifier);
    return event;
}

// A fresh Apple Event Manager with one accessor and one handler. The reset runs before and after
// each test, so no handler is left installed for the tests that follow.
class ObjectModel : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        ASSERT_EQ(AEInstallObjectAccessor(cDocument, typeWildCard, documentAccessor, 0, false), noErr);
        ASSERT_EQ(AEInstallEventHandler(kAECoreSuite, kAEGetData, getDataHandler, 0, false), noErr);
    }
    void TearDown() override { Platform::ResetPlatformForTests(); }
};

TEST_F(ObjectModel, ScriptedGetDataResolvesByNameAndIndex)
{
    AEDesc name = textDesc("beta");
    AppleEvent event = getDataEvent(name, formName, nullptr);
    AppleEvent reply;
    // With no target the event is handled inside this call, so no event loop has to run for the
    // reply.
    ASSERT_EQ(AESend(&event, &reply, kAEWaitReply, kAENormalPriority, kAEDefaultTimeout, nullptr, nullptr), noErr);
    AEDesc answer;
    ASSERT_EQ(AEGetParamDesc(&reply, keyDirectObject, typeText, &answer), noErr);
    EXPECT_EQ(Platform::DescriptorText(answer), "beta");
    AEDisposeDesc(&answer);
    AEDisposeDesc(&reply);
    AEDisposeDesc(&event);

    AEDesc index = descOf<SInt32>(typeSInt32, 7);
    event = getDataEvent(index, formAbsolutePosition, nullptr);
    // The send itself succeeds although the handler fails; the failure is carried in the reply.
    ASSERT_EQ(AESend(&event, &reply, kAEWaitReply, kAENormalPriority, kAEDefaultTimeout, nullptr, nullptr), noErr);
    SInt32 error = 0;
    DescType type;
    Size size;
    ASSERT_EQ(AEGetParamPtr(&reply, keyErrorNumber, typeSInt32, &type, &error, sizeof error, &size), noErr);
    EXPECT_EQ(error, errAEIndexTooLarge) << "the handler's failure reaches the reply";
    AEDisposeDesc(&reply);
    AEDisposeDesc(&event);

    AppleEvent unknown;
    // No handler is installed for this class and ID, so the reply must say that the event was not
    // handled.
    AECreateAppleEvent(FOUR_CHAR_CODE("xxxx"), FOUR_CHAR_CODE("yyyy"), nullptr, 0, 0, &unknown);
    ASSERT_EQ(AESend(&unknown, &reply, kAEWaitReply, kAENormalPriority, kAEDefaultTimeout, nullptr, nullptr), noErr);
    ASSERT_EQ(AEGetParamPtr(&reply, keyErrorNumber, typeSInt32, &type, &error, sizeof error, &size), noErr);
    EXPECT_EQ(error, errAEEventNotHandled);
    AEDisposeDesc(&reply);
    AEDisposeDesc(&unknown);
}

TEST_F(ObjectModel, ScriptingSocketRoundTripThroughTheEventLoop)
{
    std::string path = "/tmp/rw-ae-" + std::to_string(::getpid()) + ".sock";
    std::string error;
    ASSERT_TRUE(Platform::StartAppleEventSocket(path, &error)) << error;
    std::string answered;
    // The sender needs a thread of its own: AESend waits for the reply, which comes only once the
    // main thread has taken the event from its queue.
    std::thread client([&] {
        AEDesc target;
        AECreateDesc(typeScriptingSocket, path.data(), Size(path.size()), &target);
        AEDesc name = textDesc("alpha");
        AppleEvent event = getDataEvent(name, formName, &target);
        AppleEvent reply;
        // The reply is disposed of even when the send fails, so it must be a valid null descriptor
        // from the start.
        AEInitializeDesc(&reply);
        // The timeout is in ticks of a sixtieth of a second, so 600 is about ten seconds.
        if (AESend(&event, &reply, kAEWaitReply, kAENormalPriority, 600, nullptr, nullptr) == noErr) {
            AEDesc answer;
            if (AEGetParamDesc(&reply, keyDirectObject, typeText, &answer) == noErr)
                answered = Platform::DescriptorText(answer);
            AEDisposeDesc(&answer);
        }
        AEDisposeDesc(&reply);
        AEDisposeDesc(&event);
        AEDisposeDesc(&target);
    });
    // The main thread's run loop: the event arrives as a high-level event.
    bool handled = false;
    // Each turn waits up to one tick, so the loop gives up after about ten seconds instead of
    // hanging when no event comes.
    for (int i = 0; i < 600 && !handled; ++i) {
        EventRecord event;
        if (WaitNextEvent(highLevelEventMask, &event, 1, nullptr) && event.what == kHighLevelEvent) {
            EXPECT_EQ(AEProcessAppleEvent(&event), noErr);
            handled = true;
        }
    }
    // The thread writes to answered, so it may be read only after the join.
    client.join();
    EXPECT_TRUE(handled);
    EXPECT_EQ(answered, "alpha");
    Platform::StopAppleEventSocket();
    EXPECT_NE(::access(path.c_str(), F_OK), 0) << "the socket file is removed";
}

// A quit is answered and the program stops its socket at once: the answer must still reach the
// sender (it was cut off when the stop shut the connection before its thread wrote).
TEST_F(ObjectModel, AnEventAnsweredJustBeforeTheSocketStopsKeepsItsAnswer)
{
    // Whether the stop overtakes the answer depends on how the threads are scheduled, so one round
    // would prove little. Every round uses the same path, so each stop must also leave it free for
    // the next start.
    for (int round = 0; round < 10; ++round) {
        std::string path = "/tmp/rw-ae-stop-" + std::to_string(::getpid()) + ".sock";
        std::string error;
        ASSERT_TRUE(Platform::StartAppleEventSocket(path, &error)) << error;
        std::string answered;
        std::thread client([&] {
            AEDesc target;
            AECreateDesc(typeScriptingSocket, path.data(), Size(path.size()), &target);
            AEDesc name = textDesc("alpha");
            AppleEvent event = getDataEvent(name, formName, &target);
            AppleEvent reply;
            AEInitializeDesc(&reply);
            if (AESend(&event, &reply, kAEWaitReply, kAENormalPriority, 600, nullptr, nullptr) == noErr) {
                AEDesc answer;
                if (AEGetParamDesc(&reply, keyDirectObject, typeText, &answer) == noErr)
                    answered = Platform::DescriptorText(answer);
                AEDisposeDesc(&answer);
            }
            AEDisposeDesc(&reply);
            AEDisposeDesc(&event);
            AEDisposeDesc(&target);
        });
        bool handled = false;
        for (int i = 0; i < 600 && !handled; ++i) {
            EventRecord event;
            if (WaitNextEvent(highLevelEventMask, &event, 1, nullptr) && event.what == kHighLevelEvent) {
                EXPECT_EQ(AEProcessAppleEvent(&event), noErr);
                handled = true;
            }
        }
        // The stop must come before the join. Joining first would wait until the sender had its
        // answer, and the case under test would never arise.
        Platform::StopAppleEventSocket();
        client.join();
        // Checked only after the join, since an ASSERT that returned while the thread was still
        // joinable would end the whole program.
        ASSERT_TRUE(handled);
        EXPECT_EQ(answered, "alpha") << "round " << round;
    }
}

// An FSSpec sent from another process holds that process's directory numbers, which
// here could name a different file of the same name: the event is refused before it reaches the
// program, and the sender is told the data type is wrong.
TEST_F(ObjectModel, ScriptingSocketRefusesFileSpecificationsFromOutside)
{
    std::string path = "/tmp/rw-ae-fss-" + std::to_string(::getpid()) + ".sock";
    std::string error;
    ASSERT_TRUE(Platform::StartAppleEventSocket(path, &error)) << error;
    OSErr sent = noErr;
    SInt32 answeredError = 0;
    std::thread client([&] {
        AEDesc target;
        AECreateDesc(typeScriptingSocket, path.data(), Size(path.size()), &target);
        AEDescList files;
        AECreateList(nullptr, 0, false, &files);
        // The file need not exist: the event must be refused for the type of its list item,
        // whatever that item names.
        AEDesc spec = specDesc("/tmp/somewhere/a.rwp");
        AEPutDesc(&files, 0, &spec);
        AppleEvent event;
        AECreateAppleEvent(kCoreEventClass, kAEOpenDocuments, &target, kAutoGenerateReturnID, kAnyTransactionID, &event);
        AEPutParamDesc(&event, keyDirectObject, &files);
        AppleEvent reply;
        AEInitializeDesc(&reply);
        sent = AESend(&event, &reply, kAEWaitReply, kAENormalPriority, 600, nullptr, nullptr);
        DescType type;
        Size size;
        (void)AEGetParamPtr(&reply, keyErrorNumber, typeSInt32, &type, &answeredError, sizeof answeredError, &size);
        AEDisposeDesc(&reply);
        AEDisposeDesc(&event);
        AEDisposeDesc(&spec);
        AEDisposeDesc(&files);
        AEDisposeDesc(&target);
    });
    // No event loop runs before this join, so the refusal has to come without any help from the
    // main thread.
    client.join();
    // The refusal may arrive as the result of the send or as an error number in the reply; either
    // one tells the sender.
    EXPECT_TRUE(sent == errAEWrongDataType || answeredError == errAEWrongDataType) << sent << " " << answeredError;
    EventRecord event;
    // EventAvail looks at the queue without taking anything from it.
    EXPECT_FALSE(EventAvail(highLevelEventMask, &event)) << "the program never sees the event";
    Platform::StopAppleEventSocket();
}

TEST(ScriptingSocketFolder, OnlyAPrivateRuntimeFolderIsUsed)
{
    // mkdtemp writes the name it chose over the X's, so this must be an array that can be changed.
    // It makes the folder with mode 0700, which the first check below needs.
    char made[] = "/tmp/rw-runtime-XXXXXX";
    ASSERT_NE(::mkdtemp(made), nullptr);
    std::string folder = made;
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    // The value is copied because changing the variable may invalidate the pointer getenv gave.
    // After that, saved only tells whether the variable was set at all.
    std::string savedValue = saved ? saved : "";
    std::string error;

    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    EXPECT_EQ(Platform::DefaultAppleEventSocketPath("Prog", &error), folder + "/Prog.sock");
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(Platform::DefaultAppleEventSocketPath("Prog", &error), "") << "others could enter the folder";
    EXPECT_NE(error.find(folder), std::string::npos);

    // Without a runtime folder, one of our own under /tmp is made.
    ::unsetenv("XDG_RUNTIME_DIR");
    std::string name = "rw-prog-" + std::to_string(::getpid());
    std::string path = Platform::DefaultAppleEventSocketPath(name, &error);
    std::string own = "/tmp/" + name + "-" + std::to_string(::geteuid());
    EXPECT_EQ(path, own + "/" + name + ".sock");
    struct stat info;
    // lstat describes the entry itself and does not follow a link, so the mode read is that of the
    // name under /tmp.
    ASSERT_EQ(::lstat(own.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ::rmdir(own.c_str());
    // A link planted where that folder would be is refused.
    ASSERT_EQ(::symlink(folder.c_str(), own.c_str()), 0);
    EXPECT_EQ(Platform::DefaultAppleEventSocketPath(name, &error), "");
    ::unlink(own.c_str());

    // If the variable was not set before the test, it stays unset, as the call above left it.
    if (saved)
        ::setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);
    ::rmdir(folder.c_str());
}

TEST(AppleEventFrames, MalformedInputIsRefusedAndMutationsNeverCrash)
{
    Platform::ResetPlatformForTests();
    AEDesc name = textDesc("alpha");
    AppleEvent event = getDataEvent(name, formName, nullptr);
    std::string flat(std::size_t(AESizeOfFlattenedDesc(&event)), '\0');
    Size actual;
    ASSERT_EQ(AEFlattenDesc(&event, flat.data(), Size(flat.size()), &actual), noErr);
    AEDisposeDesc(&event);
    // The event is disposed of after a refusal too, so ReadAppleEventFrame has to set its output
    // even when it answers an error.
    auto read = [](const std::string& bytes) {
        AppleEvent e;
        OSErr error = Platform::ReadAppleEventFrame(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &e);
        AEDisposeDesc(&e);
        return error;
    };
    EXPECT_EQ(read(flat), noErr);
    EXPECT_EQ(read(flat.substr(0, flat.size() - 1)), errAECorruptData) << "truncated";
    EXPECT_EQ(read(flat + "x"), errAECorruptData) << "trailing bytes";
    std::string wrongType = flat;
    // The frame begins with the descriptor's type code, so changing its first byte makes it
    // another type while all the lengths stay right.
    wrongType[0] = 'T';
    EXPECT_EQ(read(wrongType), errAECorruptData) << "not an Apple event";
    std::string hugeCount = flat;
    // The 8 steps over the outer type code and length. A count this large must be refused, not
    // used to reserve memory or to walk past the end of the data.
    hugeCount[8 + 14] = char(0x7F);  // the attribute count claims millions of items
    EXPECT_EQ(read(hugeCount), errAECorruptData);
    // Deep nesting is refused rather than followed.
    std::string nested;
    // Each turn wraps the last result in a list of one item: type, big-endian length, count 1,
    // then the item. The innermost list holds a null descriptor and takes 20 bytes, and each
    // further level adds 12, so 40 levels take 488 bytes.
    for (int depth = 0; depth < 40; ++depth) {
        std::string outer = "list";
        // The length 4 is given because the count begins with zero bytes, which would otherwise
        // end the string at once.
        std::string payload = std::string("\0\0\0\1", 4) + (nested.empty() ? std::string("null") + std::string(4, '\0') : nested);
        UInt32 size = UInt32(payload.size());
        outer += std::string{char(size >> 24), char(size >> 16), char(size >> 8), char(size)};
        nested = outer + payload;
    }
    AEDesc deep;
    // All types, lengths and counts agree here, so depth is the one thing left to refuse.
    EXPECT_EQ(AEUnflattenDesc(nested.data(), Size(nested.size()), &deep), errAECorruptData);

    std::mt19937 random(2026);
    for (int round = 0; round < 2000; ++round) {
        std::string mutated = flat;
        // One to four bytes are overwritten in a fresh copy each round, so most of the structure
        // stays intact and the damage reaches deeper parts of the reader. The result is ignored,
        // since a changed frame may still be a valid event.
        int edits = 1 + int(random() % 4);
        for (int e = 0; e < edits; ++e)
            mutated[random() % mutated.size()] = char(random());
        read(mutated);  // must not crash, leak or read out of bounds
    }
}

}  // namespace
