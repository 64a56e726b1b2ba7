// CGetAbiInfoDoc: the chromatogram information window of an item read from a chromatogram: the
// 23 lines of its run information (file and sample, comment, lane, trace points, bases, run start
// and stop, gel, dye and mobility file, machine, software, analysis points, signal strengths,
// matrix file, NAVG, peak spacing), each a label from 'STR#' 2012 and a value, and the same lines
// as plain text. An item without chromatogram data has none: making the window fails with
// CException 10012.
//
// Not here yet: the drawn pane (icon, name and label, right-aligned labels in Geneva 9) and the
// window's placement; the window shows the lines as text.
#pragma once

#include "Main/SequenceEditor/CItemTextDocument.h"

#include <cstdint>
#include <string>

class COriginalData;

class CGetAbiInfoDoc : public CItemTextDocument {
public:
    static constexpr int kLineCount = 23;
    // Lines 0 and 14 are headings; every other label ends with a colon.
    static bool IsHeading(int line) { return line == 0 || line == 14; }
    // What a value that the original data lacks shows.
    static constexpr const char* kNotAvailable = "  (not available)";

    explicit CGetAbiInfoDoc(CPersistentAlignment& item) : CItemTextDocument(item, false) {}
    void IGetAbiInfoDoc();
    void ReloadItem() override;

    // The label of a line: item line + 1 of 'STR#' 2012.
    static std::string GetLabelText(int line);
    // The value of a line (at most 255 characters); answers true when it is not available, the
    // value then being kNotAvailable (line 3's empty comment excepted: it shows nothing).
    bool GetValueText(int line, std::string& value) const;
    // The plain-text form: each line's label padded to the longest label's length w (headings to
    // w + 5, others without their colon to w + 4 and then ":"), a tab, and with original data the
    // value and a carriage return. MeasureText is its length.
    std::string WriteText() const;
    std::int32_t MeasureText() const;

private:
    COriginalData* Original() const;
};
