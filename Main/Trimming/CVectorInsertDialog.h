// The vector insertion sites dialog: 210 bases of a library vector around its polylinker with a
// label at every cut of the polylinker's enzymes. Clicking a label chooses or drops that cut as an
// insertion site; Flip shows the other strand; OK turns the chosen cuts into a polylinker with
// insertion-site marks and a name, which go into the vector entry window's current row.
#pragma once

#include "Main/Framework/CPane.h"
#include "Main/Trimming/VectorInsertionSites.h"
#include "Main/UIExtensions/DialogKit.h"

#include <memory>
#include <string>
#include <vector>

class CCodataFile;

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

class CVectorInsertDialog : public DialogController {
public:
    CVectorInsertDialog(CDirectorOwner* supervisor, const std::string& name, std::vector<VectorSite> sites,
                        const std::string& message, std::vector<std::uint8_t> window);

    // OK is refused with an alert while no site is chosen; when accepted, the polylinker goes into
    // the vector entry window's current row (when the window is open) and is kept for the caller.
    void HandleCommand(long command) override;
    const VectorPolylinker& Result() const { return fResult; }
    std::vector<VectorSite>& Sites() { return fSites; }

    class Dlg : public Dialog {
    public:
        Dlg(CDirector* controller);
        CVectorInsertionPane pane;
        CButton flip;
        CButton selectAll;
        CButton deselectAll;
        CancelButton cancel;
        OkButton ok;
    };

private:
    std::vector<VectorSite> fSites;
    std::vector<std::uint8_t> fWindow;
    VectorPolylinker fResult;

public:
    Dlg dlg;
};

// The list of a vector library's entries, one name per row; a click chooses a row, a double click
// also presses OK.
class CVectorNameList : public CPane {
public:
    CVectorNameList(CView* enclosure, CBureaucrat* supervisor, const Rect& rect);
    void Draw(const Rect* area) override;
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;

    std::vector<std::string> names;
    int selected = -1; // 0-based, -1 for none
};

// The vector library dialog: the entries of a CODATA library file, one chosen. In row mode the
// chosen vector's insertion sites are picked in the insertion sites dialog and fill the vector
// window's current row; in import mode its whole sequence and name are kept for the caller.
class CVectorSelectionDialog : public DialogController {
public:
    enum Mode { kRowMode = 0, kImportMode = 1 };
    CVectorSelectionDialog(CDirectorOwner* supervisor, Mode mode);
    ~CVectorSelectionDialog() override;

    // The remembered library (or the one the user chooses when there is none or it has no entries),
    // then the modal run: 100 when a vector was taken, 101 otherwise.
    long Run();
    // The names of the library's entries; 0 when it cannot be read (said in an alert when asked).
    std::int32_t OpenLibrary(const std::string& path, bool alert);
    // 0, or what kept the entry from being used: 2 no entries, 3 no sequence or one shorter than
    // 250 bases, 4 no POLYLINKER list.
    int LoadVector(std::int32_t index);
    void HandleCommand(long command) override;

    const std::vector<std::uint8_t>& ImportedSequence() const { return fSequence; }
    const std::string& VectorName() const { return fName; }
    PreparedVector& Prepared() { return fPrepared; }

    class Dlg : public Dialog {
    public:
        Dlg(CDirector* controller);
        CStaticText library;
        CVectorNameList list;
        CButton choose;
        CancelButton cancel;
        OkButton ok;
    };
    Dlg dlg;

private:
    bool ChooseLibraryFile();
    static std::string ErrorText(int error);

    Mode fMode;
    std::unique_ptr<CCodataFile> fLibrary;
    PreparedVector fPrepared;
    std::vector<std::uint8_t> fSequence;
    std::string fName;
};

// The library file chosen last in this session.
std::string& RememberedVectorLibrary();
// The library is also remembered between sessions: an alias record of the file kept in the
// preference file's resources ('alis' 500). Nothing is kept while no preference manager exists.
void StoreVectorLibraryAlias(const std::string& path);
// The file the stored alias names, found again (with the search notice while it is looked for);
// empty when none is stored or it cannot be found.
std::string StoredVectorLibrary();
