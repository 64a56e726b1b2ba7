// The scrap and the system's clipboard kept as one.
#include "Platform/Screen/Screen.h"
#include "Platform/Screen/detail/ScreenState.h"

#include "Platform/MacRoman.h"
#include "Platform/UI/Scrap.h"

#include <QClipboard>
#include <QApplication>

#include <string>

namespace Platform {

namespace ScreenDetail {

// The scrap and the system's clipboard are one: the scrap's text goes to the clipboard whenever
// the program changes it, and a text another program puts there replaces the scrap.
bool gTakingSystemText = false;

void publishScrapText()
{
    ScreenState& s = screenState();
    if (!s.app || gTakingSystemText || s.mode != ScreenMode::OnScreen)
        return;
    ScrapRef scrap = nullptr;
    Size size = 0;
    if (GetCurrentScrap(&scrap) != noErr)
        return;
    // A scrap without text (emptied, or holding only a picture) gives the clipboard an empty
    // text, so that a paste elsewhere never brings back what was copied before.
    if (GetScrapFlavorSize(scrap, kScrapFlavorTypeText, &size) != noErr)
        size = 0;
    std::string text(std::size_t(size), '\0');
    if (size > 0 && GetScrapFlavorData(scrap, kScrapFlavorTypeText, &size, text.data()) != noErr)
        return;
    text.resize(std::size_t(size));
    // Classic text ends its lines with a return; the desktop's with a line feed.
    std::string utf8 = MacRomanToUTF8(text);
    for (char& c : utf8)
        if (c == '\r')
            c = '\n';
    QApplication::clipboard()->setText(QString::fromStdString(utf8));
    trace("clipboard given " + std::to_string(utf8.size()) + " bytes");
}

void takeSystemClipboard()
{
    QClipboard* clipboard = QApplication::clipboard();
    if (clipboard->ownsClipboard())
        return;
    const QString text = clipboard->text();
    if (text.isEmpty())
        return;
    std::string roman = UTF8ToMacRoman(text.toStdString());
    for (char& c : roman)
        if (c == '\n')
            c = '\r';
    gTakingSystemText = true;
    TakeSystemScrapText(roman);
    gTakingSystemText = false;
    trace("clipboard taken " + std::to_string(roman.size()) + " bytes");
}

}  // namespace ScreenDetail

}  // namespace Platform
