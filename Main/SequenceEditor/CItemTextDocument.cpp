/*
 * Builds an item window around one elastic text pane and converts between a vector of lines and
 * the pane's text, in which a carriage return separates the lines.
 */
#include "Main/SequenceEditor/CItemTextDocument.h"

#include "Main/Framework/CText.h"
#include "Main/Framework/CWindow.h"

namespace {
constexpr SInt16 kWidth = 360, kHeight = 220;
}

void CItemTextDocument::MakeTextWindow(const Rect& frame, const std::string& title, bool editable)
{
    MakeItemWindow(kWidth, kHeight, frame, title);
    text_ = new CEditText(window_, this, kWidth, kHeight, 0, 0, kSizeElastic, kSizeElastic, -1, false);
    text_->SetEditingMode(editable, true, false);
    SetMainPane(text_);
}

void CItemTextDocument::ShowLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\r") + line;
    text_->SetTextCString(text.c_str());
}

std::vector<std::string> CItemTextDocument::GetLines() const
{
    std::vector<std::string> lines;
    if (!text_)
        return lines;
    std::string text = text_->GetTextAsString();
    std::size_t begin = 0;
    // The `<=` gives a text that ends in a return its last, empty line: "A\r" yields "A" and "",
    // and an empty text yields one empty line.
    while (begin <= text.size()) {
        const std::size_t end = text.find('\r', begin);
        lines.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        if (end == std::string::npos)
            break;
        begin = end + 1;
    }
    return lines;
}
