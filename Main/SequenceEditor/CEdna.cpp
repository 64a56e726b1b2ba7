#include "Main/SequenceEditor/CEdna.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CDataToUIInterface.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <vector>

namespace {
constexpr SInt16 kLineHeight = 14, kLeftMargin = 4;
}

CEdna::CEdna(CView* enclosure, CBureaucrat* supervisor, CMoleculeDoc* document, CPersistentAlignment& item, CDataToUIInterface& windows)
    : CPane(enclosure, supervisor, 480, 300, 0, 0, kSizeElastic, kSizeElastic),
      document_(document), item_(&item), windows_(&windows)
{
    windows_->SetTextPane(this);
    UpdateEdnaDoc();
}

CEdna::~CEdna()
{
    if (windows_->GetTextPane() == this)
        windows_->ForgetTextPane();
}

void CEdna::UpdateEdnaDoc()
{
    if (!windows_->GetAlignment())
        return;
    std::vector<std::uint8_t> codes = item_->GetData()->GetKeptBases();
    if (!codes.empty())
        CAmbiguityMgr::Instance()->DecodeToLetters(codes.data(), std::int32_t(codes.size()), true, false);
    letters_.assign(codes.begin(), codes.end());
    SelectRange(selectionStart_, selectionEnd_);
    InvalidateFrame();
}

void CEdna::SelectRange(std::int32_t start, std::int32_t end)
{
    const std::int32_t length = std::int32_t(letters_.size());
    selectionStart_ = std::clamp(std::min(start, end), 0, length);
    selectionEnd_ = std::clamp(std::max(start, end), 0, length);
    InvalidateFrame();
}

void CEdna::RedrawFrom(std::int32_t index)
{
    (void)index;
    InvalidateFrame();
}

void CEdna::Draw(const Rect*)
{
    for (std::size_t first = 0; first < letters_.size(); first += kLettersPerLine) {
        const std::string line = letters_.substr(first, kLettersPerLine);
        MoveTo(kLeftMargin, SInt16((first / kLettersPerLine + 1) * kLineHeight));
        Str255 text;
        text[0] = std::uint8_t(line.size());
        std::copy(line.begin(), line.end(), text + 1);
        DrawString(text);
    }
}
