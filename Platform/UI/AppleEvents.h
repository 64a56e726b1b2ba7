// The Apple Event Manager: descriptors, lists, records and Apple events, coercions between the
// plain types, handlers and their dispatch, object specifiers resolved through accessors, and
// the flattened form that carries events over the scripting socket (AppleEventSocket.h).
//
// A descriptor's dataHandle holds its payload: the bytes of a plain type (numbers in the host's
// byte order; 'exte' is held as an 8-byte double), or for 'list', 'reco', 'obj ' and 'aevt' our
// own flattened items (counts, types and sizes big-endian): a list is a count and then
// per item its type, size and payload; a record or object specifier is the same with a keyword
// before each item; an Apple event is its class, ID, return ID, transaction ID, its attributes
// and its parameters as two keyword lists. AEFlattenDesc writes type, size and payload; readers
// of flattened bytes (AEUnflattenDesc) check every count and size against the bytes left and
// refuse the whole input (errAECorruptData) on any mismatch; nesting is limited to 32 levels.
//
// Coercions: a type to itself and to '****'; among 'shor', 'long', 'sing', 'doub', 'comp',
// 'magn' and 'exte' (integers refuse values out of range, fractions are refused by integer
// types); numbers to and from 'TEXT'; 'TEXT' to and from 'utxt' (UTF-16) and 'itxt' (a 4-byte
// script and language header); 'true', 'fals', 'bool' and numbers to 'bool' and back; 'type',
// 'enum', 'keyw' and 'prop' among one another; records, object specifiers and insertion
// locations ('reco', 'obj ', 'insl') among one another; a two-number list to 'QDpt', a four-number list
// to 'qdrt'; any descriptor to a one-item 'list'; a one-item list to what its item coerces to;
// 'fss ' to 'fsrf' (an existing file) and back, and 'fss ' to 'TEXT' (its POSIX path); 'fss ' to and
// from 'furl' (a file:// URL, percent-encoded), 'TEXT' (an absolute POSIX path) to 'fss ', 'furl'
// to 'TEXT'. Another process names files by path: the scripting socket refuses events that carry
// an FSSpec from outside (AppleEventSocket.h).
//
// Not supported: coercion handlers installed by the program, whose-tests, marking and ranges
// in AEResolve (the callback flags are accepted and ignored), interaction levels beyond their
// value, and sending to another process except through the scripting socket.
#pragma once

#include "Platform/Events.h"
#include "Platform/MacTypes.h"

#include <string>

using DescType = FourCharCode;
using AEKeyword = FourCharCode;
using AEEventClass = FourCharCode;
using AEEventID = FourCharCode;
using AEReturnID = SInt16;
using AETransactionID = SInt32;
using AESendMode = SInt32;
using AESendPriority = SInt16;
using AEInteractAllowed = SInt8;
using AEDataStorage = Handle;

struct AEDesc {
    DescType descriptorType;
    AEDataStorage dataHandle;
};
using AEDescList = AEDesc;
using AERecord = AEDesc;
using AEAddressDesc = AEDesc;
using AppleEvent = AEDesc;

constexpr DescType typeWildCard = FOUR_CHAR_CODE("****");
constexpr DescType typeNull = FOUR_CHAR_CODE("null");
constexpr DescType typeBoolean = FOUR_CHAR_CODE("bool");
constexpr DescType typeTrue = FOUR_CHAR_CODE("true");
constexpr DescType typeFalse = FOUR_CHAR_CODE("fals");
constexpr DescType typeSInt16 = FOUR_CHAR_CODE("shor");
constexpr DescType typeSInt32 = FOUR_CHAR_CODE("long");
constexpr DescType typeSInt64 = FOUR_CHAR_CODE("comp");
constexpr DescType typeUInt32 = FOUR_CHAR_CODE("magn");
constexpr DescType typeIEEE32BitFloatingPoint = FOUR_CHAR_CODE("sing");
constexpr DescType typeIEEE64BitFloatingPoint = FOUR_CHAR_CODE("doub");
constexpr DescType type128BitFloatingPoint = FOUR_CHAR_CODE("exte");
constexpr DescType typeChar = FOUR_CHAR_CODE("TEXT");
constexpr DescType typeText = FOUR_CHAR_CODE("TEXT");
constexpr DescType typeIntlText = FOUR_CHAR_CODE("itxt");
constexpr DescType typeUnicodeText = FOUR_CHAR_CODE("utxt");
constexpr DescType typeType = FOUR_CHAR_CODE("type");
constexpr DescType typeEnumerated = FOUR_CHAR_CODE("enum");
constexpr DescType typeKeyword = FOUR_CHAR_CODE("keyw");
constexpr DescType typeProperty = FOUR_CHAR_CODE("prop");
constexpr DescType typeAEList = FOUR_CHAR_CODE("list");
constexpr DescType typeAERecord = FOUR_CHAR_CODE("reco");
constexpr DescType typeAppleEvent = FOUR_CHAR_CODE("aevt");
constexpr DescType typeObjectSpecifier = FOUR_CHAR_CODE("obj ");
constexpr DescType typeInsertionLoc = FOUR_CHAR_CODE("insl");
constexpr DescType typeQDPoint = FOUR_CHAR_CODE("QDpt");
constexpr DescType typeQDRectangle = FOUR_CHAR_CODE("qdrt");
constexpr DescType typeProcessSerialNumber = FOUR_CHAR_CODE("psn ");
constexpr DescType typeFSS = FOUR_CHAR_CODE("fss ");
constexpr DescType typeFSRef = FOUR_CHAR_CODE("fsrf");
constexpr DescType typeAlias = FOUR_CHAR_CODE("alis");
constexpr DescType typeFileURL = FOUR_CHAR_CODE("furl");
constexpr DescType typeAbsoluteOrdinal = FOUR_CHAR_CODE("abso");
constexpr DescType typeBest = FOUR_CHAR_CODE("best");
constexpr DescType typeAEText = FOUR_CHAR_CODE("tTXT");

constexpr AEKeyword keyDirectObject = FOUR_CHAR_CODE("----");
constexpr AEKeyword keyErrorNumber = FOUR_CHAR_CODE("errn");
constexpr AEKeyword keyErrorString = FOUR_CHAR_CODE("errs");
constexpr AEKeyword keyAEInsertHere = FOUR_CHAR_CODE("insh");
constexpr AEKeyword keyAERequestedType = FOUR_CHAR_CODE("rtyp");
constexpr AEKeyword keyAEData = FOUR_CHAR_CODE("data");
constexpr AEKeyword keyAEObjectClass = FOUR_CHAR_CODE("kocl");
constexpr AEKeyword keyAEPropData = FOUR_CHAR_CODE("prdt");
constexpr AEKeyword keyAESaveOptions = FOUR_CHAR_CODE("savo");
constexpr AEKeyword keyAEDesiredClass = FOUR_CHAR_CODE("want");
constexpr AEKeyword keyAEContainer = FOUR_CHAR_CODE("from");
constexpr AEKeyword keyAEKeyForm = FOUR_CHAR_CODE("form");
constexpr AEKeyword keyAEKeyData = FOUR_CHAR_CODE("seld");
constexpr AEKeyword keyEventClassAttr = FOUR_CHAR_CODE("evcl");
constexpr AEKeyword keyEventIDAttr = FOUR_CHAR_CODE("evid");
constexpr AEKeyword keyAddressAttr = FOUR_CHAR_CODE("addr");
constexpr AEKeyword keyReturnIDAttr = FOUR_CHAR_CODE("rtid");
constexpr AEKeyword keyTransactionIDAttr = FOUR_CHAR_CODE("tran");
constexpr AEKeyword keyMissedKeywordAttr = FOUR_CHAR_CODE("miss");
constexpr AEKeyword keyAEInteractLevel = FOUR_CHAR_CODE("inte");

constexpr DescType formAbsolutePosition = FOUR_CHAR_CODE("indx");
constexpr DescType formName = FOUR_CHAR_CODE("name");
constexpr DescType formPropertyID = FOUR_CHAR_CODE("prop");
constexpr DescType formUniqueID = FOUR_CHAR_CODE("ID  ");
constexpr DescType formRelativePosition = FOUR_CHAR_CODE("rele");
constexpr DescType cProperty = FOUR_CHAR_CODE("prop");
constexpr DescType cApplication = FOUR_CHAR_CODE("capp");
constexpr DescType cDocument = FOUR_CHAR_CODE("docu");
constexpr DescType cWindow = FOUR_CHAR_CODE("cwin");
constexpr DescType pName = FOUR_CHAR_CODE("pnam");

constexpr AEEventClass kCoreEventClass = FOUR_CHAR_CODE("aevt");
constexpr AEEventClass kAECoreSuite = FOUR_CHAR_CODE("core");
constexpr AEEventClass kAEMiscStandards = FOUR_CHAR_CODE("misc");
constexpr AEEventID kAEOpenApplication = FOUR_CHAR_CODE("oapp");
constexpr AEEventID kAEOpenDocuments = FOUR_CHAR_CODE("odoc");
constexpr AEEventID kAEPrintDocuments = FOUR_CHAR_CODE("pdoc");
constexpr AEEventID kAEQuitApplication = FOUR_CHAR_CODE("quit");
constexpr AEEventID kAEGetData = FOUR_CHAR_CODE("getd");
constexpr AEEventID kAESetData = FOUR_CHAR_CODE("setd");
constexpr AEEventID kAEClose = FOUR_CHAR_CODE("clos");
constexpr AEEventID kAESave = FOUR_CHAR_CODE("save");
constexpr AEEventID kAECountElements = FOUR_CHAR_CODE("cnte");
constexpr AEEventID kAECreateElement = FOUR_CHAR_CODE("crel");

constexpr AEReturnID kAutoGenerateReturnID = -1;
constexpr AETransactionID kAnyTransactionID = 0;
constexpr AESendMode kAENoReply = 1;
constexpr AESendMode kAEQueueReply = 2;
constexpr AESendMode kAEWaitReply = 3;
constexpr AESendMode kAENeverInteract = 16;
constexpr AESendMode kAECanInteract = 32;
constexpr AESendMode kAEAlwaysInteract = 48;
constexpr AESendMode kAEDontRecord = 0x1000;
constexpr AESendMode kAEDontExecute = 0x2000;
constexpr AESendPriority kAENormalPriority = 0;
constexpr long kAEDefaultTimeout = -1;
constexpr long kNoTimeOut = -2;
constexpr UInt32 kCurrentProcess = 2;

constexpr OSErr errAECoercionFail = -1700;
constexpr OSErr errAEDescNotFound = -1701;
constexpr OSErr errAECorruptData = -1702;
constexpr OSErr errAEWrongDataType = -1703;
constexpr OSErr errAENotAEDesc = -1704;
constexpr OSErr errAEBadListItem = -1705;
constexpr OSErr errAENewerVersion = -1706;
constexpr OSErr errAENotAppleEvent = -1707;
constexpr OSErr errAEEventNotHandled = -1708;
constexpr OSErr errAEReplyNotValid = -1709;
constexpr OSErr errAEUnknownSendMode = -1710;
constexpr OSErr errAEWaitCanceled = -1711;
constexpr OSErr errAETimeout = -1712;
constexpr OSErr errAENoUserInteraction = -1713;
constexpr OSErr errAEParamMissed = -1715;
constexpr OSErr errAEUnknownAddressType = -1716;
constexpr OSErr errAEHandlerNotFound = -1717;
constexpr OSErr errAEIllegalIndex = -1719;
constexpr OSErr errAENoSuchObject = -1728;
constexpr OSErr errAEAccessorNotFound = -1723;
constexpr OSErr errAEIndexTooLarge = -10007;
constexpr OSErr errAETypeError = -10001;
constexpr OSErr errAECantHandleClass = -10010;
constexpr OSErr errAEEventFailed = -10000;
constexpr OSErr errAENotModifiable = -10003;
constexpr OSErr errAEInTransaction = -10011;
constexpr OSErr errAEBadKeyForm = -10002;
constexpr OSStatus errAEBufferTooSmall = -1741;

using AEEventHandlerProcPtr = OSErr (*)(const AppleEvent* event, AppleEvent* reply, long refCon);
using AEEventHandlerUPP = AEEventHandlerProcPtr;
using OSLAccessorProcPtr = OSErr (*)(DescType desiredClass, const AEDesc* container, DescType containerClass, DescType keyForm, const AEDesc* keyData, AEDesc* token, long refCon);
using OSLAccessorUPP = OSLAccessorProcPtr;
using OSLCompareProcPtr = OSErr (*)(DescType oper, const AEDesc* obj1, const AEDesc* obj2, Boolean* result);
using OSLCountProcPtr = OSErr (*)(DescType desiredType, DescType containerClass, const AEDesc* container, long* result);
using OSLDisposeTokenProcPtr = OSErr (*)(AEDesc* unneededToken);
using OSLGetMarkTokenProcPtr = OSErr (*)(const AEDesc* dContainerToken, DescType containerClass, AEDesc* result);
using OSLGetErrDescProcPtr = OSErr (*)(AEDesc** appDescPtr);
using OSLMarkProcPtr = OSErr (*)(const AEDesc* dToken, const AEDesc* markToken, long index);
using OSLAdjustMarksProcPtr = OSErr (*)(long newStart, long newStop, const AEDesc* markToken);
using AEIdleProcPtr = Boolean (*)(EventRecord* event, long* sleepTime, RgnHandle* mouseRgn);
using AEFilterProcPtr = Boolean (*)(EventRecord* event, long returnID, long transactionID, const AEAddressDesc* sender);

// Descriptors.
void AEInitializeDesc(AEDesc* desc);
OSErr AECreateDesc(DescType typeCode, const void* dataPtr, Size dataSize, AEDesc* result);
OSErr AEDisposeDesc(AEDesc* desc);
OSErr AEDuplicateDesc(const AEDesc* desc, AEDesc* result);
Size AEGetDescDataSize(const AEDesc* desc);
OSErr AEGetDescData(const AEDesc* desc, void* dataPtr, Size maximumSize);
OSErr AEReplaceDescData(DescType typeCode, const void* dataPtr, Size dataSize, AEDesc* desc);
OSErr AECoercePtr(DescType typeCode, const void* dataPtr, Size dataSize, DescType toType, AEDesc* result);
OSErr AECoerceDesc(const AEDesc* desc, DescType toType, AEDesc* result);

// Lists and records (index 0 or count + 1 appends).
OSErr AECreateList(const void* factoringPtr, Size factoredSize, Boolean isRecord, AEDescList* resultList);
OSErr AECountItems(const AEDescList* list, long* count);
OSErr AEPutPtr(AEDescList* list, long index, DescType typeCode, const void* dataPtr, Size dataSize);
OSErr AEPutDesc(AEDescList* list, long index, const AEDesc* desc);
OSErr AEGetNthPtr(const AEDescList* list, long index, DescType desiredType, AEKeyword* keyword, DescType* typeCode, void* dataPtr, Size maximumSize, Size* actualSize);
OSErr AEGetNthDesc(const AEDescList* list, long index, DescType desiredType, AEKeyword* keyword, AEDesc* result);
OSErr AESizeOfNthItem(const AEDescList* list, long index, DescType* typeCode, Size* dataSize);
OSErr AEDeleteItem(AEDescList* list, long index);
OSErr AEPutKeyPtr(AERecord* record, AEKeyword keyword, DescType typeCode, const void* dataPtr, Size dataSize);
OSErr AEPutKeyDesc(AERecord* record, AEKeyword keyword, const AEDesc* desc);
OSErr AEGetKeyPtr(const AERecord* record, AEKeyword keyword, DescType desiredType, DescType* typeCode, void* dataPtr, Size maximumSize, Size* actualSize);
OSErr AEGetKeyDesc(const AERecord* record, AEKeyword keyword, DescType desiredType, AEDesc* result);
OSErr AESizeOfKeyDesc(const AERecord* record, AEKeyword keyword, DescType* typeCode, Size* dataSize);
OSErr AEDeleteKeyDesc(AERecord* record, AEKeyword keyword);

// Apple events.
OSErr AECreateAppleEvent(AEEventClass eventClass, AEEventID eventID, const AEAddressDesc* target, AEReturnID returnID, AETransactionID transactionID, AppleEvent* result);
OSErr AEPutParamPtr(AppleEvent* event, AEKeyword keyword, DescType typeCode, const void* dataPtr, Size dataSize);
OSErr AEPutParamDesc(AppleEvent* event, AEKeyword keyword, const AEDesc* desc);
OSErr AEGetParamPtr(const AppleEvent* event, AEKeyword keyword, DescType desiredType, DescType* typeCode, void* dataPtr, Size maximumSize, Size* actualSize);
OSErr AEGetParamDesc(const AppleEvent* event, AEKeyword keyword, DescType desiredType, AEDesc* result);
OSErr AESizeOfParam(const AppleEvent* event, AEKeyword keyword, DescType* typeCode, Size* dataSize);
OSErr AEDeleteParam(AppleEvent* event, AEKeyword keyword);
OSErr AEPutAttributePtr(AppleEvent* event, AEKeyword keyword, DescType typeCode, const void* dataPtr, Size dataSize);
OSErr AEPutAttributeDesc(AppleEvent* event, AEKeyword keyword, const AEDesc* desc);
OSErr AEGetAttributePtr(const AppleEvent* event, AEKeyword keyword, DescType desiredType, DescType* typeCode, void* dataPtr, Size maximumSize, Size* actualSize);
OSErr AEGetAttributeDesc(const AppleEvent* event, AEKeyword keyword, DescType desiredType, AEDesc* result);

// Handlers and dispatch. AESend to the current process ('psn ' {0, kCurrentProcess}, or a null
// target) runs the handler at once, unless the mode carries kAEDontExecute (an action already
// done, sent only to be recorded); the reply gets keyErrorNumber when the handler fails.
OSErr AEInstallEventHandler(AEEventClass eventClass, AEEventID eventID, AEEventHandlerUPP handler, long refCon, Boolean isSysHandler);
OSErr AERemoveEventHandler(AEEventClass eventClass, AEEventID eventID, AEEventHandlerUPP handler, Boolean isSysHandler);
OSErr AEGetEventHandler(AEEventClass eventClass, AEEventID eventID, AEEventHandlerUPP* handler, long* refCon, Boolean isSysHandler);
OSErr AESend(const AppleEvent* event, AppleEvent* reply, AESendMode sendMode, AESendPriority priority, long timeOutInTicks, AEIdleProcPtr idleProc, AEFilterProcPtr filterProc);
// Takes the high-level event's Apple event (one that arrived on the scripting socket),
// dispatches it and sends the reply back.
OSErr AEProcessAppleEvent(const EventRecord* event);
OSErr AESetInteractionAllowed(AEInteractAllowed level);
OSErr AEGetInteractionAllowed(AEInteractAllowed* level);
OSErr AEInteractWithUser(long timeOutInTicks, void* nmReqPtr, void* idleProc);

// Object support.
OSErr AEObjectInit();
OSErr AEInstallObjectAccessor(DescType desiredClass, DescType containerType, OSLAccessorUPP accessor, long refCon, Boolean isSysHandler);
OSErr AESetObjectCallbacks(OSLCompareProcPtr compare, OSLCountProcPtr count, OSLDisposeTokenProcPtr disposeToken, OSLGetMarkTokenProcPtr getMarkToken, OSLMarkProcPtr mark, OSLAdjustMarksProcPtr adjustMarks, OSLGetErrDescProcPtr getErrDesc);
// Resolves a specifier: its container first (a null container is the application, a null
// token), then the accessor installed for (desired class, container token type), falling back
// to wildcards.
OSErr AEResolve(const AEDesc* objectSpecifier, short callbackFlags, AEDesc* theToken);
OSErr AEDisposeToken(AEDesc* theToken);
OSErr CreateObjSpecifier(DescType desiredClass, AEDesc* theContainer, DescType keyForm, AEDesc* keyData, Boolean disposeInputs, AEDesc* objSpecifier);

// Flattened form (type, size, payload; nested items checked).
Size AESizeOfFlattenedDesc(const AEDesc* desc);
OSStatus AEFlattenDesc(const AEDesc* desc, Ptr buffer, Size bufferSize, Size* actualSize);
OSStatus AEUnflattenDesc(const void* buffer, Size bufferSize, AEDesc* result);

namespace Platform {

// The text of a 'TEXT' descriptor (as stored, Mac OS Roman), for tests and logs.
std::string DescriptorText(const AEDesc& desc);
// True when the descriptor holds, at any depth, an FSSpec or file reference ('fss ',
// 'fsrf'): their directory numbers mean something only in the process that made them.
bool HoldsFileSpecification(const AEDesc& desc);
// Sees every event a program sends itself without kAEDontRecord, before it is handled: what a
// script recorder would write down. Null stops recording.
using AppleEventRecorder = void (*)(const AppleEvent* event);
void SetAppleEventRecorder(AppleEventRecorder recorder);
// Removes every handler, accessor and callback (the reset does this).
void ResetAppleEventManager();

}  // namespace Platform
