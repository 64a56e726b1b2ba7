// The vector entry window: where the user keeps the vector manager's contents. Five screening
// settings, changed with little arrows within their ranges, and five rows, each a vector name and
// a polylinker in which insertion sites are typed as a bullet (option-8), stored as code 0. Open
// and Save read and write vector sites files. What the window shows goes into the manager whenever
// another window comes to the front and when the window closes, so a screen started elsewhere
// always uses what the user typed.
//
// Each row's library button opens the vector library dialog for that row (and from it the
// insertion sites dialog). Not supported yet: the rows are laid out in the window itself rather
// than in a scrolling table.
#pragma once

#include "Main/Framework/CDialog.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CDialogText;
class CIntegerText;
class CVectorMgr;

inline constexpr SInt16 kVectorEntryDialogID = 802;
inline constexpr long cmdOpenVectorSites = 11106;
inline constexpr long cmdSaveVectorSites = 11107;
inline constexpr std::size_t kPolylinkerLimit = 250;

// A polylinker's codes as the field shows them (letters, code 0 as the bullet 0xA5) and back
// (letters through the base codes, the bullet to 0, at most 250 codes; other characters left out).
std::string PolylinkerText(const std::uint8_t* codes, std::int32_t count);
std::vector<std::uint8_t> PolylinkerCodes(const std::string& text);

class CDLOGVectorEntry : public CDLOGDialog {
public:
    CDLOGVectorEntry(SInt16 id, CDirector* supervisor);
    // Items 12 to 16: the little arrows of the settings.
    CPane* CreateUserItem(const Rect* rect, CView* enclosure) override;
};

class CVectorEntryDoc : public CDialogDirector {
public:
    CVectorEntryDoc(CDirectorOwner* application, CVectorMgr& manager);
    ~CVectorEntryDoc() override;

    void HandleCommand(long command) override;
    void Deactivate() override;
    bool RequestClose(bool quitting) override;

    void LoadSettings();
    void LoadRows();
    void StoreSettings();
    void StoreRows();

    // The current row (the one whose library button was last used; the first at the start) gets the
    // name and the polylinker codes (code 0 an insertion site), at most 250 of them.
    void SetCurrentRow(const std::string& name, const std::vector<std::uint8_t>& codes);
    void SetCurrentRowIndex(int row) { fCurrentRow = std::clamp(row, 0, 4); }
    int GetCurrentRowIndex() const { return fCurrentRow; }

    CIntegerText* SettingsField(int index) const { return fSettings[std::size_t(index)]; }
    CDialogText* NameField(int row) const { return fNames[std::size_t(row)]; }
    CDialogText* PolylinkerField(int row) const { return fPolylinkers[std::size_t(row)]; }

private:
    CVectorMgr& fManager;
    std::array<CIntegerText*, 5> fSettings{};
    std::array<CDialogText*, 5> fNames{};
    std::array<CDialogText*, 5> fPolylinkers{};
    int fCurrentRow = 0;
};

// The process's one entry window, made (over the vector manager, made too when missing) and
// brought to the front.
CVectorEntryDoc* ShowVectorEntryWindow(CDirectorOwner* application);
CVectorEntryDoc* GetVectorEntryWindow();
