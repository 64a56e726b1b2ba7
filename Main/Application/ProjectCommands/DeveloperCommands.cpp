// The project window's developer commands that only show a text: the assertion texts (1962), the
// placeholder operation (6001) and whether the processor runs 64-bit code (19750).
#include "Main/Application/ProjectCommands/ProjectWindowCommands.h"

#include "Main/UIExtensions/Alerts.h"

namespace ProjectWindowCommands {

std::vector<std::string> AssertionTexts()
{
    return {"assert(false);", "FRAMEWORK_ASSERT(false);", "ASSERT(false);", "Done asserting."};
}

std::string ProcessorWidthText(bool sixtyFourBit)
{
    return sixtyFourBit ? "I'm running 64 bit OSX!" : "I'm running 32 bit OSX!";
}

void ShowAssertionTexts()
{
    for (const std::string& text : AssertionTexts())
        ShowMessageAlertString(text);
}

void ShowDeveloperOperation()
{
    ShowMessageAlertString("void CProjectGelsDoc::developerOperation1()");
}

void ShowProcessorWidth()
{
    ShowMessageAlertString(ProcessorWidthText(sizeof(void*) == 8));
}

} // namespace ProjectWindowCommands
