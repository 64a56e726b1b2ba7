// The vector insertion sites dialog: 210 bases of a library vector around its polylinker with a
// label at every cut of the polylinker's enzymes. Clicking a label chooses or drops that cut as an
// insertion site; Flip shows the other strand; OK turns the chosen cuts into a polylinker with
// insertion-site marks and a name, which go into the vector entry window's current row.
#pragma once

#include "Main/Framework/CPane.h"
#include "Main/Trimming/VectorInsertionSites.h"
#include "Main/UIExtensions/DialogKit.h"

#include <string>
#include <vector>

inline constexpr long cmdFlipVector = 11511;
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
