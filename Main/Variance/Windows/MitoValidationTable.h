// The position table of the Validate mtDNA Profiles window: one row per variance position of the
// two profiles against the reference, a row header with the position and the reference base, and
// the bases of profile 1 and profile 2. A position a profile does not cover shows a pink cross in
// that profile's cell and a yellow position cell (unconfirmed); a position where the profiles
// differ shows both profile cells yellow (conflict). Without variance rows the table says
// "No Differences" and shrinks to fit.
//
// The adapters read the validation's variance adapter without owning it and leave its list of
// dependents when they go, so the window's director destroys the window (with this table) before
// the validation. Counts stop at 32000 rows.
#pragma once

#include "Main/Framework/CPane.h"
#include "Main/ContigModel/CDataTable.h"
#include "Main/UIExtensions/ModelBound/CTableHeaders.h"
#include "Main/UIExtensions/MulticastEvent.h"
#include "Main/Variance/Windows/VarianceTableAdapters.h"

#include <cstdint>

class CScrollPane;
class MitoValidation;
class SimpleStaticText;

// The validation an adapter of the table answers for.
class MitoAdapter {
public:
    explicit MitoAdapter(const MitoValidation& validation) : fValidation(validation) {}
    const MitoValidation& GetValidation() const { return fValidation; }

protected:
    const MitoValidation& fValidation;
};

class MitoDataTableAdapter : public CVTBasesMainTableAdapter, public MitoAdapter {
public:
    explicit MitoDataTableAdapter(const MitoValidation& validation);
};

class MitoRowHeaderAdapter : public CVTBasesRowHeaderAdapter, public MitoAdapter {
public:
    explicit MitoRowHeaderAdapter(const MitoValidation& validation);
};

// "Profile 1" and "Profile 2".
class MitoColumnHeaderAdapter : public CVarianceDataAdapter {
public:
    explicit MitoColumnHeaderAdapter(const MitoValidation& validation);
    std::string GetCellText(Cell cell) const override { return cell.column == 0 ? "Profile 1" : "Profile 2"; }
    std::int16_t GetRowCount() const override { return 1; }
    std::int16_t GetColumnCount() const override { return 2; }
};

// The profiles' bases, painted by the row's status and each profile's coverage.
class MitoValidationDataTable : public CDataTable {
public:
    MitoValidationDataTable(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height);
    void DrawCell(Cell cell, const Rect* rect) override;
    // Fires scrolled with (v, h) = the deltas, so the header strips follow.
    void Scroll(std::int32_t dh, std::int32_t dv, bool redraw) override;

    MulticastEvent<LongPoint> scrolled;
};

// The positions (yellow where a profile does not cover them) and the reference bases on grey.
class MitoValidationRowHeader : public CTableHeaders {
public:
    MitoValidationRowHeader(CView* enclosure, CBureaucrat* supervisor);
    void DrawCell(Cell cell, const Rect* rect) override;
};

class MitoValidationTable : public CPane {
public:
    static constexpr SInt16 kColumnWidth = 100, kPositionWidth = 100, kReferenceWidth = 50;

    MitoValidationTable(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v,
                        std::int32_t hSizing, std::int32_t vSizing, const MitoValidation& validation);

    void Draw(const Rect* area) override;
    // The window's refresh: every cell drawn again from the validation.
    void Redraw();

    const MitoValidation& GetValidation() const { return validation_; }
    CTableHeaders* GetColumnHeader() const { return columnHeader_; }
    MitoValidationRowHeader* GetRowHeader() const { return rowHeader_; }
    MitoValidationDataTable* GetDataTable() const { return data_; }
    CScrollPane* GetScrollPane() const { return scroll_; }
    SimpleStaticText* GetCornerLabel() const { return corner_; }
    // Null when the table has rows.
    SimpleStaticText* GetNoDifferencesText() const { return noDifferences_; }

private:
    void Layout();

    const MitoValidation& validation_;
    CTableHeaders* columnHeader_ = nullptr;
    MitoValidationRowHeader* rowHeader_ = nullptr;
    CScrollPane* scroll_ = nullptr;
    MitoValidationDataTable* data_ = nullptr;
    SimpleStaticText* corner_ = nullptr;
    SimpleStaticText* noDifferences_ = nullptr;
};

// Colours the table paints with.
inline constexpr RGBColor kMitoYellow{0xF7F7, 0xEFEF, 0x1818};
inline constexpr RGBColor kMitoPink{0xFFFF, 0xA700, 0xBF00};
inline constexpr RGBColor kMitoLightGrey{0xE000, 0xE000, 0xE000};
