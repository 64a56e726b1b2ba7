/*
 * Sends text to the application clipboard and turns any exception on the way, a missing clipboard
 * included, into one alert, so a copy command needs no error handling of its own.
 */
#include "Main/Features/ClipboardText.h"

#include "Main/Framework/CClipboard.h"
#include "Main/UIExtensions/Alerts.h"

#include <stdexcept>

void PutTextOnClipboard(const char* bytes, std::size_t length)
{
    try {
        if (!gClipboard)
            throw std::runtime_error("no clipboard");
        gClipboard->PutText(bytes, Size(length));
    } catch (...) {
        (void)ShowAlertWithCStringParams(140, "An error occurred while writing to the clipboard. The command was not completed.");
    }
}

void CopyStringToClipboard(const std::string& text)
{
    PutTextOnClipboard(text.data(), text.size());
}
