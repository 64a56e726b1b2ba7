// The Format Ruler page of the Preferences dialog: the bases per line of formatted base text, the
// fit-to-window switch that sequence windows read when they open and when they come to the front
// (one that finds it changed fits its lines to its width again), and the layout of formatted cells
// (strands and translation, grouping, spacing, case, font and size) chosen on a live example, a
// ruler over cells that describe their own format in words.
//
// The cell format is written whenever the example's ruler changes it, the switch on its box's
// command, the bases per line when the page is left (and only a value the field accepts,
// 3 to 200; anything else keeps the stored one). The page lives here because its example is the
// sequence editor's ruler and cells; InstallRulerPreferencePane registers it for the dialog.
#pragma once

#include "Main/Preferences/PreferencePanes.h"
#include "Main/SequenceEditor/CCellsFormatted.h"

#include <string>
#include <vector>

class CCellsRulerPane;
class CLeBorder;

// Formatted cells that show, instead of bases, what their format is; a change made through their
// ruler goes straight into the preference record.
class CFormattedCellsPrefPane : public CCellsFormatted {
public:
    using CCellsFormatted::CCellsFormatted;
    // Lays the cells out again, stores the format, redraws.
    void Reformat() override;
    void Draw(const Rect* area) override;
    // The lines drawn, top to bottom (the font line last).
    std::vector<std::string> DescriptionLines();
    // The record's six cell format fields from the cells' format.
    void StoreFormat();

    static std::string StrandLine(std::int16_t displayMode);
    static std::string GroupLine(std::int16_t groupSize);
    // Empty for a spacing other than 1, 2 or 3.
    static std::string SpacingLine(std::int16_t lineSpacing);
};

class RulerPane : public CPrefPane {
public:
    RulerPane();
    void SetUpItems() override;
    void HandleCommand(long command) override;
    void Deactivate() override;
    CPane* MakeUserItem(const PrefItem& item) override;
    CPane* MakeStaticTextItem(const PrefItem& item) override;

    CFormattedCellsPrefPane* Example() const { return cells_; }
    CCellsRulerPane* ExampleRuler() const { return ruler_; }

private:
    CFormattedCellsPrefPane* cells_ = nullptr;
    CCellsRulerPane* ruler_ = nullptr;
};

// Registers the page as the dialog's "Format Ruler" category.
void InstallRulerPreferencePane();
