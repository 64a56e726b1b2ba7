// The vector insertion sites dialog: 210 bases of a library vector around its polylinker with a
// label at every cut of the polylinker's enzymes. Clicking a label chooses or drops that cut as an
// insertion site; Flip shows the other strand; OK turns the chosen cuts into a polylinker with
// insertion-site marks and a name, which go into the vector entry window's current row. Also the
// vector library dialog that lists a library file's vectors and leads to it.
#pragma once

#include "Main/Framework/CArray.h"
#include "Main/Framework/CDialog.h"
#include "Main/Framework/CPane.h"
#include "Main/Framework/CTable.h"
#include "Main/Trimming/VectorInsertionSites.h"
#include "Main/UIExtensions/DialogKit.h"

#include <memory>
#include <string>
#include <vector>

class CButtonGroupPane;
class CCodataFile;
class CEditText;
class CStaticText;

inline constexpr long cmdFlipVector = 11511;
inline constexpr long cmdChooseVectorLibrary = 11120;
inline constexpr long cmdFirstVectorLibraryButton = 30010; // 30010 to 30014, one per row of the vector window

// How polylinker enzymes are found in a vector's bases: the application installs the search of its
// enzyme list; without one every enzyme is unknown.
EnzymeCutFinder& VectorEnzymeFinder();
inline constexpr long cmdCopyVectorPicture = 9970;
inline constexpr long cmdSelectAllSites = 10000;
inline constexpr long cmdDeselectAllSites = 10001;

class CVectorInsertionPane : public CPane {
public:
    CVectorInsertionPane(CView* enclosure, CBureaucrat* supervisor, const Rect& rect);

    // The window (410 codes) and the sites are the dialog's; the pane draws and changes them.
    void SetVector(const std::string& name, std::vector<VectorSite>* sites, const std::string& message,
                   std::vector<std::uint8_t>* window);
    void Draw(const Rect* area) override;
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;
    void HandleCommand(long command) override;

    bool IsForward() const { return fForward; }
    const std::string& Message() const { return fMessage; }
    VectorPolylinker MakePolylinker() const;

private:
    std::int16_t CutX(std::int32_t position, std::int16_t left, std::int16_t charWidth) const;

    std::vector<VectorSite>* fSites = nullptr;
    std::vector<std::uint8_t>* fWindow = nullptr;
    std::string fName;
    std::string fMessage;
    bool fForward = true;
};

// The insertion sites dialog's window, built from 'DLOG' 2007: item 3 the button group of 'CNTL'
// 2581 (Flip, 11511), 2582 (Select All, 10000) and 2583 (Deselect All, 10001) under the window's
// panorama, item 4 the insertion pane.
class CDLOGVectorInsert : public CDLOGDialog {
public:
    static constexpr SInt16 kDialogID = 2007;
    static constexpr SInt16 kToolsItem = 3, kPaneItem = 4;
    explicit CDLOGVectorInsert(CDirector* supervisor);
    CPane* CreateUserItem(const Rect* rect, CView* enclosure) override;
    CVectorInsertionPane* GetPane() const { return fPane; }
    CButtonGroupPane* GetTools() const { return fTools; }

private:
    CVectorInsertionPane* fPane = nullptr;
    CButtonGroupPane* fTools = nullptr;
};

class CVectorInsertDialog : public CDialogDirector {
public:
    // The window is placed over parent (position code 5); without one, over the front window.
    CVectorInsertDialog(CDirectorOwner* supervisor, const std::string& name, std::vector<VectorSite> sites,
                        const std::string& message, std::vector<std::uint8_t> window, WindowPtr parent = nullptr);

    // OK is refused with alert 1000 while no site is chosen; when accepted, the polylinker goes
    // into the vector entry window's current row (when the window is open) and is kept for the
    // caller. Flip, Select All, Deselect All and Copy Picture go to the pane.
    void HandleCommand(long command) override;
    void EnableCommands() override;
    const VectorPolylinker& Result() const { return fResult; }
    std::vector<VectorSite>& Sites() { return fSites; }
    CVectorInsertionPane& GetPane() const { return *fPane; }

private:
    std::vector<VectorSite> fSites;
    std::vector<std::uint8_t> fWindow;
    VectorPolylinker fResult;
    CVectorInsertionPane* fPane = nullptr;
};

// The names of a vector library's entries, one a row: row r shows the array's element r + 1, a
// Pascal string of at most 32 characters (the array's elements are 33 bytes). The array is the
// dialog's; a double click presses OK.
class CVectorTable : public CArrayPane {
public:
    static constexpr long kElementSize = 33;
    void GetCellText(Cell cell, SInt16 width, Str255 text) override;
};

// The vector library dialog's window, built from 'DLOG' 785: item 3 the label and 4 the library
// file's name (Geneva 9), 6 a scroll pane holding the name table, 7 the hint of 'TEXT' 3006 (font
// 20 at size 9), 8 the button group of 'CNTL' 2604 (Choose Library, command 11120).
class CDLOGVectorSelection : public CDLOGDialog {
public:
    static constexpr SInt16 kDialogID = 785;
    static constexpr SInt16 kLibraryNameItem = 4, kTableItem = 6, kHintItem = 7, kToolsItem = 8;
    explicit CDLOGVectorSelection(CDirector* supervisor);
    CPane* CreateUserItem(const Rect* rect, CView* enclosure) override;
    CVectorTable* GetTable() const { return fTable; }
    CStaticText* GetHint() const { return fHint; }
    CButtonGroupPane* GetTools() const { return fTools; }

private:
    CVectorTable* fTable = nullptr;
    CStaticText* fHint = nullptr;
    CButtonGroupPane* fTools = nullptr;
};

// The vector library dialog: the entries of a CODATA library file, one chosen. In row mode the
// chosen vector's insertion sites are picked in the insertion sites dialog and fill the vector
// window's current row; in import mode its whole sequence and name are kept for the caller.
//
// OK is the default button and works only while a name is selected; with an empty library the
// hint is hidden and Cancel is the default. Faults of the library or of an entry are told in
// alert 2614 and the dialog stays open.
class CVectorSelectionDialog : public CDialogDirector {
public:
    enum Mode { kRowMode = 0, kImportMode = 1 };
    static constexpr SInt16 kLibraryTexts = 2020, kFaultTexts = 3005, kFaultAlert = 2614, kReadingNotice = 3025;
    // The window is placed over parent (position code 4); without one, over the front window.
    CVectorSelectionDialog(CDirectorOwner* supervisor, Mode mode, WindowPtr parent = nullptr);
    ~CVectorSelectionDialog() override;

    // The remembered library (this session's, else the one the preferences' alias names), or the
    // one the user chooses when there is none or it has no entries, then the modal loop: 100 when
    // a vector was taken, 101 when the user cancelled or no library was opened.
    long RunModal(long defaultCommand) override;
    long Run() { return RunModal(kCommandOK); }
    // Points the reader at the file and reads its names; 0 when it cannot be read (then told in
    // alert 2614 when asked).
    std::int32_t OpenLibrary(const std::string& path, bool alerts);
    std::int32_t LoadVectorNames(bool alerts);
    // 0, or what kept the entry (from 1) from being used: 2 no entries, 3 no sequence or one
    // shorter than 250 bases, 4 no POLYLINKER list.
    int LoadVector(std::int32_t index);
    void HandleCommand(long command) override;
    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;

    // The names as listed, blanks around them removed.
    std::vector<std::string> Names() const;
    CVectorTable* GetTable() const { return fTable; }
    CStaticText* GetHint() const { return fHint; }
    const std::vector<std::uint8_t>& ImportedSequence() const { return fSequence; }
    const std::string& VectorName() const { return fName; }
    PreparedVector& Prepared() { return fPrepared; }

private:
    bool ChooseLibraryFile();
    void TellFault(int fault);
    // The selected row (from 0), -1 when none.
    long SelectedRow() const;
    void FollowSelection();

    Mode fMode;
    std::unique_ptr<CCodataFile> fLibrary;
    std::string fLibraryPath;
    CVectorTable* fTable = nullptr;
    CStaticText* fHint = nullptr;
    CEditText* fLibraryName = nullptr;
    std::int16_t fEntryCount = 0;
    PreparedVector fPrepared;
    std::vector<std::uint8_t> fSequence;
    std::string fName;
    std::unique_ptr<CArray> fNames;
};

// The library file chosen last in this session.
std::string& RememberedVectorLibrary();
// The library is also remembered between sessions: an alias record of the file kept in the
// preference file's resources ('alis' 500). Nothing is kept while no preference manager exists.
void StoreVectorLibraryAlias(const std::string& path);
// The file the stored alias names, found again (with the search notice while it is looked for);
// empty when none is stored or it cannot be found.
std::string StoredVectorLibrary();
