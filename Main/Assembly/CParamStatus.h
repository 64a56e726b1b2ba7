// The project window's one-line summary of the effective assembly parameters: the algorithm, the
// ReAligner and 3' gap placement, the minimum overlap and match, optionally the active
// assemble-by-name handle, and at the right how many items of the project's top folder are
// selected.
#pragma once

#include "Main/Framework/CPane.h"

#include <functional>
#include <string>
#include <vector>

class CPersistentAlignment;

class CParamStatus : public CPane {
public:
    using CPane::CPane;

    // Stores the flag and redraws the whole pane.
    void SetShowHandle(bool show);
    bool GetShowHandle() const { return fShowHandle; }
    void Draw(const Rect* area) override;

    // The left part's texts in drawing order. `fitHandle` shortens the handle's name to the room
    // it has (the drawing passes a pixel fit; tests pass the name through).
    static std::vector<std::string> SummaryPieces(bool showHandle,
                                                  const std::function<std::string(const std::string&)>& fitHandle);
    // "(n items selected out of m)" for the folder (no folder: 0 of 0).
    static std::string SelectionText(CPersistentAlignment* folder);

private:
    bool fShowHandle = false;
};
