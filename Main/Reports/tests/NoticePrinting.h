// Printing the notice window through the print dialog, for the tests of every application that
// installs the window's layout.
#pragma once

#include "Main/Framework/CBartender.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/UIExtensions/ModelBound/NoticeWindows.h"
#include "Platform/UI/Printing.h"
#include "Platform/UI/Responder.h"

#include <string>
#include <vector>

// Prints the notice window into the PDF at path; the texts of its pages, one string per page,
// or nothing when no job ran.
inline std::vector<std::string> PrintNoticePages(RunningApplication& running, const std::string& path)
{
    const std::size_t before = Platform::PrintedDocuments().size();
    Platform::SetResponderScript("print dialog -> " + path + "\n");
    gUserNoticeDoc->HandleCommand(cmdPrint);
    std::vector<std::string> pages;
    const auto printed = Platform::PrintedDocuments();
    if (printed.size() == before)
        return pages;
    for (PicHandle page : printed.back()) {
        std::string texts;
        for (const std::string& text : running.textsOf(page))
            texts += text + "\n";
        pages.push_back(texts);
    }
    return pages;
}
