// What the files of the scripting object model share: the registry of live scripting objects and
// the application object, reading and writing descriptors, finding a project's items, and the
// project's assembly parameters as scripts see them (internal to the scripting objects).
#pragma once

#include "Main/Application/ScriptingObjects.h"
#include "Platform/UI/AppleEvents.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CPersistentAlignment;
class CWindow;

namespace ScriptingSupport {

// The windows a script sees, front first.
std::vector<CWindow*> ScriptableWindows();

// The registry of live scripting objects: tokens carry the number, never an address.
struct Registry {
    std::map<std::int32_t, CAE_ClassDesc*> live;
    std::int32_t next = 1;
};
Registry& TheRegistry();

std::unique_ptr<CAE_Application>& ApplicationObject();

void Check(OSErr err);
std::string TextOf(const AEDesc* desc);
SInt16 ShortOf(const AEDesc* desc);
DescType TypeOf(const AEDesc* desc);
void PutReply(AppleEvent* reply, DescType type, const void* data, Size size);
void PutText(AppleEvent* reply, const std::string& text);

template <typename T>
void PutValue(AppleEvent* reply, DescType type, T value)
{
    PutReply(reply, type, &value, sizeof value);
}

CPersistentAlignment* ProjectRoot();
bool IsOfClass(CPersistentAlignment& item, DescType desiredClass);
CPersistentAlignment* TopLevelItem(CPersistentAlignment& root, DescType desiredClass, DescType keyForm, const AEDesc* keyData);
CAE_ClassDesc* ObjectForItem(CPersistentAlignment* item, DescType desiredClass);
DescType PropertyCode(DescType keyForm, const AEDesc* keyData);
std::string LettersOf(CPersistentAlignment& item);

inline constexpr DescType kAlgorithmCodes[] = {FOUR_CHAR_CODE("AMdd"), FOUR_CHAR_CODE("AMcd"), FOUR_CHAR_CODE("AMlg")};
inline constexpr DescType kBinningCodes[] = {FOUR_CHAR_CODE("pBmS"), FOUR_CHAR_CODE("pBmN"), FOUR_CHAR_CODE("pBmM")};

bool IsAssemblyProperty(DescType code);
std::int32_t GetProjectBinningMode();
void SetProjectBinningMode(std::int32_t mode);
void SetAssemblyParameter(DescType code, std::int16_t value);

} // namespace ScriptingSupport
