// The vector entry window: where the user keeps the vector manager's contents. Five screening
// settings, changed with little arrows within their ranges, and five rows, each a vector name and
// a polylinker in which insertion sites are typed as a bullet (option-8), stored as code 0. Open
// and Save read and write vector sites files. What the window shows goes into the manager whenever
// another window comes to the front and when the window closes, so a screen started elsewhere
// always uses what the user typed.
//
// The rows are a table in a scroll pane that grows with the window, so a short screen still
// reaches all five. Each row's library button opens the vector library dialog for that row (and
// from it the insertion sites dialog).
#pragma once

#include "Main/Framework/CDialog.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CDialogText;
class CIntegerText;
class CPolyLinkerText;
class CVectorEntryTable;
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
    // The contents never scroll: the rows' own scroll pane does.
    void MakeContents(bool hBar, bool vBar, bool sizeBox) override;
    // Items 12 to 16: the little arrows of the settings; item 18: the rows' scroll pane and table.
    CPane* CreateUserItem(const Rect* rect, CView* enclosure) override;

    CVectorEntryTable* GetTable() const { return fTable; }

private:
    CVectorEntryTable* fTable = nullptr;
};

class CVectorEntryDoc : public CDialogDirector {
public:
    CVectorEntryDoc(CDirectorOwner* application, CVectorMgr& manager);
    ~CVectorEntryDoc() override;

    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;
    void HandleCommand(long command) override;
    void Deactivate() override;
    bool RequestClose(bool quitting) override;

    void LoadSettings();
    void LoadRows();
    void StoreSettings();
    void StoreRows();

    // The current text field gets the name and the current polylinker field the codes (code 0 an
    // insertion site), at most 250 of them. Before any field was chosen both are the first row's.
    void SetCurrentRow(const std::string& name, const std::vector<std::uint8_t>& codes);
    // Both current fields become the row's, as its library button does.
    void SetCurrentRowIndex(int row);
    // The row of the current polylinker field.
    int GetCurrentRowIndex() const;

    CIntegerText* SettingsField(int index) const { return fSettings[std::size_t(index)]; }
    CDialogText* NameField(int row) const { return fNames[std::size_t(row)]; }
    CPolyLinkerText* PolylinkerField(int row) const { return fPolylinkers[std::size_t(row)]; }
    CVectorEntryTable* GetTable() const { return fTable; }

private:
    void BuildWindow();
    // Width by the fifth row's height, within the screen that holds the window, centred there.
    void SizeAndPlaceWindow();

    CVectorMgr& fManager;
    CVectorEntryTable* fTable = nullptr;
    std::array<CIntegerText*, 5> fSettings{};
    std::array<CDialogText*, 5> fNames{};
    std::array<CPolyLinkerText*, 5> fPolylinkers{};
    CDialogText* fCurrentText = nullptr;
    CPolyLinkerText* fCurrentPolylinker = nullptr;
};

// The process's one entry window, made (over the vector manager, made too when missing) and
// brought to the front.
CVectorEntryDoc* ShowVectorEntryWindow(CDirectorOwner* application);
CVectorEntryDoc* GetVectorEntryWindow();
