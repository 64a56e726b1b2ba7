// rwscript: drives a running Readweaver from the command line through its scripting socket.
//
//   rwscript [-s socket] open FILE...              open projects or import data files
//   rwscript [-s socket] print FILE...             import the sequence files into one new contig
//   rwscript [-s socket] count contigs|fragments|refrigerators|projects|windows
//   rwscript [-s socket] get PROPERTY OBJECT        e.g. get name fragment 2 of contig 1
//   rwscript [-s socket] set-name NAME OBJECT       e.g. set-name "good read" fragment "read-7"
//   rwscript [-s socket] set PROPERTY TEXT OBJECT   e.g. set comment "rerun" fragment 2
//   rwscript [-s socket] set-enum PROPERTY CODE OBJECT
//                                                  e.g. set-enum AMET AMcd project 1
//   rwscript [-s socket] menu ITEM | button TITLE | keys TEXT
//                                                  choose a menu item, click a button of the front
//                                                  window, type into it, as a person would
//   rwscript [-s socket] assemble                   assemble every top-level item of the project
//   rwscript [-s socket] export-project FILE [4|5|CODE]
//                                                  write a copy of the project to FILE, in the
//                                                  current format or an older one
//   rwscript [-s socket] export-data FILE [FORM] OBJECT
//                                                  write the object's kept bases to FILE, in the
//                                                  format a four-letter FORM names (PRSN FASTA,
//                                                  GNBK, EMBL, ...; the bare bases without)
//   rwscript [-s socket] compare-report FILE Cons|RSeq|TSeq OBJECT
//                                                  write the fragment's differences from its
//                                                  contig's consensus, reference or first read
//   rwscript [-s socket] set-bounds TOP LEFT BOTTOM RIGHT OBJECT
//                                                  place and size a window's content
//   rwscript [-s socket] select-sequences           add every fragment of the shown folder to the selection
//   rwscript [-s socket] tutorial TEXT [TITLE] | hide-tutorial
//                                                  show a text in the tutorial window, or close it
//   rwscript [-s socket] quit [save|discard]
//
// -t SECONDS is how long the program may stay silent before rwscript gives up on it (a minute
// unless given). A request the program is still working on (an assembly, a large import or export)
// is waited for however long it takes: the program says every few seconds that it is still at it,
// and only a program that says nothing for the whole time "did not answer".
//
// OBJECT is "<class> <index or name>", optionally followed by "of <class> <index or name>"...;
// classes: contig, fragment, refrigerator, project, window, trim-phase. PROPERTY is name, bases, length,
// forward, selected, version, label, comment, modified or a four-character code. A number names by index, anything else
// by name. The answer is printed on one line, and a refusal the program explains (its 'errs' text)
// on the next; a failure prints the program's error number on the
// standard error and ends with status 1. The socket is Readweaver's default one unless -s names
// another.
#include "Platform/UI/AppleEventSocket.h"
#include "Platform/UI/AppleEvents.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <climits>
#include <stdlib.h>
#include <unistd.h>

namespace {

// The suite of Readweaver's own events (the bytes 0xA4 'g' 'e' 'l').
constexpr AEEventClass kReadweaverSuite = 0xA467656C;

// How long the program may stay silent, in seconds.
long gSilenceSeconds = 60;

int usage()
{
    std::fprintf(stderr, "usage: rwscript [-s socket] [-t seconds] open FILE... | print FILE... | count CLASSES | get PROPERTY OBJECT | set-name NAME OBJECT | set PROPERTY TEXT OBJECT | set-enum PROPERTY CODE OBJECT | menu ITEM | button TITLE | keys TEXT | assemble | export-project FILE [4|5|CODE] | export-data FILE [FORM] OBJECT | compare-report FILE Cons|RSeq|TSeq OBJECT | set-bounds TOP LEFT BOTTOM RIGHT OBJECT | select-sequences | tutorial TEXT [TITLE] | hide-tutorial | launch | reopen | quit [save|discard]\n");
    return 2;
}

DescType code(const std::string& text)
{
    return DescType((std::uint8_t(text[0]) << 24) | (std::uint8_t(text[1]) << 16) | (std::uint8_t(text[2]) << 8) | std::uint8_t(text[3]));
}

bool classCode(const std::string& word, DescType* out)
{
    static const std::map<std::string, std::string> kClasses = {
        {"contig", "cCtg"}, {"contigs", "cCtg"}, {"fragment", "cFrg"}, {"fragments", "cFrg"}, {"refrigerator", "cRfg"},
        {"refrigerators", "cRfg"}, {"project", "cPrj"}, {"projects", "cPrj"}, {"window", "cwin"}, {"windows", "cwin"}, {"trim-phase", "cTrm"},
        {"trim-phases", "cTrm"}};
    const auto found = kClasses.find(word);
    if (found == kClasses.end())
        return false;
    *out = code(found->second);
    return true;
}

DescType propertyCode(const std::string& word)
{
    static const std::map<std::string, std::string> kProperties = {
        {"name", "pnam"}, {"bases", "pASC"}, {"length", "pLen"}, {"forward", "pOrn"}, {"selected", "pFSl"}, {"version", "vers"},
        {"label", "pLbl"}, {"comment", "pCmt"}, {"modified", "asmo"}};
    const auto found = kProperties.find(word);
    if (found != kProperties.end())
        return code(found->second);
    return word.size() == 4 ? code(word) : 0;
}

bool isNumber(const std::string& text)
{
    if (text.empty())
        return false;
    for (std::size_t i = text[0] == '-' ? 1 : 0; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return text != "-";
}

// Builds the specifier of "<class> <key> [of <class> <key>]..." from the words, innermost last.
bool objectSpecifier(const std::vector<std::string>& words, std::size_t from, AEDesc* result)
{
    struct Step {
        DescType objectClass;
        std::string key;
    };
    std::vector<Step> steps;
    for (std::size_t at = from; at < words.size();) {
        Step step{};
        if (at + 1 >= words.size() || !classCode(words[at], &step.objectClass))
            return false;
        step.key = words[at + 1];
        steps.push_back(step);
        at += 2;
        if (at < words.size()) {
            if (words[at] != "of")
                return false;
            ++at;
        }
    }
    if (steps.empty())
        return false;
    AEDesc container{typeNull, nullptr};
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        AEDesc key{typeNull, nullptr};
        DescType form = formName;
        if (isNumber(step->key)) {
            const SInt32 index = SInt32(std::strtol(step->key.c_str(), nullptr, 10));
            AECreateDesc(typeSInt32, &index, sizeof index, &key);
            form = formAbsolutePosition;
        } else {
            AECreateDesc(typeText, step->key.data(), Size(step->key.size()), &key);
        }
        AEDesc made{typeNull, nullptr};
        if (CreateObjSpecifier(step->objectClass, &container, form, &key, true, &made) != noErr)
            return false;
        container = made;
    }
    *result = container;
    return true;
}

AEDesc propertyOf(DescType property, AEDesc container)
{
    AEDesc key{typeNull, nullptr};
    AECreateDesc(typeType, &property, sizeof property, &key);
    AEDesc made{typeNull, nullptr};
    (void)CreateObjSpecifier(cProperty, &container, formPropertyID, &key, true, &made);
    return made;
}

// Sends the event and prints the answer; the process's exit status.
int sendAndPrint(AppleEvent* event)
{
    AppleEvent reply{typeNull, nullptr};
    // The limit is one of silence: a request still being worked on keeps the program talking.
    const OSErr sent = AESend(event, &reply, kAEWaitReply, kAENormalPriority, gSilenceSeconds * 60, nullptr, nullptr);
    AEDisposeDesc(event);
    if (sent != noErr) {
        std::fprintf(stderr, "rwscript: Readweaver did not answer (%d)\n", int(sent));
        return 1;
    }
    SInt32 error = 0;
    DescType type;
    Size size;
    if (AEGetParamPtr(&reply, keyErrorNumber, typeSInt32, &type, &error, sizeof error, &size) == noErr && error != 0) {
        std::fprintf(stderr, "rwscript: error %d\n", int(error));
        // A connection refused before its request was read says why, on the next line.
        if (error == errAEEventFailed) {
            AEDesc why{typeNull, nullptr};
            if (AEGetParamDesc(&reply, keyErrorString, typeText, &why) == noErr)
                std::fprintf(stderr, "%s\n", Platform::DescriptorText(why).c_str());
            AEDisposeDesc(&why);
        }
        AEDisposeDesc(&reply);
        return 1;
    }
    AEDesc refusal{typeNull, nullptr};
    if (AEGetParamDesc(&reply, code("errs"), typeText, &refusal) == noErr)
        std::printf("%s\n", Platform::DescriptorText(refusal).c_str());
    AEDisposeDesc(&refusal);
    AEDesc result{typeNull, nullptr};
    if (AEGetParamDesc(&reply, keyDirectObject, typeWildCard, &result) == noErr) {
        std::string text;
        if (result.descriptorType == typeBoolean) {
            Boolean value = 0;
            AEGetDescData(&result, &value, sizeof value);
            text = value ? "true" : "false";
        } else if (result.descriptorType == typeQDRectangle && AEGetDescDataSize(&result) == 8) {
            SInt16 sides[4] = {};
            AEGetDescData(&result, sides, sizeof sides);
            text = std::to_string(sides[0]) + " " + std::to_string(sides[1]) + " " + std::to_string(sides[2]) + " " +
                   std::to_string(sides[3]);
        } else if (result.descriptorType == typeEnumerated || result.descriptorType == typeType) {
            DescType value = 0;
            AEGetDescData(&result, &value, sizeof value);
            text = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
        } else {
            AEDesc asText{typeNull, nullptr};
            if (AECoerceDesc(&result, typeText, &asText) == noErr)
                text = Platform::DescriptorText(asText);
            AEDisposeDesc(&asText);
        }
        std::printf("%s\n", text.c_str());
    }
    AEDisposeDesc(&result);
    AEDisposeDesc(&reply);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> words(argv + 1, argv + argc);
    std::string socketPath;
    while (words.size() >= 2 && (words[0] == "-s" || words[0] == "-t")) {
        if (words[0] == "-s") {
            socketPath = words[1];
        } else {
            char* end = nullptr;
            const long seconds = std::strtol(words[1].c_str(), &end, 10);
            if (!isNumber(words[1]) || seconds <= 0 || seconds > 24L * 3600 || (end && *end))
                return usage();
            gSilenceSeconds = seconds;
        }
        words.erase(words.begin(), words.begin() + 2);
    }
    if (words.empty())
        return usage();
    if (socketPath.empty()) {
        std::string why;
        socketPath = Platform::DefaultAppleEventSocketPath("Readweaver", &why);
        if (socketPath.empty()) {
            std::fprintf(stderr, "rwscript: %s\n", why.c_str());
            return 1;
        }
    }
    AEAddressDesc target{typeNull, nullptr};
    AECreateDesc(typeScriptingSocket, socketPath.data(), Size(socketPath.size()), &target);
    AppleEvent event{typeNull, nullptr};
    const std::string& verb = words[0];
    int status = 2;
    if ((verb == "open" || verb == "print") && words.size() >= 2) {
        AEDescList files{typeNull, nullptr};
        AECreateList(nullptr, 0, false, &files);
        for (std::size_t at = 1; at < words.size(); ++at) {
            // Another process names files by path, which Readweaver resolves itself.
            char resolved[PATH_MAX];
            const std::string path = ::realpath(words[at].c_str(), resolved) ? resolved : words[at];
            const std::string url = "file://" + path;
            AEPutPtr(&files, 0, typeFileURL, url.data(), Size(url.size()));
        }
        AECreateAppleEvent(kCoreEventClass, verb == "print" ? kAEPrintDocuments : kAEOpenDocuments, &target,
                           kAutoGenerateReturnID, kAnyTransactionID, &event);
        AEPutParamDesc(&event, keyDirectObject, &files);
        AEDisposeDesc(&files);
        status = sendAndPrint(&event);
    } else if (verb == "count" && words.size() == 2) {
        DescType objectClass = 0;
        if (!classCode(words[1], &objectClass))
            return usage();
        AECreateAppleEvent(kAECoreSuite, kAECountElements, &target, kAutoGenerateReturnID, kAnyTransactionID, &event);
        AEPutParamPtr(&event, keyAEObjectClass, typeType, &objectClass, sizeof objectClass);
        status = sendAndPrint(&event);
    } else if (verb == "get" && words.size() >= 2) {
        const DescType property = propertyCode(words[1]);
        AEDesc container{typeNull, nullptr};
        if (!property || (words.size() > 2 && !objectSpecifier(words, 2, &container)))
            return usage();
        AEDesc direct = propertyOf(property, container);
        AECreateAppleEvent(kAECoreSuite, kAEGetData, &target, kAutoGenerateReturnID, kAnyTransactionID, &event);
        AEPutParamDesc(&event, keyDirectObject, &direct);
        AEDisposeDesc(&direct);
        status = sendAndPrint(&event);
    } else if (verb == "set-name" && words.size() >= 4) {
        AEDesc container{typeNull, nullptr};
        if (!objectSpecifier(words, 2, &container))
            return usage();
        AEDesc direct = propertyOf(pName, container);
        AECreateAppleEvent(kAECoreSuite, kAESetData, &target, kAutoGenerateReturnID, kAnyTransactionID, &event);
        AEPutParamDesc(&event, keyDirectObject, &direct);
        AEDisposeDesc(&direct);
        AEPutParamPtr(&event, keyAEData, typeText, words[1].data(), Size(words[1].size()));
        status = sendAndPrint(&event);
    } else if (verb == "set" && words.size() >= 5) {
        const DescType property = propertyCode(words[1]);
        AEDesc container{typeNull, nullptr};
        if (!property || !objectSpecifier(words, 3, &container))
            return usage();
        AEDesc direct = propertyOf(property, container);
        AECreateAppleEvent(kAECoreSuite, kAESetData, &target, kAutoGenerateReturnID, kAnyTransactionID, &event);
        AEPutParamDesc(&event, keyDirectObject, &direct);
        AEDisposeDesc(&direct);
        AEPutParamPtr(&event, keyAEData, typeText, words[2].data(), Size(words[2].size()));
        status = sendAndPrint(&event);
    } else if (verb == "set-enum" && words.size() >= 5 && words[2].size() == 4) {
        const DescType property = propertyCode(words[1]);
        AEDesc container{typeNull, nullptr};
        if (!property || !objectSpecifier(words, 3, &container))
            return usage();
        AEDesc direct = propertyOf(property, container);
        AECreateAppleEvent(kAECoreSuite, kAESetData, &target, kAutoGenerateReturnID, kAnyTransactionID, &event);
        AEPutParamDesc(&event, keyDirectObject, &direct);
        AEDisposeDesc(&direct);
        const DescType value = code(words[2]);
        AEPutParamPtr(&event, keyAEData, typeEnumerated, &value, sizeof value);
        status = sendAndPrint(&event);
    } else if (verb == "set-bounds" && words.size() >= 7) {
        // TOP LEFT BOTTOM RIGHT of a window's content, in global coordinates.
        SInt16 sides[4] = {};
        for (int side = 0; side < 4; ++side) {
            if (!isNumber(words[std::size_t(1 + side)]))
                return usage();
            sides[side] = SInt16(std::strtol(words[std::size_t(1 + side)].c_str(), nullptr, 10));
        }
        AEDesc container{typeNull, nullptr};
        if (!objectSpecifier(words, 5, &container))
            return usage();
        AEDesc direct = propertyOf(code("pbnd"), container);
        AECreateAppleEvent(kAECoreSuite, kAESetData, &target, kAutoGenerateReturnID, kAnyTransactionID, &event);
        AEPutParamDesc(&event, keyDirectObject, &direct);
        AEDisposeDesc(&direct);
        AEPutParamPtr(&event, keyAEData, typeQDRectangle, sides, sizeof sides);
        status = sendAndPrint(&event);
    } else if (verb == "export-project" && (words.size() == 2 || words.size() == 3)) {
        // The file goes as a path, which Readweaver resolves itself; it need not exist yet.
        std::string path = words[1];
        if (path.empty() || path[0] != '/') {
            char here[PATH_MAX];
            if (!::getcwd(here, sizeof here))
                return usage();
            path = std::string(here) + "/" + path;
        }
        const std::string url = "file://" + path;
        AECreateAppleEvent(kReadweaverSuite, code("EXPp"), &target, kAutoGenerateReturnID, kAnyTransactionID, &event);
        AEPutParamPtr(&event, code("FPTH"), typeFileURL, url.data(), Size(url.size()));
        if (words.size() == 3) {
            const std::string& format = words[2];
            DescType value = 0;
            if (format == "4" || format == "5")
                value = (DescType(0xA4) << 24) | (DescType(std::uint8_t(format[0])) << 16) | (DescType('P') << 8) | DescType('r');
            else if (format.size() == 4)
                value = code(format);
            else
                return usage();
            AEPutParamPtr(&event, code("PFRM"), typeEnumerated, &value, sizeof value);
        }
        status = sendAndPrint(&event);
    } else if (verb == "export-data" && words.size() >= 4) {
        std::string path = words[1];
        if (path.empty() || path[0] != '/') {
            char here[PATH_MAX];
            if (!::getcwd(here, sizeof here))
                return usage();
            path = std::string(here) + "/" + path;
        }
        // A four-letter word that names no class is the format.
        DescType unused = 0;
        const bool withForm = words[2].size() == 4 && !classCode(words[2], &unused);
        AEDesc direct{typeNull, nullptr};
        if (!objectSpecifier(words, withForm ? 3 : 2, &direct))
            return usage();
        const std::string url = "file://" + path;
        AECreateAppleEvent(kReadweaverSuite, code("EXPd"), &target, kAutoGenerateReturnID, kAnyTransactionID, &event);
        AEPutParamDesc(&event, keyDirectObject, &direct);
        AEDisposeDesc(&direct);
        AEPutParamPtr(&event, code("FPTH"), typeFileURL, url.data(), Size(url.size()));
        if (withForm) {
            const DescType form = code(words[2]);
            AEPutParamPtr(&event, code("form"), typeEnumerated, &form, sizeof form);
        }
        status = sendAndPrint(&event);
    } else if (verb == "compare-report" && words.size() >= 5 && words[2].size() == 4) {
        std::string path = words[1];
        if (path.empty() || path[0] != '/') {
            char here[PATH_MAX];
            if (!::getcwd(here, sizeof here))
                return usage();
            path = std::string(here) + "/" + path;
        }
        AEDesc direct{typeNull, nullptr};
        if (!objectSpecifier(words, 3, &direct))
            return usage();
        const std::string url = "file://" + path;
        AECreateAppleEvent(kReadweaverSuite, code("FCmp"), &target, kAutoGenerateReturnID, kAnyTransactionID, &event);
        AEPutParamDesc(&event, keyDirectObject, &direct);
        AEDisposeDesc(&direct);
        AEPutParamPtr(&event, code("kfil"), typeFileURL, url.data(), Size(url.size()));
        const DescType against = code(words[2]);
        AEPutParamPtr(&event, code("CTyp"), typeEnumerated, &against, sizeof against);
        status = sendAndPrint(&event);
    } else if ((verb == "menu" || verb == "button" || verb == "keys") && words.size() == 2) {
        const DescType eventID = code(verb == "menu" ? "MENU" : verb == "button" ? "BTNC" : "KEYS");
        AECreateAppleEvent(kReadweaverSuite, eventID, &target, kAutoGenerateReturnID, kAnyTransactionID, &event);
        AEPutParamPtr(&event, keyDirectObject, typeText, words[1].data(), Size(words[1].size()));
        status = sendAndPrint(&event);
    } else if ((verb == "assemble" || verb == "select-sequences" || verb == "hide-tutorial") && words.size() == 1) {
        const DescType eventID = code(verb == "assemble" ? "ASMd" : verb == "select-sequences" ? "SaUF" : "HTXT");
        AECreateAppleEvent(kReadweaverSuite, eventID, &target, kAutoGenerateReturnID, kAnyTransactionID, &event);
        status = sendAndPrint(&event);
    } else if (verb == "tutorial" && (words.size() == 2 || words.size() == 3)) {
        AECreateAppleEvent(kReadweaverSuite, code("TTXT"), &target, kAutoGenerateReturnID, kAnyTransactionID, &event);
        AEPutParamPtr(&event, keyDirectObject, typeText, words[1].data(), Size(words[1].size()));
        if (words.size() == 3)
            AEPutParamPtr(&event, code("TITL"), typeText, words[2].data(), Size(words[2].size()));
        status = sendAndPrint(&event);
    } else if ((verb == "launch" || verb == "reopen") && words.size() == 1) {
        // What the desktop sends a program it starts ('oapp') or that is asked for again ('rapp').
        AECreateAppleEvent(kCoreEventClass, verb == "launch" ? kAEOpenApplication : code("rapp"), &target,
                           kAutoGenerateReturnID, kAnyTransactionID, &event);
        status = sendAndPrint(&event);
    } else if (verb == "quit" && words.size() <= 2) {
        AECreateAppleEvent(kCoreEventClass, kAEQuitApplication, &target, kAutoGenerateReturnID, kAnyTransactionID, &event);
        if (words.size() == 2) {
            if (words[1] != "save" && words[1] != "discard")
                return usage();
            const DescType option = words[1] == "save" ? FOUR_CHAR_CODE("yes ") : FOUR_CHAR_CODE("no  ");
            AEPutParamPtr(&event, keyAESaveOptions, typeEnumerated, &option, sizeof option);
        }
        status = sendAndPrint(&event);
    } else {
        status = usage();
    }
    AEDisposeDesc(&target);
    return status;
}
