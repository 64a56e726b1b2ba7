/*
 * Moves page margins and header and footer texts between the preference record and the fields of a
 * preferences page, and keeps a paper preview in step with them. ShowValues fills the fields from
 * the record, and StoreValues writes them back on deactivation and destruction. Between the two,
 * an idle chore calls UpdatePreview, which reads the fields and not the record, so unsaved typing
 * shows at once. The record and the printer both come from the preference manager and are looked
 * up at each use; without a manager, loading and storing do nothing.
 */
#include "Main/Reports/ReportPreferencePane.h"

#include "Main/Framework/CApplication.h"
#include "Main/Framework/CChore.h"
#include "Main/Framework/CPrinter.h"
#include "Main/Framework/CText.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/LegacyPreferenceFileRecord.h"
#include "Main/Reports/PrintOptionsDialog.h"
#include "Main/Reports/SimuPaperPane.h"
#include "Platform/PascalStrings.h"
#include "Platform/Resources.h"

namespace {

constexpr std::int32_t kLeftField = 7, kRightField = 8, kTopField = 9, kBottomField = 10, kGutterField = 11;
constexpr std::int32_t kHeaderField = 12, kFooterField = 13, kReportNoteItem = 14, kPaperPreviewItem = 16;
constexpr int kReportCategory = 10;
constexpr short kPageTexts = 4000, kFirstNoteString = 26, kLastNoteString = 30;

// The record's margin of each field: top, left, bottom, right and gutter follow each other.
std::size_t MarginOffset(std::int32_t item)
{
    // Margins are 16-bit values two bytes apart, and their order in the record differs from the
    // order of the item numbers: item 10, the bottom margin, lies at marginTop + 4. The default
    // case stands for the gutter, so pass only the five margin items.
    switch (item) {
    case kTopField: return LegacyOffset::marginTop;
    case kLeftField: return LegacyOffset::marginTop + 2;
    case kBottomField: return LegacyOffset::marginTop + 4;
    case kRightField: return LegacyOffset::marginTop + 6;
    default: return LegacyOffset::marginTop + 8;
    }
}

LegacyPreferenceFileRecord* Record()
{
    CPreferenceMgr* manager = ThePreferenceManager();
    return manager ? &manager->Record() : nullptr;
}

class MarginPreviewChore : public CChore {
public:
    explicit MarginPreviewChore(CReportPane* page) : page_(page) {}
    void Perform(long* maxSleep) override
    {
        // The page wants the next idle time at once, so the preview follows typing closely.
        if (maxSleep)
            *maxSleep = 0;
        page_->UpdatePreview();
    }

private:
    // Not owned. The page owns the chore and must take it off the application's idle list before
    // it goes away.
    CReportPane* page_;
};

} // namespace

CPrinter* ReportPanePrinter()
{
    CPreferenceMgr* manager = ThePreferenceManager();
    return manager ? manager->ApplicationPrinter() : nullptr;
}

void InstallReportPreferencePane()
{
    RegisterPreferencePaneMaker(kReportCategory, []() -> CPrefPane* { return new CReportPane; });
}

CReportPane::CReportPane() : CPrefPane(11006, 1211)
{
    staticTextFont = 3;
    staticTextSize = 9;
    editTextFont = 3;
    editTextSize = 9;
}

CReportPane::~CReportPane()
{
    // The application holds only a bare pointer to the chore, so it is removed before idle_ frees
    // it and before an idle call could reach a half-destroyed page.
    if (idle_ && gApplication)
        gApplication->RemoveIdleChore(idle_.get());
    // Runs while the page's own members still exist; in a destructor the call resolves to this
    // class's version.
    StoreValues();
}

CPane* CReportPane::MakeEditTextItem(const PrefItem& item)
{
    // Items 7 to 11 become length fields; the header and footer texts, 12 and 13, stay ordinary
    // edit fields made by the base class.
    if (currentItem < kLeftField || currentItem > kGutterField)
        return CPrefPane::MakeEditTextItem(item);
    auto* field = new CInchesText;
    field->InitInchesText(item.enclosure, this, item.width, item.height, item.h, item.v, -1);
    // These fields bypass the inherited maker, so they are given the page's edit font and size
    // here.
    field->SetFontNumber(editTextFont);
    field->SetFontSize(editTextSize);
    return field;
}

CPane* CReportPane::MakeUserItem(const PrefItem& item)
{
    if (currentItem != kPaperPreviewItem)
        return CPrefPane::MakeUserItem(item);
    preview_ = new CSimuPaperPane;
    preview_->InitSimuPaperPane(item.enclosure, this, item.width, item.height, item.h, item.v, ReportPanePrinter());
    preview_->SetArrangement(true, false);
    return preview_;
}

CInchesText* CReportPane::MarginField(std::int32_t item) { return ItemAs<CInchesText>(item); }

void CReportPane::SetUpItems()
{
    for (const std::int32_t item : {kHeaderField, kFooterField})
        if (auto* text = ItemAs<CAbstractText>(item))
            text->SetAlignmentCommand(cmdAlignCenter);
    std::string note;
    // The note is pieced together from strings 26 to 30 of the list, with nothing added between
    // them. An empty string has length byte 0 and contributes nothing.
    for (short index = kFirstNoteString; index <= kLastNoteString; ++index) {
        Str255 text{};
        GetIndString(text, kPageTexts, index);
        note.append(reinterpret_cast<const char*>(text + 1), text[0]);
    }
    SetItemText(kReportNoteItem, note);
    // The check on idle_ keeps a second call from replacing, and so freeing, a chore that is still
    // registered.
    if (gApplication && !idle_) {
        idle_ = std::make_unique<MarginPreviewChore>(this);
        gApplication->AddIdleChore(idle_.get());
    }
}

void CReportPane::ShowValues()
{
    LegacyPreferenceFileRecord* record = Record();
    if (!record)
        return;
    for (const std::int32_t item : {kLeftField, kRightField, kTopField, kBottomField, kGutterField})
        if (CInchesText* field = MarginField(item))
            field->SetInches(record->Int16(MarginOffset(item)));
    SetItemText(kHeaderField, record->Text(LegacyOffset::pageHeaderText, 255));
    SetItemText(kFooterField, record->Text(LegacyOffset::pageFooterText, 255));
    UpdatePreview();
}

void CReportPane::StoreValues()
{
    LegacyPreferenceFileRecord* record = Record();
    if (!record)
        return;
    // Each field is judged by itself, unlike in UpdatePreview: with "1 in" on the left and "abc"
    // on the right, 144 is stored for the left and the right keeps its old value.
    for (const std::int32_t item : {kLeftField, kRightField, kTopField, kBottomField, kGutterField}) {
        SInt16 value = 0;
        if (CInchesText* field = MarginField(item); field && field->GetInches(&value))
            record->SetInt16(MarginOffset(item), value);
    }
    if (auto* header = ItemAs<CAbstractText>(kHeaderField))
        record->SetText(LegacyOffset::pageHeaderText, 255, header->GetTextAsString().substr(0, 255));
    if (auto* footer = ItemAs<CAbstractText>(kFooterField))
        record->SetText(LegacyOffset::pageFooterText, 255, footer->GetTextAsString().substr(0, 255));
}

void CReportPane::Deactivate()
{
    StoreValues();
    CPrefPane::Deactivate();
}

void CReportPane::UpdatePreview()
{
    if (!preview_)
        return;
    SInt16 values[5] = {0, 0, 0, 0, 0}; // left, right, top, bottom, gutter
    bool valid = true;
    const std::int32_t items[5] = {kLeftField, kRightField, kTopField, kBottomField, kGutterField};
    // Stops at the first missing or unreadable field. If the top margin is unreadable, left and
    // right hold their parsed values, the remaining three stay 0 and valid is false.
    for (int index = 0; index < 5 && valid; ++index) {
        CInchesText* field = MarginField(items[index]);
        valid = field && field->GetInches(&values[index]);
    }
    // The array is in field order but the preview takes top, left, bottom, right, gutter, hence
    // the indices 2, 0, 3, 1, 4. Changing the order of items means changing these too.
    preview_->SetMargins(valid, values[2], values[0], values[3], values[1], values[4], kPreviewHeader, kPreviewFooter);
}

void CReportPane::HandleCommand(long command)
{
    if (command != cmdPageSetup) {
        CPrefPane::HandleCommand(command);
        return;
    }
    // The result is dropped, so the preview is refreshed even when the page setup was cancelled.
    if (CPrinter* printer = ReportPanePrinter())
        (void)printer->DoPageSetup();
    if (preview_) {
        UpdatePreview();
        // The paper itself may have changed even when no margin did.
        preview_->SetArrangement(false, false);
        // Ends in the same arrangement that MakeUserItem chose, so the detour leaves no lasting
        // change.
        preview_->SetArrangement(true, false);
        preview_->InvalidateFrame();
    }
}
