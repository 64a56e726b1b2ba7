// How chromatogram traces are drawn: window sizes, scale, lane identification, orientation and
// the height class of the contig chromatogram rows.
#pragma once

#include "ApplicationModel/Settings/SettingsGroup.h"

class ChromatogramSettings : public SettingsGroup {
    Q_OBJECT

public:
    enum ChromatogramHeight { Tiny = 0, Short = 1, Standard = 2, Tall = 3 };
    Q_ENUM(ChromatogramHeight)
    enum LaneIdentification { Color = 0, Pattern = 1 };
    Q_ENUM(LaneIdentification)

    static ChromatogramSettings& instance();
    ChromatogramSettings();

    QString groupName() const override;
    void loadValues(const SettingsMap& values) override;
    void storeValues(SettingsMap& values) const override;
    void setDefaults() override;

    // Each emits valuesChanged only when the stored value changes.
    void setChromatogramHeight(int height);
    void setLaneIdentification(int identification);
    void setColorMatchCurrentBases(bool on);
    void setHideOriginalBaseCalls(bool on);
    void setPrintScaleFactor(bool on);
    void setRevAndCompDisplayedAsLowerCase(bool on);
    void setCompressSCF(bool on);
    void setVerticalWindowSize(const QSize& size);
    void setOrientation(int orientation);
    void setHorizontalWindowWidth(int width);
    void setContigChromatogramColumnCount(int count);
    void setAlwaysScrollToSelected(bool on);

    // Tiny 25, Short 43, Standard 72, Tall 122; any other value is reported and gives 72.
    int chromatogramHeightInPixels() const;
    double scfCompressionFactor(bool scfTrace) const;

public slots:
    // A NaN, given or held, counts as a change.
    void setHorizontalScaleFactor(float factor);

public:
    QSize verticalWindowSize {700, 300};
    float horizontalScaleFactor = 2.0f;
    int horizontalWindowWidth = 700;
    int contigChromatogramColumnCount = 1;
    bool colorMatchCurrentBases = true;
    bool hideOriginalBaseCalls = false;
    bool printScaleFactor = false;
    bool revAndCompDisplayedAsLowerCase = false;
    bool compressSCF = false;
    bool alwaysScrollToSelected = true;
    int chromatogramHeight = Standard;     // -1 when a file named no enumerator
    int laneIdentification = Color;
    int orientation = Qt::Vertical;
};
